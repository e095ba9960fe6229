// Bitmap text: lays a string out on a fixed 8-pixel pitch with newlines,
// drawing each glyph of the built-in table with one glBitmap call. Glyphs are
// drawn in window space, so they stay upright under the flipped projection;
// the text colour is the GL colour latched when the raster position is set.
#include "ofBitmapFont.h"

#include <GL/gl.h>

#include "ofBitmapFontGlyphs.h"
#include "ofGraphics.h"

namespace {

// Average distance between baselines; each line lands on the truncated
// running sum, so lines are 13 or 14 pixels apart.
constexpr double kBitmapLinePitch = 13.6;

// Codes below this are control codes; only the newline among them is obeyed.
constexpr signed char kFirstPrintable = 32;

}  // namespace

void ofDrawBitmapCharacter(int character) {
    const unsigned char* record = bmpChar_8x13_Map[character];
    const GLsizei width = record[0];
    glBitmap(width, kBitmapGlyphHeight, 0.0f, static_cast<GLfloat>(kBitmapGlyphBaselineRow),
             static_cast<GLfloat>(width), 0.0f, record + 1);
}

void ofDrawBitmapString(std::string textString, float x, float y) {
    // The raster position is placed under the transform in force now, which
    // the shapes still waiting were given under too: they go first.
    ofFlushDrawing();
    // The glyph rows are one byte each, most significant bit first; the
    // caller's unpack state is saved once per string and put back after.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    glRasterPos2f(x, y);
    float lineOffset = 0.0f;
    for (const char byte : textString) {
        // Bytes 128-255 are negative here and, like the other control
        // codes, draw nothing and leave the raster position where it is.
        const auto code = static_cast<signed char>(byte);
        if (code == '\n') {
            lineOffset = static_cast<float>(lineOffset + kBitmapLinePitch);
            glRasterPos2f(x, y + static_cast<int>(lineOffset));
        } else if (code >= kFirstPrintable) {
            ofDrawBitmapCharacter(code);
        }
    }
    glPopClientAttrib();
}
