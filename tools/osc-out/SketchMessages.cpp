// TUIO frames and accelerometer readings over oscpack's outbound stream.
#include "SketchMessages.h"

#include <cstring>

namespace {
// OSC sizes, each padded to 4 bytes: the bundle header, one element size,
// an address, a type tag string, a string argument.
constexpr std::size_t kBundleHeader = 16;
// In a bundle each message is preceded by its length as a 32-bit integer.
constexpr std::size_t kElementSize = 4;
// An OSC string carries at least one zero byte, then fills up to a multiple of 4. Adding 4 before
// masking covers both: 3 characters take 4 bytes, but 4 characters take 8.
constexpr std::size_t padded(std::size_t textLength) { return (textLength + 4) & ~std::size_t{3}; }
constexpr std::size_t kArgument = 4;
constexpr std::size_t kSetArguments = 6;  // s_id x y X Y m
}  // namespace

std::size_t tuioFrameCapacity(std::size_t maxCursors, std::size_t sourceLength) {
    const std::size_t address = padded(std::strlen(kTuioCursorAddress));
    const std::size_t source = kElementSize + address + padded(2) + padded(6) + padded(sourceLength);
    const std::size_t alive = kElementSize + address + padded(1 + maxCursors) + padded(5) + maxCursors * kArgument;
    const std::size_t set = kElementSize + address + padded(1 + kSetArguments) + padded(3) + kSetArguments * kArgument;
    const std::size_t fseq = kElementSize + address + padded(2) + padded(4) + kArgument;
    // Each cursor has a set message of its own, hence the factor. The source message is counted
    // even though writeTuioFrame leaves it out when given null.
    return kBundleHeader + source + alive + maxCursors * set + fseq;
}

// Adds one complete bundle to the packet. oscpack throws when the buffer behind the packet is too
// small, so the caller must size it for the number of cursors.
void writeTuioFrame(osc::OutboundPacketStream& packet, const char* source,
                    const std::vector<osc::int32>& alive, const std::vector<TuioCursorState>& moved,
                    osc::int32 frameSequence) {
    packet << osc::BeginBundleImmediate;
    if (source != nullptr) {
        packet << osc::BeginMessage(kTuioCursorAddress) << "source" << source << osc::EndMessage;
    }
    // Sent even when no cursor is left: the empty list is what tells a receiver that the last one
    // was lifted.
    packet << osc::BeginMessage(kTuioCursorAddress) << "alive";
    for (osc::int32 id : alive) packet << id;
    packet << osc::EndMessage;
    for (const TuioCursorState& c : moved) {
        packet << osc::BeginMessage(kTuioCursorAddress) << "set" << c.sessionId << c.x << c.y << c.velocityX
               << c.velocityY << c.acceleration << osc::EndMessage;
    }
    // Comes last, closing the frame that the alive and set messages before it describe.
    packet << osc::BeginMessage(kTuioCursorAddress) << "fseq" << frameSequence << osc::EndMessage;
    packet << osc::EndBundle;
}

// A lone message without a bundle around it.
void writeAccelerometer(osc::OutboundPacketStream& packet, float x, float y, float z) {
    packet << osc::BeginMessage(kAccelerometerAddress) << x << y << z << osc::EndMessage;
}
