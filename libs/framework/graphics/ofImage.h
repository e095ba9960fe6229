/// @file ofImage.h
/// ofImage: a PNG or JPEG picture loaded from a file, its pixels to read and
/// change, drawn through a texture, saved as PNG. Also the image library's
/// shutdown hook, which the runner calls at exit.
///
/// Decoding is done by libpng (PNG) and libjpeg-turbo (JPEG): small, fast,
/// the reference decoders of their formats, and independent of FFmpeg, so a
/// sketch that loads pictures does not load the video libraries.
///
/// A file is input from anyone: load() refuses by the header's size before
/// allocating (at most kMaxSide pixels a side and kMaxPixels in all, 128 MiB
/// of RGBA), reads at most kMaxFileBytes, never waits on a fifo or device,
/// and on any failure (missing, truncated or corrupt file, a directory, too
/// large) returns false and writes one "OF_ERROR: " line on standard output
/// (rate limited: at most 10 every 5 seconds, the rest counted).
#pragma once

#include <cstddef>
#include <string>

#include "ofGraphics.h"  // Required for: ofColor
#include "ofPixels.h"
#include "ofTexture.h"

/// A picture: its RGBA pixels, and a texture that draws them.
///
///     ofImage photo;
///     photo.load("photo.jpg");  // in setup()
///     photo.draw(10, 10);       // in draw(): top-left corner at (10, 10)
class ofImage {
public:
    /// Largest width or height load() accepts, in pixels.
    static constexpr int kMaxSide = 16384;
    /// Largest width x height load() accepts (2^25, e.g. 8192 x 4096).
    static constexpr std::size_t kMaxPixels = std::size_t{1} << 25;
    /// Largest file load() reads, in bytes (128 MiB).
    static constexpr std::size_t kMaxFileBytes = std::size_t{128} << 20;

    /// An empty image (0 x 0); draw() draws nothing.
    ofImage() = default;
    /// Loads the file at path as load() does; check isAllocated() after.
    explicit ofImage(const std::string& path);
    /// Copies the pixels; the copy makes its own texture when first drawn.
    ofImage(const ofImage& other);
    /// Copies the pixels; the texture follows at the next draw.
    ofImage& operator=(const ofImage& other);
    /// Takes other's pixels and texture.
    ofImage(ofImage&& other) noexcept = default;
    /// Takes other's pixels and texture.
    ofImage& operator=(ofImage&& other) noexcept = default;
    ~ofImage() = default;

    /// Loads a PNG or JPEG file (told apart by its content, not its name)
    /// into RGBA pixels; grey, palette and 16-bit PNGs and grey JPEGs are
    /// converted. True on success. On failure the image is left empty,
    /// false is returned and one line says why. Draws need the window's GL
    /// context; loading does not.
    bool load(const std::string& path);
    /// Writes the pixels to path as an 8-bit RGBA PNG, replacing the file.
    /// False and one line when the image is empty or the file cannot be
    /// written (a directory, a fifo, no permission).
    bool save(const std::string& path) const;

    /// Makes the image width x height pixels of transparent black.
    void allocate(int width, int height);
    /// Replaces the pixels with a copy of these; drawn from the next draw.
    void setFromPixels(const ofPixels& pixels);
    /// Empties the image and frees its pixels and texture.
    void clear();
    /// True when the image has pixels.
    bool isAllocated() const { return pixels.isAllocated(); }

    /// Draws the image with its top-left corner at (x, y), one image pixel
    /// per screen pixel, tinted by the current colour (ofSetColor(255, 255,
    /// 255) for the picture as it is) and blended as the GL's blend state
    /// says: alpha shows only where blending is on.
    void draw(float x, float y);
    /// Draws the image stretched over w x h pixels from (x, y), smoothed.
    void draw(float x, float y, float w, float h);

    /// Width in pixels (0 when empty).
    float getWidth() const { return static_cast<float>(pixels.getWidth()); }
    /// Height in pixels (0 when empty).
    float getHeight() const { return static_cast<float>(pixels.getHeight()); }

    /// The pixel at column x, row y (0, 0 the top-left corner), channels 0-255;
    /// transparent black outside the image.
    ofColor getColor(int x, int y) const { return pixels.getColor(x, y); }
    /// Sets one pixel (rounded, clamped to 0-255); call update() when done
    /// changing pixels so that draw() shows them. Nothing happens outside.
    void setColor(int x, int y, const ofColor& color) { pixels.setColor(x, y, color); }

    /// The RGBA bytes, rows from the top; change them, then call update().
    ofPixels& getPixels() { return pixels; }
    /// The RGBA bytes, rows from the top.
    const ofPixels& getPixels() const { return pixels; }
    /// The texture the image draws with, up to date as of the last draw.
    ofTexture& getTexture() { return texture; }

    /// Says the pixels changed: the next draw copies them to the texture.
    void update() { textureStale = true; }

private:
    ofPixels pixels;
    ofTexture texture;
    bool textureStale = false;
};

/// Releases the image library if it was started; otherwise nothing. libpng
/// and libjpeg keep no process-wide state, so there is nothing to release.
void ofCloseFreeImage();
