#include "ofxOscQueryFrames.h"

#include <cmath>  // Required for: std::isfinite

#include <Poco/Net/WebSocket.h>

#include "ofxOscQueryPackets.h"

using Poco::Net::WebSocket;

namespace {

// The VALUE a method takes from `args`, or null when an argument cannot be
// its value (a non-finite float, a colour that is not #RRGGBBAA).
nlohmann::json acceptedValue(const ofxOscQueryIncoming& message) {
    for (const nlohmann::json& arg : message.args) {
        if (arg.is_null() || (arg.is_number_float() && !std::isfinite(arg.get<double>()))) {
            return nullptr;
        }
    }
    return message.args;
}

}  // namespace

ofxOscQueryFrames::Reply ofxOscQueryFrames::take(int flags, const char* data, std::size_t size,
                                                 std::chrono::steady_clock::time_point now) {
    if (!listener_.takeFrame(now)) {
        ++refused_;
        return Reply::kNothing;
    }
    const int opcode = flags & WebSocket::FRAME_OP_BITMASK;
    const bool whole = (flags & WebSocket::FRAME_FLAG_FIN) != 0;
    if (opcode == WebSocket::FRAME_OP_CLOSE) {
        return Reply::kClose;
    }
    if (opcode == WebSocket::FRAME_OP_PING) {
        return Reply::kPong;
    }
    if (opcode == WebSocket::FRAME_OP_PONG) {
        return Reply::kNothing;  // heard: that is all a pong says
    }
    if (!whole || opcode == WebSocket::FRAME_OP_CONT) {
        ++refused_;  // commands and packets fit in one frame
    } else if (opcode == WebSocket::FRAME_OP_TEXT) {
        if (listener_.command(std::string(data, size)) == ofxOscQueryCommandResult::kRefused) {
            ++refused_;
        }
    } else if (opcode == WebSocket::FRAME_OP_BINARY) {
        applyValues(data, size);
    } else {
        ++refused_;
    }
    return Reply::kNothing;
}

void ofxOscQueryFrames::applyValues(const char* data, std::size_t size) {
    const ofxOscQueryDecoded decoded = ofxOscQueryDecode(data, size);
    if (decoded.fault != nullptr) {
        ++refused_;
        refusals_.print("parameter server: refused a WebSocket packet (%s)\n", decoded.fault);
        return;
    }
    for (const ofxOscQueryIncoming& message : decoded.messages) {
        const ofxOscQueryMethod* method = tree_.find(message.path);
        const nlohmann::json value = method != nullptr ? acceptedValue(message) : nlohmann::json();
        if (method == nullptr || !ofxOscQueryTagsMatch(method->typeTags, message.typeTags) || value.is_null()) {
            ++refused_;
            refusals_.print("parameter server: refused %.200s ,%.20s (no such parameter, or not its type)\n",
                            message.path.c_str(), message.typeTags.c_str());
            continue;
        }
        onSet_(message.path, value);
    }
}
