// The style stack, blend modes and the colour setters that take an ofColor,
// on a real GL context: what a pop puts back (read from the GL and from what
// is drawn), unbalanced pops and pushes, each blend mode's result on a known
// pixel, the pushes a frame leaves behind, and the clamping of colour
// channels.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "GlDrawingTest.h"
#include "GlTestContext.h"
#include "StderrPipe.h"
#include "ofBaseApp.h"
#include "ofFrameDisplay.h"
#include "ofGraphics.h"
#include "ofGraphicsState.h"

namespace {

using gltest::Rgb;

class StyleTest : public gltest::GlDrawingTest {
protected:
    void SetUp() override {
        GlDrawingTest::SetUp();
        ofSetCircleResolution(22);
    }
    void TearDown() override {
        ofFlushDrawing();
        ofDisableBlendMode();
        ofDisableSmoothing();
        ofSetLineWidth(1);
        ofSetRectMode(OF_RECTMODE_CORNER);
        ofSetCircleResolution(22);
        GlDrawingTest::TearDown();
    }
};

std::array<float, 4> glColour() {
    std::array<float, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

// Everything a style holds, as the GL and the module report it.
struct StyleSeen {
    std::array<float, 4> colour;
    std::array<float, 4> mirroredColour;
    float drawMode;
    bool smoothing;
    float lineWidth;
    ofRectMode rectMode;
    int circlePoints;
    bool blending;
    GLint blendSrc, blendDst, blendEquation;

    bool operator==(const StyleSeen& o) const {
        // How to blend matters only while blending.
        const bool sameBlend =
            blending == o.blending &&
            (!blending || (blendSrc == o.blendSrc && blendDst == o.blendDst && blendEquation == o.blendEquation));
        return colour == o.colour && mirroredColour == o.mirroredColour && drawMode == o.drawMode &&
               smoothing == o.smoothing && lineWidth == o.lineWidth && rectMode == o.rectMode &&
               circlePoints == o.circlePoints && sameBlend;
    }
};

StyleSeen seen() {
    StyleSeen s{};
    s.colour = glColour();
    const ofColor& c = currentStyle.color;
    s.mirroredColour = {c.r, c.g, c.b, c.a};
    s.drawMode = drawMode;
    s.smoothing = bSmoothHinted;
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    s.rectMode = ofGetRectMode();
    s.circlePoints = ofCircleTableResolution();
    s.blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_BLEND_EQUATION, &s.blendEquation);
    return s;
}

void styleA() {
    ofSetColor(10, 20, 30, 40);
    ofNoFill();
    ofEnableSmoothing();
    ofSetLineWidth(3);
    ofSetRectMode(OF_RECTMODE_CENTER);
    ofSetCircleResolution(40);
    ofEnableBlendMode(OF_BLENDMODE_SUBTRACT);
}

void styleB() {
    ofSetColor(ofColor(200, 100, 50, 255));
    ofFill();
    ofDisableSmoothing();
    ofSetLineWidth(1);
    ofSetRectMode(OF_RECTMODE_CORNER);
    ofSetCircleResolution(7);
    ofEnableBlendMode(OF_BLENDMODE_SCREEN);
}

TEST_F(StyleTest, PopPutsBackEveryPartOfThePushedStyle) {
    const StyleSeen defaults = seen();
    ofPushStyle();
    styleA();
    const StyleSeen a = seen();
    ofPushStyle();
    styleB();
    EXPECT_FALSE(seen() == a);
    ofPopStyle();
    EXPECT_TRUE(seen() == a);
    ofPopStyle();
    EXPECT_TRUE(seen() == defaults);
}

TEST_F(StyleTest, PoppedStyleDrawsThePixelsThePushedOneDrew) {
    const auto scene = [] {
        ofRect(100, 100, 80, 60);
        ofCircle(300, 300, 50);
        ofLine(10, 400, 500, 420);
    };
    const auto frame = [](const std::function<void()>& draw) {
        gltest::beginFrame(0.5f, 0.5f, 0.5f);
        draw();
        ofFlushDrawing();
        return gltest::readFrame();
    };
    styleA();
    const auto before = frame(scene);
    const auto after = frame([&] {
        ofPushStyle();
        styleB();
        ofPopStyle();
        scene();
    });
    EXPECT_TRUE(before == after);
}

TEST_F(StyleTest, UnbalancedPopsWarnAndChangeNothing) {
    StderrPipe err;
    styleA();
    const StyleSeen a = seen();
    for (int i = 0; i < 50; ++i) {
        ofPopStyle();
    }
    EXPECT_TRUE(seen() == a);
    const std::string text = err.read();
    EXPECT_NE(text.find("OF_WARNING: ofPopStyle without a matching ofPushStyle"), std::string::npos) << text;
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 10) << text;
}

