/// @file ofRenderProgress.h
/// ofRenderProgress: one line on a terminal while frames are rendered, redrawn
/// in place: frames done and total, frames rendered per second, time left.
/// Only a terminal gets it (a log file or pipe would fill with carriage
/// returns), and the line is written without ever waiting for the terminal.
#pragma once

#include <chrono>
#include <string>

/// The line's text, for frames done of total after seconds: for example
/// "frame 120/600  58.4 fps  0:08 left". total 0: unknown, no time left.
std::string ofFormatRenderProgress(int done, int total, double seconds);

/// The progress line of one render, shown only on a terminal.
class ofRenderProgress {
public:
    /// The clock the render speed is measured on.
    using Clock = std::chrono::steady_clock;

    /// total: the frames to render (0 if unknown). fd: the terminal,
    /// standard error by default; nothing is written unless it is a terminal.
    explicit ofRenderProgress(int total, int fd = 2);
    ofRenderProgress(const ofRenderProgress&) = delete;
    ofRenderProgress& operator=(const ofRenderProgress&) = delete;

    /// Counts a frame; redraws the line at most every 100 ms.
    void frameDone();
    /// Redraws the line a last time and ends it with a newline.
    void finish();

    /// True when the line is shown (the output is a terminal).
    bool isShown() const { return bTerminal; }

private:
    void draw();

    const int total;
    const int fd;
    const bool bTerminal;
    int done = 0;
    Clock::time_point start;
    Clock::time_point lastDrawn;
};
