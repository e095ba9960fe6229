// Counts frames after a warm-up and reports the rate once enough are done.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>

class FrameCounter {
public:
    static constexpr int kWarmupFrames = 100;
    static constexpr int kMeasuredFrames = 3000;

    // Call once per displayed frame; ends the process after the last one.
    void frameShown() {
        ++frames_;
        if (frames_ == kWarmupFrames) {
            start_ = Clock::now();
        } else if (frames_ == kWarmupFrames + kMeasuredFrames) {
            const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
            std::printf("fps %.1f\n", kMeasuredFrames / seconds);
            std::fflush(stdout);
            std::exit(0);
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    int frames_ = 0;
    Clock::time_point start_;
};
