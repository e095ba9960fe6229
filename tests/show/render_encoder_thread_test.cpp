// The render's encoder thread against the encoder called directly: the same
// files, frame for frame, however the two threads' timing falls; a failing
// encoder stops it without a hang.
#include <gtest/gtest.h>

#include <sys/stat.h>  // Required for: mkdir()

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RenderEncoderThread.h"
#include "ofVideoEncoder.h"

namespace {

constexpr int kSide = 4;
constexpr std::size_t kBytes = kSide * kSide * 4;

std::string freshFolder(const std::string& name) {
    const std::string dir = ::testing::TempDir() + "encoder_thread_" + name;
    EXPECT_EQ(std::system(("rm -rf '" + dir + "'").c_str()), 0);
    EXPECT_EQ(mkdir(dir.c_str(), 0755), 0);
    return dir;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Picture i: a colour of its own, so a frame out of order shows.
std::vector<unsigned char> picture(int i) {
    std::vector<unsigned char> rgba(kBytes);
    for (std::size_t p = 0; p < kBytes; p += 4) {
        rgba[p] = static_cast<unsigned char>(i * 7);
        rgba[p + 1] = static_cast<unsigned char>(i * 13 + static_cast<int>(p));
        rgba[p + 2] = static_cast<unsigned char>(255 - i);
        rgba[p + 3] = 255;
    }
    return rgba;
}

TEST(RenderEncoderThread, WritesWhatTheEncoderWritesInTheOrderQueued) {
    // Many small pictures, some shown for several video frames: the queue
    // is full most of the time, and the two threads take turns at random.
    constexpr int kPictures = 120;
    const auto copiesOf = [](int i) { return static_cast<std::uint64_t>(i % 4 == 0 ? 3 : 1); };
    const std::string direct = freshFolder("direct");
    const std::string threaded = freshFolder("threaded");
    ofVideoEncoder reference;
    ASSERT_EQ(reference.open(direct + "/%04d.png", kSide, kSide, 30), "");
    for (int i = 0; i < kPictures; ++i) {
        const std::vector<unsigned char> rgba = picture(i);
        for (std::uint64_t c = 0; c < copiesOf(i); ++c) {
            ASSERT_EQ(reference.addFrame(rgba.data()), "");
        }
    }
    ASSERT_EQ(reference.finish(), "");

    ofVideoEncoder encoder;
    ASSERT_EQ(encoder.open(threaded + "/%04d.png", kSide, kSide, 30), "");
    std::uint64_t expected = 0;
    {
        RenderEncoderThread encoding(encoder, kBytes);
        for (int i = 0; i < kPictures; ++i) {
            encoding.nextPicture() = picture(i);
            encoding.submit(copiesOf(i));
            expected += copiesOf(i);
        }
        encoding.drain();
        EXPECT_EQ(encoding.failure(), "");
        EXPECT_EQ(encoding.framesEncoded(), expected);
    }
    ASSERT_EQ(encoder.finish(), "");
    ASSERT_EQ(static_cast<std::uint64_t>(encoder.framesWritten()), expected);
    for (std::uint64_t frame = 0; frame < expected; ++frame) {
        char name[16];
        std::snprintf(name, sizeof name, "/%04d.png", static_cast<int>(frame));
        const std::string want = contentsOf(direct + name);
        ASSERT_FALSE(want.empty()) << name;
        ASSERT_EQ(contentsOf(threaded + name), want) << "frame " << frame;
    }
}

TEST(RenderEncoderThread, AFailingEncoderStopsItWithItsReason) {
    // The folder goes away under the render: every later picture fails to
    // be written, and the thread neither hangs nor encodes on.
    const std::string gone = freshFolder("gone");
    ofVideoEncoder encoder;
    ASSERT_EQ(encoder.open(gone + "/%04d.png", kSide, kSide, 30), "");
    ASSERT_EQ(std::system(("rm -rf '" + gone + "'").c_str()), 0);
    RenderEncoderThread encoding(encoder, kBytes);
    for (int i = 0; i < 20; ++i) {
        encoding.nextPicture() = picture(i);
        encoding.submit(2);
    }
    encoding.drain();
    EXPECT_NE(encoding.failure(), "");
    EXPECT_EQ(encoding.framesEncoded(), 0u);
    encoder.abandon();
}

}  // namespace
