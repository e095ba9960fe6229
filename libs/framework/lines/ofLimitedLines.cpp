// Rate-limited lines: the limit decides, the writer never waits, and a line
// the output could not take counts as held back.
#include "ofLimitedLines.h"

#include <algorithm>  // Required for: std::min()
#include <cstdarg>
#include <cstdio>
#include <cstring>  // Required for: std::strlen()

#include "ofWriteLine.h"

namespace {

// A pipe takes lines up to PIPE_BUF (4096) whole or not at all.
constexpr std::size_t kLineBufferSize = 512;

}  // namespace

ofLimitedLines::ofLimitedLines(const char* heldBackLine, ofRateLimit::Clock::duration interval, int burst, int output)
    : heldBackFormat(heldBackLine), limit(interval, burst), fd(output) {}

void ofLimitedLines::print(const char* format, ...) {
    long heldBack = 0;
    if (!limit.allow(ofRateLimit::Clock::now(), &heldBack)) {
        return;
    }
    // Both lines in one write, so that a pipe takes them together or not at all.
    char text[kLineBufferSize];
    int used = 0;
    if (heldBack > 0) {
        used = std::snprintf(text, sizeof text, heldBackFormat, heldBack);
        used = used < 0 ? 0 : std::min(used, static_cast<int>(sizeof text) - 1);
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, sizeof text - static_cast<std::size_t>(used), format, args);
    va_end(args);
    if (!ofWriteWithoutWaiting(fd, text, std::strlen(text))) {
        limit.countMissed(heldBack + 1);
    }
}
