// Lines about what peers do (refused requests, bad frames) go through this,
// so a peer cannot decide how much is written: within each interval at most
// `burst` lines pass and the rest are only counted; the first line of a later
// interval first says how many were suppressed. Nothing waits to log: a line
// that finds another thread writing is counted as suppressed.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

class RateLimitedLog {
public:
    using Clock = std::chrono::steady_clock;

    // Lines go to `out` (standard error in the program); `now` is the clock.
    RateLimitedLog(std::FILE* out, Clock::duration interval, int burst,
                   std::function<Clock::time_point()> now = Clock::now);

    // Writes "phone-remote: <line>\n" unless the limit is reached. Returns
    // whether it was written.
    bool write(const std::string& line);

    int suppressedSoFar() const { return suppressedTotal_; }

private:
    std::FILE* out_;
    Clock::duration interval_;
    int burst_;
    std::function<Clock::time_point()> now_;

    std::mutex mutex_;
    Clock::time_point intervalStart_{};
    bool started_ = false;
    int printed_ = 0;
    int missed_ = 0;
    std::atomic<int> suppressedTotal_{0};
};
