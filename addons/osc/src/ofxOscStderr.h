// The OSC layer's lines on standard error, written so that no thread ever
// waits for them. A peer decides when these lines happen (a malformed
// datagram, a message with a missing argument), and standard error may be a
// pipe or terminal that nobody reads: a blocking write there would stop the
// listener, or the frame loop and with it Escape, for good. So a line that
// cannot go out at once is dropped and counted, and each kind of line has a
// rate limit so that no sender decides how much we write.
#pragma once

#include <cstddef>

#include "ofxOscRateLimit.h"

// Writes text to standard error unless that would have to wait: standard
// error full (a pipe or terminal nobody reads), or another thread writing
// through here at this moment. True when the whole text went out. Regular
// files are written plainly. Never uses stdio, so no stdio lock is held.
bool ofxOscWriteStderrNow(const char* text, std::size_t length);

// One kind of diagnostic line with its own rate limit.
class ofxOscStderrChannel {
public:
    // heldBackFormat is a printf format with one %ld: the line written just
    // before the next line that passes once lines have been held back.
    ofxOscStderrChannel(const char* heldBackFormat, ofxOscRateLimit::Clock::duration interval, int burst);
    ofxOscStderrChannel(const ofxOscStderrChannel&) = delete;
    ofxOscStderrChannel& operator=(const ofxOscStderrChannel&) = delete;

    // Formats one line (at most about 500 characters; longer text is cut)
    // and writes it if the limit and standard error allow; otherwise counts it.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    const char* heldBackFormat;
    ofxOscRateLimit limit;
};
