/// @file ofRateLimit.h
/// How often a diagnostic line may be written, after the Linux kernel's
/// printk rate limit: within each interval at most `burst` events pass, the
/// rest are only counted, and the first event let through after them learns
/// how many were held back so that it can say so. Nothing ever waits: a
/// thread that finds another deciding at the same moment is held back too.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

/// How many events may be reported each interval.
class ofRateLimit {
public:
    /// The clock intervals are measured on.
    using Clock = std::chrono::steady_clock;

    /// At most burst events pass in each interval.
    ofRateLimit(Clock::duration interval, int burst);
    ofRateLimit(const ofRateLimit&) = delete;
    ofRateLimit& operator=(const ofRateLimit&) = delete;

    /// Decides for one event at `now`. True when it may be reported; then
    /// *heldBack is the number of events refused (or missed) since the last
    /// one that passed, to be reported first, and the count starts again.
    bool allow(Clock::time_point now, long* heldBack);

    /// Events let through that could not be reported after all (standard
    /// error was not writable): counted with the refused ones.
    void countMissed(long events = 1);

private:
    const Clock::duration interval;
    const int burst;
    std::mutex mutex;  ///< only ever try-locked
    Clock::time_point intervalStart{};
    bool started = false;
    int passed = 0;
    std::atomic<long> missed{0};
};
