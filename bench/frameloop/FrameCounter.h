// Counts frames after a warm-up and reports the rate once enough are done.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>

class FrameCounter {
public:
    static constexpr int kWarmupFrames = 100;
    static constexpr int kDefaultMeasuredFrames = 3000;

    // OF_BENCH_FRAMES overrides the number of measured frames (count.sh runs
    // short and long runs under callgrind).
    FrameCounter() {
        if (const char* frames = std::getenv("OF_BENCH_FRAMES")) {
            measuredFrames_ = std::atoi(frames);
        }
    }

    // Call once per displayed frame; ends the process after the last one.
    void frameShown() {
        ++frames_;
        if (frames_ == kWarmupFrames) {
            start_ = Clock::now();
        } else if (frames_ == kWarmupFrames + measuredFrames_) {
            const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
            std::printf("fps %.1f\n", measuredFrames_ / seconds);
            std::fflush(stdout);
            std::exit(0);
        }
    }

private:
    int measuredFrames_ = kDefaultMeasuredFrames;
    using Clock = std::chrono::steady_clock;
    int frames_ = 0;
    Clock::time_point start_;
};
