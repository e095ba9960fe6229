// Bitmap text on a real GL context: the glyph table against the published
// records, where each glyph lands (feedback bitmap tokens carry the raster
// position of every glBitmap), the pixels it inks, and the pixel-store state
// the caller gets back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "GlDrawingTest.h"
#include "GlTestContext.h"
#include "ofBitmapFont.h"
#include "ofBitmapFontGlyphs.h"
#include "ofGraphics.h"

namespace {

using gltest::FeedbackPrimitive;
using Record = std::array<unsigned char, kBitmapGlyphRecordBytes>;

// Copies a record into an array that compares by content; comparing two table entries directly
// would compare addresses.
Record record(int code) {
    Record r{};
    for (int i = 0; i < kBitmapGlyphRecordBytes; ++i) {
        r[i] = bmpChar_8x13_Map[code][i];
    }
    return r;
}

TEST(BitmapFontTableTest, TellingRecordsMatchByteForByte) {
    const std::pair<int, Record> telling[] = {
        {32, {0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {48, {0x08, 0x00, 0x00, 0x00, 0x18, 0x24, 0x42, 0x42, 0x42, 0x42, 0x42, 0x24, 0x18, 0x00, 0x00}},
        {65, {0x08, 0x00, 0x00, 0x00, 0x42, 0x42, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x24, 0x18, 0x00, 0x00}},
        {95, {0x08, 0x00, 0x00, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {103, {0x08, 0x00, 0x3C, 0x42, 0x3C, 0x40, 0x38, 0x44, 0x44, 0x3A, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {124, {0x08, 0x00, 0x00, 0x00, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00, 0x00}},
        {233, {0x08, 0x00, 0x00, 0x00, 0x3C, 0x42, 0x40, 0x7E, 0x42, 0x3C, 0x00, 0x00, 0x10, 0x08, 0x00}},
    };
    // The code goes into the message because the bytes alone do not say which character failed.
    for (const auto& [code, bytes] : telling) {
        EXPECT_EQ(record(code), bytes) << "code " << code;
    }
}

TEST(BitmapFontTableTest, EveryCodeHasAnEightPixelRecordAndTheGapMapsToSpace) {
    for (int code = 0; code < kBitmapFontCodes; ++code) {
        SCOPED_TRACE(code);
        const Record r = record(code);
        EXPECT_EQ(r[0], 8);
        EXPECT_EQ(r[1], 0) << "row 0 is blank";
        // The gap starts at 127, so the delete character shares the record of space; a later test
        // draws it as a blank that still advances.
        const bool gap = code >= 127 && code <= 159;
        // This compares addresses, not bytes: the codes of the gap must point to the very record
        // of space, and no other code may, even if its bytes were equal.
        EXPECT_EQ(bmpChar_8x13_Map[code] == bmpChar_8x13_Map[32], gap || code == 32);
        if (code > 32 && code < 127) {
            // Printable ASCII: some ink, all of it within rows 1 to 11.
            EXPECT_EQ(r[13] | r[14], 0);
            // ORs the rows together, so the result is nonzero as soon as one row has a pixel. Row
            // n is byte n + 1, after the width, which makes bytes 13 and 14 above rows 12 and 13.
            int ink = 0;
            for (int row = 1; row <= 11; ++row) {
                ink |= r[1 + row];
            }
            EXPECT_NE(ink, 0);
        }
    }
    // Distinct records for the two ends of the DEC graphics and Latin-1 ranges.
    EXPECT_NE(record(1), record(2));
    EXPECT_NE(record(160), record(255));
}

using BitmapTextTest = gltest::GlDrawingTest;

struct Glyph {
    float x, y;  // drawing space: left edge and baseline
};

// Where each glBitmap of the text was drawn.
std::vector<Glyph> glyphPositions(const std::string& text, float x, float y) {
    std::vector<Glyph> out;
    // In feedback mode GL reports primitives instead of drawing them, one bitmap token per
    // glBitmap, so the number of entries is the number of glyphs drawn.
    for (const auto& p : gltest::captureFeedback([&] { ofDrawBitmapString(text, x, y); })) {
        EXPECT_EQ(p.kind, FeedbackPrimitive::Bitmap);
        out.push_back({p.xs[0], p.ys[0]});
    }
    return out;
}

std::array<float, 4> rasterPosition() {
    std::array<float, 4> pos{};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, pos.data());
    // GL counts window y from the bottom and the drawing space from the top; the flip lets tests
    // compare with the y they passed in.
    pos[1] = static_cast<float>(gltest::kHeight) - pos[1];
    return pos;
}

void expectGlyphs(const std::vector<Glyph>& got, const std::vector<Glyph>& want) {
    // Has to stop here on a mismatch, since the loop indexes both lists by the length of want.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << "glyph " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << "glyph " << i;
    }
}

TEST_F(BitmapTextTest, GlyphsSitOnAnEightPixelPitchAndNewlinesRestartAtX) {
    // The b stands at 10 + 8 = 18. The newline takes x back to 10 and the baseline down by 13.6,
    // cut to 13, so to 33.
    expectGlyphs(glyphPositions("ab\ncd", 10, 20), {{10, 20}, {18, 20}, {10, 33}, {18, 33}});
}

TEST_F(BitmapTextTest, LinePitchIsTheTruncatedRunningSumOfThirteenPointSix) {
    const int baselines[] = {0, 13, 27, 40, 54, 68, 81, 95, 108, 122, 136, 149};
    std::string text;
    std::vector<Glyph> want;
    for (int line = 0; line < 12; ++line) {
        text += line == 0 ? "x" : "\nx";
        want.push_back({30, 100.0f + static_cast<float>(baselines[line])});
    }
    expectGlyphs(glyphPositions(text, 30, 100), want);
    // Empty lines count as well: three newlines make 40.8, so the x stands at 100 + 40.
    expectGlyphs(glyphPositions("\n\n\nx", 30, 100), {{30, 140}});
}

TEST_F(BitmapTextTest, ControlCodesAndHighBytesNeitherDrawNorAdvance) {
    // The pair \xc3\xa9 is one accented letter in UTF-8; both of its bytes are skipped, so it
    // leaves no gap.
    const std::string skipped[] = {"\t", "\r", "\x01", "\x1f", "\xe9", "\xc3\xa9", "\x80", "\xff"};
    for (const std::string& middle : skipped) {
        SCOPED_TRACE(::testing::PrintToString(middle));
        // The b follows the a directly at 48; a middle byte that advanced would push it to 56, and
        // one that drew would add a third glyph.
        expectGlyphs(glyphPositions("a" + middle + "b", 40, 60), {{40, 60}, {48, 60}});
    }
}

TEST_F(BitmapTextTest, DeleteDrawsTheBlankGlyphAndAdvances) {
    ofSetColor(255, 255, 255);
    // The literal is split because a hex escape takes in all the hex digits that follow, and b is
    // one of them.
    expectGlyphs(glyphPositions("a\x7f"
                                "b",
                                40, 60),
                 {{40, 60}, {48, 60}, {56, 60}});
    ofDrawBitmapString("\x7f", 200, 200);
    // Every pixel of the 8 x 20 area around the cell stays black, so the step to 208 checked next
    // comes from a glyph without ink.
    EXPECT_EQ(gltest::countPixels(200, 185, 208, 205, {0, 0, 0}), 8 * 20);
    EXPECT_NEAR(rasterPosition()[0], 208.0f, 1e-3f);
}

TEST_F(BitmapTextTest, EmptyStringSetsTheRasterPositionAndDrawsNothing) {
    EXPECT_TRUE(glyphPositions("", 70, 90).empty());
    // With no glyph to draw, the call must still leave a valid raster position at the start of the
    // text, where a single character could be drawn next.
    ofDrawBitmapString("", 70, 90);
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    EXPECT_TRUE(valid);
    const auto pos = rasterPosition();
    EXPECT_NEAR(pos[0], 70.0f, 1e-3f);
    EXPECT_NEAR(pos[1], 90.0f, 1e-3f);
}

TEST_F(BitmapTextTest, TextStartingLeftOfTheWindowDrawsNothing) {
    // GL marks a raster position outside the view as invalid and ignores glBitmap until a valid
    // one is set. So even the b, whose cell would start at x 3, is missing, and the second line
    // starts at -5 again.
    EXPECT_TRUE(glyphPositions("ab\ncd", -5, 50).empty());
}

// Inked pixels of the cell whose left edge and baseline are at (x, y),
// bottom row first, in the record's bit layout. The glyph stands on the
// baseline: its baseline row fills the pixel row just above y (y - 1 to y).
std::array<unsigned char, kBitmapGlyphHeight> readCell(int x, int y, gltest::Rgb ink) {
    std::array<unsigned char, kBitmapGlyphHeight> rows{};
    for (int row = 0; row < kBitmapGlyphHeight; ++row) {
        // Rows count upwards and py downwards: for y 200 the baseline row is read at 199 and the
        // row above it at 198.
        const int py = y - 1 + kBitmapGlyphBaselineRow - row;
        for (int col = 0; col < 8; ++col) {
            const gltest::Rgb px = gltest::readPixel(x + col, py);
            if (px == ink) {
                // The leftmost pixel is the highest bit: column 0 sets 0x80 and column 7 sets
                // 0x01.
                rows[row] |= static_cast<unsigned char>(0x80 >> col);
            } else {
                // A pixel that is not ink must be pure background, so a half-blended one fails
                // instead of passing as blank.
                EXPECT_EQ(px, (gltest::Rgb{0, 0, 0})) << "row " << row << " col " << col;
            }
        }
    }
    return rows;
}

std::array<unsigned char, kBitmapGlyphHeight> recordRows(int code) {
    std::array<unsigned char, kBitmapGlyphHeight> rows{};
    for (int row = 0; row < kBitmapGlyphHeight; ++row) {
        // Skips byte 0, the width, so that the rows line up with those from readCell.
        rows[row] = bmpChar_8x13_Map[code][1 + row];
    }
    return rows;
}

TEST_F(BitmapTextTest, GlyphsInkTheirRecordsOnTheBaselineInTheCurrentColour) {
    // Awkward unpack state left by the caller must not garble the glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // glBitmap reads its bits through these settings: the skips would start it 2 rows and 3 pixels
    // in, and LSB first would mirror each byte. The five values from here on differ from GL's
    // defaults, so the checks below can tell the caller's state from a reset.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 5);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 2);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 3);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_TRUE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_TRUE);

    ofSetColor(240, 0, 0);
    // The records of these five characters are pinned byte for byte by the table test, so a
    // mismatch here points to the drawing and not to the table.
    const std::string text = "Ag_|0";
    ofDrawBitmapString(text, 100, 200);
    for (size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(text.substr(i, 1));
        // Cells are 8 apart: the g, at index 1, is read from x 108.
        EXPECT_EQ(readCell(100 + 8 * static_cast<int>(i), 200, {240, 0, 0}), recordRows(text[i]));
    }

    // Read back before the defaults are restored below, which would otherwise hide what the text
    // call left behind.
    GLint alignment = 0, rowLength = 0, skipRows = 0, skipPixels = 0;
    GLboolean lsbFirst = GL_FALSE, swapBytes = GL_FALSE;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    glGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    glGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    glGetBooleanv(GL_UNPACK_LSB_FIRST, &lsbFirst);
    glGetBooleanv(GL_UNPACK_SWAP_BYTES, &swapBytes);
    EXPECT_EQ(alignment, 4);
    EXPECT_EQ(rowLength, 5);
    EXPECT_EQ(skipRows, 2);
    EXPECT_EQ(skipPixels, 3);
    EXPECT_TRUE(lsbFirst);
    EXPECT_TRUE(swapBytes);
    // Puts back GL's defaults, so the awkward state does not outlast the test.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);

    // The raster position ends after the last glyph.
    EXPECT_NEAR(rasterPosition()[0], 140.0f, 1e-3f);
}

TEST_F(BitmapTextTest, CharacterDrawsAnyCodeAtTheRasterPosition) {
    // Alone, the character leaves the unpack state to its caller.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The colour has to come before glRasterPos: GL stores the current colour with the raster
    // position, and glBitmap draws in that stored colour.
    ofSetColor(255, 255, 255);
    // The character call takes no coordinates, so the caller sets the left edge and baseline here.
    glRasterPos2f(300, 300);
    ofDrawBitmapCharacter(233);  // Latin-1 glyphs exist, though strings skip them
    // An alignment of 1 was needed for the draw, as the glyph's rows are single bytes with no
    // padding; 4 is GL's default again.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    EXPECT_EQ(readCell(300, 300, {255, 255, 255}), recordRows(233));
    // One character moves the raster position on by 8, so calls made in a row would set their
    // glyphs side by side.
    EXPECT_NEAR(rasterPosition()[0], 308.0f, 1e-3f);
}

}  // namespace
