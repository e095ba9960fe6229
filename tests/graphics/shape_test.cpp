// Shapes and curves on a real GL context: the curve points a shape receives,
// what ofEndShape asks the GL to draw (feedback mode and pixels), the
// tessellator's odd rule and intersections, and the smoothing bracket across
// a shape's begin and end.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "CaptureStream.h"
#include "GlDrawingTest.h"
#include "GlTestContext.h"
#include "ofGraphics.h"
#include "ofGraphicsState.h"

namespace {

using gltest::FeedbackPrimitive;
using Point = std::pair<float, float>;

using ShapeTest = gltest::GlDrawingTest;

// Reads the points the open shape holds so far, so call it before ofEndShape, which empties
// polyVertices. Each z must be 0. The stored doubles are narrowed to float, which lets tests
// compare them exactly with the float coordinates they passed in.
std::vector<Point> shapePoints() {
    std::vector<Point> pts;
    for (const double* v : polyVertices) {
        EXPECT_EQ(v[2], 0.0);
        pts.emplace_back(static_cast<float>(v[0]), static_cast<float>(v[1]));
    }
    return pts;
}

// The points of the one line strip in a feedback capture, in order: every
// segment must start where the one before it ended.
std::vector<Point> stripPoints(const std::vector<FeedbackPrimitive>& prims) {
    std::vector<Point> pts;
    for (const auto& p : prims) {
        // A LineReset is a segment on which the GL restarts its stipple pattern, as it does at the
        // start of a strip, so both kinds count as ordinary segments here.
        EXPECT_TRUE(p.kind == FeedbackPrimitive::Line || p.kind == FeedbackPrimitive::LineReset);
        // Only the first segment adds both of its ends; later ones add just their far end. So n
        // segments give n + 1 points, and an empty capture gives none.
        if (pts.empty()) {
            pts.emplace_back(p.xs[0], p.ys[0]);
        } else {
            EXPECT_NEAR(p.xs[0], pts.back().first, 1e-3f) << "a second strip began";
            EXPECT_NEAR(p.ys[0], pts.back().second, 1e-3f) << "a second strip began";
        }
        pts.emplace_back(p.xs[1], p.ys[1]);
    }
    return pts;
}

void expectPoint(const Point& got, float x, float y, float tolerance) {
    EXPECT_NEAR(got.first, x, tolerance);
    EXPECT_NEAR(got.second, y, tolerance);
}

// Catmull-Rom between p1 and p2, in double precision.
double catmullRom(double p0, double p1, double p2, double p3, double t) {
    // At t = 0 only 0.5 * 2 * p1 is left, which is p1. At t = 1 the p0, p1 and p3 terms cancel and
    // 0.5 * 2 * p2 remains, so the curve runs from p1 to p2.
    return 0.5 *
           (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t + (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
}

TEST_F(ShapeTest, CurveSegmentsAreSampledAtTwentyPointsWithBothEnds) {
    const Point controls[] = {{50, 300}, {120, 80}, {260, 400}, {330, 150}, {500, 220}, {610, 90}};
    struct Case {
        int controlPoints;
        size_t points;
    };
    // Each run of four neighbouring control points gives one segment of 20 points. Three controls
    // give none, four give 20, and six give three segments, so 60.
    for (const Case c : {Case{3, 0}, Case{4, 20}, Case{6, 60}}) {
        SCOPED_TRACE(c.controlPoints);
        ofBeginShape();
        for (int i = 0; i < c.controlPoints; ++i) {
            ofCurveVertex(controls[i].first, controls[i].second);
        }
        const std::vector<Point> pts = shapePoints();
        ASSERT_EQ(pts.size(), c.points);
        for (size_t seg = 0; seg < c.points / 20; ++seg) {
            // Segment seg uses controls seg to seg + 3 and runs between the middle two. With six
            // controls, segment 0 ends at control 2 and segment 1 starts there, so that joint is
            // stored twice, at indices 19 and 20.
            const Point* p = &controls[seg];
            // t = 0 is exactly the second control point; t = 1 the third, to rounding.
            EXPECT_EQ(pts[seg * 20], p[1]);
            expectPoint(pts[seg * 20 + 19], p[2].first, p[2].second, 1e-4f);
            for (int i = 0; i < 20; ++i) {
                // Dividing by 19 rather than 20 makes the twenty samples include both t = 0 and t
                // = 1.
                const double t = i / 19.0;
                expectPoint(pts[seg * 20 + i],
                            static_cast<float>(catmullRom(p[0].first, p[1].first, p[2].first, p[3].first, t)),
                            static_cast<float>(catmullRom(p[0].second, p[1].second, p[2].second, p[3].second, t)),
                            1e-3f);
            }
        }
        // Control points stay in their own list while the shape is open. Ending the shape must
        // empty both lists, even with three controls and no curve point, or the next pass would
        // start with leftovers.
        EXPECT_EQ(curveVertices.size(), static_cast<size_t>(c.controlPoints));
        ofEndShape(false);
        EXPECT_TRUE(polyVertices.empty());
        EXPECT_TRUE(curveVertices.empty());
    }
}

TEST_F(ShapeTest, CollinearControlPointsGiveEvenPointsAlongTheLine) {
    ofBeginShape();
    for (const float x : {0.0f, 10.0f, 20.0f, 30.0f}) {
        ofCurveVertex(x, 0.0f);
    }
    const std::vector<Point> pts = shapePoints();
    ASSERT_EQ(pts.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        // For controls 0, 10, 20, 30 the square and cubic terms cancel: 0.5 * (20 + 20t) = 10 +
        // 10t. Equal steps in t therefore give equal steps in x, from 10 to 20.
        expectPoint(pts[i], 10.0f + 10.0f * static_cast<float>(i) / 19.0f, 0.0f, 1e-4f);
        EXPECT_EQ(pts[i].second, 0.0f);
    }
    ofEndShape(false);
}

TEST_F(ShapeTest, StraightVertexEndsTheCurveInProgress) {
    ofBeginShape();
    ofCurveVertex(10, 10);
    ofCurveVertex(20, 10);
    ofCurveVertex(30, 10);
    // The three controls before this vertex are one short of a segment and must be forgotten. If
    // they were kept, the next curve vertex would complete a set of four and add points at once.
    ofVertex(40, 40);
    ofCurveVertex(50, 10);
    ofCurveVertex(60, 10);
    ofCurveVertex(70, 10);
    EXPECT_EQ(shapePoints(), (std::vector<Point>{{40, 40}}));
    ofCurveVertex(80, 10);  // the fourth fresh control point starts yielding
    // One straight vertex plus the 20 samples of the single segment from the four fresh controls.
    EXPECT_EQ(polyVertices.size(), 21u);
    ofEndShape(false);
}

TEST_F(ShapeTest, OutlineIsOneLineStripClosedOnRequest) {
    ofNoFill();
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "open");
        const auto prims = gltest::captureFeedback([&] {
            ofBeginShape();
            ofVertex(100, 100);
            ofVertex(300, 120);
            ofVertex(200, 400);
            ofEndShape(close);
        });
        const std::vector<Point> pts = stripPoints(prims);
        // Closing adds one segment back to the start: three vertices give two segments and three
        // points when open, three segments and four points when closed.
        ASSERT_EQ(pts.size(), close ? 4u : 3u);
        expectPoint(pts[0], 100, 100, 1e-3f);
        expectPoint(pts[1], 300, 120, 1e-3f);
        expectPoint(pts[2], 200, 400, 1e-3f);
        if (close) {
            expectPoint(pts[3], 100, 100, 1e-3f);
        }
    }
}

TEST_F(ShapeTest, OutlineCurveIsDrawnThroughItsSamplePoints) {
    ofNoFill();
    const auto prims = gltest::captureFeedback([] {
        ofBeginShape();
        for (const float x : {100.0f, 200.0f, 300.0f, 400.0f}) {
            ofCurveVertex(x, 500.0f);
        }
        ofEndShape(false);
    });
    const std::vector<Point> pts = stripPoints(prims);
    // Twenty samples make 19 segments. The outer controls, 100 and 400, only shape the curve, so
    // the drawn line runs from 200 to 300.
    ASSERT_EQ(pts.size(), 20u);
    expectPoint(pts.front(), 200, 500, 1e-3f);
    expectPoint(pts.back(), 300, 500, 1e-3f);
}

TEST_F(ShapeTest, FilledSquareFillsTheSameInEitherOrientation) {
    const Point square[] = {{200, 200}, {400, 200}, {400, 400}, {200, 400}};
    for (const bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        gltest::beginFrame();
        ofSetColor(0, 255, 0);
        ofBeginShape();
        for (int i = 0; i < 4; ++i) {
            // Counting down from 3 visits the same corners in the opposite order, so only the
            // winding changes between the two passes.
            const Point& p = square[clockwise ? i : 3 - i];
            ofVertex(p.first, p.second);
        }
        ofEndShape(true);
        // The first count shows that the square is full; the second, over the whole window, gives
        // the same 40000 and so shows that nothing was painted outside it.
        EXPECT_EQ(gltest::countPixels(200, 200, 400, 400, {0, 255, 0}), 200 * 200);
        EXPECT_EQ(gltest::countPixels(0, 0, gltest::kWidth, gltest::kHeight, {0, 255, 0}), 200 * 200);
    }
}

TEST_F(ShapeTest, StarKeepsItsCentreEmptyUnderTheOddRule) {
    // A pentagram in one contour: every other tip, so the edges cross.
    const float cx = 500, cy = 380, r = 250;
    std::vector<Point> tips;
    for (int k = 0; k < 5; ++k) {
        // Each step is 4π/5, or 144 degrees, which skips one tip of the pentagon. The first angle,
        // -90 degrees, puts a tip at (500, 130), 250 above the centre in these y-down coordinates.
        const double a = -M_PI / 2 + k * 4 * M_PI / 5;
        tips.emplace_back(static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a)));
    }
    // The star is drawn twice, once for its pixels and once in feedback mode, because the GL
    // rasterises nothing while it is in feedback mode.
    auto star = [&] {
        ofBeginShape();
        for (const Point& p : tips) {
            ofVertex(p.first, p.second);
        }
        ofEndShape(false);
    };

    ofSetColor(255, 255, 0);
    star();
    const gltest::Rgb yellow{255, 255, 0};
    const gltest::Rgb black{0, 0, 0};
    // The contour winds twice round the centre, and the odd rule fills only regions with an odd
    // winding number. The tip region has winding 1 and is filled.
    EXPECT_EQ(gltest::readPixel(500, 380), black);   // inside twice: left empty
    EXPECT_EQ(gltest::readPixel(500, 160), yellow);  // inside the top tip
    EXPECT_EQ(gltest::readPixel(500, 100), black);   // beyond it

    // The crossings are vertices of the triangles: the combine callback made them.
    int intersections = 0;
    for (const auto& p : gltest::captureFeedback(star)) {
        ASSERT_EQ(p.kind, FeedbackPrimitive::Polygon);
        for (size_t k = 0; k < p.xs.size(); ++k) {
            bool isTip = false;
            for (const Point& t : tips) {
                isTip |= std::fabs(p.xs[k] - t.first) < 0.01f && std::fabs(p.ys[k] - t.second) < 0.01f;
            }
            // Counts triangle corners that match no tip, so a crossing shared by several triangles
            // counts more than once. The five crossings of a pentagram therefore give a lower
            // bound, not an exact number.
            intersections += !isTip;
        }
    }
    EXPECT_GE(intersections, 5);
    EXPECT_TRUE(newVectrices.empty());
}

