/// @file ofTrueTypeFont.h
/// ofTrueTypeFont: text in a TrueType or OpenType font at one pixel size,
/// through FreeType. Glyphs are antialiased, rendered once into one texture
/// (the atlas) as strings first use them, and a string is drawn with one GL
/// draw call. Text is UTF-8; bytes that are not well-formed UTF-8 show as
/// the replacement character (U+FFFD), and a character the font lacks as the
/// font's .notdef glyph (usually an empty box). Kerning comes from the font's
/// kern table where it has one.
///
/// A font file is input like any other: load() reads at most kMaxFileBytes,
/// never waits on a fifo or device, and on any failure returns false and
/// writes one "OF_ERROR: " line on standard output (rate limited). The atlas
/// holds at most 2048 x 4096 one-byte pixels (8 MiB); once full, characters
/// not yet in it are drawn as .notdef.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ofTexture.h"

class ofGlyphAtlas;
struct ofGlyphQuad;

/// A font at one size, ready to draw and measure text.
///
///     ofTrueTypeFont font;
///     font.load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 24);  // setup()
///     font.drawString("hello", 20, 50);  // draw(): baseline from (20, 50)
class ofTrueTypeFont {
public:
    /// Largest font file load() reads, in bytes (64 MiB).
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
    /// Largest size load() accepts, in pixels per em.
    static constexpr int kMaxSizePx = 512;

    /// No font; drawing and measuring give nothing until load() succeeds.
    ofTrueTypeFont();
    ~ofTrueTypeFont();
    ofTrueTypeFont(const ofTrueTypeFont&) = delete;
    ofTrueTypeFont& operator=(const ofTrueTypeFont&) = delete;
    /// Takes other's font; other is left unloaded.
    ofTrueTypeFont(ofTrueTypeFont&& other) noexcept;
    /// Takes other's font; other is left unloaded.
    ofTrueTypeFont& operator=(ofTrueTypeFont&& other) noexcept;

    /// Loads the font file at path (TrueType, OpenType, or anything else
    /// FreeType reads) at sizePx pixels per em, 1 to kMaxSizePx. True on
    /// success; on failure the font is unloaded, false is returned and one
    /// line says why. Drawing needs the window's GL context; loading does not.
    bool load(const std::string& path, int sizePx);
    /// True after a successful load().
    bool isLoaded() const;
    /// The size given to load(), in pixels per em (0 when not loaded).
    int getSize() const { return sizePx; }

    /// Draws UTF-8 text with (x, y) the left end of its first baseline; each
    /// '\n' starts a new line getLineHeight() lower, at x again. Drawn in the
    /// current colour, with the glyphs' edges blended over what is there:
    /// alpha blending is turned on for the call unless GL blending is already
    /// on, in which case the blend function in force is used (additive text
    /// and the like).
    void drawString(const std::string& text, float x, float y) const;

    /// Width of text in pixels: how far the pen moves along the widest line,
    /// side bearings and kerning included, so that text drawn at x +
    /// stringWidth(a) continues a. 0 for empty text or no font.
    float stringWidth(const std::string& text) const;
    /// Height of text's ink in pixels: from the top of its highest glyph to the
    /// bottom of its lowest, across all its lines. 0 when nothing is inked.
    float stringHeight(const std::string& text) const;
    /// Distance between the baselines of two lines, in pixels, as the font
    /// sets it for this size (0 when not loaded).
    float getLineHeight() const;

private:
    std::unique_ptr<ofGlyphAtlas> atlas;
    int sizePx = 0;
    // Drawing state reused from string to string, so a warm draw allocates nothing.
    struct DrawBuffers;
    std::unique_ptr<DrawBuffers> buffers;
};
