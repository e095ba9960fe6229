// The kernel's ratelimit state (interval, burst, printed, missed) for lines.
#include "RateLimitedLog.h"

// Counts lines in intervals, each opened by the first line to arrive after the last one ran out.
// The state is touched only under the mutex. With a burst of 2, five lines in one interval print
// two and leave missed_ at 3, which the next interval's first line reports before itself.
RateLimitedLog::RateLimitedLog(std::FILE* out, Clock::duration interval, int burst,
                               std::function<Clock::time_point()> now)
    : out_(out), interval_(interval), burst_(burst), now_(std::move(now)) {}

bool RateLimitedLog::write(const std::string& line) {
    std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return false;  // counting it would need the lock too
    const Clock::time_point now = now_();
    if (!started_ || now - intervalStart_ >= interval_) {
        if (missed_ > 0) std::fprintf(out_, "phone-remote: %d lines suppressed\n", missed_);
        intervalStart_ = now;
        started_ = true;
        printed_ = 0;
        missed_ = 0;
    }
    if (printed_ >= burst_) {
        ++missed_;
        ++suppressedTotal_;
        return false;
    }
    ++printed_;
    std::fprintf(out_, "phone-remote: %s\n", line.c_str());
    std::fflush(out_);
    return true;
}
