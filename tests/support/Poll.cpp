// Polling with a deadline.
#include "Poll.h"

#include <thread>

namespace {
// Tests the condition before the clock and sleeps only between tries, so a condition that already
// holds returns without delay.
constexpr std::chrono::milliseconds kPollInterval{1};
}  // namespace

bool pollUntil(const std::function<bool()>& done, std::chrono::steady_clock::duration deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            // The condition may have come true since the last try.
            return done();
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}
