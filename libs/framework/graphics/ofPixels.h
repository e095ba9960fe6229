/// @file ofPixels.h
/// ofPixels: a picture in memory as RGBA bytes, rows from the top, four bytes
/// a pixel (red, green, blue, alpha, each 0-255). What ofImage loads into and
/// saves from; change it and call ofImage::update() to see the change drawn.
#pragma once

#include <cstddef>
#include <vector>

#include "ofGraphics.h"  // Required for: ofColor

/// RGBA bytes of a width x height picture. Copies copy the bytes.
class ofPixels {
public:
    /// Bytes per pixel: red, green, blue, alpha.
    static constexpr int kChannels = 4;

    /// An empty picture (0 x 0).
    ofPixels() = default;

    /// Makes the picture width x height, every pixel transparent black (0, 0,
    /// 0, 0). A size of 0 or less in either direction leaves it empty.
    void allocate(int width, int height);
    /// Empties the picture and frees its bytes.
    void clear();
    /// True when the picture has at least one pixel.
    bool isAllocated() const { return width > 0 && height > 0; }

    /// Width in pixels (0 when empty).
    int getWidth() const { return width; }
    /// Height in pixels (0 when empty).
    int getHeight() const { return height; }
    /// Number of bytes: width x height x 4.
    std::size_t size() const { return bytes.size(); }

    /// The bytes, row 0 (the top) first; null when empty.
    unsigned char* getData() { return bytes.empty() ? nullptr : bytes.data(); }
    /// The bytes, row 0 (the top) first; null when empty.
    const unsigned char* getData() const { return bytes.empty() ? nullptr : bytes.data(); }

    /// The pixel at column x, row y (0, 0 the top-left corner) on the 0-255
    /// scale; transparent black (0, 0, 0, 0) outside the picture.
    ofColor getColor(int x, int y) const;
    /// Sets the pixel at column x, row y; each channel is rounded to the
    /// nearest whole value and clamped to 0-255. Nothing happens outside the
    /// picture.
    void setColor(int x, int y, const ofColor& color);

    /// The same size and the same bytes.
    bool operator==(const ofPixels& other) const {
        return width == other.width && height == other.height && bytes == other.bytes;
    }
    /// Not the same size or not the same bytes.
    bool operator!=(const ofPixels& other) const { return !(*this == other); }

private:
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes;
};
