// WebSocket framing on the server's side (RFC 6455): the handshake's accept
// key, reading the frames a page sends (always masked) and writing the
// server's own (never masked). Frames are read whole from the front of a
// buffer, so a reader holds at most one frame and the bytes of the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ws {

enum Opcode : std::uint8_t {
    kContinuation = 0x0,
    kText = 0x1,
    kBinary = 0x2,
    kClose = 0x8,
    kPing = 0x9,
    kPong = 0xA,
};

// Close codes the server sends.
constexpr std::uint16_t kCloseNormal = 1000;
constexpr std::uint16_t kCloseGoingAway = 1001;
constexpr std::uint16_t kCloseProtocolError = 1002;
constexpr std::uint16_t kClosePolicyViolation = 1008;
constexpr std::uint16_t kCloseTooBig = 1009;

// Control frames carry at most this much (the protocol's own limit).
constexpr std::size_t kMaxControlPayload = 125;

struct Frame {
    std::uint8_t opcode = 0;
    bool final = false;
    std::string payload;  // unmasked
};

enum class ReadStatus {
    kFrame,          // one frame taken; `consumed` bytes used
    kIncomplete,     // wait for more bytes
    kTooBig,         // payload longer than the limit: close the connection
    kProtocolError,  // unmasked, reserved bits, or a bad control frame
};

// Reads the frame at the front of `data` if it is all there. The payload
// length is checked against maxPayload before any of it is needed.
ReadStatus readClientFrame(std::string_view data, std::size_t maxPayload, Frame& frame, std::size_t& consumed);

// One whole unmasked frame from the server.
std::string serverFrame(std::uint8_t opcode, std::string_view payload);
// A close frame with `code` (and no reason text).
std::string closeFrame(std::uint16_t code);

// Sec-WebSocket-Accept for a client's Sec-WebSocket-Key.
std::string acceptKey(std::string_view clientKey);

}  // namespace ws
