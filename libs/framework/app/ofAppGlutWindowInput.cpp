// GLUT input for the window: keys and mouse become application calls, each
// followed by its core event. Mouse input waits for the first frame; keys do
// not. The state these callbacks read and write is the window's
// (ofAppGlutWindowState.h).
#include <GL/freeglut.h>

#include "ofAppGlutWindow.h"
#include "ofAppGlutWindowState.h"
#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofInputState.h"

namespace {

constexpr int kEscape = 27;
constexpr int kSpecialKeyFlag = 0x100;

// Each key callback passes its own record, which lives for the whole run.
void deliverKeyPressed(int code, ofKeyEventArgs& args) {
    ofNoteKeyPressed(code);
    if (ofAppPtr != nullptr) {
        ofAppPtr->keyPressed(code);
    }
    args.key = code;
    ofNotifyEvent(ofEvents.keyPressed, args);
}

void deliverKeyReleased(int code, ofKeyEventArgs& args) {
    ofNoteKeyReleased(code);
    if (ofAppPtr != nullptr) {
        ofAppPtr->keyReleased(code);
    }
    args.key = code;
    ofNotifyEvent(ofEvents.keyReleased, args);
}

// Writes the pointer into the input state and the application just before
// its handler runs; false when there is no application.
bool writePointer(int x, int y) {
    ofNoteMousePosition(x, y);
    if (ofAppPtr == nullptr) {
        return false;
    }
    ofAppPtr->mouseX = x;
    ofAppPtr->mouseY = y;
    return true;
}

void notifyMouse(ofEvent<ofMouseEventArgs>& event, ofMouseEventArgs& args, int x, int y) {
    args.x = x;
    args.y = y;
    ofNotifyEvent(event, args);
}

}  // namespace

void ofAppGlutWindow::keyboard_cb(unsigned char key, int /*x*/, int /*y*/) {
    static ofKeyEventArgs keyEventArgs;
    deliverKeyPressed(key, keyEventArgs);
    if (key == kEscape) {
        exitApp();
    }
}

void ofAppGlutWindow::keyboard_up_cb(unsigned char key, int /*x*/, int /*y*/) {
    static ofKeyEventArgs keyEventArgs;
    deliverKeyReleased(key, keyEventArgs);
}

void ofAppGlutWindow::special_key_cb(int key, int /*x*/, int /*y*/) {
    static ofKeyEventArgs keyEventArgs;
    deliverKeyPressed(key | kSpecialKeyFlag, keyEventArgs);
}

void ofAppGlutWindow::special_key_up_cb(int key, int /*x*/, int /*y*/) {
    static ofKeyEventArgs keyEventArgs;
    deliverKeyReleased(key | kSpecialKeyFlag, keyEventArgs);
}

void ofAppGlutWindow::mouse_cb(int button, int state, int x, int y) {
    static ofMouseEventArgs mouseEventArgs;
    if (nFrameCount == 0) {
        return;  // no mouse input until the first frame is on screen
    }
    writePointer(x, y);
    if (state == GLUT_DOWN) {
        if (ofAppPtr != nullptr) {
            ofAppPtr->mousePressed(x, y, button);
        }
        mouseEventArgs.button = button;
        notifyMouse(ofEvents.mousePressed, mouseEventArgs, x, y);
    } else if (state == GLUT_UP) {
        if (ofAppPtr != nullptr) {
            ofAppPtr->mouseReleased(x, y, button);
            ofAppPtr->mouseReleased();
        }
        mouseEventArgs.button = button;
        notifyMouse(ofEvents.mouseReleased, mouseEventArgs, x, y);
    }
    buttonInUse = button;
}

void ofAppGlutWindow::motion_cb(int x, int y) {
    static ofMouseEventArgs mouseEventArgs;
    if (nFrameCount == 0) {
        return;
    }
    if (writePointer(x, y)) {
        ofAppPtr->mouseDragged(x, y, buttonInUse);
    }
    mouseEventArgs.button = buttonInUse;
    notifyMouse(ofEvents.mouseDragged, mouseEventArgs, x, y);
}

void ofAppGlutWindow::passive_motion_cb(int x, int y) {
    static ofMouseEventArgs mouseEventArgs;
    if (nFrameCount == 0) {
        return;
    }
    if (writePointer(x, y)) {
        ofAppPtr->mouseMoved(x, y);
    }
    notifyMouse(ofEvents.mouseMoved, mouseEventArgs, x, y);
}
