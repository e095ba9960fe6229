// The drawing half of a frame and the resize news that the GLUT and headless
// windows share; the frame's timing, swap and counting stay with each window.
#include "ofFrameDisplay.h"

#include <GL/gl.h>

#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofGraphicsState.h"

namespace {

void clearToBackground(const float* bg) {
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

void ofDisplayFrame(ofBaseApp* app, int viewportWidth, int viewportHeight, int framesShown, int framesSinceResize,
                    bool setupScreen) {
    static ofEventArgs voidEventArgs;

    if (viewportHeight <= 0) {
        viewportHeight = 1;
    }
    glViewport(0, 0, viewportWidth, viewportHeight);

    const float* bgPtr = ofBgColorPtr();
    const bool bClearAuto = ofbClearBg();

    if (bClearAuto || framesShown < kFramesClearedAtStart) {
        clearToBackground(bgPtr);
    }

    if (setupScreen) {
        ofSetupScreen();
    }
    // Every frame starts with no style pushed, whether or not the screen is
    // set up (which is what resets the transform).
    ofResetStyleStack();

    if (app != nullptr) {
        app->draw();
    }
    // The sketch's last shapes wait for a state change that will not come.
    ofFlushDrawing();
    ofNotifyEvent(ofEvents.draw, voidEventArgs);
    ofFlushDrawing();

    if (!bClearAuto && framesSinceResize < kFramesClearedAtStart) {
        clearToBackground(bgPtr);
    }
}

void ofNotifyWindowResized(ofBaseApp* app, int w, int h) {
    static ofResizeEventArgs resizeEventArgs;
    if (app != nullptr) {
        app->windowResized(w, h);
    }
    resizeEventArgs.width = w;
    resizeEventArgs.height = h;
    ofNotifyEvent(ofEvents.windowResized, resizeEventArgs);
}