TEST_F(StyleTest, PushesBeyondTheLimitAreRefusedAndTheirPopsIgnored) {
    StderrPipe err;
    const int pushes = kMaxStyleDepth + 5;
    // Each level gets its own colour: a pop must put back its own push's.
    for (int i = 0; i < pushes; ++i) {
        ofSetColor(i % 256, 0, 0);
        ofPushStyle();
    }
    ofSetColor(0, 0, 255);
    for (int i = pushes - 1; i >= 0; --i) {
        ofPopStyle();
        const float red = static_cast<float>(i < kMaxStyleDepth ? i % 256 : 0);
        const float blue = i < kMaxStyleDepth ? 0.0f : 255.0f;
        ASSERT_EQ(currentStyle.color.r, red) << "level " << i;
        ASSERT_EQ(currentStyle.color.b, blue) << "level " << i;
    }
    EXPECT_NE(err.read().find("ofPushStyle: too many styles pushed"), std::string::npos);
    // The stack is empty again: one more pop finds nothing to put back.
    const StyleSeen now = seen();
    ofPopStyle();
    EXPECT_TRUE(seen() == now);
}

// The first frame pushes two styles and pops neither; the second draws a
// rectangle in whatever style it is handed.
class ForgetfulApp : public ofBaseApp {
public:
    void draw() override {
        if (frames++ == 0) {
            ofPushStyle();
            styleA();
            ofPushStyle();
            styleB();
        } else {
            ofRect(10, 10, 100, 50);
        }
    }
    int frames = 0;
};

TEST_F(StyleTest, StylesAFrameLeavesPushedArePoppedAsTheNextBegins) {
    StderrPipe err;
    ofBackground(0, 0, 0);
    const StyleSeen before = seen();
    ForgetfulApp app;
    ofDisplayFrame(&app, gltest::kWidth, gltest::kHeight, 10, 10, true);
    ofDisplayFrame(&app, gltest::kWidth, gltest::kHeight, 11, 11, true);
    EXPECT_TRUE(seen() == before) << "the second frame drew in the style before the first push";
    EXPECT_EQ(gltest::countPixels(10, 10, 110, 60, Rgb{255, 255, 255}), 100 * 50);
    EXPECT_EQ(gltest::countPixels(0, 0, gltest::kWidth, gltest::kHeight, Rgb{255, 255, 255}), 100 * 50);
    EXPECT_NE(err.read().find("OF_WARNING: ofPushStyle without a matching ofPopStyle in the last frame"),
              std::string::npos);
    // Nothing is left to pop: the next pop is one without a push.
    const StyleSeen now = seen();
    ofPopStyle();
    EXPECT_TRUE(seen() == now);
}

