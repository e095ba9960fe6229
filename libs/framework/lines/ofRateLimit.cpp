// The kernel's ratelimit state (interval, burst, printed, missed) with its
// try-lock, and the held-back count handed to the next event that passes.
#include "ofRateLimit.h"

ofRateLimit::ofRateLimit(Clock::duration length, int eventsPerInterval) : interval(length), burst(eventsPerInterval) {}

bool ofRateLimit::allow(Clock::time_point now, long* heldBack) {
    std::unique_lock<std::mutex> lock(mutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        countMissed();
        return false;
    }
    if (!started || now - intervalStart >= interval) {
        started = true;
        intervalStart = now;
        passed = 0;
    }
    if (passed >= burst) {
        countMissed();
        return false;
    }
    ++passed;
    *heldBack = missed.exchange(0);
    return true;
}

void ofRateLimit::countMissed(long events) { missed.fetch_add(events); }
