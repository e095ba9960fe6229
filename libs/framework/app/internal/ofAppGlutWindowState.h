// The frame-loop state of the GLUT window. GLUT's callbacks carry no object,
// so this is module state, one set per process. It is defined, and set to a
// fresh window's values, in ofAppGlutWindow.cpp; the input callbacks
// (ofAppGlutWindowInput.cpp) and the tests read and write it through here.
#pragma once

class ofBaseApp;

extern int windowMode;                       // 0 windowed, 1 full screen, 2 game mode
extern bool bNewScreenMode;                  // a mode switch waits for the next display
extern int requestedWidth, requestedHeight;  // windowed size, pixels
extern int nonFullScreenX, nonFullScreenY;   // position before full screen
extern int windowW, windowH;                 // current size, pixels
extern int nFrameCount;                      // frames displayed
extern int nFramesSinceWindowResized;
extern float timeNow, timeThen;  // elapsed seconds at the end of this/previous frame
extern float fps;                // rate of the last frame alone
extern float frameRate;          // smoothed rate, frames per second
extern double lastFrameTime;     // seconds
extern bool bFrameRateSet;
extern int millisForFrame;  // target frame period, milliseconds
extern int prevMillis, diffMillis;
extern int buttonInUse;  // button of the last mouse-button callback
extern bool bEnableSetupScreen;
extern bool bFrameAwaitsDisplay;  // an update ran whose frame has not been displayed
extern ofBaseApp* ofAppPtr;       // not owned
