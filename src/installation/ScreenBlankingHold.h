// ScreenBlankingHold: keeps the X server from blanking the screen or putting
// the monitor to sleep while an installation runs, and gives the settings it
// found back when released (or destroyed).
#pragma once

#include <X11/Xlib.h>

class ScreenBlankingHold {
public:
    // Holds at once, on a display connection of its own to $DISPLAY; without
    // one it holds nothing.
    ScreenBlankingHold();
    ~ScreenBlankingHold();
    ScreenBlankingHold(const ScreenBlankingHold&) = delete;
    ScreenBlankingHold& operator=(const ScreenBlankingHold&) = delete;

    void release();

private:
    Display* display = nullptr;
    int saverTimeout = 0;
    int saverInterval = 0;
    int preferBlanking = 0;
    int allowExposures = 0;
    bool dpmsWasEnabled = false;
};
