// The scene the drawing benchmarks draw each frame, the same for every side
// (the framework, plain GL, SFML): 10,000 small rectangles, 10,000 lines and
// 10,000 ellipses spread over a 1024x768 window, each kind in one colour.
// Positions and sizes come from a fixed formula, so every run and every side
// draws the very same shapes.
#pragma once

#include <vector>

namespace scene {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kShapesPerKind = 10000;
// Points of an ellipse: the framework's default circle resolution.
constexpr int kEllipsePoints = 22;

// One shape: a rectangle's corner and size, an ellipse's centre and size, or
// a line's two ends (x, y) and (x + w, y + h).
struct Shape {
    float x, y, w, h;
};

// What the benchmarks draw (their first argument).
enum Kind { kRects = 0, kLines = 1, kEllipses = 2, kAll = 3 };

inline std::vector<Shape> shapes(int salt) {
    std::vector<Shape> out;
    out.reserve(kShapesPerKind);
    for (int i = 0; i < kShapesPerKind; ++i) {
        const int k = i * 7 + salt;
        out.push_back(Shape{static_cast<float>(12 + (k * 37) % 990), static_cast<float>(12 + (k * 53) % 740),
                            static_cast<float>(4 + k % 9), static_cast<float>(3 + k % 7)});
    }
    return out;
}

inline const std::vector<Shape>& rects() {
    static const std::vector<Shape> all = shapes(0);
    return all;
}
inline const std::vector<Shape>& lines() {
    static const std::vector<Shape> all = [] {
        std::vector<Shape> s = shapes(1);
        for (Shape& line : s) {
            line.w = line.w * 3 - 12;  // -8 to 12 pixels across
            line.h = line.h * 2 - 9;   // -3 to 9 down
        }
        return s;
    }();
    return all;
}
inline const std::vector<Shape>& ellipses() {
    static const std::vector<Shape> all = shapes(2);
    return all;
}

// The colours, 0-255: orange rectangles, white lines, translucent blue
// ellipses (alpha blended).
constexpr int kRectColour[4] = {255, 140, 0, 255};
constexpr int kLineColour[4] = {255, 255, 255, 255};
constexpr int kEllipseColour[4] = {40, 90, 255, 160};

}  // namespace scene