TEST_F(StyleTest, EachBlendModeGivesItsResultOnAKnownPixel) {
    // Over a background of (100, 100, 100), a square in `colour` at (50, 50).
    struct Case {
        const char* what;
        std::function<void()> enable;
        ofColor colour;
        Rgb expected;
    };
    const Case cases[] = {
        {"none", [] { ofDisableBlendMode(); }, ofColor(200, 50, 0, 128), {200, 50, 0}},
        // d * (1 - a) + s * a, a = 128/255
        {"alpha", [] { ofEnableBlendMode(OF_BLENDMODE_ALPHA); }, ofColor(200, 50, 0, 128), {150, 75, 50}},
        {"alpha, by its short name", [] { ofEnableAlphaBlending(); }, ofColor(200, 50, 0, 128), {150, 75, 50}},
        {"alpha off again",
         [] {
             ofEnableAlphaBlending();
             ofDisableAlphaBlending();
         },
         ofColor(200, 50, 0, 128),
         {200, 50, 0}},
        // d + s * a
        {"add", [] { ofEnableBlendMode(OF_BLENDMODE_ADD); }, ofColor(200, 50, 0, 128), {200, 125, 100}},
        // d - s * a, floored at 0
        {"subtract", [] { ofEnableBlendMode(OF_BLENDMODE_SUBTRACT); }, ofColor(200, 50, 0, 128), {0, 75, 100}},
        // s * d
        {"multiply", [] { ofEnableBlendMode(OF_BLENDMODE_MULTIPLY); }, ofColor(200, 50, 0, 255), {78, 20, 0}},
        // s * (1 - d) + d
        {"screen", [] { ofEnableBlendMode(OF_BLENDMODE_SCREEN); }, ofColor(200, 50, 0, 255), {222, 130, 100}},
        {"subtract, then add",
         [] {
             ofEnableBlendMode(OF_BLENDMODE_SUBTRACT);
             ofEnableBlendMode(OF_BLENDMODE_ADD);
         },
         ofColor(200, 50, 0, 128),
         {200, 125, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gltest::beginFrame(100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f);
        c.enable();
        ofSetColor(c.colour);
        ofRect(40, 40, 20, 20);
        ofFlushDrawing();
        const Rgb got = gltest::readPixel(50, 50);
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_NEAR(got.g, c.expected.g, 1);
        EXPECT_NEAR(got.b, c.expected.b, 1);
        ofDisableBlendMode();
    }
}

TEST_F(StyleTest, SmoothedOutlinesKeepTheChosenBlendMode) {
    // An outline added onto grey brightens it; alpha-blended it would replace
    // it with the outline's own colour where it covers the pixel fully.
    gltest::beginFrame(100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f);
    ofEnableSmoothing();
    ofNoFill();
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofSetColor(0, 100, 0);
    ofSetLineWidth(4);
    ofLine(10, 50.5f, 200, 50.5f);
    ofFlushDrawing();
    EXPECT_EQ(gltest::readPixel(100, 50), (Rgb{100, 200, 100}));
    EXPECT_EQ(attribDepth(), 0);

    // Off again, the smoothing bracket blends by alpha with the adding equation.
    ofDisableBlendMode();
    GLint equation = 0;
    glGetIntegerv(GL_BLEND_EQUATION, &equation);
    EXPECT_EQ(equation, GL_FUNC_ADD);
}

TEST_F(StyleTest, LineWidthsTheGlWouldRefuseAreIgnored) {
    ofSetLineWidth(3);
    for (const float width : {0.0f, -2.0f, NAN}) {
        ofSetLineWidth(width);
        GLfloat now = 0;
        glGetFloatv(GL_LINE_WIDTH, &now);
        EXPECT_EQ(now, 3.0f) << width;
        EXPECT_EQ(currentStyle.lineWidth, 3.0f) << width;
        EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR)) << width;
    }
}

TEST_F(StyleTest, ColourSettersClampAnOfColorsChannels) {
    struct Case {
        ofColor colour;
        std::array<float, 4> gl;
        std::array<float, 4> mirrored;
    };
    const Case cases[] = {
        {ofColor(300, -20, 128, 64), {1.0f, 0.0f, 128.0f / 255.0f, 64.0f / 255.0f}, {255, 0, 128, 64}},
        {ofColor(0, 255, 127.5f, 255), {0.0f, 1.0f, 127.5f / 255.0f, 1.0f}, {0, 255, 127.5f, 255}},
        {ofColor(NAN, 10, 10, -1), {0.0f, 10.0f / 255.0f, 10.0f / 255.0f, 0.0f}, {0, 10, 10, 0}},
    };
    for (const Case& c : cases) {
        ofSetColor(c.colour);
        EXPECT_EQ(glColour(), c.gl);
        const ofColor& m = currentStyle.color;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR((std::array<float, 4>{m.r, m.g, m.b, m.a})[i], c.mirrored[i], 1e-4) << i;
        }
    }

    // The background is opaque and not clamped, as with whole numbers.
    ofBackground(ofColor(255, 100, 510, 10));
    const float* bg = ofBgColorPtr();
    EXPECT_EQ((std::array<float, 4>{bg[0], bg[1], bg[2], bg[3]}),
              (std::array<float, 4>{1.0f, 0.39215687f, 2.0f, 1.0f}));
}

}  // namespace
