// Pictures from and to bytes in memory: PNG through libpng's simplified API,
// JPEG through libjpeg-turbo, both into RGBA. Kept apart from files and the
// GL so the decoders can be tested and fuzzed on byte arrays.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ofPixels.h"

// What a decode may cost, checked against the header before any pixel is
// allocated.
struct ofImageLimits {
    int maxSide;            // pixels, either direction
    std::size_t maxPixels;  // width x height
};

// Decodes a PNG or JPEG (told apart by their signatures) into pixels. Returns
// an empty string on success; otherwise what was wrong, and pixels is empty.
// Data the decoder would only warn about (a truncated JPEG, a corrupt scan) is
// refused too.
std::string ofDecodeImage(const unsigned char* data, std::size_t size, const ofImageLimits& limits, ofPixels& pixels);

// The bytes of a PNG file holding the pixels (8-bit RGBA, no gamma chunk), in
// png. Returns an empty string on success.
std::string ofEncodePng(const ofPixels& pixels, std::vector<unsigned char>& png);
