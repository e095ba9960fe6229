// ofAppRunner: joins one window and one application, starts the frame loop,
// and shuts everything down at process exit.
#pragma once

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"

// Stores the window and opens it (with its GL context). Call first.
void ofSetupOpenGL(ofAppBaseWindow* windowPtr, int w, int h, int screenMode);

// Takes ownership of the application and enters the window's frame loop,
// which does not return. The application is deleted by ofExitCallback.
void ofRunApp(ofBaseApp* app);

// Registered with atexit by ofRunApp: media hooks, app->exit(), the exit
// event, then delete of the application.
void ofExitCallback();

// Window size in pixels, as the window last stored it.
int ofGetWidth();
int ofGetHeight();

// Frames shown so far: 0 until the first frame has been drawn.
int ofGetFrameNum();
// Frames per second, smoothed over the last few frames.
float ofGetFrameRate();
// Caps the frame loop at fps frames per second; 0 (the default) runs it as
// fast as the window allows.
void ofSetFrameRate(float fps);
