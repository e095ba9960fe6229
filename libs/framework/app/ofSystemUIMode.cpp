// On Linux a GLUT full-screen window already sits above the desktop's panels
// (the window manager honours its full-screen state), so there is nothing to
// hide or restore: the layer only remembers what was asked, for the frame
// loop's callers and tests.
#include "ofSystemUIMode.h"

namespace {
int uiMode = kUIModeNormal;
}  // namespace

void SetSystemUIMode(int mode, int /*options*/) { uiMode = mode; }

int ofGetSystemUIMode() { return uiMode; }
