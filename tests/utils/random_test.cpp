// ofRandom against the process-wide rand() it draws from (glibc's generator,
// driven with srand): one draw per call, none for equal bounds, and both
// ends of the range reachable.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ofMath.h"

namespace {

// Seeds and positions in glibc's rand() sequence, found by search, that give
// the extreme values.
constexpr unsigned kSeedForZero = 546552;
constexpr int kDrawsBeforeZero = 835;
constexpr unsigned kSeedForTop = 22382;
constexpr int kDrawsBeforeTop = 1771;
constexpr int kTopValue = 2147483615;  // among the 64 largest, which round to 2^31 as floats

// Seeds rand() and discards the given number of draws.
void seekRand(unsigned seed, int skip) {
    srand(seed);
    for (int i = 0; i < skip; ++i) {
        rand();
    }
}

TEST(RandomTest, EqualBoundsReturnTheBoundWithoutDrawing) {
    srand(7);
    const int first = rand();
    const int second = rand();
    srand(7);
    EXPECT_EQ(ofRandom(5.0f, 5.0f), 5.0f);
    EXPECT_EQ(rand(), first);
    EXPECT_EQ(ofRandom(-0.0f, 0.0f), -0.0f);  // equal as floats: still no draw
    EXPECT_EQ(rand(), second);
}

TEST(RandomTest, FollowsTheSeededSequenceOneDrawPerCall) {
    srand(2024);
    int values[200];
    for (int& v : values) {
        v = rand();
    }
    srand(2024);
    for (int i = 0; i < 200; ++i) {
        const float result = ofRandom(-2.25f, 7.5f);
        const double exact = -2.25 + 9.75 * values[i] / 2147483648.0;
        ASSERT_NEAR(result, exact, 1e-6) << "draw " << i;
        ASSERT_GE(result, -2.25f);
        ASSERT_LE(result, 7.5f);
    }
    // The next value is still the 201st: nothing else drew.
    const int next = rand();
    srand(2024);
    for (int i = 0; i < 200; ++i) {
        rand();
    }
    EXPECT_EQ(rand(), next);
}

TEST(RandomTest, BoundsInEitherOrderGiveTheSameNumber) {
    for (unsigned seed : {1u, 99u, 12345u}) {
        srand(seed);
        const float forward = ofRandom(-1.0f, 1.0f);
        srand(seed);
        const float backward = ofRandom(1.0f, -1.0f);
        EXPECT_EQ(forward, backward) << "seed " << seed;
    }
}

TEST(RandomTest, ZeroDrawGivesExactlyTheLowBound) {
    seekRand(kSeedForZero, kDrawsBeforeZero);
    ASSERT_EQ(rand(), 0) << "this libc's rand() differs from glibc's";
    const struct { float a, b, low; } cases[] = {{0, 1, 0}, {-10, 10, -10}, {7.5f, -2.25f, -2.25f}};
    for (const auto& c : cases) {
        seekRand(kSeedForZero, kDrawsBeforeZero);
        EXPECT_EQ(ofRandom(c.a, c.b), c.low) << c.a << " " << c.b;
    }
}

TEST(RandomTest, LargestDrawsReachTheHighBoundExactly) {
    seekRand(kSeedForTop, kDrawsBeforeTop);
    ASSERT_EQ(rand(), kTopValue) << "this libc's rand() differs from glibc's";
    const struct { float a, b, high; } cases[] = {{0, 1, 1}, {-10, 10, 10}, {10, -10, 10}};
    for (const auto& c : cases) {
        seekRand(kSeedForTop, kDrawsBeforeTop);
        EXPECT_EQ(ofRandom(c.a, c.b), c.high) << c.a << " " << c.b;
    }
}

}  // namespace
