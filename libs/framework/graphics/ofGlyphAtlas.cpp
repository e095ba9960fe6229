// Glyphs rendered by FreeType into one coverage bitmap, packed on shelves
// (rows as tall as their tallest glyph), added as strings first need them.
// Every cost is bounded: the bitmap by kMaxAtlasHeight, each glyph image by
// its outline's box checked before rendering, and a character the font
// lacks, or one that no longer fits, is drawn as .notdef without being kept.
#include "ofGlyphAtlas.h"

#include FT_OUTLINE_H

#include <algorithm>  // Required for: std::min(), std::max()
#include <cmath>      // Required for: std::isnan()
#include <limits>

#include "ofUtf8.h"

namespace {

// Empty pixels around each glyph, so filtering never reaches a neighbour.
constexpr int kGlyphPadding = 1;
constexpr int kFirstAtlasHeight = 128;
// FreeType's 26.6 fixed point: 64 units a pixel.
constexpr float kUnitsPerPixel = 64.0f;
// A glyph image may be at most this many ems a side; a font claiming more
// (no real glyph does) gets a blank glyph rather than a huge bitmap.
constexpr int kMaxGlyphEms = 4;
// Up to this size, U+FFFD and printable ASCII are placed when the font loads
// (at 64 pixels they take about a sixth of the largest atlas).
constexpr int kPrefilledSizePx = 64;

}  // namespace

ofGlyphAtlas::ofGlyphAtlas() = default;

ofGlyphAtlas::~ofGlyphAtlas() { close(); }

void ofGlyphAtlas::close() {
    if (face != nullptr) {
        FT_Done_Face(face);
        face = nullptr;
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
        library = nullptr;
    }
    fontBytes.clear();
    glyphs.clear();
    asciiGlyphs.fill(nullptr);
    asciiKerning.clear();
    notdef = ofGlyph{};
    pixels.clear();
    atlasHeight = 0;
    shelfX = shelfY = shelfHeight = 0;
    dirty = false;
    isFull = false;
    lineSpacing = 0.0f;
}

std::string ofGlyphAtlas::load(std::vector<unsigned char> bytes, int sizePx) {
    close();
    // Moved, not copied: the face reads from this block for its whole life.
    std::vector<unsigned char> kept = std::move(bytes);
    const std::string why = loadFrom(kept.data(), kept.size(), sizePx);
    if (why.empty()) {
        fontBytes = std::move(kept);
    }
    return why;
}

std::string ofGlyphAtlas::loadFrom(const unsigned char* data, std::size_t size, int sizePx) {
    close();
    if (size == 0) {
        return "empty file";
    }
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        return "FreeType could not start";
    }
    if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), 0, &face) != 0) {
        face = nullptr;
        close();
        return "not a font FreeType can read";
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(sizePx)) != 0) {
        close();
        return "no " + std::to_string(sizePx) + " pixel size in this font";
    }
    hasKerning = FT_HAS_KERNING(face);
    if (hasKerning) {
        asciiKerning.assign(kAscii * kAscii, std::numeric_limits<float>::quiet_NaN());
    }
    lineSpacing = static_cast<float>(face->size->metrics.height) / kUnitsPerPixel;
    if (!(lineSpacing > 0.0f)) {
        lineSpacing = static_cast<float>(sizePx);
    }
    sizeLimitPx = kMaxGlyphEms * sizePx;
    atlasHeight = kFirstAtlasHeight;
    pixels.assign(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(atlasHeight), 0);
    dirty = true;
    // .notdef first, so there is always something to draw.
    if (!addGlyph(0, &notdef)) {
        close();
        return "no room for the .notdef glyph at " + std::to_string(sizePx) + " pixels";
    }
    // Small sizes start with the characters most text uses; large ones take
    // only what their strings need, since few of their glyphs fit at all.
    if (sizePx <= kPrefilledSizePx) {
        glyphFor(kReplacementCharacter);
        for (char32_t c = 0x20; c < 0x7F; ++c) {
            glyphFor(c);
        }
    }
    return {};
}

bool ofGlyphAtlas::place(int width, int height, int* x, int* y) {
    const int w = width + kGlyphPadding;
    const int h = height + kGlyphPadding;
    if (w > kAtlasWidth) {
        return false;
    }
    if (shelfX + w > kAtlasWidth) {
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + h > atlasHeight) {
        int grown = atlasHeight;
        while (shelfY + h > grown && grown < kMaxAtlasHeight) {
            grown = std::min(grown * 2, kMaxAtlasHeight);
        }
        if (shelfY + h > grown) {
            return false;
        }
        // Rows are whole: growing keeps every placed glyph where it is.
        atlasHeight = grown;
        pixels.resize(static_cast<std::size_t>(kAtlasWidth) * static_cast<std::size_t>(atlasHeight), 0);
    }
    *x = shelfX;
    *y = shelfY;
    shelfX += w;
    shelfHeight = std::max(shelfHeight, h);
    return true;
}

