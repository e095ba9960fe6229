/// @file ofAppBaseWindow.h
/// ofAppBaseWindow: the window interface the runner talks to. A sketch uses
/// the GLUT window (ofAppGlutWindow.h) and reaches it through the runner's
/// free functions (ofAppRunner.h); a window of one's own derives from this.
/// Every default body does nothing and returns zero, but the pixel scale's,
/// which is 1.
#pragma once

#include <string>

#include "ofTypes.h"

class ofBaseApp;

/// Screen modes, for setupOpenGL and getWindowMode.
enum ofWindowMode {
    OF_WINDOW = 0,      ///< a window of the size asked for
    OF_FULLSCREEN = 1,  ///< a borderless window covering the screen
    OF_GAME_MODE = 2    ///< the display switched to the size asked for
};

/// The window and frame loop a sketch runs in.
class ofAppBaseWindow {
public:
    ofAppBaseWindow() = default;
    virtual ~ofAppBaseWindow() = default;

    /// Opens a window of w by h pixels in screenMode (an ofWindowMode) with
    /// its GL context.
    virtual void setupOpenGL(int /*w*/, int /*h*/, int /*screenMode*/) {}
    /// Prepares the frame loop's state before the first frame.
    virtual void initializeWindow() {}
    /// Runs the application's setup, then its frames, for ever.
    virtual void runAppViaInfiniteLoop(ofBaseApp* /*appPtr*/) {}

    /// Hides the mouse pointer over the window.
    virtual void hideCursor() {}
    /// Shows the mouse pointer again.
    virtual void showCursor() {}

    /// Moves the window's top-left corner to (x, y) screen pixels.
    virtual void setWindowPosition(int /*x*/, int /*y*/) {}
    /// Resizes the window to w by h pixels.
    virtual void setWindowShape(int /*w*/, int /*h*/) {}

    /// Frames shown so far: 0 until the first frame has been drawn.
    virtual int getFrameNum() { return 0; }
    /// Frames per second, smoothed over the last few frames (60 until measured).
    virtual float getFrameRate() { return 0.0f; }
    /// Seconds the last frame took, from one frame's start to the next.
    virtual double getLastFrameTime() { return 0.0; }

    /// The window's top-left corner in screen pixels.
    virtual ofPoint getWindowPosition() { return ofPoint(); }
    /// The window's size in pixels (x is the width, y the height).
    virtual ofPoint getWindowSize() { return ofPoint(); }
    /// The screen's size in pixels.
    virtual ofPoint getScreenSize() { return ofPoint(); }
    /// Pixels of the drawing surface per pixel of the window size: a window
    /// that renders the same scene larger reports more than 1.
    virtual int getPixelScale() { return 1; }

    /// Caps the frame loop at targetRate frames per second; 0 runs it as fast
    /// as the window allows.
    virtual void setFrameRate(float /*targetRate*/) {}
    /// Swaps on the screen's refresh (true) or at once (false) where the
    /// driver lets a program choose; a window without a screen ignores it.
    virtual void setVerticalSync(bool /*sync*/) {}
    /// Sets the text of the window's title bar.
    virtual void setWindowTitle(std::string /*title*/) {}

    /// The current ofWindowMode.
    virtual int getWindowMode() { return 0; }

    /// Switches to full screen (true) or back to a window (false).
    virtual void setFullscreen(bool /*fullscreen*/) {}
    /// Switches between full screen and a window.
    virtual void toggleFullscreen() {}

    /// Sets pixel coordinates up before each draw (ofSetupScreen); the default.
    virtual void enableSetupScreen() {}
    /// Leaves the projection to the sketch's own GL calls.
    virtual void disableSetupScreen() {}
};
