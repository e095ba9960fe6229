// Circles on a real GL context: the unit table read back through the vertex
// pointer the circle leaves behind, the resolution rules, what the GL is
// asked to draw (feedback mode) and the smoothing bracket.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GlDrawingTest.h"
#include "GlTestContext.h"
#include "ofGraphics.h"
#include "ofGraphicsState.h"

namespace {

using gltest::FeedbackPrimitive;

constexpr double kPi = 3.14159265358979323846;

class CircleTest : public gltest::GlDrawingTest {
protected:
    void SetUp() override {
        GlDrawingTest::SetUp();
        ofSetCircleResolution(22);
    }
};

// The circle's points as the GL last saw them: ofCircle leaves the vertex
// pointer aimed at its scratch table. A circle of radius 1 at the origin
// holds the unit table itself, since 1 * c + 0 is exact.
std::vector<float> lastCirclePoints(int n) {
    GLvoid* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    const auto* pts = static_cast<const float*>(pointer);
    return std::vector<float>(pts, pts + n * 2);
}

int lines(const std::vector<FeedbackPrimitive>& prims) {
    int n = 0;
    for (const auto& p : prims) {
        n += p.kind == FeedbackPrimitive::Line || p.kind == FeedbackPrimitive::LineReset;
    }
    return n;
}

// Vertex count of an outlined circle: a loop of n points is n segments.
int outlinePointCount() {
    ofNoFill();
    const int n = lines(gltest::captureFeedback([] { ofCircle(500, 400, 200); }));
    ofFill();
    return n;
}

// Point i of an n-gon lies at angle 2 pi i / n, computed here in double
// precision. The table sums the step in single precision instead, so point i
// carries up to i roundings of half an ulp of the angle (at most 2.4e-7 below
// 2 pi): 1,024 points may drift by 2.5e-4, while a wrong step or start is
// off by far more.
TEST_F(CircleTest, UnitTablePointsLieOnTheUnitCircleClockwiseFromTheRight) {
    struct Case {
        int points;
        double tolerance;
    };
    for (const Case& c : {Case{22, 1e-5}, Case{7, 1e-5}, Case{1024, 2.5e-4}}) {
        SCOPED_TRACE(c.points);
        ofSetCircleResolution(c.points);
        ofCircle(0, 0, 1);
        const std::vector<float> pts = lastCirclePoints(c.points);
        EXPECT_EQ(pts[0], 1.0f);
        EXPECT_EQ(pts[1], 0.0f);
        for (int i = 0; i < c.points; ++i) {
            const double angle = 2.0 * kPi * i / c.points;
            ASSERT_NEAR(pts[i * 2], std::cos(angle), c.tolerance) << "point " << i;
            ASSERT_NEAR(pts[i * 2 + 1], std::sin(angle), c.tolerance) << "point " << i;
        }
    }
    // The default 22-gon's second point, as the single-precision step gives it.
    ofSetCircleResolution(22);
    ofCircle(0, 0, 1);
    const std::vector<float> pts = lastCirclePoints(22);
    EXPECT_EQ(pts[2], 0.95949298f);
    EXPECT_EQ(pts[3], 0.28173256f);
}

TEST_F(CircleTest, ResolutionIsClampedAndOneOrLessIsRefused) {
    struct Case {
        int requested;
        int points;
    };
    const Case cases[] = {
        {7, 7}, {5000, 1024}, {1024, 1024}, {1023, 1023},
        {3, 3}, {1, 3},       {0, 3},       {-3, 3},  // refused: the previous resolution stays
        {2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        ofSetCircleResolution(c.requested);
        EXPECT_EQ(outlinePointCount(), c.points);
        EXPECT_EQ(currentStyle.circleResolution, c.points);
    }
}

TEST_F(CircleTest, FilledIsAFanFromTheRimAndOutlineIsAClosedLoop) {
    const float cx = 400, cy = 300, r = 150;
    const auto fan = gltest::captureFeedback([&] { ofCircle(cx, cy, r); });
    ASSERT_EQ(fan.size(), 20u);  // 22 points, no centre vertex
    for (const auto& tri : fan) {
        ASSERT_EQ(tri.kind, FeedbackPrimitive::Polygon);
        ASSERT_EQ(tri.xs.size(), 3u);
    }
    // GL may rotate a fan triangle's vertices, so look for point 0 in each.
    for (const auto& tri : fan) {
        bool hasPoint0 = false;
        for (size_t k = 0; k < 3; ++k) {
            hasPoint0 |= std::fabs(tri.xs[k] - (cx + r)) < 1e-2f && std::fabs(tri.ys[k] - cy) < 1e-2f;
        }
        EXPECT_TRUE(hasPoint0);
    }
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));

