// TUIO frames, accelerometer readings and the clear request over oscpack's outbound stream.
#include "SketchMessages.h"

#include <cstring>

namespace {
// OSC sizes: the bundle header ("#bundle" and the time tag), the size word
// before each element, and strings (address, type tags, string arguments)
// with their terminator, padded to 4 bytes.
constexpr std::size_t kBundleHeader = 16;
constexpr std::size_t kElementSize = 4;
constexpr std::size_t kArgument = 4;  // int32 or float
constexpr std::size_t padded(std::size_t textLength) { return (textLength + 4) & ~std::size_t{3}; }
// One message at the cursor address: type tags are ',' and one per argument,
// the first argument is the command word.
std::size_t cursorMessage(const char* command, std::size_t numericArguments, std::size_t stringArgumentLength) {
    const std::size_t tags = 2 + numericArguments + (stringArgumentLength > 0 ? 1 : 0);
    return kElementSize + padded(std::strlen(kTuioCursorAddress)) + padded(tags) + padded(std::strlen(command)) +
           numericArguments * kArgument + (stringArgumentLength > 0 ? padded(stringArgumentLength) : 0);
}
constexpr std::size_t kSetArguments = 6;  // s_id x y X Y m
}  // namespace

std::size_t tuioFrameCapacity(std::size_t maxCursors, std::size_t sourceLength) {
    return kBundleHeader + cursorMessage(kTuioSourceCommand, 0, sourceLength) +
           cursorMessage(kTuioAliveCommand, maxCursors, 0) +
           maxCursors * cursorMessage(kTuioSetCommand, kSetArguments, 0) +
           cursorMessage(kTuioFrameSequenceCommand, 1, 0);
}

void writeTuioFrame(osc::OutboundPacketStream& packet, const char* source, const std::vector<osc::int32>& alive,
                    const std::vector<TuioCursorState>& moved, osc::int32 frameSequence) {
    packet << osc::BeginBundleImmediate;
    if (source != nullptr) {
        packet << osc::BeginMessage(kTuioCursorAddress) << kTuioSourceCommand << source << osc::EndMessage;
    }
    packet << osc::BeginMessage(kTuioCursorAddress) << kTuioAliveCommand;
    for (osc::int32 id : alive) {
        packet << id;
    }
    packet << osc::EndMessage;
    for (const TuioCursorState& c : moved) {
        packet << osc::BeginMessage(kTuioCursorAddress) << kTuioSetCommand << c.sessionId << c.x << c.y << c.velocityX
               << c.velocityY << c.acceleration << osc::EndMessage;
    }
    packet << osc::BeginMessage(kTuioCursorAddress) << kTuioFrameSequenceCommand << frameSequence << osc::EndMessage;
    packet << osc::EndBundle;
}

void writeAccelerometer(osc::OutboundPacketStream& packet, float x, float y, float z) {
    packet << osc::BeginMessage(kAccelerometerAddress) << x << y << z << osc::EndMessage;
}

void writeClear(osc::OutboundPacketStream& packet) { packet << osc::BeginMessage(kClearAddress) << osc::EndMessage; }
