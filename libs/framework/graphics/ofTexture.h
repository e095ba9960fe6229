/// @file ofTexture.h
/// ofTexture: a picture held by the GL as one 2D texture, drawn as a
/// rectangle in drawing space. ofImage keeps one under its pixels; use one
/// directly to draw bytes that never need to be read back. Every call needs
/// the window's GL context, so use it from setup(), update() or draw().
#pragma once

#include "ofPixels.h"

/// One GL texture. Not copyable (the GL object has one owner); movable.
class ofTexture {
public:
    /// No GL texture yet.
    ofTexture() = default;
    /// Deletes the GL texture.
    ~ofTexture();
    ofTexture(const ofTexture&) = delete;
    ofTexture& operator=(const ofTexture&) = delete;
    /// Takes other's GL texture; other is left empty.
    ofTexture(ofTexture&& other) noexcept;
    /// Deletes this texture's GL object and takes other's.
    ofTexture& operator=(ofTexture&& other) noexcept;

    /// Copies RGBA pixels into the texture, resizing it to match. False (and
    /// the texture emptied) when the pixels are empty or larger than the GL
    /// allows (GL_MAX_TEXTURE_SIZE a side).
    bool loadData(const ofPixels& pixels);
    /// Copies one byte per pixel, rows from the top, as coverage: drawn, each
    /// pixel is the current colour with its alpha scaled by the byte (type
    /// atlases are kept so). False as for RGBA pixels.
    bool loadCoverage(const unsigned char* coverage, int width, int height);
    /// Deletes the GL texture; the texture is empty again.
    void clear();

    /// True once pixels have been loaded.
    bool isAllocated() const { return id != 0; }
    /// Width in pixels (0 when empty).
    int getWidth() const { return width; }
    /// Height in pixels (0 when empty).
    int getHeight() const { return height; }
    /// The GL texture name (0 when empty), for drawing with GL calls of one's own.
    unsigned int getTextureId() const { return id; }

    /// Draws the texture with its top-left corner at (x, y), one texel per
    /// pixel, tinted by the current colour (white leaves it as it is) and
    /// blended as the GL's blend state says (off by default: alpha is not
    /// applied; glEnable(GL_BLEND) to apply it).
    void draw(float x, float y) const;
    /// Draws the texture stretched over w x h pixels from (x, y); a negative
    /// size mirrors it. Smoothed (linear filtering) unless drawn at its own size.
    void draw(float x, float y, float w, float h) const;

    /// Turns texturing on with this texture bound, picking exact texels
    /// (nearest) or smoothed ones (linear). For vertex arrays of one's own
    /// with texture coordinates 0-1; unbind() after.
    void bind(bool smooth) const;
    /// Turns texturing off again, as drawing without a texture expects.
    void unbind() const;

private:
    bool upload(const void* data, int w, int h, int format);

    unsigned int id = 0;
    int width = 0;
    int height = 0;
    int format = 0;
    // The filter last set on the GL texture; setting it again, even to the
    // same value, makes some drivers (Mesa's llvmpipe) flush queued draws.
    mutable int filter = 0;
};
