// ofVideoEncoder checked from outside: ffprobe reads the MP4's frame count,
// size, codec and duration, ffmpeg decodes the PNG sequence; what must be
// refused is refused at open, with a message, before any frame; an existing
// out file survives every render that does not finish.
#include <gtest/gtest.h>

#include <dirent.h>    // Required for: opendir(), readdir()
#include <stdio.h>     // Required for: popen(), pclose()
#include <sys/stat.h>  // Required for: mkdir()

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ofVideoEncoder.h"

namespace {

// A fresh empty folder per test.
std::string freshFolder(const std::string& name) {
    // TempDir() ends in a separator, so the name is joined straight on. The path is the same on
    // each run, so whatever an earlier run left there has to be removed first.
    const std::string dir = ::testing::TempDir() + "video_" + name;
    const std::string command = "rm -rf '" + dir + "'";
    EXPECT_EQ(system(command.c_str()), 0);
    // mkdir fails on a folder that still exists, so this check also proves the removal worked.
    EXPECT_EQ(mkdir(dir.c_str(), 0755), 0);
    return dir;
}

// Sorted because readdir promises no order, and the tests compare the result with a literal list.
// A folder that cannot be opened gives the same empty list as an empty one.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        return names;
    }
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") {
            names.push_back(n);
        }
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// Returns what the command wrote to stdout. Its stderr goes to the test's own, and its exit status
// is dropped, so a tool that fails shows up only as output that does not match.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return out;
    }
    char buffer[4096];
    size_t n;
    // Appending by count keeps zero bytes, which the raw pixels decoded by ffmpeg contain;
    // treating the buffer as a C string would cut them short.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, n);
    }
    pclose(pipe);
    return out;
}

// A missing file reads as an empty string, which differs from the text the replace test expects,
// so a lost file fails there too.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before an encoder looks at it.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Frame i: a gradient that moves with i, so frames differ and compress.
std::vector<unsigned char> frameAt(int i, int w, int h) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Wraps at 256: at x = 63 red is 252 in frame 0 and 260 & 255 = 4 in frame 1.
            p[0] = static_cast<unsigned char>((x * 4 + i * 8) & 255);
            p[1] = static_cast<unsigned char>(y * 5);
            p[2] = static_cast<unsigned char>(i * 20);
            // Alpha varies as well, from 255 down to 236 across a 20-pixel row, so the PNG
            // comparison notices alpha that is dropped or multiplied into the colours.
            p[3] = static_cast<unsigned char>(255 - x);
        }
    }
    return rgba;
}

