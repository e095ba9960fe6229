// The runner: start-up of one window and one application, and the shut-down
// that runs from the process's exit handlers.
#include "ofAppRunner.h"

#include <cstdlib>  // Required for: atexit()

#include "ofEvents.h"
#include "ofImage.h"
#include "ofMath.h"
#include "ofQtUtils.h"
#include "ofSoundPlayer.h"
#include "ofUtils.h"

ofCoreEvents ofEvents;

namespace {
ofAppBaseWindow* window = nullptr;  // not owned
ofBaseApp* OFSAptr = nullptr;       // owned from ofRunApp on
ofEventArgs voidEventArgs;
}  // namespace

void ofSetupOpenGL(ofAppBaseWindow* windowPtr, int w, int h, int screenMode) {
    window = windowPtr;
    window->setupOpenGL(w, h, screenMode);
}

void ofRunApp(ofBaseApp* app) {
    OFSAptr = app;
    if (OFSAptr != nullptr) {
        OFSAptr->mouseX = 0;
        OFSAptr->mouseY = 0;
    }
    // Registered after every static object was built, so it runs before any
    // of them (ofEvents among them) is destroyed.
    atexit(ofExitCallback);

    window->initializeWindow();
    ofSeedRandom();
    ofResetElapsedTimeCounter();
    window->runAppViaInfiniteLoop(OFSAptr);
}

void ofExitCallback() {
    ofSoundPlayer::closeFmod();
    closeQuicktime();
    ofCloseFreeImage();

    if (OFSAptr != nullptr) {
        OFSAptr->exit();
    }
    ofNotifyEvent(ofEvents.exit, voidEventArgs);
    // The pointer keeps its old value: nothing may run after this.
    delete OFSAptr;
}

int ofGetWidth() { return static_cast<int>(window->getWindowSize().x); }

int ofGetHeight() { return static_cast<int>(window->getWindowSize().y); }

int ofGetPixelScale() { return window->getPixelScale(); }

int ofGetFrameNum() { return window->getFrameNum(); }

float ofGetFrameRate() { return window->getFrameRate(); }

double ofGetLastFrameTime() { return window->getLastFrameTime(); }

void ofSetFrameRate(float fps) { window->setFrameRate(fps); }

// The window calls below may come before ofSetupOpenGL (from main, say):
// with no window yet there is nothing to change.
void ofSetWindowTitle(const std::string& title) {
    if (window != nullptr) {
        window->setWindowTitle(title);
    }
}

void ofSetFullscreen(bool fullscreen) {
    if (window != nullptr) {
        window->setFullscreen(fullscreen);
    }
}

void ofToggleFullscreen() {
    if (window != nullptr) {
        window->toggleFullscreen();
    }
}

void ofHideCursor() {
    if (window != nullptr) {
        window->hideCursor();
    }
}

void ofShowCursor() {
    if (window != nullptr) {
        window->showCursor();
    }
}
