// One frame of the sketch drawn on a real GL and read back: discs, line,
// trail circles and their carried-over colours, status text, the shake, and
// the drawing state a frame leaves behind.
#include <cmath>

#include "SketchFixture.h"
#include "ofGraphicsState.h"

using gltest::Rgb;

namespace {
const Rgb kOrange{255, 100, 0};
const Rgb kRed{255, 0, 0};
const Rgb kLineRed{240, 0, 0};

// Draws one frame of the sketch on an orange background, as the window would.
void drawFrame(testApp& app) {
    gltest::beginFrame(1.0f, 100.0f / 255.0f, 0.0f);
    app.draw();
}

class SketchDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every frame starts from what the previous one left; begin from the
        // framework's initial state.
        ofSetupGraphicDefaults();
        ofFill();
        srand(kSeed);
    }
};
}  // namespace

TEST_F(SketchDrawTest, AnEmptySketchShowsOnlyTheTwoStatusLines) {
    testApp app;
    drawFrame(app);
    EXPECT_EQ(gltest::countPixels(0, 30, 1024, 768, kOrange), 1024 * 738);
    // The first line starts at x 10, the second at x 430, baselines at y 20.
    EXPECT_GT(gltest::countPixels(10, 10, 300, 23, kLineRed), 50);
    EXPECT_GT(gltest::countPixels(430, 10, 600, 23, kLineRed), 50);
    EXPECT_EQ(gltest::countPixels(0, 0, 10, 30, kLineRed), 0);
    EXPECT_EQ(gltest::countPixels(360, 0, 425, 30, kLineRed), 0);  // the gap between them
    EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(SketchDrawTest, ParticlesAreRedDiscsJoinedByADarkerRedLine) {
    testApp app;
    app.particles = {makeParticle(200, 400), makeParticle(600, 400)};
    drawFrame(app);
    // Discs of radius 10 around each particle (off the line's row).
    for (float x : {200.0f, 600.0f}) {
        EXPECT_EQ(gltest::readPixel(static_cast<int>(x), 394), kRed);
        EXPECT_EQ(gltest::readPixel(static_cast<int>(x) + 6, 407), kRed);
        EXPECT_EQ(gltest::readPixel(static_cast<int>(x) + 14, 394), kOrange);
    }
    // The line between them, through the empty middle.
    int lineRows = 0;
    for (int y = 396; y <= 404; ++y) {
        lineRows += gltest::readPixel(400, y) == kLineRed;
    }
    EXPECT_GE(lineRows, 1);
    EXPECT_EQ(gltest::readPixel(400, 380), kOrange);
}

TEST_F(SketchDrawTest, TrailCirclesTakeTheirColourFromThePointBefore) {
    struct Case {
        float firstY;
        Rgb secondCircle;
    } cases[] = {
        {100.0f, Rgb{100, 25, 0}},
        {-3.5f, Rgb{0, 0, 0}},       // above the top edge: both components clamp to 0
        {600.0f, Rgb{255, 150, 0}},  // red saturates from y 255
    };
    for (const Case& c : cases) {
        testApp app;
        app.accel[0] = 0.1f;  // radius 20
        app.trailPoints = {ofPoint(200, c.firstY), ofPoint(500, 300)};
        drawFrame(app);
        EXPECT_EQ(gltest::readPixel(500, 300), c.secondCircle) << "first point at y " << c.firstY;
        EXPECT_EQ(gltest::readPixel(500, 325), kOrange);
    }
}

TEST_F(SketchDrawTest, TheFirstTrailCircleIsAnOutlineInTheColourTheLastFrameLeft) {
    testApp app;
    app.accel[0] = 0.1f;  // radius 20
    app.trailPoints = {ofPoint(300, 300)};
    ofSetColor(0, 0, 255);
    drawFrame(app);
    EXPECT_EQ(gltest::readPixel(300, 300), kOrange);  // hollow
    EXPECT_EQ(gltest::countPixels(270, 270, 331, 331, Rgb{0, 0, 255}) > 0, true);

    // The next frame starts in the status lines' colour.
    drawFrame(app);
    EXPECT_EQ(gltest::readPixel(300, 300), kOrange);
    EXPECT_GT(gltest::countPixels(270, 270, 331, 331, kLineRed), 0);
}

TEST_F(SketchDrawTest, BeforeAnyTiltTrailCirclesCollapseOntoTheirCentres) {
    testApp app;
    app.trailPoints = {ofPoint(300, 300), ofPoint(500, 300)};
    const auto primitives = gltest::captureFeedback([&] {
        gltest::beginFrame();
        app.draw();
    });
    int polygonsAtTrail = 0;
    for (const auto& p : primitives) {
        if (p.kind != gltest::FeedbackPrimitive::Polygon || p.xs.empty() || std::fabs(p.ys[0] - 300.0f) > 1.0f) {
            continue;
        }
        ++polygonsAtTrail;
        for (size_t i = 0; i < p.xs.size(); ++i) {
            EXPECT_FLOAT_EQ(p.xs[i], p.xs[0]);
            EXPECT_FLOAT_EQ(p.ys[i], p.ys[0]);
        }
    }
    EXPECT_GT(polygonsAtTrail, 0);
}

TEST_F(SketchDrawTest, DrawingShakesEachParticleByAtMost2Point25) {
    testApp app;
    for (int i = 0; i < 50; ++i) {
        app.particles.push_back(makeParticle(100.0f + 10.0f * static_cast<float>(i), 300));
    }
    const std::vector<particle> before = app.particles;
    const std::vector<float> shake = seededDraws(kSeed, 100, -2.25f, 2.25f);
    srand(kSeed);
    drawFrame(app);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(app.particles[i].pos.x, before[i].pos.x + shake[2 * i]);
        EXPECT_EQ(app.particles[i].pos.y, before[i].pos.y + shake[2 * i + 1]);
        EXPECT_LE(std::fabs(app.particles[i].pos.x - before[i].pos.x), 2.25f);
        EXPECT_LE(std::fabs(app.particles[i].pos.y - before[i].pos.y), 2.25f);
    }
}

TEST_F(SketchDrawTest, AFrameEndsInTheLineColourWithFillOffSmoothingOnAndNoStackLeft) {
    testApp app;
    app.trailPoints = {ofPoint(10, 100), ofPoint(20, 120), ofPoint(30, 140), ofPoint(40, 160)};
    app.particles = {makeParticle(200, 400), makeParticle(600, 400), makeParticle(300, 500)};
    for (int frame = 0; frame < 3; ++frame) {
        drawFrame(app);
    }
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 240.0f / 255.0f);
    EXPECT_EQ(colour[1], 0.0f);
    EXPECT_FALSE(currentStyle.bFill);
    EXPECT_TRUE(bSmoothHinted);
    GLint depth = -1;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(gltest::takeGlError(), static_cast<GLenum>(GL_NO_ERROR));
}
