// ofAppGlutWindow: the window and frame loop on GLUT. GLUT callbacks carry no
// object, so the frame-loop state is module state (ofAppGlutWindowState.h):
// one window per process.
#pragma once

#include <string>

#include "ofAppBaseWindow.h"

class ofAppGlutWindow : public ofAppBaseWindow {
public:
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

    // Holds the loop down to targetRate frames per second; 0 turns the limit off.
    void setFrameRate(float targetRate) override;
    void setWindowTitle(std::string title) override;

    int getWindowMode() override;

    // Take effect at the next display callback.
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;

    void enableSetupScreen() override;
    void disableSetupScreen() override;

    // GLUT callbacks of the frame (ofAppGlutWindow.cpp).
    static void display();
    static void idle_cb();
    static void resize_cb(int w, int h);

    // GLUT input callbacks (ofAppGlutWindowInput.cpp). Mouse input is ignored
    // until the first frame has been displayed; keys are not.
    static void keyboard_cb(unsigned char key, int x, int y);
    static void keyboard_up_cb(unsigned char key, int x, int y);
    static void special_key_cb(int key, int x, int y);
    static void special_key_up_cb(int key, int x, int y);
    static void mouse_cb(int button, int state, int x, int y);
    static void motion_cb(int x, int y);
    static void passive_motion_cb(int x, int y);

    // Logs and ends the process with status 0 (the exit callback runs).
    static void exitApp();

    std::string displayString;  // GLUT display-mode string; empty: RGBA, double, depth
};
