// Lines, rectangles, ellipses, triangles and curves on a real GL context:
// the exact pixels of axis-aligned fills and outlines, the batched draw
// against the same geometry drawn one call at a time and by plain GL, the
// order the run keeps against circles, text and state changes, and the
// points the curves are made of (feedback mode).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "GlDrawingTest.h"
#include "GlTestContext.h"
#include "ofBaseApp.h"
#include "ofFrameDisplay.h"
#include "ofGraphics.h"

namespace {

using gltest::FeedbackPrimitive;
using gltest::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

class PrimitivesTest : public gltest::GlDrawingTest {
protected:
    void TearDown() override {
        ofFlushDrawing();
        ofSetRectMode(OF_RECTMODE_CORNER);
        ofSetLineWidth(1.0f);
        ofDisableSmoothing();
        ofSetCircleResolution(22);
        GlDrawingTest::TearDown();
    }
};

int countAll(Rgb colour) { return gltest::countPixels(0, 0, gltest::kWidth, gltest::kHeight, colour); }

// The whole frame after the given drawing, from a black one.
std::vector<unsigned char> frameOf(const std::function<void()>& draw) {
    gltest::beginFrame();
    draw();
    ofFlushDrawing();
    return gltest::readFrame();
}

// How many bytes of two frames differ (0 for the same picture).
int differingBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        n += a[i] != b[i];
    }
    return n + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST_F(PrimitivesTest, FilledRectanglesCoverExactlyTheirPixels) {
    // Every way of naming the area of columns 10-109 and rows 10-59.
    struct Case {
        const char* what;
        ofRectMode mode;
        float x, y, w, h;
    };
    const Case cases[] = {
        {"corner", OF_RECTMODE_CORNER, 10, 10, 100, 50},
        {"centre", OF_RECTMODE_CENTER, 60, 35, 100, 50},
        {"negative size", OF_RECTMODE_CORNER, 110, 60, -100, -50},
        {"centre, negative size", OF_RECTMODE_CENTER, 60, 35, -100, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gltest::beginFrame();
        ofSetRectMode(c.mode);
        ofRect(c.x, c.y, c.w, c.h);
        ofFlushDrawing();
        EXPECT_EQ(gltest::countPixels(10, 10, 110, 60, kWhite), 100 * 50);
        EXPECT_EQ(countAll(kWhite), 100 * 50);
    }
}

TEST_F(PrimitivesTest, OutlinedRectangleIsTheBorderOfItsFill) {
    for (const ofRectMode mode : {OF_RECTMODE_CORNER, OF_RECTMODE_CENTER}) {
        SCOPED_TRACE(mode);
        gltest::beginFrame();
        ofNoFill();
        ofSetRectMode(mode);
        mode == OF_RECTMODE_CORNER ? ofRect(10, 10, 100, 50) : ofRect(60, 35, 100, 50);
        ofFlushDrawing();
        // Each edge row and column whole, the inside empty, nothing outside.
        EXPECT_EQ(gltest::countPixels(10, 10, 110, 11, kWhite), 100);
        EXPECT_EQ(gltest::countPixels(10, 59, 110, 60, kWhite), 100);
        EXPECT_EQ(gltest::countPixels(10, 10, 11, 60, kWhite), 50);
        EXPECT_EQ(gltest::countPixels(109, 10, 110, 60, kWhite), 50);
        EXPECT_EQ(gltest::countPixels(11, 11, 109, 59, kWhite), 0);
        EXPECT_EQ(countAll(kWhite), 2 * 100 + 2 * 48);
    }
}

TEST_F(PrimitivesTest, TrianglesAndLinesCoverWhatPlainGlCovers) {
    struct Case {
        const char* what;
        std::function<void()> module;
        GLenum mode;
        std::vector<float> xy;
    };
    const Case cases[] = {
        {"filled triangle", [] { ofTriangle(30, 20, 300, 90, 80, 400); }, GL_TRIANGLES, {30, 20, 300, 90, 80, 400}},
        {"outlined triangle",
         [] {
             ofNoFill();
             ofTriangle(30, 20, 300, 90, 80, 400);
         },
         GL_LINE_LOOP,
         {30, 20, 300, 90, 80, 400}},
        {"slanted line", [] { ofLine(12.5f, 700.25f, 900.75f, 33.5f); }, GL_LINES, {12.5f, 700.25f, 900.75f, 33.5f}},
        {"line in outline mode",
         [] {
             ofNoFill();
             ofLine(5, 5, 600, 400);
         },
         GL_LINES,
         {5, 5, 600, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto ours = frameOf(c.module);
        ofFill();
        const auto plain = frameOf([&] {
            glBegin(c.mode);
            for (size_t i = 0; i < c.xy.size(); i += 2) {
                glVertex2f(c.xy[i], c.xy[i + 1]);
            }
            glEnd();
        });
        EXPECT_EQ(differingBytes(ours, plain), 0);
        EXPECT_GT(countAll(kWhite), 100);
    }
}

// A scene that changes every piece of state the run depends on between its
// shapes: batched, it must be byte for byte the scene drawn one call at a
// time.
void mixedScene(bool flushEachCall) {
    const auto step = [flushEachCall] {
        if (flushEachCall) {
            ofFlushDrawing();
        }
    };
    ofEnableAlphaBlending();
    for (int i = 0; i < 60; ++i) {
        const float x = static_cast<float>(20 + (i * 97) % 900);
        const float y = static_cast<float>(20 + (i * 61) % 700);
        ofSetColor((i * 40) % 256, (i * 90) % 256, 255 - (i * 20) % 256, 90 + (i * 37) % 166);
        i % 3 == 0 ? ofNoFill() : ofFill();
        ofRect(x, y, 60, 35);
        step();
        ofEllipse(x + 10, y + 20, 50, 30);
        step();
        ofRectRounded(x - 15, y + 5, 70, 40, 9);
        step();
        ofTriangle(x, y, x + 40, y + 70, x - 30, y + 50);
        step();
        ofLine(x, y, x + 120, y + 15);
        step();
        if (i % 7 == 0) {
            ofSetLineWidth(static_cast<float>(1 + i % 4));
            ofBezier(x, y, x + 40, y - 80, x + 80, y + 80, x + 120, y);
            step();
            ofCurve(x - 30, y, x, y + 30, x + 60, y - 20, x + 90, y + 10);
            step();
            ofSetLineWidth(1);
        }
    }
    ofDisableAlphaBlending();
}

TEST_F(PrimitivesTest, BatchedSceneEqualsTheSameCallsDrawnOneByOne) {
    const auto batched = frameOf([] { mixedScene(false); });
    ofFill();
    const auto direct = frameOf([] { mixedScene(true); });
    ofFill();
    EXPECT_EQ(differingBytes(batched, direct), 0);
    // Something was drawn, and blended: not just black and opaque colours.
    EXPECT_LT(countAll(kBlack), gltest::kWidth * gltest::kHeight * 9 / 10);
}

TEST_F(PrimitivesTest, RoundEllipseCoversTheCirclesPixels) {
    struct Case {
        bool filled;
        int resolution;
    };
    for (const Case c : {Case{true, 22}, Case{false, 22}, Case{true, 60}, Case{false, 5}}) {
        SCOPED_TRACE(::testing::Message() << "filled " << c.filled << ", resolution " << c.resolution);
        ofSetCircleResolution(c.resolution);
        c.filled ? ofFill() : ofNoFill();
        const auto ellipse = frameOf([] {
            ofEllipse(300.5f, 200.25f, 180, 180);
            ofEllipse(700, 500, 37, 37);
        });
        const auto circle = frameOf([] {
            ofCircle(300.5f, 200.25f, 90);
            ofCircle(700, 500, 18.5f);
        });
        EXPECT_EQ(differingBytes(ellipse, circle), 0);
    }
}

TEST_F(PrimitivesTest, EllipseSpansItsWidthAndHeight) {
    ofSetCircleResolution(200);
    gltest::beginFrame();
    ofEllipse(400, 300, 200, 80);
    ofFlushDrawing();
    // The bounding box of what was drawn: the ellipse reaches its extremes
    // (to within the polygon's flattening) and no further.
    int left = gltest::kWidth, right = -1, top = gltest::kHeight, bottom = -1;
    for (int y = 240; y < 360; ++y) {
        for (int x = 280; x < 520; ++x) {
            if (gltest::readPixel(x, y) == kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    EXPECT_EQ(left, 300);
    EXPECT_EQ(right, 499);
    EXPECT_EQ(top, 260);
    EXPECT_EQ(bottom, 339);
}

TEST_F(PrimitivesTest, RoundedRectangleKeepsItsEdgesAndCutsItsCorners) {
    // Radius 0: the plain rectangle, filled and outlined.
    for (const bool filled : {true, false}) {
        filled ? ofFill() : ofNoFill();
        const auto rounded = frameOf([] { ofRectRounded(10, 10, 100, 50, 0); });
        const auto square = frameOf([] { ofRect(10, 10, 100, 50); });
        EXPECT_EQ(differingBytes(rounded, square), 0) << "filled " << filled;
    }
    ofFill();

    struct Case {
        float radius;
        Rgb corner, topMiddle, leftMiddle, nearCorner;
    };
    // nearCorner is (14, 14): inside a corner of radius 5, outside one of 20.
    const Case cases[] = {
        {5, kBlack, kWhite, kWhite, kWhite},
        {20, kBlack, kWhite, kWhite, kBlack},
        {1000, kBlack, kWhite, kWhite, kBlack},  // limited to 25: the short sides are half circles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        gltest::beginFrame();
        ofRectRounded(10, 10, 100, 50, c.radius);
        ofFlushDrawing();
        EXPECT_EQ(gltest::readPixel(10, 10), c.corner);
        EXPECT_EQ(gltest::readPixel(60, 10), c.topMiddle);
        EXPECT_EQ(gltest::readPixel(10, 35), c.leftMiddle);
        EXPECT_EQ(gltest::readPixel(14, 14), c.nearCorner);
        // Still within the rectangle's pixels, and most of them.
        EXPECT_EQ(gltest::countPixels(10, 10, 110, 60, kWhite), countAll(kWhite));
        EXPECT_GT(countAll(kWhite), 100 * 50 - 4 * 25 * 25);
    }
    // Limited radius: a stadium's left end touches the edge only at its middle.
    EXPECT_EQ(gltest::readPixel(10, 25), kBlack);
}

// The points of the line segments in a capture, in order.
std::vector<std::pair<float, float>> segmentPoints(const std::vector<FeedbackPrimitive>& prims) {
    std::vector<std::pair<float, float>> pts;
    for (const auto& p : prims) {
        EXPECT_TRUE(p.kind == FeedbackPrimitive::Line || p.kind == FeedbackPrimitive::LineReset);
        for (size_t i = 0; i < p.xs.size(); ++i) {
            pts.emplace_back(p.xs[i], p.ys[i]);
        }
    }
    return pts;
}

TEST_F(PrimitivesTest, BezierRunsFromItsFirstToItsLastPointAlongTheCubic) {
    // Drawn as a line whatever the fill mode.
    for (const bool filled : {true, false}) {
        filled ? ofFill() : ofNoFill();
        const auto prims = gltest::captureFeedback([] {
            ofBezier(100, 500, 150, 100, 600, 100, 700, 500);
            ofFlushDrawing();
        });
        const auto pts = segmentPoints(prims);
        ASSERT_EQ(prims.size(), 19u);
        EXPECT_NEAR(pts.front().first, 100, 1e-3);
        EXPECT_NEAR(pts.front().second, 500, 1e-3);
        EXPECT_NEAR(pts.back().first, 700, 1e-3);
        EXPECT_NEAR(pts.back().second, 500, 1e-3);
        // Segments join up, and point 9 of 19 (t = 9/19) is on the cubic.
        for (size_t i = 1; i + 1 < pts.size(); i += 2) {
            EXPECT_NEAR(pts[i].first, pts[i + 1].first, 1e-3);
            EXPECT_NEAR(pts[i].second, pts[i + 1].second, 1e-3);
        }
        const double t = 9.0 / 19.0, u = 1 - t;
        const double x = u * u * u * 100 + 3 * u * u * t * 150 + 3 * u * t * t * 600 + t * t * t * 700;
        const double y = u * u * u * 500 + 3 * u * u * t * 100 + 3 * u * t * t * 100 + t * t * t * 500;
        EXPECT_NEAR(pts[18].first, x, 1e-2);
        EXPECT_NEAR(pts[18].second, y, 1e-2);
    }
}

TEST_F(PrimitivesTest, CurveIsTheSegmentFourCurveVerticesGiveAShape) {
    ofNoFill();
    const auto curve = segmentPoints(gltest::captureFeedback([] {
        ofCurve(50, 300, 120, 80, 260, 400, 330, 150);
        ofFlushDrawing();
    }));
    const auto shape = segmentPoints(gltest::captureFeedback([] {
        ofBeginShape();
        ofCurveVertex(50, 300);
        ofCurveVertex(120, 80);
        ofCurveVertex(260, 400);
        ofCurveVertex(330, 150);
        ofEndShape(false);
    }));
    // The strip's inner points appear twice as segments; compare the points.
    ASSERT_EQ(curve.size(), 2u * 19u);
    ASSERT_EQ(shape.size(), 2u * 19u);
    for (size_t i = 0; i < curve.size(); ++i) {
        EXPECT_EQ(curve[i], shape[i]) << "point " << i;
    }
}

// The square waits in the batch when the next call comes. Both are in one
// colour, so no colour change draws the square first: the order the GL is
// handed them (feedback mode) is the order that puts the square under.
TEST_F(PrimitivesTest, WaitingShapesAreDrawnBeforeWhatComesAfterThem) {
    struct Case {
        const char* what;
        std::function<void()> after;
    };
    const Case cases[] = {
        {"a circle", [] { ofCircle(100, 100, 20); }},
        {"a shape",
         [] {
             ofBeginShape();
             ofVertex(90, 90);
             ofVertex(110, 90);
             ofVertex(110, 110);
             ofVertex(90, 110);
             ofEndShape(true);
         }},
        {"text", [] { ofDrawBitmapString("MMMM", 85, 105); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ofSetColor(255, 255, 255);
        const auto prims = gltest::captureFeedback([&] {
            ofRect(80, 80, 40, 40);
            c.after();
            ofFlushDrawing();
        });
        ASSERT_GT(prims.size(), 2u);
        EXPECT_TRUE(gltest::isPartOfRectangle(prims[0], 80, 80, 120, 120)) << "the square comes first";
        EXPECT_TRUE(gltest::isPartOfRectangle(prims[1], 80, 80, 120, 120));
        for (size_t i = 2; i < prims.size(); ++i) {
            EXPECT_FALSE(gltest::isPartOfRectangle(prims[i], 80, 80, 120, 120)) << "primitive " << i;
        }
    }
}

TEST_F(PrimitivesTest, AColourChangeDrawsTheWaitingShapesInTheirOwnColour) {
    gltest::beginFrame();
    ofSetColor(255, 0, 0);
    ofRect(80, 80, 40, 40);
    ofSetColor(255, 255, 255);
    ofRect(90, 90, 20, 20);
    ofFlushDrawing();
    EXPECT_EQ(gltest::countPixels(80, 80, 120, 120, kWhite), 20 * 20);
    EXPECT_EQ(gltest::readPixel(81, 81), (Rgb{255, 0, 0}));
}

TEST_F(PrimitivesTest, StateChangesApplyOnlyToTheShapesAfterThem) {
    gltest::beginFrame();
    ofSetColor(0, 0, 255);
    ofLine(10, 20.5f, 210, 20.5f);
    ofSetLineWidth(5);
    ofSetColor(0, 255, 0);
    ofLine(10, 40.5f, 210, 40.5f);
    ofSetLineWidth(1);
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofSetColor(255, 0, 0);
    ofRect(100, 10, 20, 40);
    ofDisableBlendMode();
    ofFlushDrawing();

    EXPECT_EQ(gltest::countPixels(10, 15, 90, 26, {0, 0, 255}), 80);   // one pixel thick
    EXPECT_EQ(gltest::countPixels(10, 35, 90, 46, {0, 255, 0}), 400);  // five thick
    // Added onto both lines, not drawn before them.
    EXPECT_EQ(gltest::readPixel(105, 20), (Rgb{255, 0, 255}));
    EXPECT_EQ(gltest::readPixel(105, 40), (Rgb{255, 255, 0}));
}

TEST_F(PrimitivesTest, ARunLongerThanTheBatchIsDrawnWhole) {
    // 1x1 squares on distinct pixels: far more vertices than one run holds.
    gltest::beginFrame();
    int drawn = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            ofRect(static_cast<float>(x * 2), static_cast<float>(y * 2), 1, 1);
            ++drawn;
        }
    }
    ofFlushDrawing();
    EXPECT_EQ(countAll(kWhite), drawn);
    EXPECT_GT(drawn * 6, 1 << 16);
}

TEST_F(PrimitivesTest, SmoothingSoftensOutlinesAndLinesButNotFills) {
    // Pixels neither black nor white: the partial coverage of smoothed edges.
    const auto softPixels = [] {
        ofFlushDrawing();
        const int total = gltest::kWidth * gltest::kHeight;
        return total - countAll(kBlack) - countAll(kWhite);
    };
    ofEnableSmoothing();
    struct Case {
        const char* what;
        bool filled;
        std::function<void()> draw;
        bool soft;
    };
    const Case cases[] = {
        {"filled triangle", true, [] { ofTriangle(30, 20, 300, 90, 80, 400); }, false},
        {"outlined triangle", false, [] { ofTriangle(30, 20, 300, 90, 80, 400); }, true},
        {"line while filling", true, [] { ofLine(5, 5, 600, 400); }, true},
        {"outlined ellipse", false, [] { ofEllipse(500, 300, 200, 120); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gltest::beginFrame();
        c.filled ? ofFill() : ofNoFill();
        c.draw();
        EXPECT_EQ(softPixels() > 0, c.soft);
        EXPECT_EQ(attribDepth(), 0);
    }
}

// A sketch's last shapes wait for a state change that never comes: the
// frame itself must draw them before the buffers are swapped.
class LastShapesApp : public ofBaseApp {
public:
    void draw() override {
        ofSetColor(255, 255, 255);
        ofRect(10, 10, 100, 50);
    }
};

TEST_F(PrimitivesTest, AFrameDrawsTheShapesItsSketchLeftWaiting) {
    LastShapesApp app;
    ofBackground(0, 0, 0);
    ofDisplayFrame(&app, gltest::kWidth, gltest::kHeight, 10, 10, true);
    EXPECT_EQ(countAll(kWhite), 100 * 50);
    EXPECT_EQ(gltest::countPixels(10, 10, 110, 60, kWhite), 100 * 50);
}

}  // namespace
