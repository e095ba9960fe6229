// Range arithmetic at its edges, and what ofRandomGaussian draws from rand().
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "ofMath.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(MathTest, MapAcrossRangesInEitherDirection) {
    const struct {
        float value, inMin, inMax, outMin, outMax;
        bool clamp;
        float expected;
    } cases[] = {
        {5, 0, 10, 0, 100, false, 50},
        {0, 0, 10, 100, 200, false, 100},  // the input range's ends give the output's
        {10, 0, 10, 100, 200, false, 200},
        {15, 0, 10, 0, 100, false, 150},  // past the end goes on...
        {15, 0, 10, 0, 100, true, 100},   // ...unless clamped
        {-5, 0, 10, 0, 100, true, 0},
        {2.5f, 10, 0, 0, 100, false, 75},  // input range running downward
        {2.5f, 0, 10, 100, 0, false, 75},  // output range running downward
        {-5, 0, 10, 100, 0, true, 100},    // clamped to a downward range
        {15, 0, 10, 100, 0, true, 0},
        {3, 7, 7, 40, 90, false, 40},  // zero-width input: outMin, no division by zero
        {3, 7, 7, 40, 90, true, 40},
        {7, 7, 7, 40, 90, false, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " in " << c.inMin << ".." << c.inMax << " to " << c.outMin
                                          << ".." << c.outMax << (c.clamp ? " clamped" : ""));
        EXPECT_FLOAT_EQ(ofMap(c.value, c.inMin, c.inMax, c.outMin, c.outMax, c.clamp), c.expected);
    }
}

TEST(MathTest, WrapFoldsIntoTheHalfOpenRange) {
    const struct {
        float value, from, to, expected;
    } cases[] = {
        {370, 0, 360, 10},       {-10, 0, 360, 350}, {360, 0, 360, 0},  // the top end is the bottom
        {0, 0, 360, 0},          {-360, 0, 360, 0},  {720.5f, 0, 360, 0.5f}, {5, 10, 20, 15},     {25, 10, 20, 15},
        {-0.25f, -1, 1, -0.25f}, {1, -1, 1, -1},     {3, 20, 10, 13},  // bounds in either order
        {42, 5, 5, 5},                                                 // zero width: from
        {kNaN, 0, 1, 0},         {kInf, 0, 1, 0},    {-kInf, 2, 3, 2},       {-1e-8f, 0, 360, 0},  // a remainder that
                                                                                                   // rounds up to the
                                                                                                   // span folds to from
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " into " << c.from << ".." << c.to);
        const float wrapped = ofWrap(c.value, c.from, c.to);
        EXPECT_NEAR(wrapped, c.expected, 1e-4f);
        EXPECT_GE(wrapped, std::fmin(c.from, c.to));
        if (c.from != c.to) {
            EXPECT_LT(wrapped, std::fmax(c.from, c.to));
        }
    }
}

TEST(MathTest, ClampNormalizeLerpDistances) {
    EXPECT_EQ(ofClamp(5, 0, 10), 5);
    EXPECT_EQ(ofClamp(-1, 0, 10), 0);
    EXPECT_EQ(ofClamp(11, 0, 10), 10);
    EXPECT_EQ(ofClamp(11, 10, 0), 10);  // bounds in either order
    EXPECT_EQ(ofClamp(-1, 10, 0), 0);

    EXPECT_FLOAT_EQ(ofNormalize(15, 10, 20), 0.5f);
    EXPECT_EQ(ofNormalize(25, 10, 20), 1.0f);
    EXPECT_EQ(ofNormalize(5, 10, 20), 0.0f);
    EXPECT_EQ(ofNormalize(5, 3, 3), 0.0f);  // zero width

    EXPECT_FLOAT_EQ(ofLerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(ofLerp(10, 20, 1.5f), 25.0f);  // not clamped

    EXPECT_FLOAT_EQ(ofDist(1, 2, 4, 6), 5.0f);
    EXPECT_FLOAT_EQ(ofDistSquared(1, 2, 4, 6), 25.0f);
    EXPECT_FLOAT_EQ(ofDist(1, 2, 3, 3, 5, 9), 7.0f);  // (2, 3, 6)
    EXPECT_FLOAT_EQ(ofDistSquared(1, 2, 3, 3, 5, 9), 49.0f);

    EXPECT_FLOAT_EQ(ofDegToRad(180), OF_PI);
    EXPECT_FLOAT_EQ(ofRadToDeg(OF_HALF_PI), 90.0f);
}

// Two rand() values per call, whatever the arguments, and the moments of a
// normal distribution over many calls.
TEST(MathTest, GaussianDrawsTwoValuesAndHasTheAskedMoments) {
    srand(99);
    rand();
    rand();
    const int third = rand();
    srand(99);
    ofRandomGaussian(3.0f, 0.0f);
    EXPECT_EQ(rand(), third);

    srand(12345);
    constexpr int kCount = 200000;
    double sum = 0.0;
    double sumSquares = 0.0;
    for (int i = 0; i < kCount; ++i) {
        const double v = ofRandomGaussian(10.0f, 2.0f);
        ASSERT_LT(std::fabs(v - 10.0), 2.0 * 6.6) << "draw " << i;
        sum += v;
        sumSquares += v * v;
    }
    const double mean = sum / kCount;
    const double variance = sumSquares / kCount - mean * mean;
    EXPECT_NEAR(mean, 10.0, 0.02);  // standard error 2/sqrt(200000) = 0.0045
    EXPECT_NEAR(std::sqrt(variance), 2.0, 0.02);
    EXPECT_EQ(ofRandomGaussian(-4.0f, 0.0f), -4.0f);
}

}  // namespace
