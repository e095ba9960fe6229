// Images drawn on a real GL context and read back: one image pixel per
// screen pixel at the top-left corner given, stretched draws covering exactly
// their rectangle, the current colour and blend state applied, changes shown
// after update(), and the GL left as untextured drawing expects it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "GlDrawingTest.h"
#include "GlTestContext.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofPrimitives.h"

namespace {

using gltest::readPixel;
using gltest::Rgb;
using ImageDrawTest = gltest::GlDrawingTest;

// A 5 x 3 picture with a different opaque colour at every pixel.
ofImage distinctPixels() {
    ofImage image;
    image.allocate(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            image.setColor(x, y, ofColor(static_cast<float>(40 * x + 10), static_cast<float>(70 * y + 20), 200.0f));
        }
    }
    image.update();
    return image;
}

TEST_F(ImageDrawTest, EachImagePixelLandsOnOneScreenPixelFromTheTopLeftCorner) {
    ofImage image = distinctPixels();
    image.draw(10, 20);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(readPixel(10 + x, 20 + y), (Rgb{40 * x + 10, 70 * y + 20, 200})) << x << ", " << y;
        }
    }
    // Nothing beyond the picture's edges.
    const Rgb black{0, 0, 0};
    for (const auto& [x, y] : {std::pair{9, 20}, std::pair{15, 20}, std::pair{10, 19}, std::pair{10, 23},
                               std::pair{14, 23}, std::pair{15, 22}}) {
        EXPECT_EQ(readPixel(x, y), black) << x << ", " << y;
    }
}

TEST_F(ImageDrawTest, AtItsOwnSizeBetweenPixelsItsColoursAreNeverMixed) {
    ofImage image = distinctPixels();
    for (const float offset : {0.5f, 0.25f, 0.75f}) {
        SCOPED_TRACE(offset);
        gltest::beginFrame();
        image.draw(10.0f + offset, 20.0f + offset);
        int inked = 0;
        for (int y = 18; y < 26; ++y) {
            for (int x = 8; x < 18; ++x) {
                const Rgb p = readPixel(x, y);
                if (p == Rgb{0, 0, 0}) {
                    continue;
                }
                ++inked;
                // Each drawn pixel is exactly one of the picture's.
                EXPECT_EQ((p.r - 10) % 40, 0) << x << ", " << y << ": " << p.r;
                EXPECT_EQ((p.g - 20) % 70, 0) << x << ", " << y << ": " << p.g;
                EXPECT_EQ(p.b, 200);
            }
        }
        EXPECT_EQ(inked, 15);
    }
}

TEST_F(ImageDrawTest, ALoadedFileDrawsItsPixels) {
    ofImage image;
    ASSERT_TRUE(image.load(std::string(IMAGE_FIXTURE_DIR) + "/rgba.png"));
    image.draw(100, 100);
    // Blending is off: alpha is stored but not applied.
    EXPECT_EQ(readPixel(100, 100), (Rgb{255, 0, 0}));
    EXPECT_EQ(readPixel(101, 100), (Rgb{0, 255, 0}));
    EXPECT_EQ(readPixel(100, 101), (Rgb{10, 20, 30}));
    EXPECT_EQ(readPixel(101, 101), (Rgb{200, 150, 100}));
    // A copy brings its own texture.
    ofImage copy = image;
    copy.draw(200, 100);
    EXPECT_EQ(readPixel(201, 101), (Rgb{200, 150, 100}));
}

TEST_F(ImageDrawTest, AStretchedDrawCoversExactlyItsRectangle) {
    ofImage image;
    image.allocate(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            image.setColor(x, y, ofColor(0, 255, 0));
        }
    }
    image.update();
    image.draw(30, 40, 60, 20);
    const Rgb green{0, 255, 0};
    EXPECT_EQ(gltest::countPixels(30, 40, 90, 60, green), 60 * 20);
    EXPECT_EQ(gltest::countPixels(20, 30, 100, 70, green), 60 * 20);
}

TEST_F(ImageDrawTest, TheCurrentColourTintsAndTheBlendStateDecidesAlpha) {
    ofImage image;
    image.allocate(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.setColor(x, y, ofColor(255, 255, 255, 128));
        }
    }
    image.update();
    struct Case {
        const char* what;
        int r, g, b;
        bool blend;
        Rgb want;  // over black
    };
    const Case cases[] = {
        {"white, no blending", 255, 255, 255, false, {255, 255, 255}},
        {"red tint, no blending", 255, 0, 0, false, {255, 0, 0}},
        {"white, alpha blending", 255, 255, 255, true, {128, 128, 128}},
        {"half-grey tint, alpha blending", 128, 128, 128, true, {64, 64, 64}},
    };
    int x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ofSetColor(c.r, c.g, c.b);
        if (c.blend) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        image.draw(static_cast<float>(x), 300);
        glDisable(GL_BLEND);
        const Rgb got = readPixel(x + 1, 301);
        EXPECT_NEAR(got.r, c.want.r, 1);
        EXPECT_NEAR(got.g, c.want.g, 1);
        EXPECT_NEAR(got.b, c.want.b, 1);
        x += 10;
    }
}

TEST_F(ImageDrawTest, ChangedPixelsAreDrawnAfterUpdate) {
    ofImage image = distinctPixels();
    image.draw(10, 10);
    image.setColor(2, 1, ofColor(1, 2, 3));
    image.getPixels().getData()[0] = 99;  // red of pixel (0, 0)
    image.update();
    image.draw(10, 10);
    EXPECT_EQ(readPixel(12, 11), (Rgb{1, 2, 3}));
    EXPECT_EQ(readPixel(10, 10), (Rgb{99, 20, 200}));
    EXPECT_EQ(readPixel(11, 10), (Rgb{50, 20, 200}));
}

TEST_F(ImageDrawTest, DrawingLeavesTheGlForUntexturedShapes) {
    ofImage image = distinctPixels();
    image.draw(10, 10);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_COORD_ARRAY), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_TRUE);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    // A circle after it is plain green, not the picture.
    ofSetColor(0, 255, 0);
    ofCircle(500, 500, 20);
    EXPECT_EQ(readPixel(500, 500), (Rgb{0, 255, 0}));
    EXPECT_EQ(readPixel(510, 495), (Rgb{0, 255, 0}));
}

TEST_F(ImageDrawTest, AnEmptyOrClearedImageDrawsNothing) {
    ofImage empty;
    empty.draw(10, 10, 50, 50);
    ofImage image = distinctPixels();
    image.draw(10, 10);
    image.clear();
    image.draw(100, 100);
    EXPECT_EQ(gltest::countPixels(0, 0, 200, 200, Rgb{0, 0, 0}), 200 * 200 - 15);
}

// Rectangles wait in the batch; an image called after them must still land
// on top of them, as the calls were made.
// The rectangle is still waiting in the batch when the image is called: one
// colour for both, so no colour change draws it first.
TEST_F(ImageDrawTest, ShapesCalledBeforeAnImageLieUnderIt) {
    ofImage image = distinctPixels();
    ofFill();
    ofSetColor(255, 255, 255);
    ofRect(5, 15, 20, 15);
    image.draw(10, 20);
    ofFlushDrawing();
    EXPECT_EQ(readPixel(10, 20), (Rgb{10, 20, 200}));
    EXPECT_EQ(readPixel(14, 22), (Rgb{170, 160, 200}));
    EXPECT_EQ(readPixel(6, 16), (Rgb{255, 255, 255})) << "the rectangle outside the picture";
}

}  // namespace
