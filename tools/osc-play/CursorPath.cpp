// Line and circle gestures.
#include "CursorPath.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

// Works in double and narrows once at the end.
CursorPoint LinePath::at(double t) const {
    return {static_cast<float>(from_.x + (to_.x - from_.x) * t), static_cast<float>(from_.y + (to_.y - from_.y) * t)};
}

// As y grows downward, the turn looks clockwise: t = 0.25 is the lowest point, centre y plus
// radius.
CursorPoint CirclePath::at(double t) const {
    return {static_cast<float>(centre_.x + radius_ * std::cos(kTwoPi * t)),
            static_cast<float>(centre_.y + radius_ * std::sin(kTwoPi * t))};
}
