// Noise in one to four dimensions: the same value for the same point, the
// documented range over a dense sample of the whole period, smoothness, the
// period itself, and the reference values of the improved-noise algorithm.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ofNoise.h"

namespace {

// The four dimensions behind one signature: a point of up to four coordinates.
struct Dimension {
    std::string name;
    std::function<float(const float*)> signedNoise;
    std::function<float(const float*)> noise;
};

const std::vector<Dimension>& dimensions() {
    static const std::vector<Dimension> all = {
        {"1D", [](const float* p) { return ofSignedNoise(p[0]); }, [](const float* p) { return ofNoise(p[0]); }},
        {"2D", [](const float* p) { return ofSignedNoise(p[0], p[1]); },
         [](const float* p) { return ofNoise(p[0], p[1]); }},
        {"3D", [](const float* p) { return ofSignedNoise(p[0], p[1], p[2]); },
         [](const float* p) { return ofNoise(p[0], p[1], p[2]); }},
        {"4D", [](const float* p) { return ofSignedNoise(p[0], p[1], p[2], p[3]); },
         [](const float* p) { return ofNoise(p[0], p[1], p[2], p[3]); }},
    };
    return all;
}

// Points spread over the whole period (256 in every coordinate), off the
// whole numbers where every kind of noise is 0.
std::vector<std::array<float, 4>> samplePoints(int count) {
    std::mt19937 rng(20240601);
    std::uniform_real_distribution<float> coordinate(-256.0f, 512.0f);
    std::vector<std::array<float, 4>> points(static_cast<size_t>(count));
    for (auto& p : points) {
        for (float& c : p) {
            c = coordinate(rng);
        }
    }
    return points;
}

TEST(NoiseTest, SameInputSameOutputAndNoRandomDraws) {
    srand(5);
    const int expectedDraw = rand();
    srand(5);
    for (const Dimension& d : dimensions()) {
        for (const auto& p : samplePoints(1000)) {
            ASSERT_EQ(d.signedNoise(p.data()), d.signedNoise(p.data())) << d.name;
        }
    }
    EXPECT_EQ(rand(), expectedDraw);  // noise never touches rand()
}

// Values of Perlin's improved noise (his Java reference, three dimensions, at
// the float coordinates given), divided by the scale that puts its extremes
// near ±1: a check against the algorithm the header names.
TEST(NoiseTest, MatchesTheImprovedNoiseReference) {
    const struct {
        float x, y, z;
        double reference;
    } cases[] = {
        {3.14f, 42.0f, 7.0f, 0.13691995878400012},
        {0.5f, 0.5f, 0.5f, -0.25},
        {1.25f, 2.5f, 3.75f, -0.03836345672607422},
        {10.3f, -4.7f, 100.9f, -0.11111438161199128},  // negative cells
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << ", " << c.z);
        EXPECT_NEAR(ofSignedNoise(c.x, c.y, c.z), c.reference / 1.03, 2e-6);
    }
}

TEST(NoiseTest, StaysInRangeAndReachesNearBothEnds) {
    const auto points = samplePoints(400000);
    for (const Dimension& d : dimensions()) {
        SCOPED_TRACE(d.name);
        float low = 1.0f;
        float high = -1.0f;
        double sum = 0.0;
        for (const auto& p : points) {
            const float s = d.signedNoise(p.data());
            const float u = d.noise(p.data());
            ASSERT_GE(s, -1.0f);
            ASSERT_LE(s, 1.0f);
            ASSERT_GE(u, 0.0f);
            ASSERT_LE(u, 1.0f);
            ASSERT_NEAR(u, 0.5f * s + 0.5f, 1e-6f);
            low = std::fmin(low, s);
            high = std::fmax(high, s);
            sum += s;
        }
        // Scaled to use the range, not a sliver of it, and centred on 0.
        EXPECT_LT(low, -0.6f);
        EXPECT_GT(high, 0.6f);
        EXPECT_NEAR(sum / static_cast<double>(points.size()), 0.0, 0.02);
    }
}

// Smooth: a step of h changes the value by at most a bounded slope times h,
// and the change shrinks with the step (no jumps at cell borders).
TEST(NoiseTest, IsContinuousAcrossCellBorders) {
    constexpr float kStep = 1e-3f;
    constexpr float kMaxSlope = 8.0f;  // generous: the steepest seen is below 4
    for (const Dimension& d : dimensions()) {
        SCOPED_TRACE(d.name);
        for (const auto& start : samplePoints(200)) {
            for (int axis = 0; axis < 4; ++axis) {
                auto p = start;
                // Walk across the border of the cell, where a fault would jump.
                p[axis] = std::floor(p[axis]) - 0.01f;
                for (int i = 0; i < 20; ++i) {
                    const float before = d.signedNoise(p.data());
                    auto next = p;
                    next[axis] += kStep;
                    ASSERT_LE(std::fabs(d.signedNoise(next.data()) - before), kMaxSlope * kStep)
                        << "axis " << axis << " at " << p[axis];
                    p = next;
                }
            }
        }
    }
}

TEST(NoiseTest, RepeatsEvery256UnitsAndIsZeroOnWholeNumbers) {
    for (const Dimension& d : dimensions()) {
        SCOPED_TRACE(d.name);
        for (const auto& p : samplePoints(500)) {
            for (int axis = 0; axis < 4; ++axis) {
                auto shifted = p;
                shifted[axis] += 256.0f;
                // Not exact: the shifted coordinate is a float further from 0.
                ASSERT_NEAR(d.signedNoise(shifted.data()), d.signedNoise(p.data()), 2e-4f);
            }
        }
        const float lattice[4] = {3.0f, -17.0f, 200.0f, 1.0f};
        EXPECT_EQ(d.signedNoise(lattice), 0.0f);
        EXPECT_EQ(d.noise(lattice), 0.5f);
    }
}

TEST(NoiseTest, CoordinatesThatAreNotFiniteCountAsZero) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ofSignedNoise(kNaN), 0.0f);
    EXPECT_EQ(ofSignedNoise(kInf, 0.5f), ofSignedNoise(0.0f, 0.5f));
    EXPECT_EQ(ofSignedNoise(0.3f, -kInf, 0.7f), ofSignedNoise(0.3f, 0.0f, 0.7f));
    EXPECT_EQ(ofNoise(0.3f, 0.4f, kNaN, 0.7f), ofNoise(0.3f, 0.4f, 0.0f, 0.7f));
    // Huge coordinates have no fraction left: whole numbers, hence 0.
    EXPECT_EQ(ofSignedNoise(3e38f, -3e38f), 0.0f);
}

}  // namespace
