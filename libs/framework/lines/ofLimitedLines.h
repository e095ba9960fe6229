/// @file ofLimitedLines.h
/// Diagnostic lines with a rate limit, written without waiting (ofWriteLine.h):
/// a peer that causes a line per datagram or per frame decides neither how
/// many lines are written nor how fast.
#pragma once

#include "ofRateLimit.h"

/// Lines of one kind with their own rate limit: at most burst lines each
/// interval; the others are counted and said in one line later.
class ofLimitedLines {
public:
    /// heldBackFormat is a printf format with one %ld, written just before the
    /// next line that passes once lines have been held back. fd is where the
    /// lines go: standard error but in tests.
    ofLimitedLines(const char* heldBackFormat, ofRateLimit::Clock::duration interval, int burst, int fd = 2);
    ofLimitedLines(const ofLimitedLines&) = delete;
    ofLimitedLines& operator=(const ofLimitedLines&) = delete;

    /// Formats one line (at most about 500 characters; longer text is cut) and
    /// writes it if the limit and the output allow; otherwise counts it.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    const char* heldBackFormat;
    ofRateLimit limit;
    const int fd;
};
