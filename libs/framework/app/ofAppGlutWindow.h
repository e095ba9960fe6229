/// @file ofAppGlutWindow.h
/// ofAppGlutWindow: the window and frame loop on GLUT. A sketch makes one in
/// main() and hands it to ofSetupOpenGL. GLUT callbacks carry no object, so
/// the frame loop's state belongs to the module: one window per process.
#pragma once

#include <string>

#include "ofAppBaseWindow.h"

/// The GLUT window: a double-buffered RGBA window with a depth buffer, its
/// frame loop uncapped until setFrameRate is called.
class ofAppGlutWindow : public ofAppBaseWindow {
public:
    /// A window not yet open: ofSetupOpenGL opens it.
    ofAppGlutWindow();
    ~ofAppGlutWindow() override = default;
    ofAppGlutWindow(const ofAppGlutWindow&) = delete;
    ofAppGlutWindow& operator=(const ofAppGlutWindow&) = delete;

    void setupOpenGL(int w, int h, int screenMode) override;
    void initializeWindow() override;
    void runAppViaInfiniteLoop(ofBaseApp* appPtr) override;

    void hideCursor() override;
    void showCursor() override;

    void setWindowPosition(int x, int y) override;
    void setWindowShape(int w, int h) override;

    int getFrameNum() override;
    float getFrameRate() override;
    double getLastFrameTime() override;

    ofPoint getWindowPosition() override;
    ofPoint getWindowSize() override;
    ofPoint getScreenSize() override;

    /// Holds the loop down to targetRate frames per second; 0 turns the limit off.
    void setFrameRate(float targetRate) override;
    /// Asks the driver to swap buffers on the screen's refresh (true) or at
    /// once (false), through GLX swap control where the driver offers it;
    /// without it the driver's own default stands.
    void setVerticalSync(bool sync) override;
    void setWindowTitle(std::string title) override;

    int getWindowMode() override;

    /// Take effect at the next display callback.
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;

    void enableSetupScreen() override;
    void disableSetupScreen() override;

    /// The drawing half of a frame: clear, draw, swap, count.
    static void display();
    /// GLUT's display callback: the frame whose update ran, if one awaits.
    /// A redisplay GLUT asks for on its own (a window uncovered) draws
    /// nothing: every frame is one update and one draw, so the picture
    /// waits for the next frame, which follows at once.
    static void display_cb();
    /// GLUT's idle callback: draws the last frame if GLUT did not (a hidden
    /// or minimised window gets no display callbacks, yet every update is
    /// followed by its draw), waits out the frame-rate cap, then updates and
    /// asks for a frame.
    static void idle_cb();
    /// GLUT's reshape callback: stores the size and tells the sketch.
    static void resize_cb(int w, int h);

    /// GLUT's key-down callback; Escape ends the program. The input callbacks
    /// pass each event to the sketch and to ofEvents. Mouse input is ignored
    /// until the first frame has been displayed; keys are not.
    static void keyboard_cb(unsigned char key, int x, int y);
    /// GLUT's key-up callback.
    static void keyboard_up_cb(unsigned char key, int x, int y);
    /// GLUT's special-key-down callback (arrows, function keys): key + 0x100.
    static void special_key_cb(int key, int x, int y);
    /// GLUT's special-key-up callback.
    static void special_key_up_cb(int key, int x, int y);
    /// GLUT's mouse-button callback.
    static void mouse_cb(int button, int state, int x, int y);
    /// GLUT's motion callback while a button is down.
    static void motion_cb(int x, int y);
    /// GLUT's motion callback with no button down.
    static void passive_motion_cb(int x, int y);

    /// Logs and ends the process with status 0 (the exit callback runs).
    static void exitApp();

    /// GLUT display-mode string for glutInitDisplayString, read by
    /// setupOpenGL; empty (the default) means RGBA, double-buffered, depth.
    std::string displayString;
};
