// ofAppRunner: joins one window and one application, starts the frame loop,
// and shuts everything down at process exit.
#pragma once

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"

// A process-wide heap policy, off unless a program asks for it before it
// opens its window: freed memory stays in the process (up to 256 MiB at the
// top of the heap, blocks up to 32 MiB taken from the heap rather than mapped
// apart) instead of going back to the system at once. A GL driver that builds
// each frame's work in heap memory and frees it after the swap then reuses the
// same pages frame after frame rather than faulting fresh ones in; the price
// is that the process's resident memory stays near its peak. It applies to
// every allocation of the process, other threads' included. Returns false
// where the C library has no such settings (it is then a no-op).
bool ofKeepFreedHeapMemory();

// Stores the window and opens it (with its GL context). Call first.
void ofSetupOpenGL(ofAppBaseWindow* windowPtr, int w, int h, int screenMode);

// Takes ownership of the application and enters the window's frame loop.
// The GLUT window's loop never returns (the process ends through exit); the
// headless window's returns when its run ends, and main then returns. Either
// way the application is deleted by ofExitCallback, at process exit.
void ofRunApp(ofBaseApp* app);

// Registered with atexit by ofRunApp: media hooks, app->exit(), the exit
// event, then delete of the application.
void ofExitCallback();

// Window size in pixels, as the window last stored it.
int ofGetWidth();
int ofGetHeight();

// Surface pixels per window pixel: 1 but for a headless window rendering
// at a larger scale. Read-back and saved frames have the surface's size.
int ofGetPixelScale();

// Frames shown so far: 0 until the first frame has been drawn.
int ofGetFrameNum();
// Frames per second, smoothed over the last few frames.
float ofGetFrameRate();
// Seconds the last frame took (the headless window's fixed step).
double ofGetLastFrameTime();
// Caps the frame loop at fps frames per second; 0 (the default) runs it as
// fast as the window allows.
void ofSetFrameRate(float fps);
