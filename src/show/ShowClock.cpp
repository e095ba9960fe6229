// The video's frames against the show's clock, in whole microseconds so that
// two renders of one recording agree to the frame. Times stay below
// 2^63 / 1000 (a file's frames times the longest gap a file keeps), so the
// products fit.
#include "ShowClock.h"

#include <algorithm>  // Required for: std::max(), std::min()

#include "ShowReader.h"

namespace show {

namespace {
constexpr std::uint64_t kMicrosPerSecond = 1'000'000;
}  // namespace

std::uint64_t firstVideoFrameAt(std::uint64_t micros, int fps) {
    const auto rate = static_cast<std::uint64_t>(fps > 0 ? fps : 1);
    return (micros * rate + kMicrosPerSecond - 1) / kMicrosPerSecond;
}

std::uint64_t videoFrameCount(const Recording& recording, int fps) {
    const std::uint64_t lastShown = firstVideoFrameAt(recording.lastFrameMicros(), fps);
    // Ended: the video runs until the show did. Cut: nobody saw how long the
    // last frame stayed; it gets the one video frame that shows it.
    const std::uint64_t count =
        recording.endedCleanly() ? firstVideoFrameAt(recording.endMicros(), fps) : lastShown + 1;
    return std::max<std::uint64_t>(count, 1);
}

std::uint64_t videoFramesShowing(std::uint64_t micros, std::uint64_t nextMicros, bool first, bool last,
                                 std::uint64_t videoFrames, int fps) {
    const std::uint64_t begin = first ? 0 : firstVideoFrameAt(micros, fps);
    const std::uint64_t end = last ? videoFrames : std::min(firstVideoFrameAt(nextMicros, fps), videoFrames);
    return end > begin ? end - begin : 0;
}

}  // namespace show
