// ofVec2f and ofVec3f: arithmetic, lengths, products, rotation and angles.
#include <gtest/gtest.h>

#include <cmath>

#include "ofVec2f.h"
#include "ofVec3f.h"

namespace {

constexpr float kTolerance = 1e-5f;

void expectNear(const ofVec2f& v, float x, float y) {
    EXPECT_NEAR(v.x, x, kTolerance);
    EXPECT_NEAR(v.y, y, kTolerance);
}

void expectNear(const ofVec3f& v, float x, float y, float z) {
    EXPECT_NEAR(v.x, x, kTolerance);
    EXPECT_NEAR(v.y, y, kTolerance);
    EXPECT_NEAR(v.z, z, kTolerance);
}

TEST(VectorTest, ArithmeticIsComponentWise) {
    const ofVec2f a(1, 2);
    const ofVec2f b(3, -4);
    EXPECT_EQ(a + b, ofVec2f(4, -2));
    EXPECT_EQ(a - b, ofVec2f(-2, 6));
    EXPECT_EQ(a * b, ofVec2f(3, -8));
    EXPECT_EQ(b / a, ofVec2f(3, -2));
    EXPECT_EQ(a * 3.0f, ofVec2f(3, 6));
    EXPECT_EQ(3.0f * a, ofVec2f(3, 6));
    EXPECT_EQ(b / 2.0f, ofVec2f(1.5f, -2));
    EXPECT_EQ(-a, ofVec2f(-1, -2));
    ofVec2f c = a;
    c += b;
    c *= 2.0f;
    c -= ofVec2f(1, 1);
    c /= ofVec2f(7, -5);
    EXPECT_EQ(c, ofVec2f(1, 1));

    const ofVec3f p(1, 2, 3);
    const ofVec3f q(-2, 0, 5);
    EXPECT_EQ(p + q, ofVec3f(-1, 2, 8));
    EXPECT_EQ(p - q, ofVec3f(3, 2, -2));
    EXPECT_EQ(p * q, ofVec3f(-2, 0, 15));
    EXPECT_EQ(2.0f * p, ofVec3f(2, 4, 6));
    EXPECT_EQ(p / 2.0f, ofVec3f(0.5f, 1, 1.5f));
    EXPECT_NE(p, q);
    EXPECT_EQ(ofVec3f(ofVec2f(4, 5)), ofVec3f(4, 5, 0));
    const ofPoint asPoint = p.toPoint();
    EXPECT_EQ(ofVec3f(asPoint), p);
}

TEST(VectorTest, LengthsAndNormalising) {
    EXPECT_FLOAT_EQ(ofVec2f(3, 4).length(), 5.0f);
    EXPECT_FLOAT_EQ(ofVec2f(3, 4).lengthSquared(), 25.0f);
    EXPECT_FLOAT_EQ(ofVec3f(2, 3, 6).length(), 7.0f);
    EXPECT_FLOAT_EQ(ofVec3f(1, 1, 1).distance(ofVec3f(3, 4, 7)), 7.0f);
    EXPECT_FLOAT_EQ(ofVec2f(1, 1).distanceSquared(ofVec2f(4, 5)), 25.0f);

    expectNear(ofVec2f(3, 4).getNormalized(), 0.6f, 0.8f);
    expectNear(ofVec3f(0, -5, 0).getNormalized(), 0, -1, 0);
    // The zero vector has no direction: it stays zero, never NaN.
    EXPECT_EQ(ofVec2f().getNormalized(), ofVec2f());
    EXPECT_EQ(ofVec3f().getNormalized(), ofVec3f());

    ofVec2f fast(30, 40);
    fast.limit(5);
    expectNear(fast, 3, 4);
    ofVec3f slow(1, 0, 0);
    slow.limit(5);
    EXPECT_EQ(slow, ofVec3f(1, 0, 0));  // already shorter
}

TEST(VectorTest, DotAndCrossProducts) {
    EXPECT_FLOAT_EQ(ofVec2f(1, 2).dot(ofVec2f(3, -4)), -5.0f);
    EXPECT_FLOAT_EQ(ofVec3f(1, 2, 3).dot(ofVec3f(4, -5, 6)), 12.0f);
    // Right-handed: x cross y is z, and crossing the other way turns it round.
    EXPECT_EQ(ofVec3f(1, 0, 0).getCrossed(ofVec3f(0, 1, 0)), ofVec3f(0, 0, 1));
    EXPECT_EQ(ofVec3f(0, 1, 0).getCrossed(ofVec3f(1, 0, 0)), ofVec3f(0, 0, -1));
    const ofVec3f a(1, 2, 3);
    const ofVec3f b(-4, 0.5f, 2);
    ofVec3f c = a;
    c.cross(b);
    EXPECT_EQ(c, ofVec3f(2.5f, -14, 8.5f));
    EXPECT_NEAR(c.dot(a), 0.0f, kTolerance);  // perpendicular to both
    EXPECT_NEAR(c.dot(b), 0.0f, kTolerance);
}

TEST(VectorTest, RotationIn2DAndAboutAnAxis) {
    const struct {
        float degrees;
        float x, y;
    } turns[] = {{90, 0, 1}, {180, -1, 0}, {-90, 0, -1}, {45, 0.70710678f, 0.70710678f}, {360, 1, 0}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.degrees);
        expectNear(ofVec2f(1, 0).getRotated(t.degrees), t.x, t.y);
    }
    expectNear(ofVec2f(1, 2).getRotated(90), -2, 1);  // both components turn
    ofVec2f around(3, 2);
    around.rotate(90, ofVec2f(2, 2));  // about a pivot
    expectNear(around, 2, 3);

