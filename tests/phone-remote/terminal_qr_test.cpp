// The QR code drawn in the terminal: read back from the half blocks, it is
// libqrencode's matrix with the quiet zone a reader needs around it.
#include <gtest/gtest.h>

#include <qrencode.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TerminalQr.h"

namespace {

// Compares the terminal drawing, module by module, with a matrix encoded here by libqrencode from
// the same text. The drawing is first turned back into rows of dark and light, so the comparison
// covers the glyphs, the margin and the position of the code. This constant is the margin's width
// in modules on each side.
constexpr int kQuietZone = 4;

// Module rows (true = dark) from the drawing, two per line.
std::vector<std::vector<bool>> readBack(const std::string& drawing) {
    // Each of these takes three bytes in UTF-8, hence the steps of three below; a space takes one.
    static const std::string kUpper = "\u2580", kLower = "\u2584", kFull = "\u2588";
    std::vector<std::vector<bool>> rows;
    std::istringstream lines(drawing);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<bool> upper, lower;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == ' ') {
                upper.push_back(false);
                lower.push_back(false);
                ++i;
                continue;
            }
            const std::string glyph = line.substr(i, 3);
            upper.push_back(glyph == kUpper || glyph == kFull);
            lower.push_back(glyph == kLower || glyph == kFull);
            i += 3;
        }
        rows.push_back(upper);
        rows.push_back(lower);
    }
    return rows;
}

}  // namespace

TEST(TerminalQr, DrawsTheCodeWithItsQuietZone) {
    const std::string url = "https://192.168.1.20:8443/?t=3f9c0123456789abcdef0123456789ab";
    // These settings must match those behind terminalQr, or the two matrices differ. The pointer
    // frees the code on an early ASSERT return too.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(url.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    ASSERT_TRUE(code);
    const int width = code->width;
    const auto rows = readBack(terminalQr(url, false));
    const int side = width + 2 * kQuietZone;
    // Rows come in pairs but a code's side is odd: width 21 gives side 29, drawn as 15 lines or 30
    // rows. The spare row must be light.
    ASSERT_GE(static_cast<int>(rows.size()), side);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        ASSERT_EQ(static_cast<int>(rows[static_cast<std::size_t>(y)].size()), side) << "row " << y;
        for (int x = 0; x < side; ++x) {
            const int mx = x - kQuietZone, my = y - kQuietZone;
            // The bounds are tested before data is indexed; bit 0 of a module's byte means dark.
            const bool expected =
                mx >= 0 && my >= 0 && mx < width && my < width && (code->data[my * width + mx] & 1) != 0;
            ASSERT_EQ(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], expected) << x << "," << y;
        }
    }
}

TEST(TerminalQr, ColourPinsBlackOnWhiteOnEveryLine) {
    const std::string drawing = terminalQr("https://example.invalid/?t=1", true);
    std::istringstream lines(drawing);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.rfind("\033[30;47m", 0), 0u);
        EXPECT_EQ(line.substr(line.size() - 4), "\033[0m");
        ++count;
    }
    // Without this, an empty drawing would pass, as the loop would check nothing.
    EXPECT_GT(count, 10);
}

TEST(TerminalQr, TextTooLongForACodeDrawsNothing) { EXPECT_EQ(terminalQr(std::string(4000, 'a'), false), ""); }
