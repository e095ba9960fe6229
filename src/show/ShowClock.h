// ShowClock: where a recorded show's frames fall on a video's frames. Video
// frame k shows what was on screen at k/fps seconds: the last recorded
// frame that began at or before then (the first frame from time 0). A
// recorded frame is thus shown by no video frame (the show ran faster than
// the video), by one, or by several (it stayed on screen longer).
#pragma once

#include <cstdint>

namespace show {

class Recording;

// The first video frame at or after a time (microseconds since the show
// began), at fps frames per second: ceil(micros * fps / 1e6).
std::uint64_t firstVideoFrameAt(std::uint64_t micros, int fps);

// The video frames a render of the recording has at fps: as many as cover
// the show until it ended (a file cut short: until one video frame after
// its last frame began), and at least one.
std::uint64_t videoFrameCount(const Recording& recording, int fps);

// The video frames that show a recorded frame which began at `micros`,
// followed by a frame (or the show's end) at `nextMicros`. first: whether
// it is the show's first frame (it covers from time 0); last: whether it is
// its last (it covers up to videoFrames).
std::uint64_t videoFramesShowing(std::uint64_t micros, std::uint64_t nextMicros, bool first, bool last,
                                 std::uint64_t videoFrames, int fps);

}  // namespace show
