// The GLUT window: opens the surface and its GL context, runs the frame loop
// (one idle callback then one display callback per frame), switches screen
// modes, throttles to a target frame rate and measures the one it gets. The
// frame-loop state is defined here; GLUT input is ofAppGlutWindowInput.cpp.
#include "ofAppGlutWindow.h"

#include <GL/freeglut.h>
#include <errno.h>   // Required for: program_invocation_short_name
#include <unistd.h>  // Required for: usleep()

#include <cstdio>   // Required for: snprintf()
#include <cstdlib>  // Required for: exit()

#include "ofAppGlutWindowState.h"
#include "ofAppRunner.h"
#include "ofFrameDisplay.h"
#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofSystemUIMode.h"
#include "ofUtils.h"

// Plain definitions with no initialisers: all start at zero until the window's constructor gives
// them their starting values.
int windowMode;
bool bNewScreenMode;
int requestedWidth, requestedHeight;
int nonFullScreenX, nonFullScreenY;
int windowW, windowH;
int nFrameCount;
int nFramesSinceWindowResized;
float timeNow, timeThen;
float fps;
float frameRate;
double lastFrameTime;
bool bFrameRateSet;
int millisForFrame;
int prevMillis, diffMillis;
int buttonInUse;
bool bEnableSetupScreen;
ofBaseApp* ofAppPtr;

namespace {

constexpr int kGameModeDepth = 32;          // bits per pixel
constexpr int kGameModeRefresh = 60;        // Hz
constexpr float kMinFrameSeconds = 1e-05f;  // shorter frames don't count toward the rate

// A mode switch asked for since the last frame takes effect here.
void applyPendingScreenMode() {
    // The game-mode surface is entered in setupOpenGL, so nothing is left to apply; the flag stays
    // set there and is passed over on each frame.
    if (windowMode == OF_GAME_MODE || !bNewScreenMode) {
        return;
    }
    if (windowMode == OF_FULLSCREEN) {
        // Read before going full screen, since afterwards GLUT would report the full-screen
        // position and the way back would be lost.
        nonFullScreenX = glutGet(GLUT_WINDOW_X);
        nonFullScreenY = glutGet(GLUT_WINDOW_Y);
        glutFullScreen();
        SetSystemUIMode(kUIModeAllHidden, 0);
    } else if (windowMode == OF_WINDOW) {
        glutReshapeWindow(requestedWidth, requestedHeight);
        // On the first frame of a windowed start no position has been saved yet (both are still
        // -1), so the window stays where the window system put it.
        if (nFrameCount > 0) {
            glutPositionWindow(nonFullScreenX, nonFullScreenY);
        }
        SetSystemUIMode(kUIModeNormal, 0);
    }
    bNewScreenMode = false;
}

// Runs after the buffer swap, so the interval covers the whole frame, throttling sleep included.
// The smoothed rate moves a tenth of the way to each new one: at 60, a frame of 0.05 s gives fps
// 20 and frameRate 0.9 * 60 + 0.1 * 20 = 56.
void updateFrameTiming() {
    timeNow = ofGetElapsedTimef();
    const double frameSeconds = timeNow - timeThen;
    if (frameSeconds > static_cast<double>(kMinFrameSeconds)) {
        fps = static_cast<float>(1.0 / frameSeconds);
        frameRate = 0.9f * frameRate + 0.1f * fps;
    }
    lastFrameTime = frameSeconds;
    timeThen = timeNow;
}

}  // namespace

// Resets state shared by the whole process, so a frame rate or mode set before the window is
// constructed is lost.
ofAppGlutWindow::ofAppGlutWindow() {
    windowMode = OF_WINDOW;
    bNewScreenMode = true;
    requestedWidth = 0;
    requestedHeight = 0;
    nonFullScreenX = -1;
    nonFullScreenY = -1;
    nFrameCount = 0;
    nFramesSinceWindowResized = 0;
    timeNow = 0.0f;
    timeThen = 0.0f;
    fps = 60.0f;
    frameRate = 60.0f;
    lastFrameTime = 0.0;
    bFrameRateSet = false;
    millisForFrame = 0;
    prevMillis = 0;
    diffMillis = 0;
    buttonInUse = 0;
    bEnableSetupScreen = true;
}

