// TUIO cursor frames for floods, as a tracker with many fingers would send
// them: every cursor new, each at a place of its own over the window, so
// that the sketch takes in every one. For the tests and benchmarks that
// flood the sketch.
#pragma once

#include <cstddef>  // Required for: std::size_t
#include <vector>

#include "SketchMessages.h"

// The n-th cursor of a flood: session id n, standing still at a position
// spread over 0.1..0.9 both ways.
TuioCursorState floodCursor(int n);

// Frame after frame of cursorsPerFrame new cursors: alive, a set for each,
// and fseq, in one bundle.
class TuioFloodFrames {
public:
    explicit TuioFloodFrames(int cursorsPerFrame);
    TuioFloodFrames(const TuioFloodFrames&) = delete;
    TuioFloodFrames& operator=(const TuioFloodFrames&) = delete;

    // Writes the next frame; its bytes stay at data() until the next call.
    // Returns their size.
    std::size_t next();
    const char* data() const { return buffer_.data(); }

private:
    int cursors_;
    osc::int32 frame_ = 0;
    std::vector<char> buffer_;
    std::vector<osc::int32> alive_;
    std::vector<TuioCursorState> moved_;
};
