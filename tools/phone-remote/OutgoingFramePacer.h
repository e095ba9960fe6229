// Paces the frames going out to the sketch: at most one send per period; a
// send that comes early is held until the period since the last one has
// passed. (Frames coming in from a page are limited by IncomingFrameBudget.)
#pragma once

#include <chrono>

class OutgoingFramePacer {
public:
    using Clock = std::chrono::steady_clock;

    explicit OutgoingFramePacer(Clock::duration period) : period_(period) {}

    // The earliest moment the next send may go.
    Clock::time_point nextAllowed() const { return last_ + period_; }
    bool mayGo(Clock::time_point now) const { return !sent_ || now >= nextAllowed(); }
    void wentAt(Clock::time_point now) {
        last_ = now;
        sent_ = true;
    }

private:
    Clock::duration period_;
    Clock::time_point last_{};
    bool sent_ = false;
};
