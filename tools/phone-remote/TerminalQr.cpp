// Rendering of libqrencode's module matrix.
#include "TerminalQr.h"

#include <qrencode.h>

#include <memory>

namespace {
// Draws a QR code as text by walking the module matrix two rows at a time and choosing one
// half-block character for each pair. The quiet zone is not stored anywhere: the loops run past
// the matrix on all sides, and dark answers light for positions outside it.
constexpr int kQuietZone = 4;
constexpr const char* kBlackOnWhite = "\033[30;47m";
constexpr const char* kReset = "\033[0m";
// Indexed by (upper dark) * 2 + (lower dark).
constexpr const char* kHalfBlocks[4] = {" ", "\u2584", "\u2580", "\u2588"};
}  // namespace

std::string terminalQr(const std::string& text, bool colour) {
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    if (!code) {
        return "";
    }
    const int width = code->width;
    auto dark = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= width) {
            return false;
        }
        // Only the lowest bit of a module byte tells dark from light; the others carry information
        // about the module's role.
        return (code->data[y * width + x] & 1) != 0;
    };
    std::string out;
    // The height is odd, so the last line has a lower row outside the matrix. For width 21, y runs
    // from -4 to 24, giving 15 lines, and row 25 reads as light.
    for (int y = -kQuietZone; y < width + kQuietZone; y += 2) {
        if (colour) {
            out += kBlackOnWhite;
        }
        for (int x = -kQuietZone; x < width + kQuietZone; ++x) {
            out += kHalfBlocks[(dark(x, y) ? 2 : 0) + (dark(x, y + 1) ? 1 : 0)];
        }
        if (colour) {
            // Colours are reset before the newline so the background does not run on to the rest
            // of the terminal line.
            out += kReset;
        }
        out += '\n';
    }
    return out;
}
