/// @file ofAppHeadlessWindow.h
/// ofAppHeadlessWindow: the frame loop with no screen and no X server. It
/// draws into an off-screen surface of Mesa's EGL (works with DISPLAY unset)
/// and runs the GLUT window's frame in the same order: setup, one update (the
/// first frame's), the setup and update events, the first frame's drawing;
/// then per frame update and its event, viewport, clear, pixel projection,
/// draw and its event. Time is a fixed step: every
/// frame counts as 1/fps seconds, however long it took to draw, so a render
/// runs as fast as the machine allows and the sketch sees a steady clock rate.
///
/// Unlike the GLUT window's, its loop returns: after the frame limit, when
/// requestStop() was called, or when the frame callback says stop. ofRunApp
/// then returns to main, and the exit callback runs when main returns.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ofAppBaseWindow.h"

class ofEglSurface;

/// A window with no screen: frames drawn off-screen at a fixed step, for
/// rendering and for tests that draw without an X server.
class ofAppHeadlessWindow : public ofAppBaseWindow {
public:
    /// frames: frames to draw before the loop returns; 0 runs until
    /// stopped. fps: the fixed step, frames per second (60). scale: pixels
    /// of the surface per pixel of the sketch (1): the sketch still sees its
    /// own size through ofGetWidth/ofGetHeight and draws the same scene, K
    /// times as large. Lines and points start scale pixels wide; bitmap text
    /// keeps its pixel size.
    explicit ofAppHeadlessWindow(int frames = 0, float fps = 60.0f, int scale = 1);
    ~ofAppHeadlessWindow() override;
    ofAppHeadlessWindow(const ofAppHeadlessWindow&) = delete;
    ofAppHeadlessWindow& operator=(const ofAppHeadlessWindow&) = delete;

    /// The picture's size when the sketch's window changes size in the run
    /// (a show that went full screen): call before setupOpenGL. The surface
    /// is then at least w x h (times the scale) for the whole run; the
    /// window's size, which the sketch sees and draws in from the bottom-left
    /// corner, changes within it as setWindowShape asks, as a GLUT window's
    /// picture does while its size catches up with the screen.
    void setCanvasSize(int w, int h);
    /// The surface's size in pixels (the scale included): what a video of
    /// the run reads back with ofReadSurfacePixels.
    int getCanvasWidth() const { return surfaceW; }
    /// The surface's height in pixels (the scale included).
    int getCanvasHeight() const { return surfaceH; }

    /// Opens the surface at scale times w x h. The screen mode is ignored:
    /// there is no screen. When EGL cannot give a surface, logs why as an
    /// error and leaves isOpen() false; runAppViaInfiniteLoop then runs nothing.
    void setupOpenGL(int w, int h, int screenMode) override;
    /// True once setupOpenGL has a surface to draw into.
    bool isOpen() const { return bOpen; }
    /// Why setupOpenGL could not open the surface; empty when it could.
    const std::string& openError() const { return errorText; }

    void initializeWindow() override;
    void runAppViaInfiniteLoop(ofBaseApp* appPtr) override;

    /// Ends the loop after the frame being drawn (safe from update, draw or
    /// any event handler; not from another thread).
    void requestStop() { bStopRequested = true; }

    /// Called after each frame is drawn, with the frame's number (0 for the
    /// first), while its picture can still be read back (ofReadScreenPixels).
    /// Returning false ends the loop.
    void setFrameCallback(std::function<bool(int frameNum)> callback) { frameCallback = std::move(callback); }

    /// The new size takes effect before the next frame's update: the surface
    /// is made again (unless the new size fits the canvas), then
    /// windowResized reaches the application and the event.
    void setWindowShape(int w, int h) override;

    int getFrameNum() override { return nFrameCount; }
    float getFrameRate() override { return fixedFps; }
    double getLastFrameTime() override { return nFrameCount > 0 ? 1.0 / fixedFps : 0.0; }

    ofPoint getWindowPosition() override { return ofPoint(); }
    ofPoint getWindowSize() override;
    ofPoint getScreenSize() override { return getWindowSize(); }
    int getPixelScale() override { return pixelScale; }

    /// A render is never held back to a live frame rate: ignored.
    void setFrameRate(float /*targetRate*/) override {}

    int getWindowMode() override { return OF_WINDOW; }

    void enableSetupScreen() override { bEnableSetupScreen = true; }
    void disableSetupScreen() override { bEnableSetupScreen = false; }

private:
    void applyPendingShape();
    void notifyResized();
    void displayFrame();

    const int frameLimit;
    const float fixedFps;
    const int pixelScale;
    std::unique_ptr<ofEglSurface> surface;
    bool bOpen = false;
    std::string errorText;
    int windowW = 0, windowH = 0;
    int canvasW = 0, canvasH = 0;    // asked for, in the sketch's pixels
    int surfaceW = 0, surfaceH = 0;  // the surface, in pixels
    int pendingW = 0, pendingH = 0;
    bool bShapePending = false;
    int nFrameCount = 0;
    int nFramesSinceWindowResized = 0;
    bool bEnableSetupScreen = true;
    bool bStopRequested = false;
    ofBaseApp* app = nullptr;  // not owned
    std::function<bool(int)> frameCallback;
};
