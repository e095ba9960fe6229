// Lines, rectangles, ellipses, triangles and curves, turned into triangles or
// line segments and appended to the run of same-state primitives
// (ofDrawBatch), which draws them together.
#include "ofPrimitives.h"

#include <algorithm>  // Required for: std::min(), std::max()
#include <cmath>      // Required for: cosf(), sinf(), std::fabs()

#include "ofCurveMath.h"
#include "ofDrawBatch.h"
#include "ofGraphics.h"
#include "ofGraphicsState.h"

namespace {

// Straight segments per rounded corner (a quarter circle).
constexpr int kCornerSegments = 8;
constexpr int kRoundedPoints = 4 * (kCornerSegments + 1);

// An outline runs through the centres of the edge pixels of the area its
// filled form covers: half a pixel inside each edge.
constexpr float kOutlineInset = 0.5f;

ofRectMode rectMode = OF_RECTMODE_CORNER;

ofBatchKind lineKind() { return bSmoothHinted ? ofBatchKind::SmoothLines : ofBatchKind::Lines; }

ofBatchKind outlineKind() { return ofSmoothingApplies() ? ofBatchKind::SmoothLines : ofBatchKind::Lines; }

bool filling() { return drawMode == kDrawModeFilled; }

float* put(float* at, float x, float y) {
    at[0] = x;
    at[1] = y;
    return at + 2;
}

// Points given as x, y pairs: filled as a fan of triangles from point 0
// (convex outlines only), outlined as a closed loop of segments.
void fanOrLoop(const float* pts, int n) {
    if (filling()) {
        float* at = ofBatchReserve(ofBatchKind::Triangles, 3 * (n - 2));
        for (int i = 1; i + 1 < n; ++i) {
            at = put(at, pts[0], pts[1]);
            at = put(at, pts[i * 2], pts[i * 2 + 1]);
            at = put(at, pts[i * 2 + 2], pts[i * 2 + 3]);
        }
    } else {
        float* at = ofBatchReserve(outlineKind(), 2 * n);
        for (int i = 0; i < n; ++i) {
            const int next = (i + 1) % n;
            at = put(at, pts[i * 2], pts[i * 2 + 1]);
            at = put(at, pts[next * 2], pts[next * 2 + 1]);
        }
    }
}

// An open polyline of x, y pairs as segments.
void polyline(const float* pts, int n) {
    float* at = ofBatchReserve(lineKind(), 2 * (n - 1));
    for (int i = 0; i + 1 < n; ++i) {
        at = put(at, pts[i * 2], pts[i * 2 + 1]);
        at = put(at, pts[i * 2 + 2], pts[i * 2 + 3]);
    }
}

// Points per curve: the shapes' curve resolution, at least the two ends.
int curvePoints() { return std::max(curveResolution, 2); }

// The left, top, right and bottom edges of a rectangle as the mode places it,
// with a negative size extending it the other way.
struct Box {
    float left, top, right, bottom;
};

Box placeRect(float x, float y, float w, float h) {
    if (rectMode == OF_RECTMODE_CENTER) {
        x -= 0.5f * w;
        y -= 0.5f * h;
    }
    Box box{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
    return box;
}

// The outline's box: inset by half a pixel, or to the middle of a side
// thinner than a pixel.
Box insetForOutline(Box box) {
    const float dx = std::min(kOutlineInset, 0.5f * (box.right - box.left));
    const float dy = std::min(kOutlineInset, 0.5f * (box.bottom - box.top));
    return Box{box.left + dx, box.top + dy, box.right - dx, box.bottom - dy};
}

// The outline of a box as four segments along its edge pixels' centres. Each
// runs from pixel edge to pixel edge, so the pixel centres it covers lie well
// inside it and no rasterisation rule for line ends decides a corner: the
// top and bottom rows run the full width, the sides only between them.
void rectOutline(const Box& box) {
    const float top = box.top + kOutlineInset;
    const float bottom = box.bottom - kOutlineInset;
    const float left = box.left + kOutlineInset;
    const float right = box.right - kOutlineInset;
    const bool twoRows = box.bottom - box.top > 1.0f;
    const bool sides = box.bottom - box.top > 2.0f && box.right - box.left > 1.0f;
    if (box.right - box.left <= 1.0f) {
        // One column: a single line down it.
        const float middle = 0.5f * (box.left + box.right);
        float* at = ofBatchReserve(outlineKind(), 2);
        at = put(at, middle, box.top);
        put(at, middle, box.bottom);
        return;
    }
    float* at = ofBatchReserve(outlineKind(), 2 + (twoRows ? 2 : 0) + (sides ? 4 : 0));
    at = put(at, box.left, top);
    at = put(at, box.right, top);
    if (sides) {
        at = put(at, right, box.top + 1.0f);
        at = put(at, right, box.bottom - 1.0f);
    }
    if (twoRows) {
        at = put(at, box.right, bottom);
        at = put(at, box.left, bottom);
    }
    if (sides) {
        at = put(at, left, box.bottom - 1.0f);
        put(at, left, box.top + 1.0f);
    }
}

}  // namespace

void ofSetRectMode(ofRectMode mode) {
    rectMode = mode == OF_RECTMODE_CENTER ? OF_RECTMODE_CENTER : OF_RECTMODE_CORNER;
    currentStyle.rectMode = rectMode;
}

ofRectMode ofGetRectMode() { return rectMode; }

void ofLine(float x1, float y1, float x2, float y2) {
    float* at = ofBatchReserve(lineKind(), 2);
    at = put(at, x1, y1);
    put(at, x2, y2);
}

void ofRect(float x, float y, float w, float h) {
    const Box box = placeRect(x, y, w, h);
    if (!filling()) {
        rectOutline(box);
        return;
    }
    const float pts[8] = {box.left, box.top, box.right, box.top, box.right, box.bottom, box.left, box.bottom};
    fanOrLoop(pts, 4);
}

void ofRectRounded(float x, float y, float w, float h, float radius) {
    Box box = placeRect(x, y, w, h);
    float r = std::min(std::fabs(radius), 0.5f * std::min(box.right - box.left, box.bottom - box.top));
    if (!(r > 0.0f)) {
        ofRect(x, y, w, h);
        return;
    }
    if (!filling()) {
        box = insetForOutline(box);
        r = std::max(r - kOutlineInset, 0.0f);
    }
    // A quarter turn's unit points, computed once.
    static float quarterCos[kCornerSegments + 1];
    static float quarterSin[kCornerSegments + 1];
    static bool quarterReady = false;
    if (!quarterReady) {
        for (int i = 0; i <= kCornerSegments; ++i) {
            const float angle = 1.5707964f * static_cast<float>(i) / static_cast<float>(kCornerSegments);
            quarterCos[i] = cosf(angle);
            quarterSin[i] = sinf(angle);
        }
        quarterReady = true;
    }
    // Each corner's centre, clockwise on screen (y grows downward) from the
    // lower right; corner k's quarter runs from k * 90 to (k + 1) * 90 degrees.
    const float centres[4][2] = {{box.right - r, box.bottom - r},
                                 {box.left + r, box.bottom - r},
                                 {box.left + r, box.top + r},
                                 {box.right - r, box.top + r}};
    // 1 + kRoundedPoints: the centre of the rectangle leads, for the fan.
    float pts[(kRoundedPoints + 1) * 2];
    pts[0] = 0.5f * (box.left + box.right);
    pts[1] = 0.5f * (box.top + box.bottom);
    float* at = pts + 2;
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i <= kCornerSegments; ++i) {
            // Quarter `corner` turns from angle corner * 90 degrees.
            float c = quarterCos[i];
            float s = quarterSin[i];
            for (int turn = 0; turn < corner; ++turn) {
                const float rotated = -s;
                s = c;
                c = rotated;
            }
            at = put(at, centres[corner][0] + r * c, centres[corner][1] + r * s);
        }
    }
    if (filling()) {
        // The centre sees every edge of the convex outline: a fan from it,
        // closed back to the first rim point.
        float* tri = ofBatchReserve(ofBatchKind::Triangles, 3 * kRoundedPoints);
        for (int i = 0; i < kRoundedPoints; ++i) {
            const int next = (i + 1) % kRoundedPoints;
            tri = put(tri, pts[0], pts[1]);
            tri = put(tri, pts[2 + i * 2], pts[3 + i * 2]);
            tri = put(tri, pts[2 + next * 2], pts[3 + next * 2]);
        }
    } else {
        fanOrLoop(pts + 2, kRoundedPoints);
    }
}

