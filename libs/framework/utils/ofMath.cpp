// Seeding and uniform random numbers. Every random number of the system comes
// from ofRandom, one rand() value per call, so a seeded run is reproducible.
#include "ofMath.h"

#include <sys/time.h>  // Required for: gettimeofday()
#include <unistd.h>    // Required for: getpid()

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
