// What every window does alike, so that a frame drawn without a screen is
// the frame the GLUT window shows: the drawing half of a frame (viewport,
// clear to the background by the rules below, pixel projection, the
// application's draw and the draw event), and the news of a new size.
#pragma once

class ofBaseApp;

// With automatic clearing off, the first frames of the run (and, after the
// drawing, the first frames after a reshape) show the background only.
constexpr int kFramesClearedAtStart = 3;

// viewportWidth/Height: the drawable in pixels (a height of 0 or less counts
// as 1). framesShown and framesSinceResize: the window's counts before this
// frame. setupScreen: the window's enable flag for the pixel projection.
void ofDisplayFrame(ofBaseApp* app, int viewportWidth, int viewportHeight, int framesShown, int framesSinceResize,
                    bool setupScreen);

// The application's windowResized, then the windowResized event.
void ofNotifyWindowResized(ofBaseApp* app, int w, int h);