TEST(VideoEncoder, WritesH264InMp4ThatFfprobeReadsBackFrameForFrame) {
    const std::string dir = freshFolder("mp4");
    const std::string out = dir + "/show.mp4";
    ofVideoEncoder encoder;
    // An empty string means success for open, addFrame and finish; other text is the reason for
    // failure. ASSERT stops the test here, since later steps need an open encoder.
    ASSERT_EQ(encoder.open(out, 64, 48, 30), "");
    // 45 frames at 30 per second make the 1.5 seconds expected from ffprobe below.
    for (int i = 0; i < 45; ++i) {
        ASSERT_EQ(encoder.addFrame(frameAt(i, 64, 48).data()), "") << i;
    }
    EXPECT_EQ(encoder.framesWritten(), 45);
    ASSERT_EQ(encoder.finish(), "");
    // Comparing the whole listing also shows that finish leaves no temporary file beside the
    // result.
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"show.mp4"}));

    // With -count_frames ffprobe decodes the stream and counts, so nb_read_frames does not rest on
    // a number stored in the container. The output format gives bare key=value lines, which the
    // searches below depend on.
    const std::string probe =
        run("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
            "stream=codec_name,width,height,pix_fmt,nb_read_frames,avg_frame_rate:format=duration "
            "-of default=noprint_wrappers=1 '" +
            out + "'");
    EXPECT_NE(probe.find("codec_name=h264\n"), std::string::npos) << probe;
    // The newline in the search text ends the value; without it width=640 would match too.
    EXPECT_NE(probe.find("width=64\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=48\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("pix_fmt=yuv420p\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("avg_frame_rate=30/1\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_read_frames=45\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("duration=1.500000\n"), std::string::npos) << probe;
}

TEST(VideoEncoder, WritesAPngSequenceThatDecodesToTheFramesGiven) {
    const std::string dir = freshFolder("png");
    ofVideoEncoder encoder;
    ASSERT_EQ(encoder.open(dir + "/%04d.png", 20, 10, 60), "");
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(encoder.addFrame(frameAt(i, 20, 10).data()), "");
    }
    ASSERT_EQ(encoder.finish(), "");
    // Numbering starts at 0, and the %04d field pads it to four digits.
    ASSERT_EQ(filesIn(dir), (std::vector<std::string>{"0000.png", "0001.png", "0002.png"}));
    for (int i = 0; i < 3; ++i) {
        char name[32];
        snprintf(name, sizeof name, "/%04d.png", i);
        // Asks for raw RGBA, the layout frameAt produces: 20 x 10 x 4 = 800 bytes per picture,
        // with no header. The name already begins with its slash.
        const std::string decoded = run("ffmpeg -v error -i '" + dir + name + "' -f rawvideo -pix_fmt rgba -");
        const std::vector<unsigned char> expected = frameAt(i, 20, 10);
        // PNG is lossless, so every byte must match. The H.264 test cannot ask this and checks
        // only the stream's properties.
        EXPECT_EQ(decoded, std::string(expected.begin(), expected.end())) << name;
    }
}

// Each is refused by open, before a frame exists, with words that say why;
// nothing is left behind in the folder.
TEST(VideoEncoder, RefusesWhatCannotBeWrittenAtOpenWithAMessage) {
    const std::string dir = freshFolder("refused");
    // An ordinary file, used below as if it were a folder in the path.
    writeFile(dir + "/plain-file", "x");
    mkdir((dir + "/a-folder.mp4").c_str(), 0755);
    // The last field is a fragment that the message must contain, so the wording around it may
    // change without breaking the test.
    struct Case {
        std::string out;
        int width, height;
        std::string because;
    } cases[] = {
        {dir + "/missing/show.mp4", 64, 48, "No such file or directory"},
        {dir + "/plain-file/show.mp4", 64, 48, "Not a directory"},
        {dir + "/a-folder.mp4", 64, 48, "it is a folder"},
        {dir + "/odd.mp4", 63, 48, "even width and height, and 63x48 is not"},
        {dir + "/odd.mp4", 64, 47, "even width and height, and 64x47 is not"},
        {dir + "/show.unknown-kind", 64, 48, "end it in .mp4"},
        {dir + "/missing/%06d.png", 64, 48, "does not exist"},
        {dir + "/plain-file/%06d.png", 64, 48, "does not exist"},
        {dir + "/%s.png", 64, 48, "one frame-number field"},
        {dir + "/%d-%d.png", 64, 48, "one frame-number field"},
        {dir + "/%n.png", 64, 48, "one frame-number field"},
        {dir + "/show.mp4", 0, 48, "cannot be made"},
    };
    for (const Case& c : cases) {
        // A new encoder for each case, so no refusal can be the after-effect of an earlier one.
        ofVideoEncoder encoder;
        const std::string why = encoder.open(c.out, c.width, c.height, 60);
        EXPECT_NE(why.find(c.because), std::string::npos) << c.out << ": " << why;
        // A refused encoder must also refuse frames. The buffer is a full 64x48 picture whatever
        // size the case asked for, so the pointer is valid even for a width of 0.
        EXPECT_NE(encoder.addFrame(frameAt(0, 64, 48).data()), "") << c.out;
    }
    // Just the two entries made above may remain: no partial output, and no "missing" folder
    // created on the way.
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"a-folder.mp4", "plain-file"}));
}

// A render given up leaves the old file byte for byte, and no temporary
// file; only a finished one takes its place.
TEST(VideoEncoder, AnExistingOutIsReplacedOnlyWhenTheRenderFinishes) {
    const std::string dir = freshFolder("replace");
    const std::string out = dir + "/show.mp4";
    writeFile(out, "the last show");
    // The first pass lets the destructor end the render, the second calls abandon. Both start from
    // the same old file, so the second also relies on the first having left it intact.
    for (const bool byAbandon : {false, true}) {  // else destroyed unfinished
        {
            ofVideoEncoder givenUp;
            ASSERT_EQ(givenUp.open(out, 64, 48, 30), "");
            ASSERT_EQ(givenUp.addFrame(frameAt(0, 64, 48).data()), "");
            // Two entries while rendering show that frames go to a separate file and not into the
            // existing one.
            EXPECT_EQ(filesIn(dir).size(), 2u);  // the temporary file beside it
            if (byAbandon) {
                givenUp.abandon();
                // After abandon, finish must report an error, not success, and must not put
                // anything in place of the old file.
                EXPECT_NE(givenUp.finish(), "");
            }
        }
        // Checked after the inner block closes, so the encoder's destructor has already run in
        // both passes.
        EXPECT_EQ(readFile(out), "the last show") << byAbandon;
        EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"show.mp4"})) << byAbandon;
    }

    ofVideoEncoder finished;
    ASSERT_EQ(finished.open(out, 64, 48, 30), "");
    ASSERT_EQ(finished.addFrame(frameAt(0, 64, 48).data()), "");
    ASSERT_EQ(finished.finish(), "");
    // Only shows that the old bytes are gone; what a finished file holds is checked in the ffprobe
    // test.
    EXPECT_NE(readFile(out), "the last show");
    EXPECT_EQ(filesIn(dir), (std::vector<std::string>{"show.mp4"}));
}

}  // namespace