TEST_F(ShapeTest, FewerThanThreeFilledVerticesDrawNothing) {
    for (const int n : {0, 1, 2}) {
        SCOPED_TRACE(n);
        const auto prims = gltest::captureFeedback([&] {
            ofBeginShape();
            for (int i = 0; i < n; ++i) {
                // For n = 2 the points are (100, 100) and (150, 130). Asking for a closed shape
                // adds no third corner, so there is no area to fill.
                ofVertex(100.0f + static_cast<float>(50 * i), 100.0f + static_cast<float>(30 * i));
            }
            ofEndShape(true);
        });
        EXPECT_TRUE(prims.empty());
    }
}

TEST_F(ShapeTest, BegunOutlinedEndedFilledDrawsBoundaryLoops) {
    const auto prims = gltest::captureFeedback([] {
        ofNoFill();
        ofBeginShape();
        // The fill mode changes after the shape has begun. The result is still the lines of a
        // boundary, and a boundary is a closed loop: four segments even though ofEndShape gets
        // false, where an open strip would have three.
        ofFill();
        ofVertex(100, 100);
        ofVertex(300, 100);
        ofVertex(300, 300);
        ofVertex(100, 300);
        ofEndShape(false);
    });
    ASSERT_EQ(prims.size(), 4u);  // one loop round the square, no triangles
    for (const auto& p : prims) {
        EXPECT_TRUE(p.kind == FeedbackPrimitive::Line || p.kind == FeedbackPrimitive::LineReset);
    }
}

