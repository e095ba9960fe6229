/// @file ofAppRunner.h
/// ofAppRunner: joins one window and one application, starts the frame loop,
/// and shuts everything down at process exit.
#pragma once

#include <string>

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"

/// Stores the window and opens it (with its GL context). Call first.
void ofSetupOpenGL(ofAppBaseWindow* windowPtr, int w, int h, int screenMode);

/// Takes ownership of the application and enters the window's frame loop.
/// The GLUT window's loop never returns (the process ends through exit); the
/// headless window's returns when its run ends, and main then returns. Either
/// way the application is deleted by ofExitCallback, at process exit.
void ofRunApp(ofBaseApp* app);

/// Registered with atexit by ofRunApp: media hooks, app->exit(), the exit
/// event, then delete of the application.
void ofExitCallback();

/// Window width in pixels, as the window last stored it.
int ofGetWidth();
/// Window height in pixels, as the window last stored it.
int ofGetHeight();

/// Surface pixels per window pixel: 1 but for a headless window rendering
/// at a larger scale. Read-back and saved frames have the surface's size.
int ofGetPixelScale();

/// Frames shown so far: 0 until the first frame has been drawn.
int ofGetFrameNum();
/// Frames per second, smoothed over the last few frames (60 until measured).
float ofGetFrameRate();
/// Seconds the last frame took (the headless window's fixed step).
double ofGetLastFrameTime();
/// Caps the frame loop at fps frames per second (60 suits most sketches);
/// 0, the default, runs it as fast as the window allows. A slow frame is not
/// made up for: the cap is a most, not a promise. Call it in setup() or any
/// time after ofSetupOpenGL.
void ofSetFrameRate(float fps);

/// Sets the text of the window's title bar; the program's name until set.
/// The headless window has no title bar and ignores it.
void ofSetWindowTitle(const std::string& title);
/// Switches the window to cover the whole screen (true) or back to its
/// windowed size and place (false), from the next frame on. Ignored in game
/// mode and by the headless window.
void ofSetFullscreen(bool fullscreen);
/// Switches between full screen and a window, as ofSetFullscreen.
void ofToggleFullscreen();
/// Hides the mouse pointer while it is over the window.
void ofHideCursor();
/// Shows the mouse pointer again (the default).
void ofShowCursor();
