// Images without a window: the fixtures decode to their known pixels, save
// then load gives the same bytes, and every kind of bad file gives false and
// one line, without a large allocation and without waiting.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CaptureStream.h"
#include "ofImage.h"
#include "ofMediaFile.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (declared in clang's
// sanitizer/allocator_interface.h, which GCC does not ship).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

// Many failures in a row here: each must show its line.
class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { ofResetMediaFailureLimit(std::chrono::hours(1), 1000); }
    void TearDown() override { ofResetMediaFailureLimit(kMediaFailureInterval, kMediaFailureBurst); }
};
using ImageLoadTest = ImageTest;
using ImageSaveTest = ImageTest;

const std::string kFixtures = IMAGE_FIXTURE_DIR;

std::string scratchPath(const std::string& name) {
    return std::string(::testing::TempDir()) + "/image-test-" + std::to_string(getpid()) + "-" + name;
}

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Rgba {
    int r, g, b, a;
};

Rgba pixelAt(const ofImage& image, int x, int y) {
    const ofColor c = image.getColor(x, y);
    return {static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b), static_cast<int>(c.a)};
}

TEST_F(ImageLoadTest, PngFixturesGiveTheirExactPixels) {
    ofImage rgba;
    ASSERT_TRUE(rgba.load(kFixtures + "/rgba.png"));
    ASSERT_EQ(rgba.getWidth(), 3.0f);
    ASSERT_EQ(rgba.getHeight(), 2.0f);
    // The table make_fixtures.py wrote, rows from the top.
    const unsigned char expected[] = {255, 0,  0,  255, 0,   255, 0,   128, 0,   0,   255, 0,
                                      10,  20, 30, 40,  200, 150, 100, 255, 255, 255, 255, 255};
    ASSERT_EQ(rgba.getPixels().size(), sizeof expected);
    EXPECT_EQ(std::vector<unsigned char>(rgba.getPixels().getData(), rgba.getPixels().getData() + sizeof expected),
              std::vector<unsigned char>(expected, expected + sizeof expected));
    const Rgba p = pixelAt(rgba, 1, 0);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.a, 128);

    // Grey converts to equal channels and opaque alpha.
    ofImage grey;
    ASSERT_TRUE(grey.load(kFixtures + "/grey.png"));
    const int levels[2][2] = {{0, 85}, {170, 255}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            const Rgba q = pixelAt(grey, x, y);
            EXPECT_EQ(q.r, levels[y][x]);
            EXPECT_EQ(q.g, levels[y][x]);
            EXPECT_EQ(q.b, levels[y][x]);
            EXPECT_EQ(q.a, 255);
        }
    }
}

TEST_F(ImageLoadTest, JpegFixturesGiveTheirQuadrantColours) {
    struct Case {
        const char* file;
        bool grey;
    };
    for (const Case& c :
         {Case{"quadrants.jpg", false}, Case{"quadrants-progressive.jpg", false}, Case{"quadrants-grey.jpg", true}}) {
        SCOPED_TRACE(c.file);
        ofImage image;
        ASSERT_TRUE(image.load(kFixtures + "/" + c.file));
        ASSERT_EQ(image.getWidth(), 16.0f);
        ASSERT_EQ(image.getHeight(), 16.0f);
        // Red, green, blue and white quadrants (their grey levels for the grey
        // file), sampled at each block's centre; JPEG is lossy by a step or two.
        const Rgba colour[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
        const int greyLevel[4] = {54, 182, 18, 255};
        const int at[4][2] = {{4, 4}, {12, 4}, {4, 12}, {12, 12}};
        for (int q = 0; q < 4; ++q) {
            const Rgba p = pixelAt(image, at[q][0], at[q][1]);
            const Rgba want = c.grey ? Rgba{greyLevel[q], greyLevel[q], greyLevel[q], 255} : colour[q];
            EXPECT_NEAR(p.r, want.r, 3) << "quadrant " << q;
            EXPECT_NEAR(p.g, want.g, 3) << "quadrant " << q;
            EXPECT_NEAR(p.b, want.b, 3) << "quadrant " << q;
            EXPECT_EQ(p.a, 255);
        }
    }
}

TEST_F(ImageSaveTest, SaveThenLoadGivesTheSameBytes) {
    // A loaded fixture, alpha and all, and a picture made pixel by pixel.
    ofImage fixture;
    ASSERT_TRUE(fixture.load(kFixtures + "/rgba.png"));
    ofImage made;
    made.allocate(37, 5);
    srand(25);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 37; ++x) {
            const auto channel = [] { return static_cast<float>(rand() % 256); };
            const float r = channel(), g = channel(), b = channel(), a = channel();
            made.setColor(x, y, ofColor(r, g, b, a));
        }
    }
    for (const ofImage* original : {&fixture, &made}) {
        const std::string path = scratchPath("roundtrip.png");
        ASSERT_TRUE(original->save(path));
        ofImage again;
        ASSERT_TRUE(again.load(path));
        EXPECT_TRUE(again.getPixels() == original->getPixels());
        unlink(path.c_str());
    }
}

