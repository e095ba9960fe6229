// Drawing state on a real GL context: colour conversion and its mirror in
// currentStyle, the background store, the window defaults, the pixel
// projection, and where smoothing takes effect.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "GlDrawingTest.h"
#include "GlTestContext.h"
#include "ofGraphics.h"
#include "ofGraphicsState.h"

namespace {

// GL keeps float colours unclamped in GL_CURRENT_COLOR, so a 1.0 read back here after a component
// of 300 shows that ofSetColor did the clamping itself. Returning an array lets one EXPECT_EQ
// compare the four components.
std::array<float, 4> currentGlColour() {
    std::array<float, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

using GraphicsStateTest = gltest::GlDrawingTest;

// One call and its two expected results: gl is on the 0 to 1 scale, stored on the 0 to 255 scale
// of currentStyle.color. When withAlpha is false the three-argument overload runs and a is
// ignored, so the first row has a = 0 yet expects full alpha.
struct ColourCase {
    bool withAlpha;
    int r, g, b, a;
    std::array<float, 4> gl;
    std::array<float, 4> stored;
};

TEST_F(GraphicsStateTest, SetColorClampsForTheGlAndMirrorsTheScaledValue) {
    const ColourCase cases[] = {
        {false, 300, -20, 128, 0, {1.0f, 0.0f, 0.50196081f, 1.0f}, {255.0f, 0.0f, 128.0f, 255.0f}},
        {true, 10, 20, 30, 0, {10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 0.0f}, {10.0f, 20.0f, 30.0f, 0.0f}},
        // Not rounded to a byte: 100/255 goes to the GL as it is.
        {false, 100, 0, 0, 0, {0.39215687f, 0.0f, 0.0f, 1.0f}, {100.0f, 0.0f, 0.0f, 255.0f}},
        {true, 255, 256, 0, 999, {1.0f, 1.0f, 0.0f, 1.0f}, {255.0f, 255.0f, 0.0f, 255.0f}},
        {true, -1, 0, 1, -5, {0.0f, 0.0f, 1 / 255.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.r << "," << c.g << "," << c.b << "," << c.a);
        if (c.withAlpha) {
            ofSetColor(c.r, c.g, c.b, c.a);
        } else {
            ofSetColor(c.r, c.g, c.b);
        }
        // Compared without tolerance: 128 must arrive as the single-precision 128 / 255, which is
        // 0.50196081.
        EXPECT_EQ(currentGlColour(), c.gl);
        const ofColor& s = currentStyle.color;
        // The mirror holds the clamped value, not the argument: 300 is stored as 255 and -20 as 0.
        EXPECT_EQ((std::array<float, 4>{s.r, s.g, s.b, s.a}), c.stored);
    }
}

TEST_F(GraphicsStateTest, BackgroundStoresUnclampedAndDrawsNothing) {
    ofBackground(255, 100, 0);
    // Fetched once and read again after the second ofBackground, so the test also relies on the
    // pointer aiming at the live store rather than at a snapshot.
    const float* bg = ofBgColorPtr();
    EXPECT_EQ((std::array<float, 4>{bg[0], bg[1], bg[2], bg[3]}),
              (std::array<float, 4>{1.0f, 0.39215687f, 0.0f, 1.0f}));

    // Unlike ofSetColor, out-of-range input survives the division: 510 / 255 is 2 and -255 / 255
    // is -1.
    ofBackground(510, -255, 0);
    EXPECT_EQ(bg[0], 2.0f);
    EXPECT_EQ(bg[1], -1.0f);

    // Two backgrounds have been set by now, yet the whole window must still be black.
    EXPECT_EQ(gltest::countPixels(0, 0, gltest::kWidth, gltest::kHeight, {0, 0, 0}), gltest::kWidth * gltest::kHeight);
    EXPECT_TRUE(ofbClearBg());
}

TEST_F(GraphicsStateTest, GraphicDefaultsResetWhateverWasChanged) {
    // Each setting is first moved away from its default; otherwise the checks below could pass on
    // values that were already right.
    ofSetColor(1, 2, 3, 4);
    ofBackground(9, 9, 9);
    ofEnableSmoothing();
    ofNoFill();
    glEnable(GL_BLEND);
    // The blend flag lives both in the GL and in currentStyle, so both are set here and both are
    // checked after the reset.
    currentStyle.bBlending = true;
    glDisableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    ofSetupGraphicDefaults();

    const float* bg = ofBgColorPtr();
    // The default background is a grey of 200: 200 / 255 is 0.78431374.
    EXPECT_EQ((std::array<float, 4>{bg[0], bg[1], bg[2], bg[3]}),
              (std::array<float, 4>{0.78431374f, 0.78431374f, 0.78431374f, 1.0f}));
    const ofColor& s = currentStyle.color;
    EXPECT_EQ((std::array<float, 4>{s.r, s.g, s.b, s.a}), (std::array<float, 4>{255, 255, 255, 255}));
    EXPECT_EQ(currentGlColour(), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_FALSE(bSmoothHinted);
    EXPECT_FALSE(currentStyle.bSmoothing);
    EXPECT_FALSE(currentStyle.bBlending);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    // The fill mode is not part of the defaults.
    EXPECT_EQ(drawMode, kDrawModeOutline);
}

TEST_F(GraphicsStateTest, FillAndNoFillSetTheModeAndItsMirror) {
    ofNoFill();
    EXPECT_EQ(drawMode, kDrawModeOutline);
    EXPECT_FALSE(currentStyle.bFill);
    ofFill();
    EXPECT_EQ(drawMode, kDrawModeFilled);
    EXPECT_TRUE(currentStyle.bFill);
}

TEST_F(GraphicsStateTest, ScreenProjectionMapsDrawingSpaceOntoTheWindow) {
    GLdouble projection[16];
    GLdouble modelview[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetIntegerv(GL_VIEWPORT, viewport);

    // gluPerspective(60, 1.3333334, 66.51076, 6651.0752), read back from the matrix.
    const double f = projection[5];
    // Element 5 of a perspective matrix is cot(fovy / 2), so the angle comes back as 2 atan(1 /
    // f); 60 degrees gives f of about 1.732.
    EXPECT_NEAR(2.0 * std::atan(1.0 / f) * 180.0 / M_PI, 60.0, 1e-4);
    EXPECT_NEAR(f / projection[0], 1.3333334, 1e-6);
    // Elements 10 and 14 are (far + near) / (near - far) and 2 far near / (near - far);
    // subtracting or adding 1 cancels one distance and leaves the other.
    const double nearDist = projection[14] / (projection[10] - 1.0);
    const double farDist = projection[14] / (projection[10] + 1.0);
    EXPECT_NEAR(nearDist, 66.51076, 1e-3);
    // Element 10 is about -1.0202, so adding 1 leaves a small difference that magnifies rounding,
    // hence the looser tolerance for the far plane.
    EXPECT_NEAR(farDist, 6651.0752, 1e-1);

    // Eye above the window centre, y flipped: (x, y, z) -> (x - 512, 384 - y, z - 665.10754).
    const double expectedModelview[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, -512, 384, -665.10754, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(modelview[i], expectedModelview[i], 1e-4) << "element " << i;
    }

    struct Corner {
        double x, y;    // drawing space
        double wx, wy;  // GL window coordinates (y up)
    };
    const Corner corners[] = {{0, 0, 0, 768}, {1024, 768, 1024, 0}, {1024, 0, 1024, 768}, {512, 384, 512, 384}};
    for (const Corner& c : corners) {
        double wx = 0, wy = 0, wz = 0;
        ASSERT_TRUE(gluProject(c.x, c.y, 0.0, modelview, projection, viewport, &wx, &wy, &wz));
        EXPECT_NEAR(wx, c.wx, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(wy, c.wy, 1e-3) << c.x << "," << c.y;
    }
}

TEST_F(GraphicsStateTest, ScreenSetupWithAnEmptyWindowKeepsTheMatricesFinite) {
    // With a height of 0, a plain width / height would be infinite for the first size and NaN for
    // the second.
    const int sizes[][2] = {{1024, 0}, {0, 0}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size[0] << "x" << size[1]);
        gltest::setReportedWindowSize(size[0], size[1]);
        ofSetupScreen();
        // The real size is reported again before any check runs; the matrices built for the empty
        // window stay loaded for reading.
        gltest::setReportedWindowSize(gltest::kWidth, gltest::kHeight);

        GLdouble projection[16];
        GLdouble modelview[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(std::isfinite(projection[i])) << "projection " << i;
            EXPECT_TRUE(std::isfinite(modelview[i])) << "modelview " << i;
        }
        EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    // Rebuilds the matrices for the real window, since the loop leaves those of the last empty
    // size in force.
    ofSetupScreen();
}

TEST_F(GraphicsStateTest, SmoothingBracketSavesAndRestoresBlendAndLineState) {
    GLint depthBefore = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depthBefore);
    // Differs from the blend function the bracket sets, so the read after the pop can tell a
    // restored value from a leftover one.
    glBlendFunc(GL_ONE, GL_ZERO);

    startSmoothing();
    GLint depth = 0, src = 0, dst = 0, hint = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    glGetIntegerv(GL_LINE_SMOOTH_HINT, &hint);
    EXPECT_EQ(depth, depthBefore + 1);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(hint, GL_NICEST);

    // startSmoothing only opens the bracket; its caller must pop, or the attribute stack stays one
    // level deeper.
    glPopAttrib();
    glGetIntegerv(GL_BLEND_SRC, &src);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(src, GL_ONE);
}

// Pixels in the box that are neither the background (black) nor the full
// drawing colour (white): the partial coverage of anti-aliased edges.
int blendedPixels(int x0, int y0, int x1, int y1) {
    const int total = (x1 - x0) * (y1 - y0);
    // No pixel is both black and white, so subtracting the two counts never removes one twice.
    // This holds only for white drawing on black.
    return total - gltest::countPixels(x0, y0, x1, y1, {0, 0, 0}) -
           gltest::countPixels(x0, y0, x1, y1, {255, 255, 255});
}

TEST_F(GraphicsStateTest, SmoothingTakesEffectOnlyForOutlines) {
    struct Case {
        bool smoothing;
        bool outline;
        bool blendedEdges;
    };
    const Case cases[] = {
        {true, true, true},
        {true, false, false},  // ofEnableSmoothing then ofFill: filled drawing stays crisp
        {false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "smoothing " << c.smoothing << " outline " << c.outline);
        gltest::beginFrame();
        // Switches off smoothing left by the previous case and makes the drawing colour white, as
        // blendedPixels needs.
        ofSetupGraphicDefaults();
        if (c.smoothing) {
            ofEnableSmoothing();
        }
        c.outline ? ofNoFill() : ofFill();
        // Checks the predicate first, then the pixels, so the two must agree in each case.
        EXPECT_EQ(ofSmoothingApplies(), c.blendedEdges);
        ofCircle(300.3f, 300.7f, 100.0f);
        // The circle spans about 200 to 401 on both axes, so the box from 190 to 410 holds all of
        // it with a margin.
        EXPECT_EQ(blendedPixels(190, 190, 410, 410) > 0, c.blendedEdges);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
    }
}

}  // namespace
