// With the video library missing (PARTICLES_VIDEO_LIBRARY names a file that
// is not there; see CMakeLists.txt), every writer of pictures says so and
// leaves nothing behind, from its first call and every one after it.
#include <gtest/gtest.h>

#include <sys/stat.h>  // Required for: stat()

#include <string>
#include <vector>

#include "ofPngWriter.h"
#include "ofVideoEncoder.h"

namespace {

const std::string kMissing = "the video library cannot be loaded: /nonexistent/libparticles-video.so";

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

TEST(VideoLibraryMissing, EveryWriterSaysSoAndWritesNothing) {
    const std::string dir = ::testing::TempDir();
    const std::vector<unsigned char> rgba(4 * 4 * 4, 200);
    for (int attempt = 0; attempt < 2; ++attempt) {  // the second from the cached failure
        ofVideoEncoder video;
        EXPECT_EQ(video.open(dir + "missing.mp4", 4, 4, 30).rfind(kMissing, 0), 0u);
        EXPECT_EQ(video.addFrame(rgba.data()), "the video encoder is not open");
        EXPECT_FALSE(exists(dir + "missing.mp4"));

        ofVideoEncoder sequence;
        EXPECT_EQ(sequence.open(dir + "missing-%04d.png", 4, 4, 30).rfind(kMissing, 0), 0u);
        EXPECT_FALSE(exists(dir + "missing-0000.png"));

        EXPECT_EQ(ofWritePng(dir + "missing.png", rgba.data(), 4, 4).rfind(kMissing, 0), 0u);
        EXPECT_FALSE(exists(dir + "missing.png"));
    }
}

}  // namespace
