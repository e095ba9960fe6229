// TrueType text in DejaVu Sans (Debian's fonts-dejavu-core) on a real GL
// context: where the ink lands against the baseline, measurements against
// the pixels drawn, kerning, characters of two to four bytes, the .notdef
// and replacement glyphs, colour and blending, and bad font files.
#include <GL/gl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CaptureStream.h"
#include "GlDrawingTest.h"
#include "GlTestContext.h"
#include "ofGraphics.h"
#include "ofMediaFile.h"
#include "ofPrimitives.h"
#include "ofTrueTypeFont.h"

namespace {

using gltest::readPixel;
using gltest::Rgb;

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The box of pixels that are not the black background, in drawing space.
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inclusive
    bool any() const { return right >= 0; }
    int height() const { return any() ? bottom - top + 1 : 0; }
};

InkBox inkBox() {
    const std::vector<unsigned char> frame = gltest::readFrame();
    InkBox box;
    for (int row = 0; row < gltest::kHeight; ++row) {
        for (int x = 0; x < gltest::kWidth; ++x) {
            const unsigned char* p = &frame[(static_cast<std::size_t>(row) * gltest::kWidth + x) * 4];
            if (p[0] != 0 || p[1] != 0 || p[2] != 0) {
                const int y = gltest::kHeight - 1 - row;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

class TrueTypeFontTest : public gltest::GlDrawingTest {
protected:
    void SetUp() override {
        GlDrawingTest::SetUp();
        ASSERT_TRUE(font.load(kDejaVuSans, 40));
    }
    // The frame a string alone draws in white at (x, y).
    std::vector<unsigned char> frameOf(const std::string& text, float x = 100, float y = 200) {
        gltest::beginFrame();
        font.drawString(text, x, y);
        return gltest::readFrame();
    }
    InkBox inkOf(const std::string& text, float x = 100, float y = 200) {
        gltest::beginFrame();
        font.drawString(text, x, y);
        return inkBox();
    }
    ofTrueTypeFont font;
};

TEST_F(TrueTypeFontTest, InkSitsOnTheBaselineFromItsLeftEnd) {
    const InkBox h = inkOf("H");
    ASSERT_TRUE(h.any());
    EXPECT_EQ(h.bottom, 199) << "H stands on the baseline, y = 200";
    EXPECT_GE(h.left, 100);
    EXPECT_LE(h.left, 110) << "a small left side bearing";
    EXPECT_NEAR(h.height(), 29, 2) << "a capital of DejaVu Sans is 0.73 em";
    const InkBox g = inkOf("g");
    EXPECT_GT(g.bottom, 200) << "g's descender goes below the baseline";
    // A whole-pixel move of the baseline moves the ink by as much.
    const InkBox moved = inkOf("H", 130, 250);
    EXPECT_EQ(moved.left, h.left + 30);
    EXPECT_EQ(moved.bottom, h.bottom + 50);
}

TEST_F(TrueTypeFontTest, StringHeightIsTheHeightOfTheInk) {
    for (const std::string text : {"H", "g", "Hg", "ace", "-", "H\nH", "g\n\nH"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(font.stringHeight(text), static_cast<float>(inkOf(text).height()));
    }
    EXPECT_EQ(font.stringHeight(""), 0.0f);
    EXPECT_EQ(font.stringHeight("   "), 0.0f);
    // Two lines of H: one line height plus one H.
    EXPECT_EQ(font.stringHeight("H\nH"), font.getLineHeight() + font.stringHeight("H"));
    EXPECT_NEAR(font.getLineHeight(), 47, 1) << "DejaVu Sans sets 1.164 em between baselines";
}

TEST_F(TrueTypeFontTest, TextDrawnAtItsWidthContinuesIt) {
    // Pairs with no kerning between their halves.
    for (const auto& [first, second] :
         {std::pair<std::string, std::string>{"Hel", "lo"}, {"wor", "ld!"}, {"12", "34"}}) {
        SCOPED_TRACE(first + second);
        const std::vector<unsigned char> whole = frameOf(first + second);
        gltest::beginFrame();
        font.drawString(first, 100, 200);
        font.drawString(second, 100 + font.stringWidth(first), 200);
        EXPECT_TRUE(gltest::readFrame() == whole);
    }
    EXPECT_EQ(font.stringWidth(""), 0.0f);
    EXPECT_EQ(font.stringWidth("ab\nabcd\nabc"), font.stringWidth("abcd")) << "the widest line";
    EXPECT_GT(font.stringWidth("   "), 0.0f) << "spaces advance";
    // Known width: "Hello" advances about 2.55 em, 102 pixels at 40 pixels per em,
    // hinted to whole pixels.
    EXPECT_NEAR(font.stringWidth("Hello"), 102, 3);
}

TEST_F(TrueTypeFontTest, KerningPullsPairsTogether) {
    // DejaVu Sans kerns "AV" and "To" in its kern table.
    for (const std::string pair : {"AV", "To"}) {
        SCOPED_TRACE(pair);
        EXPECT_LT(font.stringWidth(pair), font.stringWidth(pair.substr(0, 1)) + font.stringWidth(pair.substr(1)));
    }
    EXPECT_EQ(font.stringWidth("HH"), 2 * font.stringWidth("H"));
}

TEST_F(TrueTypeFontTest, MultibyteCharactersDrawTheirGlyphs) {
    const std::vector<unsigned char> notdef = frameOf("\xEE\x80\x80");  // U+E000, not in the font
    struct Case {
        const char* what;
        std::string text;
        std::string lookalike;  // same advance
    };
    for (const Case& c : {Case{"e acute, two bytes", "\xC3\xA9", "e"}, Case{"euro, three bytes", "\xE2\x82\xAC", "0"},
                          Case{"Greek alpha, two bytes", "\xCE\xB1", ""}}) {
        SCOPED_TRACE(c.what);
        const std::vector<unsigned char> drawn = frameOf(c.text);
        EXPECT_TRUE(inkBox().any());
        EXPECT_FALSE(drawn == notdef);
        EXPECT_FALSE(drawn == frameOf(c.lookalike.empty() ? "a" : c.lookalike));
        if (!c.lookalike.empty()) {
            EXPECT_EQ(font.stringWidth(c.text), font.stringWidth(c.lookalike));
        }
    }
    // é above e: taller ink, the same baseline.
    const InkBox e = inkOf("e");
    const InkBox eAcute = inkOf("\xC3\xA9");
    EXPECT_EQ(eAcute.bottom, e.bottom);
    EXPECT_LT(eAcute.top, e.top);
}

TEST_F(TrueTypeFontTest, MissingAndIllFormedCharactersDrawNotdefAndReplacement) {
    // Characters the font lacks all show its .notdef glyph.
    const std::vector<unsigned char> notdef = frameOf("\xEE\x80\x80");  // U+E000
    EXPECT_TRUE(inkBox().any()) << ".notdef is a visible box";
    EXPECT_TRUE(frameOf("\xF0\xA0\x80\x80") == notdef);  // U+20000, four bytes
    EXPECT_TRUE(frameOf("\xE4\xB8\xAD") == notdef);      // U+4E2D
    // Bytes that are not UTF-8 show U+FFFD, which the font has.
    const std::vector<unsigned char> replacement = frameOf("\xEF\xBF\xBD");
    EXPECT_FALSE(replacement == notdef);
    for (const std::string bad : {"\xFF", "\x80", "\xC3", "\xE2\x82", "\xC0\xAF"}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        EXPECT_EQ(font.stringWidth(bad),
                  static_cast<float>(bad == "\xC0\xAF" ? 2 : 1) * font.stringWidth("\xEF\xBF\xBD"));
        if (bad.size() == 1 || bad == "\xE2\x82") {
            EXPECT_TRUE(frameOf(bad) == replacement);
        }
    }
    // An ill-formed sequence stops at the first byte that breaks it.
    EXPECT_EQ(font.stringWidth("\xE2\x82"
                               "A"),
              font.stringWidth("\xEF\xBF\xBD"
                               "A"));
}

TEST_F(TrueTypeFontTest, DrawnInTheCurrentColourThroughTheBlendState) {
    ofSetColor(255, 0, 0);
    gltest::beginFrame();
    font.drawString("H", 100, 200);
    const InkBox h = inkBox();
    // The stem's core is fully covered: exactly the colour. No other hue anywhere.
    int fullRed = 0;
    for (int y = h.top; y <= h.bottom; ++y) {
        for (int x = h.left; x <= h.right; ++x) {
            const Rgb p = readPixel(x, y);
            EXPECT_EQ(p.g + p.b, 0);
            fullRed += p.r == 255 ? 1 : 0;
        }
    }
    EXPECT_GT(fullRed, 50);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE) << "blending is put back off";
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);

    // With the sketch's additive blending on, text adds to what is there.
    gltest::beginFrame(0.0f, 0.0f, 100.0f / 255.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    font.drawString("H", 100, 200);
    EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE);
    GLint destination = 0;
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(destination, GL_ONE);
    glDisable(GL_BLEND);
    int added = 0;
    for (int y = h.top; y <= h.bottom; ++y) {
        for (int x = h.left; x <= h.right; ++x) {
            added += readPixel(x, y) == Rgb{255, 0, 100} ? 1 : 0;
        }
    }
    EXPECT_EQ(added, fullRed);
}

// A rectangle waits in the batch when the text is called. Both are in one
// colour, so no colour change draws the rectangle first: the order the GL is
// handed them (feedback mode) is the order that puts the rectangle under.
TEST_F(TrueTypeFontTest, ShapesCalledBeforeTextLieUnderIt) {
    ofFill();
    ofSetColor(255, 0, 0);
    const auto prims = gltest::captureFeedback([&] {
        ofRect(50, 100, 200, 150);
        font.drawString("H", 100, 200);
        ofFlushDrawing();
    });
    ASSERT_GT(prims.size(), 2u);
    EXPECT_TRUE(gltest::isPartOfRectangle(prims[0], 50, 100, 250, 250)) << "the rectangle comes first";
    EXPECT_TRUE(gltest::isPartOfRectangle(prims[1], 50, 100, 250, 250));
    for (size_t i = 2; i < prims.size(); ++i) {
        EXPECT_EQ(prims[i].kind, gltest::FeedbackPrimitive::Polygon) << "primitive " << i;
        EXPECT_FALSE(gltest::isPartOfRectangle(prims[i], 50, 100, 250, 250)) << "primitive " << i;
    }
}

TEST_F(TrueTypeFontTest, AFullAtlasDrawsNotdefAndSaysSoOnce) {
    ofResetMediaFailureLimit(std::chrono::hours(1), 1000);
    ofTrueTypeFont huge;
    ASSERT_TRUE(huge.load(kDejaVuSans, ofTrueTypeFont::kMaxSizePx));
    // Every Latin, Greek and Cyrillic letter the font has, far more than the
    // atlas holds at this size.
    std::string letters;
    for (char32_t c = 0x100; c < 0x500; ++c) {
        letters += static_cast<char>(0xC0 | (c >> 6));
        letters += static_cast<char>(0x80 | (c & 0x3F));
    }
    CaptureStream out(CaptureStream::Stdout);
    gltest::beginFrame();
    huge.drawString("i", 0, 600);
    huge.drawString(letters, 0, 600);
    huge.drawString(letters, 0, 600);
    const std::string text = out.text();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("glyph atlas full"), std::string::npos) << text;
    // New letters measure as .notdef; ones placed before stay themselves.
    EXPECT_EQ(huge.stringWidth("\xD3\xBF"), huge.stringWidth("\xEE\x80\x80"));  // U+04FF
    EXPECT_NE(huge.stringWidth("i"), huge.stringWidth("\xEE\x80\x80"));
    ofResetMediaFailureLimit(kMediaFailureInterval, kMediaFailureBurst);
}

std::vector<unsigned char> fileBytes(const std::string& path, std::size_t keep) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(in), {});
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

TEST_F(TrueTypeFontTest, BadFontsGiveFalseAndOneLine) {
    ofResetMediaFailureLimit(std::chrono::hours(1), 1000);
    const std::string scratch = std::string(::testing::TempDir()) + "/font-test-" + std::to_string(getpid());
    const std::string dir = scratch + "-dir";
    const std::string fifo = scratch + "-fifo";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::vector<unsigned char> corrupt = fileBytes(kDejaVuSans, 1 << 30);
    for (std::size_t i = 12; i < 12 + 16 * 20; ++i) {
        corrupt[i] ^= 0xA5;  // the table directory
    }
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::string path;  // a scratch file with bytes when empty
        int size;
        const char* why;
    };
    const Case cases[] = {
        {"missing file", {}, scratch + "-missing.ttf", 20, "cannot open"},
        {"directory", {}, dir, 20, "a directory"},
        {"fifo with no writer", {}, fifo, 20, "a fifo"},
        {"empty file", {}, "", 20, "empty file"},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "", 20, "not a font"},
        {"cut after its header", fileBytes(kDejaVuSans, 2000), "", 20, "not a font"},
        {"corrupt table directory", corrupt, "", 20, "not a font"},
        {"a PNG", fileBytes(std::string(IMAGE_FIXTURE_DIR) + "/rgba.png", 1000), "", 20, "not a font"},
        {"size 0", {}, kDejaVuSans, 0, "size 0"},
        {"size too large", {}, kDejaVuSans, 100000, "size 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.path;
        if (path.empty()) {
            path = scratch + "-bad";
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        }
        ofTrueTypeFont bad;
        ASSERT_TRUE(bad.load(kDejaVuSans, 20));  // a failed load leaves no font, not the old one
        CaptureStream out(CaptureStream::Stdout);
        EXPECT_FALSE(bad.load(path, c.size));
        const std::string text = out.text();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_EQ(text.rfind("OF_ERROR: ofTrueTypeFont: cannot load '", 0), 0u) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        EXPECT_FALSE(bad.isLoaded());
        EXPECT_EQ(bad.stringWidth("Hello"), 0.0f);
        EXPECT_EQ(bad.getLineHeight(), 0.0f);
        gltest::beginFrame();
        bad.drawString("Hello", 100, 200);
        EXPECT_FALSE(inkBox().any());
        if (c.path.empty()) {
            unlink(path.c_str());
        }
    }
    rmdir(dir.c_str());
    unlink(fifo.c_str());
    ofResetMediaFailureLimit(kMediaFailureInterval, kMediaFailureBurst);
}

}  // namespace