TEST_F(ImageSaveTest, RefusesWhatItCannotWriteWithOneLine) {
    ofImage image;
    image.allocate(2, 2);
    const std::string dir = scratchPath("save-dir");
    const std::string fifo = scratchPath("save-fifo");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        const ofImage* image;
        std::string path;
        const char* why;
    };
    const ofImage empty;
    for (const Case& c : {Case{&empty, scratchPath("empty.png"), "no pixels"}, Case{&image, dir, "cannot open"},
                          Case{&image, fifo, "cannot open"}, Case{&image, "/nonexistent/dir/x.png", "cannot open"}}) {
        SCOPED_TRACE(c.path);
        CaptureStream out(CaptureStream::Stdout);
        EXPECT_FALSE(c.image->save(c.path));
        const std::string text = out.text();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
    }
    rmdir(dir.c_str());
    unlink(fifo.c_str());
}

// A PNG whose header claims width x height: signature, IHDR, a tiny IDAT and
// IEND, every CRC right, so only the size is wrong with it.
std::vector<unsigned char> pngClaiming(uint32_t width, uint32_t height) {
    std::vector<unsigned char> png = readBytes(kFixtures + "/rgba.png");
    // IHDR's data starts at byte 16: width, then height, big-endian.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    // IHDR's CRC covers its type and data (bytes 12 to 28).
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
        crc ^= png[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) {
        png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    }
    return png;
}

// The JPEG fixture with its frame header (SOF) claiming width x height.
std::vector<unsigned char> jpegClaiming(uint16_t width, uint16_t height) {
    std::vector<unsigned char> jpeg = readBytes(kFixtures + "/quadrants.jpg");
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // FF C0, length (2), precision (1), height (2), width (2)
            jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(height);
            jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(width);
            break;
        }
    }
    return jpeg;
}

// Where the JPEG's entropy-coded data begins: just past its start-of-scan
// segment (FF DA, then the segment's length).
std::size_t scanData(const std::vector<unsigned char>& jpeg) {
    for (std::size_t i = 2; i + 3 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            return i + 2 + (std::size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]);
        }
    }
    ADD_FAILURE() << "no scan in the fixture";
    return jpeg.size() / 2;
}

// The JPEG with an end-of-image marker in the middle of its scan data: the
// decoder meets the marker before the picture is complete.
std::vector<unsigned char> markerInScan(std::vector<unsigned char> jpeg) {
    const std::size_t at = scanData(jpeg) + (jpeg.size() - scanData(jpeg)) / 3;
    jpeg[at] = 0xFF;
    jpeg[at + 1] = 0xD9;
    return jpeg;
}

std::vector<unsigned char> cut(std::vector<unsigned char> bytes, std::size_t keep) {
    bytes.resize(keep);
    return bytes;
}

std::vector<unsigned char> flipped(std::vector<unsigned char> bytes, std::size_t at) {
    bytes[at] ^= 0x5A;
    return bytes;
}

#if defined(__SANITIZE_ADDRESS__)
// The largest single allocation made while the hook is installed.
std::size_t largestAllocation = 0;
void noteAllocation(const volatile void*, std::size_t size) {
    if (size > largestAllocation) {
        largestAllocation = size;
    }
}
void noteFree(const volatile void*) {}
#endif

