/// @file ofxOscQueryListener.h
/// One WebSocket client's state with no socket: the addresses it LISTENs
/// to, the values waiting to go out to it, and its budget of frames.
/// Values wait coalesced by address (only the newest of each is sent), so
/// what waits for a client that reads slowly is bounded by the number of
/// parameters, never by how often they change.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "ofxOscQueryLimits.h"
#include "ofxOscQueryNamespace.h"

/// What a client's text frame asked for.
enum class ofxOscQueryCommandResult {
    kListen,   // a method's address was added to what it hears
    kIgnore,   // an address was taken out (or was not in)
    kRefused,  // not JSON, not a command we know, or no such method
};

/// A WebSocket client's listening state. The server's thread for that client
/// reads commands and takes what waits; the main thread offers values.
class ofxOscQueryListener {
public:
    /// Time as the server measures it.
    using Clock = std::chrono::steady_clock;

    /// A listener for `tree`'s methods under `limits`' frame budget.
    ofxOscQueryListener(const ofxOscQueryNamespace& tree, const ofxOscQueryLimits& limits);

    /// Applies a text frame: {"COMMAND": "LISTEN" or "IGNORE", "DATA": address}.
    ofxOscQueryCommandResult command(const std::string& text);
    /// Takes one frame's worth of budget; false when spent.
    bool takeFrame(Clock::time_point now);

    /// The main thread's offer: `packet` for `path`, kept if this client
    /// listens to it (replacing an older one not yet sent).
    void offer(const std::string& path, const std::string& packet);
    /// Everything waiting, one packet per address in address order; empties the outbox.
    std::vector<std::string> take();

    /// Addresses listened to.
    std::size_t listening() const;

private:
    const ofxOscQueryNamespace& tree_;
    const double rate_;
    const double burst_;
    double tokens_;
    Clock::time_point lastTake_{};
    bool started_ = false;
    mutable std::mutex mutex_;
    std::set<std::string> listening_;
    std::map<std::string, std::string> waiting_;
};
