// ofTypes: small value types shared by the whole framework.
#pragma once

// A point (or vector) of three single-precision floats. Trail points,
// particle positions and velocities, window positions and sizes.
class ofPoint {
public:
    ofPoint(float px = 0.0f, float py = 0.0f, float pz = 0.0f) : x(px), y(py), z(pz) {}
    virtual ~ofPoint() = default;
    ofPoint(const ofPoint&) = default;
    ofPoint& operator=(const ofPoint&) = default;

    void set(float px, float py, float pz = 0.0f) {
        x = px;
        y = py;
        z = pz;
    }

    float x;
    float y;
    float z;
};