TEST_F(ImageLoadTest, BadFilesGiveFalseAndOneLine) {
    const std::vector<unsigned char> png = readBytes(kFixtures + "/rgba.png");
    const std::vector<unsigned char> jpeg = readBytes(kFixtures + "/quadrants.jpg");
    const std::string dir = scratchPath("load-dir");
    const std::string fifo = scratchPath("load-fifo");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;  // written to a scratch file unless path is given
        std::string path;
        const char* why;  // part of the line
    };
    const Case cases[] = {
        {"missing file", {}, scratchPath("does-not-exist.png"), "cannot open"},
        {"directory", {}, dir, "a directory"},
        {"fifo with no writer", {}, fifo, "a fifo"},
        {"empty file", {}, "", "empty file"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "", "neither a PNG nor a JPEG"},
        {"PNG signature only", cut(png, 8), "", "PNG"},
        {"PNG cut in its header", cut(png, 20), "", "PNG"},
        {"PNG cut in its pixels", cut(png, png.size() - 20), "", "PNG"},
        {"PNG with a bad IHDR CRC", flipped(png, 30), "", "PNG"},
        {"PNG with corrupt pixels", flipped(png, 45), "", "PNG"},
        {"PNG claiming 100,000 x 100,000", pngClaiming(100000, 100000), "", "more than the limit"},
        {"PNG claiming 16,385 x 1", pngClaiming(ofImage::kMaxSide + 1, 1), "", "more than the limit"},
        {"PNG claiming 4,000 x 4,000 from 85 bytes", pngClaiming(4000, 4000), "", "cannot come from a file of 85"},
        {"PNG claiming 0 x 1", pngClaiming(0, 1), "", "PNG"},
        {"JPEG signature only", cut(jpeg, 3), "", "JPEG"},
        {"JPEG cut in its header", cut(jpeg, 100), "", "JPEG"},
        {"JPEG cut in its scan", cut(jpeg, scanData(jpeg) + (jpeg.size() - scanData(jpeg)) / 2), "", "JPEG"},
        {"JPEG with a marker inside its scan", markerInScan(jpeg), "", "JPEG"},
        {"JPEG claiming 65,000 x 65,000", jpegClaiming(65000, 65000), "", "more than the limit"},
        {"JPEG claiming 4,000 x 4,000 from 306 bytes", jpegClaiming(4000, 4000), "", "cannot come from a file"},
        {"JPEG claiming 0 x 16", jpegClaiming(0, 16), "", "JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.path;
        if (path.empty()) {
            path = scratchPath("bad");
            writeBytes(path, c.bytes);
        }
        ofImage image;
        image.allocate(4, 4);  // a failed load leaves the image empty, not as it was
        CaptureStream out(CaptureStream::Stdout);
#if defined(__SANITIZE_ADDRESS__)
        largestAllocation = 0;
        __sanitizer_install_malloc_and_free_hooks(noteAllocation, noteFree);
#endif
        const bool loaded = image.load(path);
#if defined(__SANITIZE_ADDRESS__)
        __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
        // The file's bytes and the decoders' own state, never a picture the
        // header merely claims.
        EXPECT_LT(largestAllocation, std::size_t{1} << 20);
#endif
        const std::string text = out.text();
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(image.isAllocated());
        EXPECT_EQ(image.getWidth(), 0.0f);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(text.rfind("OF_ERROR: ofImage: cannot load '", 0), 0u) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        if (c.path.empty()) {
            unlink(path.c_str());
        }
    }
    rmdir(dir.c_str());
    unlink(fifo.c_str());
}

TEST_F(ImageLoadTest, AFileNameCannotMakeASecondLine) {
    CaptureStream out(CaptureStream::Stdout);
    ofImage image;
    EXPECT_FALSE(image.load(scratchPath("two\nlines\r.png")));
    const std::string text = out.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("two?lines?.png"), std::string::npos) << text;
}

TEST(ImagePixelsTest, ColoursOutsideThePictureAndOutOfRangeChannels) {
    ofImage image;
    image.allocate(2, 1);
    image.setColor(0, 0, ofColor(300.0f, -5.0f, 127.5f, 254.4f));
    image.setColor(2, 0, ofColor(1, 2, 3, 4));   // outside: ignored
    image.setColor(-1, 0, ofColor(1, 2, 3, 4));  // outside: ignored
    const Rgba p = pixelAt(image, 0, 0);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 128);
    EXPECT_EQ(p.a, 254);
    const Rgba outside = pixelAt(image, 5, 0);
    EXPECT_EQ(outside.r + outside.g + outside.b + outside.a, 0);
    EXPECT_EQ(image.getPixels().size(), 8u);
}

}  // namespace

TEST(ImageFailureLinesTest, ABurstOfFailuresIsLimitedAndCounted) {
    ofResetMediaFailureLimit(std::chrono::hours(1), 3);
    CaptureStream out(CaptureStream::Stdout);
    ofImage image;
    for (int i = 0; i < 8; ++i) {
        EXPECT_FALSE(image.load("/nonexistent/" + std::to_string(i) + ".png"));
    }
    ofResetMediaFailureLimit(std::chrono::hours(1), 3);
    const std::string text = out.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_EQ(text.find("3.png"), std::string::npos) << text;
    ofResetMediaFailureLimit(kMediaFailureInterval, kMediaFailureBurst);
}
