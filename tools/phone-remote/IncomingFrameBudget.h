// The budget for frames coming in from one page: a token bucket refilled at
// `rate` per second up to `burst`. Enough for a page that sends every touch
// move and every motion event (both at most a few hundred a second on real
// phones), while a flood is cut off. (Frames going out to the sketch are
// paced by OutgoingFramePacer.)
#pragma once

#include <chrono>

class IncomingFrameBudget {
public:
    using Clock = std::chrono::steady_clock;

    IncomingFrameBudget(double ratePerSecond, double burst) : rate_(ratePerSecond), burst_(burst), tokens_(burst) {}

    // Takes one frame's worth; false when the budget is spent.
    bool take(Clock::time_point now) {
        if (started_) {
            const double elapsed = std::chrono::duration<double>(now - last_).count();
            if (elapsed > 0) {
                tokens_ = tokens_ + elapsed * rate_ < burst_ ? tokens_ + elapsed * rate_ : burst_;
            }
        }
        started_ = true;
        last_ = now;
        if (tokens_ < 1.0) {
            return false;
        }
        tokens_ -= 1.0;
        return true;
    }

private:
    double rate_;
    double burst_;
    double tokens_;
    Clock::time_point last_{};
    bool started_ = false;
};
