// Feeds arbitrary bytes to the font loader as a whole file, at a size taken
// from the first byte, then lays out and measures text with ASCII, several
// multibyte characters, one the font may lack and ill-formed UTF-8.
// Build and run: see CMakeLists.txt beside this file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "GuardedBytes.h"
#include "ofGlyphAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const int sizePx = 4 + data[0] % 60;
    GuardedBytes guarded(reinterpret_cast<const char*>(data + 1), size - 1);
    ofGlyphAtlas atlas;
    if (!atlas.loadFrom(reinterpret_cast<const unsigned char*>(guarded.data()), guarded.size(), sizePx).empty())
        return 0;
    static const std::string text = "Hello, AVTo\n\xC3\xA9\xE2\x82\xAC\xCE\xB1\xF0\xA0\x80\x80 \xFF\xE2\x82";
    std::vector<ofGlyphQuad> quads;
    atlas.layout(text, 10.0f, 20.0f, quads);
    const int height = atlas.height();
    if (height > ofGlyphAtlas::kMaxAtlasHeight ||
        atlas.coverage().size() !=
            static_cast<std::size_t>(ofGlyphAtlas::kAtlasWidth) * static_cast<std::size_t>(height))
        __builtin_trap();
    for (const ofGlyphQuad& q : quads) {
        if (q.atlasX < 0 || q.atlasY < 0 || q.width <= 0 || q.height <= 0 ||
            q.atlasX + q.width > ofGlyphAtlas::kAtlasWidth || q.atlasY + q.height > height)
            __builtin_trap();
    }
    const ofTextExtent extent = atlas.measure(text);
    (void)extent;
    return 0;
}
