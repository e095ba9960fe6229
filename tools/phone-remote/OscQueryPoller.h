// Reads the sketch's OSCQuery namespace (GET / over plain HTTP) every
// namespacePollPeriod on a thread of its own and publishes each reading to
// the controls board, so the pages see the sketch's parameters and every
// change of their values, whoever made it, within a period. Re-reading the
// whole tree rather than LISTENing over the sketch's WebSocket keeps one path
// for the first reading, a sketch that restarts, a tree that changes and the
// values: the tree is a few kilobytes and one request is in flight at a time.
//
// The sketch is a peer like any other: a reading that does not end within
// namespaceTimeout (connecting included), or is larger than
// kMaxNamespaceBytes, counts as no server, and stopping never waits longer
// than a slice of a poll.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "ControlsBoard.h"
#include "PageServerLimits.h"

// Whether `answer` is whole without waiting for the server to close: its
// head is there and it is not a 200, or its body has its Content-Length.
bool httpAnswerWhole(std::string_view answer);
// The body of an HTTP answer read whole, or why there is none: "" when
// `answer` is a 200 with a body.
std::string httpAnswerBody(std::string_view answer, std::string& body);

class OscQueryPoller {
public:
    // `address` in host byte order, as resolveIpv4Host gives it; `name`
    // ("HOST:PORT") for the line a page shows when nobody answers.
    OscQueryPoller(unsigned long address, int port, std::string name, const PageServerLimits& limits,
                   ControlsBoard& board);
    ~OscQueryPoller();
    OscQueryPoller(const OscQueryPoller&) = delete;
    OscQueryPoller& operator=(const OscQueryPoller&) = delete;

    // Ends the thread. Called by the destructor too.
    void stop();

private:
    void run();
    ControlsNamespace readOnce();
    // The answer's bytes, or why not; "" when it came whole.
    std::string fetch(std::string& answer);

    const unsigned long address_;
    const int port_;
    const std::string name_;
    const PageServerLimits limits_;
    ControlsBoard& board_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};