TEST_F(ShapeTest, EndWithoutBeginStillDrawsAnOutline) {
    ofNoFill();
    const auto outline = gltest::captureFeedback([] {
        ofVertex(10, 10);
        ofVertex(90, 10);
        ofEndShape(false);
    });
    EXPECT_EQ(stripPoints(outline).size(), 2u);

    // Unlike the outline, a filled shape draws nothing without a begin. Its vertices must still be
    // dropped, or they would turn up in the next shape.
    ofFill();
    const auto filled = gltest::captureFeedback([] {
        ofVertex(10, 10);
        ofVertex(90, 10);
        ofVertex(90, 90);
        ofEndShape(true);
    });
    EXPECT_TRUE(filled.empty());
    EXPECT_TRUE(polyVertices.empty());
}

TEST_F(ShapeTest, SmoothingBracketBalancesWhateverTheFillModeDoes) {
    struct Case {
        bool outlineAtBegin;
        bool outlineAtEnd;
    };
    ofEnableSmoothing();
    // All four pairs are tried because the mode at begin decides whether attributes are pushed,
    // and the mode at end may differ. A pop that followed the end mode would leave the depth at 1
    // for outline then filled, and underflow the stack for filled then outline.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "begin " << (c.outlineAtBegin ? "outline" : "filled") << ", end "
                                          << (c.outlineAtEnd ? "outline" : "filled"));
        c.outlineAtBegin ? ofNoFill() : ofFill();
        ofBeginShape();
        EXPECT_EQ(attribDepth(), c.outlineAtBegin ? 1 : 0);
        EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH), c.outlineAtBegin ? GL_TRUE : GL_FALSE);
        c.outlineAtEnd ? ofNoFill() : ofFill();
        ofVertex(100, 100);
        ofVertex(200, 150);
        ofVertex(120, 220);
        ofEndShape(false);
        EXPECT_EQ(attribDepth(), 0);
        EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(ShapeTest, ParticleLinePatternDrawsAPlainStripWithoutUnderflow) {
    // Opened while filling, closed as an outline under smoothing.
    const auto prims = gltest::captureFeedback([] {
        ofFill();
        ofBeginShape();
        ofNoFill();
        ofSetColor(240, 0, 0);
        // Smoothing comes on after the begin, so no push was made for this shape. A pop at its end
        // would raise GL_STACK_UNDERFLOW, which the error check below would report.
        ofEnableSmoothing();
        ofVertex(100, 100);
        ofVertex(200, 100);
        ofVertex(300, 200);
        ofEndShape(false);
    });
    EXPECT_EQ(stripPoints(prims).size(), 3u);
    EXPECT_EQ(attribDepth(), 0);
    EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ShapeTest, AbandonedShapeIsDroppedAndItsPushUndone) {
    ofEnableSmoothing();
    ofNoFill();
    CaptureStream out(CaptureStream::Stdout);
    const auto prims = gltest::captureFeedback([&] {
        ofBeginShape();
        EXPECT_EQ(attribDepth(), 1);
        ofVertex(500, 500);
        ofVertex(600, 600);
        // With filling on, the second begin pushes nothing of its own. A depth of 0 after it
        // therefore shows that it undid the push of the first shape.
        ofFill();
        ofBeginShape();  // abandons the first shape
        EXPECT_EQ(attribDepth(), 0);
        ofNoFill();
        ofVertex(10, 10);
        ofVertex(50, 10);
        ofEndShape(false);
    });
    EXPECT_EQ(out.text(), "");
    const std::vector<Point> pts = stripPoints(prims);
    // Only the second shape's two points arrive; those at 500 and 600 went with the abandoned one.
    ASSERT_EQ(pts.size(), 2u);
    expectPoint(pts[0], 10, 10, 1e-3f);
    expectPoint(pts[1], 50, 10, 1e-3f);
}

