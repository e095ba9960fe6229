// Seeding, random numbers and range arithmetic. Every random number of the
// system comes from rand() in a fixed number of draws per call (ofRandom one,
// ofRandomGaussian two), so a seeded run is reproducible.
#include "ofMath.h"

#include <sys/time.h>  // Required for: gettimeofday()
#include <unistd.h>    // Required for: getpid()

#include <algorithm>  // Required for: std::swap()
#include <cmath>      // Required for: std::sqrt(), std::log(), std::cos(), std::fmod(), std::hypot()
#include <cstdlib>

void ofSeedRandom() {
    timeval now;
    gettimeofday(&now, nullptr);
    const auto seed =
        static_cast<unsigned>(now.tv_sec) ^ static_cast<unsigned>(now.tv_usec) ^ static_cast<unsigned>(getpid());
    ofSeedRandom(seed);
}

void ofSeedRandom(unsigned seed) { srand(seed); }

float ofRandom(float x, float y) {
    if (x == y) {
        return x;  // no draw: callers count on an exact number of draws
    }
    const float high = x > y ? x : y;
    const float low = x > y ? y : x;
    const float scaled = (high - low) * static_cast<float>(rand());
    // 2^-31: one more than rand()'s largest value, so the product divides exactly.
    return static_cast<float>(static_cast<double>(scaled) * 4.656612873077392578125e-10 + low);
}

float ofRandomGaussian(float mean, float stddev) {
    // Both draws happen before anything else, in a fixed order, whatever the
    // arguments: the sequence a seed gives must not depend on them.
    const double first = rand();
    const double second = rand();
    // 2^31, one more than rand()'s largest value: u1 lies in (0, 1], so its
    // logarithm is finite, and u2 in [0, 1).
    constexpr double kRandSpan = 2147483648.0;
    const double u1 = (first + 1.0) / kRandSpan;
    const double u2 = second / kRandSpan;
    const double standard = std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * 3.14159265358979323846 * u2);
    return static_cast<float>(mean + stddev * standard);
}

float ofMap(float value, float inMin, float inMax, float outMin, float outMax, bool clamp) {
    if (inMin == inMax) {
        return outMin;
    }
    const float mapped = outMin + (value - inMin) / (inMax - inMin) * (outMax - outMin);
    return clamp ? ofClamp(mapped, outMin, outMax) : mapped;
}

float ofClamp(float value, float min, float max) {
    if (min > max) {
        std::swap(min, max);
    }
    return value < min ? min : (value > max ? max : value);
}

float ofLerp(float start, float stop, float amount) { return start + (stop - start) * amount; }

float ofNormalize(float value, float min, float max) { return ofClamp(ofMap(value, min, max, 0.0f, 1.0f), 0.0f, 1.0f); }

float ofDistSquared(float x1, float y1, float x2, float y2) { return ofDistSquared(x1, y1, 0.0f, x2, y2, 0.0f); }

float ofDistSquared(float x1, float y1, float z1, float x2, float y2, float z2) {
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float dz = z2 - z1;
    return dx * dx + dy * dy + dz * dz;
}

float ofDist(float x1, float y1, float x2, float y2) { return std::hypot(x2 - x1, y2 - y1); }

float ofDist(float x1, float y1, float z1, float x2, float y2, float z2) {
    return std::sqrt(ofDistSquared(x1, y1, z1, x2, y2, z2));
}

float ofWrap(float value, float from, float to) {
    if (from > to) {
        std::swap(from, to);
    }
    const float span = to - from;
    const float offset = value - from;
    if (span == 0.0f || !std::isfinite(offset) || !std::isfinite(span)) {
        return from;
    }
    float wrapped = std::fmod(offset, span);
    if (wrapped < 0.0f) {
        wrapped += span;
    }
    // A tiny negative remainder plus the span can round up to the span itself.
    return wrapped >= span ? from : from + wrapped;
}
