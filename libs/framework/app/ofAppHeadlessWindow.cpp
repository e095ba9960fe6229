// The headless window: the GLUT window's frame loop over an EGL pbuffer, with
// a fixed time step and an end.
#include "ofAppHeadlessWindow.h"

#include <GL/gl.h>

#include <algorithm>  // Required for: std::max()

#include "ofBaseApp.h"
#include "ofEglSurface.h"
#include "ofEvents.h"
#include "ofFrameDisplay.h"
#include "ofGraphics.h"
#include "ofUtils.h"

ofAppHeadlessWindow::ofAppHeadlessWindow(int frames, float fps, int scale)
    : frameLimit(frames > 0 ? frames : 0),
      fixedFps(fps > 0.0f ? fps : 60.0f),
      pixelScale(scale > 0 ? scale : 1),
      surface(new ofEglSurface) {}

ofAppHeadlessWindow::~ofAppHeadlessWindow() = default;

void ofAppHeadlessWindow::setCanvasSize(int w, int h) {
    canvasW = w;
    canvasH = h;
}

void ofAppHeadlessWindow::setupOpenGL(int w, int h, int /*screenMode*/) {
    windowW = w;
    windowH = h;
    surfaceW = std::max(w, canvasW) * pixelScale;
    surfaceH = std::max(h, canvasH) * pixelScale;
    bOpen = surface->open(surfaceW, surfaceH);
    if (!bOpen) {
        errorText = surface->error();
        ofLog(OF_LOG_ERROR, "no headless surface: %s", errorText.c_str());
        return;
    }
    ofSetupGraphicDefaults();
    // Lines and points grow with the scene, so a larger render keeps their
    // look; a sketch that sets its own widths overrides this. Bitmap text
    // cannot grow (glBitmap draws window pixels) and keeps its size.
    glLineWidth(static_cast<float>(pixelScale));
    glPointSize(static_cast<float>(pixelScale));
}

void ofAppHeadlessWindow::initializeWindow() { nFramesSinceWindowResized = 0; }

void ofAppHeadlessWindow::runAppViaInfiniteLoop(ofBaseApp* appPtr) {
    static ofEventArgs voidEventArgs;
    if (!bOpen) {
        return;
    }
    app = appPtr;
    if (app != nullptr) {
        app->setup();
        app->update();
    }
    ofNotifyEvent(ofEvents.setup, voidEventArgs);
    ofNotifyEvent(ofEvents.update, voidEventArgs);
    // The GLUT window hears of its size once when it is first shown.
    notifyResized();

    // The update above is the first frame's, as in the GLUT window, whose
    // first display follows it: every frame is one update and one draw.
    bool updated = true;
    while (!bStopRequested && (frameLimit == 0 || nFrameCount < frameLimit)) {
        applyPendingShape();
        if (!updated) {
            if (app != nullptr) {
                app->update();
            }
            ofNotifyEvent(ofEvents.update, voidEventArgs);
        }
        updated = false;
        displayFrame();
    }
    app = nullptr;
}

void ofAppHeadlessWindow::displayFrame() {
    ofDisplayFrame(app, windowW * pixelScale, windowH * pixelScale, nFrameCount, nFramesSinceWindowResized,
                   bEnableSetupScreen);
    if (frameCallback && !frameCallback(nFrameCount)) {
        bStopRequested = true;
    }
    // The frame's end, where the GLUT window swaps: the drawing is done
    // before the next frame starts, so each frame is paced by its own work.
    glFinish();
    nFramesSinceWindowResized++;
    nFrameCount++;
}

void ofAppHeadlessWindow::setWindowShape(int w, int h) {
    pendingW = w;
    pendingH = h;
    bShapePending = true;
}

void ofAppHeadlessWindow::applyPendingShape() {
    if (!bShapePending) {
        return;
    }
    bShapePending = false;
    if (pendingW == windowW && pendingH == windowH) {
        return;
    }
    const bool fits = pendingW * pixelScale <= surfaceW && pendingH * pixelScale <= surfaceH;
    if (canvasW == 0 || !fits) {
        if (!surface->resize(pendingW * pixelScale, pendingH * pixelScale)) {
            ofLog(OF_LOG_ERROR, "headless surface not resized: %s", surface->error().c_str());
            return;
        }
        surfaceW = pendingW * pixelScale;
        surfaceH = pendingH * pixelScale;
    }
    windowW = pendingW;
    windowH = pendingH;
    notifyResized();
}

void ofAppHeadlessWindow::notifyResized() {
    ofNotifyWindowResized(app, windowW, windowH);
    nFramesSinceWindowResized = 0;
}

ofPoint ofAppHeadlessWindow::getWindowSize() {
    return ofPoint(static_cast<float>(windowW), static_cast<float>(windowH), 0.0f);
}
