// ofAppBaseWindow: the window interface the runner talks to. Every default
// body does nothing and returns zero, but the pixel scale's, which is 1.
#pragma once

#include <string>

#include "ofTypes.h"

class ofBaseApp;

// Screen modes, for setupOpenGL and getWindowMode.
enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1, OF_GAME_MODE = 2 };

class ofAppBaseWindow {
public:
    ofAppBaseWindow() = default;
    virtual ~ofAppBaseWindow() = default;

    virtual void setupOpenGL(int /*w*/, int /*h*/, int /*screenMode*/) {}
    virtual void initializeWindow() {}
    virtual void runAppViaInfiniteLoop(ofBaseApp* /*appPtr*/) {}

    virtual void hideCursor() {}
    virtual void showCursor() {}

    virtual void setWindowPosition(int /*x*/, int /*y*/) {}
    virtual void setWindowShape(int /*w*/, int /*h*/) {}

    virtual int getFrameNum() { return 0; }
    virtual float getFrameRate() { return 0.0f; }
    virtual double getLastFrameTime() { return 0.0; }

    virtual ofPoint getWindowPosition() { return ofPoint(); }
    virtual ofPoint getWindowSize() { return ofPoint(); }
    virtual ofPoint getScreenSize() { return ofPoint(); }
    // Pixels of the drawing surface per pixel of the window size: a window
    // that renders the same scene larger reports more than 1.
    virtual int getPixelScale() { return 1; }

    virtual void setFrameRate(float /*targetRate*/) {}
    virtual void setWindowTitle(std::string /*title*/) {}

    virtual int getWindowMode() { return 0; }

    virtual void setFullscreen(bool /*fullscreen*/) {}
    virtual void toggleFullscreen() {}

    virtual void enableSetupScreen() {}
    virtual void disableSetupScreen() {}
};
