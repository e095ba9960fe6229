// A sketch under test, without the frame loop: tests call its handlers,
// update and draw directly, on the shared GL window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "GlTestContext.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "testApp.h"

constexpr unsigned kSeed = 20261215;

// The values ofRandom(low, high) gives for the first n draws after srand(seed).
inline std::vector<float> seededDraws(unsigned seed, int n, float low, float high) {
    srand(seed);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(ofRandom(low, high));
    }
    return out;
}

// A particle at (x, y) with the given velocity.
inline particle makeParticle(float x, float y, float vx = 0.0f, float vy = 0.0f) {
    particle p;
    p.pos.set(x, y, 0.0f);
    p.vel.set(vx, vy, 0.0f);
    return p;
}
