// Where a single cursor is at a given time along a gesture, in TUIO's
// normalised coordinates (0..1 across the surface, y downward).
#pragma once

struct CursorPoint {
    float x;
    float y;
};

class CursorPath {
public:
    virtual ~CursorPath() = default;
    // t runs from 0 at the start of the gesture to 1 at its end.
    virtual CursorPoint at(double t) const = 0;
};

class LinePath : public CursorPath {
public:
    LinePath(float x0, float y0, float x1, float y1) : from_{x0, y0}, to_{x1, y1} {}
    CursorPoint at(double t) const override;

private:
    CursorPoint from_;
    CursorPoint to_;
};

// One full turn, starting at angle 0 (to the right of the centre).
class CirclePath : public CursorPath {
public:
    CirclePath(float cx, float cy, float r) : centre_{cx, cy}, radius_(r) {}
    CursorPoint at(double t) const override;

private:
    CursorPoint centre_;
    float radius_;
};