void ofEllipse(float cx, float cy, float w, float h) {
    int n = 0;
    const float* unit = ofCircleUnitPoints(&n);
    const float rx = 0.5f * w;
    const float ry = 0.5f * h;
    // Scaled as a circle scales its table (multiply, then add), so a round
    // ellipse has exactly the circle's vertices.
    static float pts[kMaxCirclePoints * 2];
    for (int i = 0; i < n; ++i) {
        pts[i * 2] = rx * unit[i * 2] + cx;
        pts[i * 2 + 1] = ry * unit[i * 2 + 1] + cy;
    }
    fanOrLoop(pts, n);
}

void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    const float pts[6] = {x1, y1, x2, y2, x3, y3};
    fanOrLoop(pts, 3);
}

void ofBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    const int n = curvePoints();
    static float pts[kMaxCurvePoints * 2];
    const int count = std::min(n, kMaxCurvePoints);
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        pts[i * 2] = ofCubicBezier(x0, x1, x2, x3, t);
        pts[i * 2 + 1] = ofCubicBezier(y0, y1, y2, y3, t);
    }
    polyline(pts, count);
}

void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    static float pts[kMaxCurvePoints * 2];
    const int count = std::min(curvePoints(), kMaxCurvePoints);
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const float t2 = t * t;
        const float t3 = t2 * t;
        pts[i * 2] = ofCatmullRom(x0, x1, x2, x3, t, t2, t3);
        pts[i * 2 + 1] = ofCatmullRom(y0, y1, y2, y3, t, t2, t3);
    }
    polyline(pts, count);
}
