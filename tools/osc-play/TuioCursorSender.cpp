// TUIO 2D cursor frames over oscpack's outbound stream.
#include "TuioCursorSender.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <osc/OscOutboundPacketStream.h>

namespace {
// Ample for alive + one set + fseq (about 150 bytes).
constexpr std::size_t kFrameBufferSize = 1024;
}  // namespace

void TuioCursorSender::play(const CursorPath& path, double seconds) {
    using Clock = std::chrono::steady_clock;
    // At least 1, because the loop divides by it; a gesture shorter than half a frame would
    // otherwise round to 0.
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * kTuioFramesPerSecond)));
    const double dt = 1.0 / kTuioFramesPerSecond;
    const auto framePeriod = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
    const auto start = Clock::now();

    CursorPoint previous = path.at(0.0);
    float previousSpeed = 0.0f;
    // Inclusive, so that both t = 0 and t = 1 are sent: frames + 1 positions for frames intervals.
    for (int frame = 0; frame <= frames; ++frame) {
        // Each wake-up is reckoned from the start, not from the previous frame, so time spent
        // sending does not add up to drift.
        std::this_thread::sleep_until(start + frame * framePeriod);
        CursorPoint here = path.at(static_cast<double>(frame) / frames);
        Motion motion{here, 0.0f, 0.0f, 0.0f};
        // The first frame has no predecessor and goes out with zero motion.
        if (frame > 0) {
            motion.velocityX = static_cast<float>((here.x - previous.x) / dt);
            motion.velocityY = static_cast<float>((here.y - previous.y) / dt);
            float speed = std::hypot(motion.velocityX, motion.velocityY);
            // Signed change of speed, so slowing down is negative. On a straight line it is large
            // in frame 1, where the speed rises from 0, and near 0 afterwards.
            motion.acceleration = static_cast<float>((speed - previousSpeed) / dt);
            previousSpeed = speed;
        }
        previous = here;
        sendFrame(&motion);
    }
    std::this_thread::sleep_until(start + (frames + 1) * framePeriod);
    sendFrame(nullptr);
    // The next gesture gets a new id and so counts as a new cursor; the frame sequence runs on.
    ++sessionId_;
}

// Null means the cursor is lifted: the alive list stays empty and no set message is written.
void TuioCursorSender::sendFrame(const Motion* cursor) {
    char buffer[kFrameBufferSize];
    osc::OutboundPacketStream p(buffer, sizeof buffer);
    std::vector<osc::int32> alive;
    std::vector<TuioCursorState> moved;
    if (cursor != nullptr) {
        alive.push_back(sessionId_);
        moved.push_back({sessionId_, cursor->position.x, cursor->position.y, cursor->velocityX, cursor->velocityY,
                         cursor->acceleration});
    }
    // Incremented before use, so the first frame is number 1. The null leaves out the source
    // message.
    writeTuioFrame(p, nullptr, alive, moved, ++frameSequence_);
    socket_.Send(p.Data(), p.Size());
}
