// Opens the framework's own GLUT window once per test process and puts the
// frame-loop state back to a fresh window's before each test, with a
// recording application attached.
#pragma once

#include <gtest/gtest.h>

#include "RecordingApp.h"
#include "ofAppGlutWindow.h"
#include "ofAppGlutWindowState.h"
#include "ofGraphicsState.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofInputState.h"

constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;

// The one window of the process; opened by the test main.
ofAppGlutWindow& sharedWindow();

class GlutWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ofAppGlutWindow fresh;  // the constructor resets the module state
        // ...but the surface is already open at its requested size.
        requestedWidth = kWindowWidth;
        requestedHeight = kWindowHeight;
        windowW = kWindowWidth;
        windowH = kWindowHeight;
        bNewScreenMode = false;
        bBakgroundAuto = true;
        ofBackground(255, 100, 0);
        ofAppPtr = &app;
        ofResetInputState();
        journal().clear();
    }
    void TearDown() override {
        ofAppPtr = nullptr;
        bBakgroundAuto = true;
    }

    RecordingApp app;
    EventRecorder events;
};
