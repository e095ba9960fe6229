// The frame: idle then display, clearing rules, viewport and projection,
// frame timing and the frame-rate throttle, screen-mode switches.
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>

#include "GlTestContext.h"
#include "GlutWindowFixture.h"
#include "ofAppRunner.h"
#include "ofSystemUIMode.h"
#include "ofUtils.h"

using Entries = std::vector<std::string>;
using gltest::Rgb;

namespace {

// Pixels are read from the back buffer, the double-buffered window's default
// read buffer.
constexpr Rgb kOrange{255, 100, 0};
constexpr Rgb kGreen{0, 255, 0};

void paintGreen() {
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Window coordinates (origin bottom left) of a drawing-space point.
void project(double x, double y, double* wx, double* wy) {
    GLdouble model[16], proj[16], wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluProject(x, y, 0.0, model, proj, viewport, wx, wy, &wz);
}

}  // namespace

TEST_F(GlutWindowTest, IdleUpdatesThenNotifiesAndDisplayDrawsThenNotifies) {
    ofAppGlutWindow::idle_cb();
    ofAppGlutWindow::display();
    ofAppGlutWindow::idle_cb();
    ofAppGlutWindow::display();
    EXPECT_EQ(journal().entries, (Entries{"update", "event:update", "draw", "event:draw", "update", "event:update",
                                          "draw", "event:draw"}));
    EXPECT_EQ(nFrameCount, 2);
    EXPECT_EQ(sharedWindow().getFrameNum(), 2);
    EXPECT_EQ(nFramesSinceWindowResized, 2);
}

// GLUT gives a hidden or minimised window no display callbacks, and gives
// an uncovered one a display of its own: neither may part an update from
// its draw, or a recording of the frames would not be the frames drawn.
TEST_F(GlutWindowTest, EveryUpdateIsFollowedByItsDrawWhateverGlutDisplays) {
    ofAppGlutWindow::idle_cb();  // GLUT then skips the display: hidden
    ofAppGlutWindow::idle_cb();
    ofAppGlutWindow::display_cb();
    ofAppGlutWindow::display_cb();  // an expose, no update since
    ofAppGlutWindow::idle_cb();
    ofAppGlutWindow::display_cb();
    EXPECT_EQ(journal().entries, (Entries{"update", "event:update", "draw", "event:draw", "update", "event:update",
                                          "draw", "event:draw", "update", "event:update", "draw", "event:draw"}));
    EXPECT_EQ(nFrameCount, 3);
    EXPECT_FALSE(bFrameAwaitsDisplay);
}

TEST_F(GlutWindowTest, DisplayClearsToTheBackgroundAndSetsUpPixelSpaceBeforeDrawing) {
    Rgb seen{-1, -1, -1};
    GLint viewport[4] = {0, 0, 0, 0};
    double topLeft[2], bottomRight[2];
    app.onDraw = [&] {
        seen = gltest::readPixel(512, 384);
        glGetIntegerv(GL_VIEWPORT, viewport);
        project(0, 0, &topLeft[0], &topLeft[1]);
        project(kWindowWidth, kWindowHeight, &bottomRight[0], &bottomRight[1]);
    };
    ofAppGlutWindow::display();

    EXPECT_EQ(seen, kOrange);
    EXPECT_EQ(viewport[2], kWindowWidth);
    EXPECT_EQ(viewport[3], kWindowHeight);
    // Drawing space: (0, 0) is the top-left corner, (w, h) the bottom-right.
    EXPECT_NEAR(topLeft[0], 0.0, 1e-3);
    EXPECT_NEAR(topLeft[1], kWindowHeight, 1e-3);
    EXPECT_NEAR(bottomRight[0], kWindowWidth, 1e-3);
    EXPECT_NEAR(bottomRight[1], 0.0, 1e-3);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlutWindowTest, SetupScreenCanBeSwitchedOff) {
    GLdouble model[16];
    sharedWindow().disableSetupScreen();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    app.onDraw = [&] { glGetDoublev(GL_MODELVIEW_MATRIX, model); };
    ofAppGlutWindow::display();
    sharedWindow().enableSetupScreen();
    EXPECT_EQ(model[0], 1.0);
    EXPECT_EQ(model[5], 1.0);
    EXPECT_EQ(model[13], 0.0);
}

TEST_F(GlutWindowTest, ZeroHeightWindowGetsAOnePixelViewportAndAFiniteProjection) {
    windowH = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLdouble proj[16], model[16];
    app.onDraw = [&] {
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetDoublev(GL_PROJECTION_MATRIX, proj);
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
    };
    ofAppGlutWindow::display();
    windowH = kWindowHeight;

    EXPECT_EQ(viewport[2], kWindowWidth);
    EXPECT_EQ(viewport[3], 1);
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(std::isfinite(proj[i])) << "projection[" << i << "]";
        EXPECT_TRUE(std::isfinite(model[i])) << "modelview[" << i << "]";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlutWindowTest, WithoutAutoClearOnlyTheFirstThreeFramesAreClearedBeforeDrawing) {
    bBakgroundAuto = false;
    nFramesSinceWindowResized = 100;  // no reshape recently: nothing wiped after drawing
    std::vector<Rgb> seenBeforeDrawing;
    app.onDraw = [&] {
        seenBeforeDrawing.push_back(gltest::readPixel(10, 10));
        paintGreen();
    };
    for (int frame = 0; frame < 5; ++frame) {
        ofAppGlutWindow::display();
    }
    ASSERT_EQ(seenBeforeDrawing.size(), 5u);
    EXPECT_EQ(seenBeforeDrawing[0], kOrange);
    EXPECT_EQ(seenBeforeDrawing[1], kOrange);
    EXPECT_EQ(seenBeforeDrawing[2], kOrange);
    EXPECT_NE(seenBeforeDrawing[3], kOrange);
    EXPECT_NE(seenBeforeDrawing[4], kOrange);
}

TEST_F(GlutWindowTest, WithoutAutoClearTheFramesAfterAReshapeShowOnlyTheBackground) {
    bBakgroundAuto = false;
    nFrameCount = 10;
    app.onDraw = paintGreen;
    ofAppGlutWindow::resize_cb(kWindowWidth, kWindowHeight);
    std::vector<Rgb> shown;
    for (int frame = 0; frame < 4; ++frame) {
        ofAppGlutWindow::display();
        // Mesa keeps the back buffer's content across a swap, so it still
        // holds the frame just shown.
        shown.push_back(gltest::readPixel(10, 10));
    }
    EXPECT_EQ(shown[0], kOrange);
    EXPECT_EQ(shown[1], kOrange);
    EXPECT_EQ(shown[2], kOrange);
    EXPECT_EQ(shown[3], kGreen);
}

TEST_F(GlutWindowTest, FrameTimingSmoothsTheRateAndIgnoresTooShortFrames) {
    // A half-second frame: fps 2, and the rate moves a tenth of the way there.
    timeThen = ofGetElapsedTimef() - 0.5f;
    ofAppGlutWindow::display();
    EXPECT_GE(lastFrameTime, 0.5);
    EXPECT_LT(lastFrameTime, 1.5);
    EXPECT_EQ(fps, static_cast<float>(1.0 / lastFrameTime));
    EXPECT_EQ(frameRate, 0.9f * 60.0f + 0.1f * fps);
    EXPECT_EQ(timeThen, timeNow);

    // A frame that appears to end before it began (or under 1e-05 s) leaves
    // the rates alone but still moves the clock on.
    fps = 123.0f;
    frameRate = 50.0f;
    timeThen = ofGetElapsedTimef() + 10.0f;
    ofAppGlutWindow::display();
    EXPECT_EQ(fps, 123.0f);
    EXPECT_EQ(frameRate, 50.0f);
    EXPECT_GT(lastFrameTime, -10.5);
    EXPECT_LE(lastFrameTime, -9.0);
    EXPECT_EQ(timeThen, timeNow);
    EXPECT_EQ(sharedWindow().getFrameRate(), 50.0f);
    EXPECT_EQ(sharedWindow().getLastFrameTime(), lastFrameTime);
}

TEST_F(GlutWindowTest, FrameRateTargetSetsAWholeMillisecondPeriod) {
    struct Case {
        float target;
        int millis;
    } cases[] = {{60.0f, 16}, {30.0f, 33}, {1000.0f, 1}, {7.0f, 142}};
    for (const Case& c : cases) {
        sharedWindow().setFrameRate(c.target);
        EXPECT_TRUE(bFrameRateSet);
        EXPECT_EQ(millisForFrame, c.millis) << c.target;
        EXPECT_EQ(frameRate, c.target);
    }
    sharedWindow().setFrameRate(0.0f);
    EXPECT_FALSE(bFrameRateSet);
    EXPECT_EQ(millisForFrame, 142);
    EXPECT_EQ(frameRate, 7.0f);
}

// What a sketch calls: the runner's free functions reach the window it opened.
TEST_F(GlutWindowTest, TheRunnersFrameCallsReachTheWindow) {
    ofSetFrameRate(30.0f);
    EXPECT_TRUE(bFrameRateSet);
    EXPECT_EQ(millisForFrame, 33);
    EXPECT_EQ(ofGetFrameRate(), 30.0f);
    frameRate = 42.5f;
    EXPECT_EQ(ofGetFrameRate(), 42.5f);

    const int before = ofGetFrameNum();
    EXPECT_EQ(before, nFrameCount);
    ofAppGlutWindow::display();
    EXPECT_EQ(ofGetFrameNum(), before + 1);

    ofSetFrameRate(0.0f);
    EXPECT_FALSE(bFrameRateSet);
}

TEST_F(GlutWindowTest, ThrottledIdleSleepsAwayTheRestOfTheFrame) {
    sharedWindow().setFrameRate(20.0f);  // 50 ms frames
    nFrameCount = 1;
    prevMillis = ofGetElapsedTimeMillis();
    const int before = prevMillis;
    ofAppGlutWindow::idle_cb();
    EXPECT_GE(diffMillis, 0);
    EXPECT_LE(diffMillis, 50);
    EXPECT_GE(prevMillis - before, 50 - 1);  // millisecond clock granularity

    // The first frame is never throttled, and neither is an unset rate.
    sharedWindow().setFrameRate(0.0f);
    diffMillis = -7;
    ofAppGlutWindow::idle_cb();
    EXPECT_EQ(diffMillis, -7);
    EXPECT_NEAR(prevMillis, ofGetElapsedTimeMillis(), 5);
}

TEST_F(GlutWindowTest, ScreenModeSwitchesWaitForTheNextFrame) {
    ofAppGlutWindow& window = sharedWindow();

    window.setFullscreen(false);  // already windowed: nothing pending
    EXPECT_FALSE(bNewScreenMode);
    window.toggleFullscreen();
    EXPECT_EQ(window.getWindowMode(), OF_FULLSCREEN);
    window.toggleFullscreen();
    EXPECT_EQ(window.getWindowMode(), OF_WINDOW);
    EXPECT_TRUE(bNewScreenMode);

    // Full screen was never entered: the windowed branch keeps its size and,
    // with frames shown, moves to the never-saved (-1, -1).
    nFrameCount = 1;
    ofAppGlutWindow::display();
    EXPECT_FALSE(bNewScreenMode);
    EXPECT_EQ(ofGetSystemUIMode(), kUIModeNormal);
    EXPECT_EQ(nonFullScreenX, -1);

    window.setFullscreen(true);
    EXPECT_TRUE(bNewScreenMode);
    const int windowedX = glutGet(GLUT_WINDOW_X);
    ofAppGlutWindow::display();
    EXPECT_EQ(ofGetSystemUIMode(), kUIModeAllHidden);
    EXPECT_EQ(nonFullScreenX, windowedX);  // the windowed position was saved

    window.setFullscreen(false);
    ofAppGlutWindow::display();
    EXPECT_EQ(ofGetSystemUIMode(), kUIModeNormal);
    for (int i = 0; i < 20; ++i) {
        glutMainLoopEvent();
    }
}

TEST_F(GlutWindowTest, GameModeIgnoresScreenModeSwitches) {
    windowMode = OF_GAME_MODE;
    sharedWindow().setFullscreen(false);
    sharedWindow().toggleFullscreen();
    EXPECT_EQ(sharedWindow().getWindowMode(), OF_GAME_MODE);
    EXPECT_FALSE(bNewScreenMode);
    windowMode = OF_WINDOW;
}