    expectNear(ofVec3f(1, 0, 0).getRotated(90, ofVec3f(0, 0, 1)), 0, 1, 0);
    expectNear(ofVec3f(0, 1, 0).getRotated(90, ofVec3f(1, 0, 0)), 0, 0, 1);
    expectNear(ofVec3f(1, 0, 0).getRotated(120, ofVec3f(1, 1, 1)), 0, 1, 0);  // axis of any length
    expectNear(ofVec3f(2, 0, 0).getRotated(-90, ofVec3f(0, 3, 0)), 0, 0, 2);
    expectNear(ofVec3f(1, 2, 3).getRotated(30, ofVec3f()), 1, 2, 3);  // no axis, no turn
}

TEST(VectorTest, AnglesInDegrees) {
    const struct {
        ofVec2f a, b;
        float degrees;
    } cases2[] = {{{1, 0}, {0, 1}, 90}, {{0, 1}, {1, 0}, -90}, {{1, 0}, {-1, 0}, 180},
                  {{1, 0}, {1, 1}, 45}, {{2, 0}, {5, 0}, 0},   {{0, 0}, {1, 0}, 0}};
    for (const auto& c : cases2) {
        EXPECT_NEAR(c.a.angle(c.b), c.degrees, 1e-4f) << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
    EXPECT_NEAR(ofVec3f(1, 0, 0).angle(ofVec3f(0, 0, 1)), 90.0f, 1e-4f);
    EXPECT_NEAR(ofVec3f(0, 0, 1).angle(ofVec3f(1, 0, 0)), 90.0f, 1e-4f);  // unsigned in 3D
    EXPECT_NEAR(ofVec3f(1, 1, 0).angle(ofVec3f(-3, -3, 0)), 180.0f, 1e-3f);
    EXPECT_NEAR(ofVec3f(1, 2, 3).angle(ofVec3f(2, 4, 6)), 0.0f, 1e-4f);  // parallel: exact, not a rounded acos
    EXPECT_EQ(ofVec3f().angle(ofVec3f(1, 0, 0)), 0.0f);
}

}  // namespace