void ofAppGlutWindow::setupOpenGL(int w, int h, int screenMode) {
    // The process's own command line is not handed to GLUT. glutInit may
    // rearrange the vector it is given, so the name is a writable local.
    int argc = 1;
    char programName[] = "particles";
    char* argv[] = {programName, nullptr};
    glutInit(&argc, argv);

    if (!displayString.empty()) {
        glutInitDisplayString(displayString.c_str());
    } else {
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    }

    windowMode = screenMode;
    bNewScreenMode = true;

    if (windowMode != OF_GAME_MODE) {
        glutInitWindowSize(w, h);
        // Named after the program until the sketch names it (ofSetWindowTitle):
        // a task bar or window list then tells sketches apart.
        glutCreateWindow(program_invocation_short_name);
        ofSetupGraphicDefaults();
        requestedWidth = glutGet(GLUT_WINDOW_WIDTH);
        requestedHeight = glutGet(GLUT_WINDOW_HEIGHT);
    } else {
        char gameMode[64];
        snprintf(gameMode, sizeof gameMode, "%dx%d:%d@%d", w, h, kGameModeDepth, kGameModeRefresh);
        glutGameModeString(gameMode);
        if (!glutGameModeGet(GLUT_GAME_MODE_POSSIBLE)) {
            ofLog(OF_LOG_ERROR, "game mode error: selected format (%s) not available \n", gameMode);
        }
        glutEnterGameMode();
    }

    windowW = glutGet(GLUT_WINDOW_WIDTH);
    windowH = glutGet(GLUT_WINDOW_HEIGHT);
}

// GLUT ties these callbacks, except the idle one, to the current window, so setupOpenGL must have
// run.
void ofAppGlutWindow::initializeWindow() {
    glutMouseFunc(mouse_cb);
    glutMotionFunc(motion_cb);
    glutPassiveMotionFunc(passive_motion_cb);
    glutIdleFunc(idle_cb);
    glutDisplayFunc(display);
    glutKeyboardFunc(keyboard_cb);
    glutKeyboardUpFunc(keyboard_up_cb);
    glutSpecialFunc(special_key_cb);
    glutSpecialUpFunc(special_key_up_cb);
    glutReshapeFunc(resize_cb);
    nFramesSinceWindowResized = 0;
}

// The application gets setup and one update before the loop starts, so even the first display
// draws updated state. With a null application the events still go out.
void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* appPtr) {
    static ofEventArgs voidEventArgs;
    ofAppPtr = appPtr;
    if (ofAppPtr != nullptr) {
        ofAppPtr->setup();
        ofAppPtr->update();
    }
    ofNotifyEvent(ofEvents.setup, voidEventArgs);
    ofNotifyEvent(ofEvents.update, voidEventArgs);
    glutMainLoop();
}

void ofAppGlutWindow::hideCursor() { glutSetCursor(GLUT_CURSOR_NONE); }

void ofAppGlutWindow::showCursor() { glutSetCursor(GLUT_CURSOR_LEFT_ARROW); }

void ofAppGlutWindow::setWindowPosition(int x, int y) { glutPositionWindow(x, y); }

void ofAppGlutWindow::setWindowShape(int w, int h) {
    glutReshapeWindow(w, h);
    // Kept so that leaving full screen later returns to this size. windowW and windowH change only
    // when GLUT reports the reshape.
    requestedWidth = w;
    requestedHeight = h;
}

int ofAppGlutWindow::getFrameNum() { return nFrameCount; }

float ofAppGlutWindow::getFrameRate() { return frameRate; }

double ofAppGlutWindow::getLastFrameTime() { return lastFrameTime; }

ofPoint ofAppGlutWindow::getWindowPosition() {
    return ofPoint(static_cast<float>(glutGet(GLUT_WINDOW_X)), static_cast<float>(glutGet(GLUT_WINDOW_Y)), 0.0f);
}

