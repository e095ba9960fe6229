/// @file ofMath.h
/// ofMath: seeding and random numbers from the process-wide rand(), and the
/// small arithmetic a sketch reaches for: mapping between ranges, clamping,
/// mixing, distances, wrapping and angles.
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

/// A normally distributed float: mean 0 and standard deviation 1 unless
/// given (Box-Muller). Draws exactly two rand() values per call, always, so a
/// seeded run stays reproducible; the result lies within about 6.6 standard
/// deviations of the mean, the most two 31-bit draws can give.
float ofRandomGaussian(float mean = 0.0f, float stddev = 1.0f);

/// Pi, and twice and half of it, as floats.
constexpr float OF_PI = 3.14159265358979323846f;
constexpr float OF_TWO_PI = 2.0f * OF_PI;   ///< a full turn in radians
constexpr float OF_HALF_PI = 0.5f * OF_PI;  ///< a quarter turn in radians

/// value moved from the range inMin..inMax to the range outMin..outMax, in
/// proportion: inMin gives outMin, inMax gives outMax. Either range may run
/// downward. Outside the input range the result goes on beyond the output
/// range, unless clamp is true, which keeps it between outMin and outMax. An
/// input range of zero width (inMin == inMax) gives outMin rather than a
/// division by zero.
float ofMap(float value, float inMin, float inMax, float outMin, float outMax, bool clamp = false);

/// value held between the two bounds, given in either order.
float ofClamp(float value, float min, float max);

/// The mix of start and stop: amount 0 gives start, 1 gives stop, 0.5 the
/// middle; amounts outside 0-1 go on past the ends (not clamped).
float ofLerp(float start, float stop, float amount);

/// Where value lies between min and max, as 0 (at min) to 1 (at max),
/// clamped to 0-1. A range of zero width gives 0.
float ofNormalize(float value, float min, float max);

/// Distance between (x1, y1) and (x2, y2).
float ofDist(float x1, float y1, float x2, float y2);
/// Distance between (x1, y1, z1) and (x2, y2, z2).
float ofDist(float x1, float y1, float z1, float x2, float y2, float z2);
/// Squared distance between two points: cheaper than ofDist, and orders
/// distances the same way.
float ofDistSquared(float x1, float y1, float x2, float y2);
/// Squared distance between (x1, y1, z1) and (x2, y2, z2).
float ofDistSquared(float x1, float y1, float z1, float x2, float y2, float z2);

/// value folded into the range from..to (from included, to not), as an angle
/// wraps into 0-360: ofWrap(370, 0, 360) is 10, ofWrap(-10, 0, 360) is 350.
/// The bounds may come in either order; a range of zero width gives from.
/// Values that are not finite give from.
float ofWrap(float value, float from, float to);

/// Degrees to radians.
constexpr float ofDegToRad(float degrees) { return degrees * (OF_PI / 180.0f); }
/// Radians to degrees.
constexpr float ofRadToDeg(float radians) { return radians * (180.0f / OF_PI); }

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
