/// @file ofMath.h
/// ofMath: seeding and uniform random numbers from the process-wide rand().
#pragma once

#include <cmath>   // Required for: std::isnan()
#include <limits>  // Required for: std::numeric_limits

/// Seeds rand() from the time of day and the process id.
void ofSeedRandom();

/// Seeds rand() with a given seed: the same seed gives the same ofRandom
/// sequence, which is how a recorded run is played again.
void ofSeedRandom(unsigned seed);

/// A uniform float between the two bounds, given in either order. Draws exactly
/// one rand() value, or none when the bounds are equal.
float ofRandom(float x, float y);

/// Truncates toward zero as a cast to int would, but is defined for every
/// input: values beyond the int range saturate and NaN gives 0. For numbers
/// that come from outside (the network), where a plain cast could be undefined.
inline int ofTruncateToInt(double value) {
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
    constexpr double kMin = static_cast<double>(std::numeric_limits<int>::min());
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kMax) {
        return std::numeric_limits<int>::max();
    }
    if (value <= kMin) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}
