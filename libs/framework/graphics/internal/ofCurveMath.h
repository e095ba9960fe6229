// One coordinate of the two curve kinds the drawing module samples: uniform
// Catmull-Rom (shapes' curve vertices, ofCurve) and cubic Bezier (ofBezier,
// ofBezierVertex). Single precision, in the order written, so that every
// caller gets the same points for the same control points.
#pragma once

// The Catmull-Rom segment from c1 (t = 0) to c2 (t = 1); t2 and t3 are t's
// square and cube. Each bracket is built left to right.
inline float ofCatmullRom(float c0, float c1, float c2, float c3, float t, float t2, float t3) {
    return 0.5f * ((c1 + c1) + (c2 - c0) * t + ((c0 + c0) - 5.0f * c1 + 4.0f * c2 - c3) * t2 +
                   (3.0f * c1 - c0 - 3.0f * c2 + c3) * t3);
}

// The cubic Bezier from c0 (t = 0) to c3 (t = 1) steered by c1 and c2.
inline float ofCubicBezier(float c0, float c1, float c2, float c3, float t) {
    const float u = 1.0f - t;
    return u * u * u * c0 + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * c3;
}
