// Feeds arbitrary bytes to the picture decoder as a whole file, as
// ofImage::load does after reading it. Whatever decodes must survive a PNG
// round trip unchanged. Limits are smaller than ofImage's so that each run
// stays quick; the checks against them are the same code.
// Build and run: see CMakeLists.txt beside this file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "GuardedBytes.h"
#include "ofImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ofImageLimits limits{4096, std::size_t{1} << 20};
    GuardedBytes guarded(reinterpret_cast<const char*>(data), size);
    ofPixels pixels;
    const auto* bytes = reinterpret_cast<const unsigned char*>(guarded.data());
    if (!ofDecodeImage(bytes, guarded.size(), limits, pixels).empty()) {
        if (pixels.isAllocated())
            __builtin_trap();  // a failed decode leaves nothing behind
        return 0;
    }
    if (!pixels.isAllocated() || pixels.getWidth() > limits.maxSide || pixels.getHeight() > limits.maxSide ||
        pixels.size() != static_cast<std::size_t>(pixels.getWidth()) * static_cast<std::size_t>(pixels.getHeight()) * 4)
        __builtin_trap();
    std::vector<unsigned char> png;
    if (!ofEncodePng(pixels, png).empty())
        __builtin_trap();
    ofPixels again;
    if (!ofDecodeImage(png.data(), png.size(), ofImageLimits{4096, std::size_t{1} << 24}, again).empty() ||
        again != pixels)
        __builtin_trap();
    return 0;
}
