// Where a show's frames fall on a video's: each video frame shows the last
// recorded frame that began at or before its time, and the video lasts as
// long as the show, within one video frame.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "RecordingFixtures.h"
#include "ShowClock.h"
#include "ShowReader.h"

using namespace show_fixture;

namespace {

// The video frames showing each recorded frame, as a render counts them.
std::vector<std::uint64_t> copiesOf(const Bytes& file, int fps, std::uint64_t* total) {
    show::Recording recording;
    show::ReadFault fault;
    EXPECT_TRUE(recording.parse(file, &fault)) << fault.what;
    *total = show::videoFrameCount(recording, fps);
    std::vector<std::uint64_t> copies;
    show::FrameReader reader(recording);
    show::Frame frame;
    while (!reader.atEnd()) {
        const bool first = reader.index() == 0;
        reader.next(&frame);
        copies.push_back(
            show::videoFramesShowing(frame.micros, reader.nextMicros(), first, reader.atEnd(), *total, fps));
    }
    return copies;
}

}  // namespace

TEST(ShowClock, EachVideoFrameShowsTheFrameOnScreenAtItsTime) {
    const struct {
        const char* what;
        std::vector<std::uint64_t> frames;  // microseconds
        std::uint64_t end;
        int fps;
        std::vector<std::uint64_t> copies;
        std::uint64_t total;
    } cases[] = {
        // 240 frames a second into 60: one in four is shown.
        // Video frame 1 (at 16,666.7 us) shows the frame of 12,500.
        {"fast show", {0, 4167, 8333, 12500, 16667, 20833, 25000, 29167}, 33333, 60, {1, 0, 0, 1, 0, 0, 0, 0}, 2},
        // A frame on screen for half a second fills 30 video frames.
        {"a pause", {0, 500000, 516666}, 533333, 60, {30, 1, 1}, 32},
        // A frame that began exactly on a video frame's time is shown by it.
        {"on the tick", {0, 20000, 40000}, 60000, 50, {1, 1, 1}, 3},
        {"just after the tick", {0, 20001, 40000}, 60000, 50, {2, 0, 1}, 3},
        // The first frame covers from 0, even when it began later.
        {"late first frame", {40000, 60000}, 70000, 30, {2, 1}, 3},
        // A show shorter than one video frame still gives one.
        {"one instant", {0}, 0, 60, {1}, 1},
        {"at 30", {0, 16667, 33333, 50000, 66667}, 83333, 30, {1, 0, 1, 1, 0}, 3},
    };
    for (const auto& c : cases) {
        std::uint64_t total = 0;
        EXPECT_EQ(copiesOf(framesAt(c.frames, c.end), c.fps, &total), c.copies) << c.what;
        EXPECT_EQ(total, c.total) << c.what;
    }
}

// However the frames fall, the video has exactly its frame count, and lasts
// as long as the show within one video frame.
TEST(ShowClock, TheVideoLastsAsLongAsTheShow) {
    srand(26);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::uint64_t> frames;
        std::uint64_t t = 0;
        for (int i = 0; i < 40; ++i) {
            t += static_cast<std::uint64_t>(rand() % 90000);
            frames.push_back(t);
        }
        const std::uint64_t end = t + static_cast<std::uint64_t>(rand() % 90000);
        for (const int fps : {24, 30, 60}) {
            std::uint64_t total = 0;
            const std::vector<std::uint64_t> copies = copiesOf(framesAt(frames, end), fps, &total);
            EXPECT_EQ(std::accumulate(copies.begin(), copies.end(), std::uint64_t{0}), total);
            const double seconds = static_cast<double>(total) / fps;
            EXPECT_GE(seconds, static_cast<double>(end) / 1e6);
            EXPECT_LT(seconds, static_cast<double>(end) / 1e6 + 1.0 / fps);
        }
    }
}