TEST_F(ShapeTest, TessellatorErrorsAreLogged) {
    // Coordinates beyond the GLU's range are clamped and reported.
    CaptureStream out(CaptureStream::Stdout);
    ofBeginShape();
    ofVertex(100, 100);
    // No finite float reaches the limit the GLU sets on coordinates, 1e150, so infinity is what
    // triggers the error.
    ofVertex(INFINITY, 100);
    ofVertex(100, 300);
    ofEndShape(true);
    const std::string expected = std::string("OF_ERROR: tessError: ") +
                                 reinterpret_cast<const char*>(gluErrorString(GLU_TESS_COORD_TOO_LARGE)) + "\n";
    EXPECT_EQ(out.text(), expected);
    EXPECT_TRUE(polyVertices.empty());
}

TEST_F(ShapeTest, LongFilledShapeKeepsEveryVertexInPlaceForTheTessellator) {
    // Thousands of vertices, as a long trail gives: the tessellator reads
    // them by address at the end, after the lists have grown many times.
    const int n = 5000;
    ofSetColor(0, 0, 255);
    ofBeginShape();
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        ofVertex(static_cast<float>(512 + 200 * std::cos(a)), static_cast<float>(384 + 200 * std::sin(a)));
    }
    // Keeps the address of the first vertex, not a copy. Adding another vertex must leave that
    // address unchanged, since the tessellator is handed such pointers and a moved vertex would
    // leave it reading freed memory.
    const double* first = polyVertices.front();
    ofVertex(static_cast<float>(first[0]), static_cast<float>(first[1]));
    EXPECT_EQ(polyVertices.front(), first);
    // The first angle is 0, so x is 512 + 200 = 712 exactly.
    EXPECT_EQ(first[0], 712.0);
    ofEndShape(false);

    const int filled = gltest::countPixels(312, 184, 712, 584, {0, 0, 255});
    // The box just encloses the circle, whose area is about 125664 pixels. The 1% tolerance, about
    // 1257 pixels, leaves room for the rounding of the edge to whole pixels.
    EXPECT_NEAR(filled, M_PI * 200 * 200, 0.01 * M_PI * 200 * 200);
    EXPECT_EQ(gltest::readPixel(512, 384), (gltest::Rgb{0, 0, 255}));
}

