/// @file ofTypes.h
/// ofTypes: small value types shared by the whole framework.
#pragma once

/// A point (or vector) of three single-precision floats: positions and
/// velocities in pixels, window positions and sizes.
class ofPoint {
public:
    /// The point (px, py, pz); (0, 0, 0) by default.
    ofPoint(float px = 0.0f, float py = 0.0f, float pz = 0.0f) : x(px), y(py), z(pz) {}
    virtual ~ofPoint() = default;
    /// Copies are plain values.
    ofPoint(const ofPoint&) = default;
    /// Assigns the three coordinates.
    ofPoint& operator=(const ofPoint&) = default;

    /// Sets the coordinates; z is 0 unless given.
    void set(float px, float py, float pz = 0.0f) {
        x = px;
        y = py;
        z = pz;
    }

    float x;  ///< pixels from the left, or a width
    float y;  ///< pixels down from the top, or a height
    float z;  ///< depth; 0 in the framework's own drawing
};
