/// @file ofxOscQueryFrames.h
/// What one WebSocket client's frames do, with no socket: each frame the
/// session received (its flags and bytes) is a LISTEN or IGNORE command, a
/// packet of values, a ping, a pong or a close, and the rest are refused
/// and counted. The session sends what take() answers; the frame fuzzer
/// calls the same code.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ofLimitedLines.h"
#include "ofxOscQueryListener.h"
#include "ofxOscQueryNamespace.h"

/// One client's frames as they arrive.
class ofxOscQueryFrames {
public:
    /// Called with a method's address and a VALUE array whose types fit it.
    using SetHandler = std::function<void(const std::string& path, const nlohmann::json& value)>;
    /// What the session sends back for a frame.
    enum class Reply {
        kNothing,
        kPong,   // the frame's bytes in a pong
        kClose,  // a close frame with the first two bytes (the peer's code), then the end
    };

    /// Frames for `listener`, whose commands name `tree`'s methods; values go
    /// to `onSet`, refusals to `refusals`.
    ofxOscQueryFrames(const ofxOscQueryNamespace& tree, ofxOscQueryListener& listener, SetHandler onSet,
                      ofLimitedLines& refusals)
        : tree_(tree), listener_(listener), onSet_(std::move(onSet)), refusals_(refusals) {}

    /// One frame received at `now` with Poco's `flags` (opcode and FIN) and
    /// `size` bytes at `data`. Time linear in `size`.
    Reply take(int flags, const char* data, std::size_t size, std::chrono::steady_clock::time_point now);

    /// Frames refused so far (malformed, unknown, not whole, over the budget).
    int refused() const { return refused_; }

private:
    void applyValues(const char* data, std::size_t size);

    const ofxOscQueryNamespace& tree_;
    ofxOscQueryListener& listener_;
    SetHandler onSet_;
    ofLimitedLines& refusals_;
    int refused_ = 0;
};