bool ofGlyphAtlas::addGlyph(unsigned int index, ofGlyph* glyph) {
    *glyph = ofGlyph{};
    glyph->index = index;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) {
        return true;  // drawn as nothing, with no advance
    }
    FT_GlyphSlot slot = face->glyph;
    glyph->advance = static_cast<float>(slot->advance.x) / kUnitsPerPixel;
    bool render = true;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // The box before rendering: a bitmap is only made for a sane one.
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        const long limit = static_cast<long>(sizeLimitPx) * 64;
        render = box.xMax - box.xMin <= limit && box.yMax - box.yMin <= limit;
    }
    if (render && slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        render = false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool usable = render && slot->format == FT_GLYPH_FORMAT_BITMAP &&
                        (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO) &&
                        static_cast<int>(bitmap.width) <= sizeLimitPx && static_cast<int>(bitmap.rows) <= sizeLimitPx;
    const int width = usable ? static_cast<int>(bitmap.width) : 0;
    const int height = usable ? static_cast<int>(bitmap.rows) : 0;
    if (width > 0 && height > 0 && !place(width, height, &glyph->atlasX, &glyph->atlasY)) {
        return false;
    }
    glyph->width = width;
    glyph->height = height;
    glyph->left = usable ? slot->bitmap_left : 0;
    glyph->top = usable ? slot->bitmap_top : 0;
    // A negative pitch means the rows are stored bottom first.
    const unsigned char* topRow =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer + static_cast<long>(height - 1) * -bitmap.pitch;
    for (int row = 0; row < height; ++row) {
        const unsigned char* source = topRow + static_cast<long>(row) * bitmap.pitch;
        unsigned char* target =
            pixels.data() + static_cast<std::size_t>(glyph->atlasY + row) * kAtlasWidth + glyph->atlasX;
        for (int column = 0; column < width; ++column) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                const bool on = (source[column >> 3] >> (7 - (column & 7))) & 1;
                target[column] = on ? 255 : 0;
            } else {
                // Grey levels run 0 to num_grays - 1 (256 levels in practice).
                const int levels = std::max(2, static_cast<int>(bitmap.num_grays));
                target[column] = static_cast<unsigned char>(source[column] * 255 / (levels - 1));
            }
        }
    }
    dirty = true;
    return true;
}

const ofGlyph& ofGlyphAtlas::glyphFor(char32_t codePoint) {
    if (codePoint < kAscii && asciiGlyphs[codePoint] != nullptr) {
        return *asciiGlyphs[codePoint];
    }
    const auto known = glyphs.find(codePoint);
    if (known != glyphs.end()) {
        return known->second;
    }
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0 || isFull) {
        return notdef;
    }
    ofGlyph glyph;
    if (!addGlyph(index, &glyph)) {
        isFull = true;
        return notdef;
    }
    // Map elements stay where they are as the map grows.
    const ofGlyph& placed = glyphs.emplace(codePoint, glyph).first->second;
    if (codePoint < kAscii) {
        asciiGlyphs[codePoint] = &placed;
    }
    return placed;
}

float ofGlyphAtlas::kerningBetween(char32_t left, FT_UInt leftIndex, char32_t right, FT_UInt rightIndex) {
    float* cached = left < kAscii && right < kAscii ? &asciiKerning[left * kAscii + right] : nullptr;
    if (cached != nullptr && !std::isnan(*cached)) {
        return *cached;
    }
    FT_Vector kerning{};
    float shift = 0.0f;
    if (FT_Get_Kerning(face, leftIndex, rightIndex, FT_KERNING_DEFAULT, &kerning) == 0) {
        shift = static_cast<float>(kerning.x) / kUnitsPerPixel;
    }
    if (cached != nullptr) {
        *cached = shift;
    }
    return shift;
}

template <typename Visit>
void ofGlyphAtlas::walk(const std::string& text, float x, float y, Visit&& visit) {
    if (face == nullptr) {
        return;
    }
    float penX = x;
    float baseline = y;
    FT_UInt previous = 0;
    char32_t previousCodePoint = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t codePoint = ofNextCodePoint(text, &at);
        if (codePoint == '\n') {
            penX = x;
            baseline += lineSpacing;
            previous = 0;
            continue;
        }
        const ofGlyph& glyph = glyphFor(codePoint);
        if (hasKerning && previous != 0 && glyph.index != 0) {
            penX += kerningBetween(previousCodePoint, previous, codePoint, glyph.index);
        }
        visit(glyph, penX, baseline);
        penX += glyph.advance;
        previous = glyph.index;
        previousCodePoint = codePoint;
    }
}

void ofGlyphAtlas::layout(const std::string& text, float x, float y, std::vector<ofGlyphQuad>& quads) {
    quads.clear();
    walk(text, x, y, [&](const ofGlyph& glyph, float penX, float baseline) {
        if (glyph.width == 0 || glyph.height == 0) {
            return;
        }
        const float left = penX + static_cast<float>(glyph.left);
        const float top = baseline - static_cast<float>(glyph.top);
        quads.push_back(ofGlyphQuad{left, top, left + static_cast<float>(glyph.width),
                                    top + static_cast<float>(glyph.height), glyph.atlasX, glyph.atlasY, glyph.width,
                                    glyph.height});
    });
}

ofTextExtent ofGlyphAtlas::measure(const std::string& text) {
    ofTextExtent extent;
    // Every line starts at x = 0, so where the pen ends is the line's width.
    walk(text, 0.0f, 0.0f, [&](const ofGlyph& glyph, float penX, float baseline) {
        extent.width = std::max(extent.width, penX + glyph.advance);
        if (glyph.width > 0 && glyph.height > 0) {
            const float top = baseline - static_cast<float>(glyph.top);
            const float bottom = top + static_cast<float>(glyph.height);
            extent.inkTop = extent.hasInk ? std::min(extent.inkTop, top) : top;
            extent.inkBottom = extent.hasInk ? std::max(extent.inkBottom, bottom) : bottom;
            extent.hasInk = true;
        }
    });
    return extent;
}
