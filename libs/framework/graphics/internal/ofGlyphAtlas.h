// A font at one pixel size through FreeType: glyph images packed into one
// coverage bitmap (one byte a pixel) as they are first needed, and the
// layout of a string into quads. No GL here; ofTrueTypeFont uploads the
// bitmap and draws the quads, and the fuzzer drives this directly.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// clang-format off
#include <ft2build.h>
#include FT_FREETYPE_H
// clang-format on

// One glyph's place in the atlas and how it sits on the baseline, in pixels.
struct ofGlyph {
    unsigned int index = 0;  // the font's glyph index; 0 is .notdef
    int atlasX = 0;          // top-left corner in the atlas
    int atlasY = 0;
    int width = 0;  // image size
    int height = 0;
    int left = 0;          // from the pen to the image's left edge
    int top = 0;           // from the baseline up to the image's top edge
    float advance = 0.0f;  // pen movement after the glyph
};

// One glyph image placed for drawing: screen rectangle and atlas rectangle,
// both in pixels.
struct ofGlyphQuad {
    float x0, y0, x1, y1;
    int atlasX, atlasY, width, height;
};

// What a string measures: the widest line's advance, and the ink's top and
// bottom relative to the first baseline (y down; no ink: both 0).
struct ofTextExtent {
    float width = 0.0f;
    float inkTop = 0.0f;
    float inkBottom = 0.0f;
    bool hasInk = false;
};

class ofGlyphAtlas {
public:
    // The atlas's width; it grows in height, up to kMaxAtlasHeight.
    static constexpr int kAtlasWidth = 2048;
    static constexpr int kMaxAtlasHeight = 4096;

    ofGlyphAtlas();
    ~ofGlyphAtlas();
    ofGlyphAtlas(const ofGlyphAtlas&) = delete;
    ofGlyphAtlas& operator=(const ofGlyphAtlas&) = delete;

    // Opens the font held in bytes (kept for the face's lifetime) at sizePx
    // pixels per em and places .notdef (and, at small sizes, U+FFFD and
    // printable ASCII). Returns
    // an empty string on success, otherwise what was wrong.
    std::string load(std::vector<unsigned char> bytes, int sizePx);
    // The same from bytes the caller keeps alive and unchanged as long as
    // the atlas is loaded.
    std::string loadFrom(const unsigned char* data, std::size_t size, int sizePx);
    bool isLoaded() const { return face != nullptr; }

    // Distance between baselines, in pixels.
    float lineHeight() const { return lineSpacing; }

    // Lays text out with its first baseline's left end at (x, y): '\n'
    // starts a new line lineHeight() lower. Glyphs the atlas lacks are added.
    void layout(const std::string& text, float x, float y, std::vector<ofGlyphQuad>& quads);
    // The same walk, measured.
    ofTextExtent measure(const std::string& text);

    // The coverage bitmap, kAtlasWidth x height() bytes, rows from the top;
    // changed() is true when glyphs were added since the last markUploaded().
    const std::vector<unsigned char>& coverage() const { return pixels; }
    int height() const { return atlasHeight; }
    bool changed() const { return dirty; }
    void markUploaded() { dirty = false; }
    // True once a glyph did not fit; it and later new ones show as .notdef.
    bool full() const { return isFull; }

private:
    template <typename Visit>
    void walk(const std::string& text, float x, float y, Visit&& visit);
    const ofGlyph& glyphFor(char32_t codePoint);
    float kerningBetween(char32_t left, FT_UInt leftIndex, char32_t right, FT_UInt rightIndex);
    bool addGlyph(unsigned int index, ofGlyph* glyph);
    bool place(int width, int height, int* x, int* y);
    void close();

    FT_Library library = nullptr;
    FT_Face face = nullptr;  // non-null once loaded
    std::vector<unsigned char> fontBytes;
    bool hasKerning = false;
    float lineSpacing = 0.0f;
    int sizeLimitPx = 0;  // glyph images larger than this a side are left blank

    std::unordered_map<char32_t, ofGlyph> glyphs;
    // Most text is ASCII: its placed glyphs and its pairs' kerning (NaN until
    // asked for) are found without hashing or asking FreeType again.
    static constexpr char32_t kAscii = 128;
    std::array<const ofGlyph*, kAscii> asciiGlyphs{};
    std::vector<float> asciiKerning;
    ofGlyph notdef;
    std::vector<unsigned char> pixels;
    int atlasHeight = 0;
    int shelfX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    bool dirty = false;
    bool isFull = false;
};