// Squares centred on (200, 200), each a contour, outermost first.
void nestedSquares(std::initializer_list<float> halfSides, bool reverseInner) {
    ofBeginShape();
    bool first = true;
    for (const float h : halfSides) {
        if (!first) {
            ofNextContour(true);
        }
        // The winding of a hole does not matter under the odd rule.
        const bool reverse = reverseInner && !first;
        ofVertex(200 - h, 200 - h);
        reverse ? ofVertex(200 - h, 200 + h) : ofVertex(200 + h, 200 - h);
        ofVertex(200 + h, 200 + h);
        reverse ? ofVertex(200 + h, 200 - h) : ofVertex(200 - h, 200 + h);
        first = false;
    }
    ofEndShape(true);
}

TEST_F(ShapeTest, InnerContoursCutHolesByTheOddRule) {
    struct Case {
        const char* what;
        std::initializer_list<float> halfSides;
        bool reverseInner;
        int filled;  // pixels of the shape
    };
    const Case cases[] = {
        {"one contour", {100}, false, 200 * 200},
        {"a hole", {100, 50}, false, 200 * 200 - 100 * 100},
        {"a hole wound the other way", {100, 50}, true, 200 * 200 - 100 * 100},
        {"an island in the hole", {100, 50, 20}, false, 200 * 200 - 100 * 100 + 40 * 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gltest::beginFrame();
        nestedSquares(c.halfSides, c.reverseInner);
        EXPECT_EQ(gltest::countPixels(0, 0, gltest::kWidth, gltest::kHeight, {255, 255, 255}), c.filled);
        EXPECT_EQ(gltest::countPixels(100, 100, 300, 300, {255, 255, 255}), c.filled);
        EXPECT_TRUE(polyVertices.empty());
    }
}

TEST_F(ShapeTest, OutlinedContoursAreSeparateLines) {
    ofNoFill();
    const auto prims = gltest::captureFeedback([] { nestedSquares({100, 50}, false); });
    // Two closed squares of four segments; none runs from one to the other.
    ASSERT_EQ(prims.size(), 8u);
    for (const auto& p : prims) {
        const bool outer = std::fabs(p.xs[0] - 200) > 75 || std::fabs(p.ys[0] - 200) > 75;
        const bool outerEnd = std::fabs(p.xs[1] - 200) > 75 || std::fabs(p.ys[1] - 200) > 75;
        EXPECT_EQ(outer, outerEnd) << p.xs[0] << "," << p.ys[0] << " to " << p.xs[1] << "," << p.ys[1];
    }
}

TEST_F(ShapeTest, BezierVertexAddsTheCubicFromTheLastVertex) {
    ofBeginShape();
    ofVertex(100, 500);
    ofBezierVertex(150, 100, 600, 100, 700, 500);
    const std::vector<Point> pts = shapePoints();
    ASSERT_EQ(pts.size(), 20u);
    expectPoint(pts.front(), 100, 500, 0);
    expectPoint(pts.back(), 700, 500, 1e-3f);
    const double t = 10.0 / 19.0, u = 1 - t;
    expectPoint(
        pts[10], static_cast<float>(u * u * u * 100 + 3 * u * u * t * 150 + 3 * u * t * t * 600 + t * t * t * 700),
        static_cast<float>(u * u * u * 500 + 3 * u * u * t * 100 + 3 * u * t * t * 100 + t * t * t * 500), 1e-2f);
    ofEndShape(false);

    // As a shape's first vertex it is just its end point.
    ofBeginShape();
    ofBezierVertex(1, 2, 3, 4, 5, 6);
    ASSERT_EQ(shapePoints().size(), 1u);
    expectPoint(shapePoints()[0], 5, 6, 0);
    ofEndShape(false);
}

}  // namespace