ofPoint ofAppGlutWindow::getWindowSize() {
    return ofPoint(static_cast<float>(windowW), static_cast<float>(windowH), 0.0f);
}

ofPoint ofAppGlutWindow::getScreenSize() {
    return ofPoint(static_cast<float>(glutGet(GLUT_SCREEN_WIDTH)), static_cast<float>(glutGet(GLUT_SCREEN_HEIGHT)),
                   0.0f);
}

// The period is cut to whole milliseconds: 60 gives 16, 30 gives 33. Zero lifts the limit and
// leaves the measured rate alone.
void ofAppGlutWindow::setFrameRate(float targetRate) {
    if (targetRate == 0.0f) {
        bFrameRateSet = false;
        return;
    }
    bFrameRateSet = true;
    millisForFrame = static_cast<int>((1.0f / targetRate) * 1000.0f);
    // Starts the smoothed rate at the target, so it needn't drift there over many frames.
    frameRate = targetRate;
}

void ofAppGlutWindow::setWindowTitle(std::string title) { glutSetWindowTitle(title.c_str()); }

int ofAppGlutWindow::getWindowMode() { return windowMode; }

// Only records the wish; the next display carries it out. Asking for the current mode raises no
// flag, so the window isn't reshaped for nothing.
void ofAppGlutWindow::setFullscreen(bool fullscreen) {
    if (windowMode == OF_GAME_MODE) {
        return;
    }
    const int wanted = fullscreen ? OF_FULLSCREEN : OF_WINDOW;
    if (windowMode != wanted) {
        windowMode = wanted;
        bNewScreenMode = true;
    }
}

void ofAppGlutWindow::toggleFullscreen() {
    if (windowMode == OF_GAME_MODE) {
        return;
    }
    windowMode = windowMode == OF_WINDOW ? OF_FULLSCREEN : OF_WINDOW;
    bNewScreenMode = true;
}

void ofAppGlutWindow::enableSetupScreen() { bEnableSetupScreen = true; }

void ofAppGlutWindow::disableSetupScreen() { bEnableSetupScreen = false; }

void ofAppGlutWindow::display() {
    applyPendingScreenMode();

    ofDisplayFrame(ofAppPtr, ofGetWidth(), ofGetHeight(), nFrameCount, nFramesSinceWindowResized, bEnableSetupScreen);

    glutSwapBuffers();

    nFramesSinceWindowResized++;
    updateFrameTiming();
    // Counted last, so the first frame is number 0 throughout its own drawing.
    nFrameCount++;
}

void ofAppGlutWindow::idle_cb() {
    static ofEventArgs voidEventArgs;

    if (nFrameCount != 0 && bFrameRateSet) {
        diffMillis = ofGetElapsedTimeMillis() - prevMillis;
        // With a 33 ms period and 12 ms already spent, it sleeps 21 ms. The test also keeps the
        // difference from going negative, which the unsigned cast would turn into a huge sleep.
        if (diffMillis <= millisForFrame) {
            usleep(static_cast<useconds_t>(millisForFrame - diffMillis) * 1000);
        }
    }
    // Taken after the sleep, so the next difference covers this frame's update and drawing. A late
    // frame is not made up for.
    prevMillis = ofGetElapsedTimeMillis();

    if (ofAppPtr != nullptr) {
        ofAppPtr->update();
    }
    ofNotifyEvent(ofEvents.update, voidEventArgs);

    // Keeps the loop turning: without this request GLUT would redraw only when the window system
    // asked.
    glutPostRedisplay();
}

void ofAppGlutWindow::resize_cb(int w, int h) {
    // Stored before the notification, so a handler asking for the window size gets the new one.
    windowW = w;
    windowH = h;
    ofNotifyWindowResized(ofAppPtr, w, h);
    nFramesSinceWindowResized = 0;
}

void ofAppGlutWindow::exitApp() {
    ofLog(OF_LOG_VERBOSE, "GLUT OF app is being terminated!");
    exit(0);
}
