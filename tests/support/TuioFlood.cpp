// Flood frames through the senders' own frame writer, so a flood speaks the
// TUIO that osc-play and phone-remote speak.
#include "TuioFlood.h"

namespace {

// Coprime spreads, so neighbouring ids land far apart.
constexpr int kColumns = 97;
constexpr int kRows = 89;

float spread(int n, int steps) { return 0.1f + 0.8f * static_cast<float>(n % steps) / static_cast<float>(steps); }

}  // namespace

TuioCursorState floodCursor(int n) { return {n, spread(n, kColumns), spread(n, kRows), 0.0f, 0.0f, 0.0f}; }

TuioFloodFrames::TuioFloodFrames(int cursorsPerFrame)
    : cursors_(cursorsPerFrame),
      buffer_(tuioFrameCapacity(static_cast<std::size_t>(cursorsPerFrame), 0)),
      alive_(static_cast<std::size_t>(cursorsPerFrame)),
      moved_(static_cast<std::size_t>(cursorsPerFrame)) {}

std::size_t TuioFloodFrames::next() {
    for (int i = 0; i < cursors_; ++i) {
        const int n = frame_ * cursors_ + i;
        alive_[static_cast<std::size_t>(i)] = n;
        moved_[static_cast<std::size_t>(i)] = floodCursor(n);
    }
    osc::OutboundPacketStream packet(buffer_.data(), buffer_.size());
    writeTuioFrame(packet, nullptr, alive_, moved_, frame_);
    ++frame_;
    return packet.Size();
}
