/// @file ofSystemUIMode.h
/// ofSystemUIMode: hides the desktop's menu bar and dock while the window is
/// full screen, and brings them back in windowed mode.
#pragma once

/// The modes SetSystemUIMode takes.
enum ofSystemUIModeValue {
    kUIModeNormal = 0,     ///< menu bar and dock shown
    kUIModeAllHidden = 3,  ///< menu bar and dock hidden
};

/// Asks for a mode (an ofSystemUIModeValue); options is ignored. The window
/// calls it on entering and leaving full screen.
void SetSystemUIMode(int mode, int options);

/// The mode last asked for (kUIModeNormal until the first call).
int ofGetSystemUIMode();