    ofNoFill();
    const auto loop = gltest::captureFeedback([&] { ofCircle(cx, cy, r); });
    ASSERT_EQ(loop.size(), 22u);
    EXPECT_NEAR(loop[0].xs[0], cx + r, 1e-2f);
    EXPECT_NEAR(loop[0].ys[0], cy, 1e-2f);
    for (size_t i = 0; i < loop.size(); ++i) {
        const auto& next = loop[(i + 1) % loop.size()];
        EXPECT_NEAR(loop[i].xs[1], next.xs[0], 1e-3f) << "segment " << i;
        EXPECT_NEAR(loop[i].ys[1], next.ys[0], 1e-3f) << "segment " << i;
    }
    // Point 1 lies below point 0 on screen: the points run clockwise.
    EXPECT_NEAR(loop[0].xs[1], cx + r * 0.95949298f, 1e-2f);
    EXPECT_NEAR(loop[0].ys[1], cy + r * 0.28173256f, 1e-2f);
}

TEST_F(CircleTest, ZeroRadiusCollapsesAndNegativeRadiusTurnsHalfATurn) {
    ofNoFill();
    for (const auto& seg : gltest::captureFeedback([] { ofCircle(250, 200, 0); })) {
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_NEAR(seg.xs[k], 250.0f, 1e-3f);
            EXPECT_NEAR(seg.ys[k], 200.0f, 1e-3f);
        }
    }
    const auto positive = gltest::captureFeedback([] { ofCircle(250, 200, 80); });
    const auto negative = gltest::captureFeedback([] { ofCircle(250, 200, -80); });
    ASSERT_EQ(positive.size(), 22u);
    ASSERT_EQ(negative.size(), 22u);
    for (size_t i = 0; i < 22; ++i) {
        // Point i mirrored through the centre is the opposite point, i + 11.
        const auto& opposite = positive[(i + 11) % 22];
        EXPECT_NEAR(negative[i].xs[0], opposite.xs[0], 1e-3f) << "point " << i;
        EXPECT_NEAR(negative[i].ys[0], opposite.ys[0], 1e-3f) << "point " << i;
    }
}

TEST_F(CircleTest, SmoothingBracketPairsInEveryFillMode) {
    GLint base = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &base);
    ofEnableSmoothing();
    for (const bool outline : {true, false}) {
        SCOPED_TRACE(outline ? "outline" : "filled");
        outline ? ofNoFill() : ofFill();
        // Inside feedback the push and pop still act on the attribute stack.
        ofCircle(100, 100, 20);
        GLint depth = -1;
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, base);
        EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

TEST_F(CircleTest, OnlyTheSmoothedOutlinePushes) {
    // With the attribute stack full, a push shows itself as an overflow.
    GLint maxDepth = 0, base = 0;
    glGetIntegerv(GL_MAX_ATTRIB_STACK_DEPTH, &maxDepth);
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &base);
    for (GLint d = base; d < maxDepth; ++d) {
        glPushAttrib(GL_CURRENT_BIT);
    }
    ofEnableSmoothing();
    ofFill();
    ofCircle(100, 100, 20);
    EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
    ofNoFill();
    ofCircle(100, 100, 20);
    EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_STACK_OVERFLOW));

    GLint depth = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    for (; depth > base; --depth) {
        glPopAttrib();
    }
}

}  // namespace
