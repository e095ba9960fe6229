// ofSystemUIMode: hides the desktop's menu bar and dock while the window is
// full screen, and brings them back in windowed mode.
#pragma once

enum ofSystemUIModeValue {
    kUIModeNormal = 0,     // menu bar and dock shown
    kUIModeAllHidden = 3,  // menu bar and dock hidden
};

void SetSystemUIMode(int mode, int options);

// The mode last asked for (kUIModeNormal until the first call).
int ofGetSystemUIMode();
