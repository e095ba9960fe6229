// Images: a bounded file read, a decode checked against the limits, and a
// texture refreshed lazily at the next draw. Also the image library's
// shutdown hook.
#include "ofImage.h"

#include <vector>

#include "ofImageCodec.h"
#include "ofMediaFile.h"

namespace {
// Set by whatever starts the image library; libpng and libjpeg need no start.
bool bFreeImageInited = false;

constexpr ofImageLimits kImageLimits{ofImage::kMaxSide, ofImage::kMaxPixels};
}  // namespace

void ofCloseFreeImage() {
    if (bFreeImageInited) {
        bFreeImageInited = false;
    }
}

ofImage::ofImage(const std::string& path) { load(path); }

ofImage::ofImage(const ofImage& other) : pixels(other.pixels), textureStale(other.pixels.isAllocated()) {}

ofImage& ofImage::operator=(const ofImage& other) {
    if (this != &other) {
        pixels = other.pixels;
        textureStale = true;
    }
    return *this;
}

bool ofImage::load(const std::string& path) {
    clear();
    std::vector<unsigned char> bytes;
    std::string why = ofReadMediaFile(path, kMaxFileBytes, bytes);
    if (why.empty()) {
        why = ofDecodeImage(bytes.data(), bytes.size(), kImageLimits, pixels);
    }
    if (!why.empty()) {
        pixels.clear();
        ofLogMediaFailure("ofImage: cannot load", path, why);
        return false;
    }
    textureStale = true;
    return true;
}

bool ofImage::save(const std::string& path) const {
    std::vector<unsigned char> png;
    std::string why = ofEncodePng(pixels, png);
    if (why.empty()) {
        why = ofWriteMediaFile(path, png);
    }
    if (!why.empty()) {
        ofLogMediaFailure("ofImage: cannot save", path, why);
        return false;
    }
    return true;
}

void ofImage::allocate(int width, int height) {
    pixels.allocate(width, height);
    textureStale = true;
}

void ofImage::setFromPixels(const ofPixels& newPixels) {
    pixels = newPixels;
    textureStale = true;
}

void ofImage::clear() {
    pixels.clear();
    texture.clear();
    textureStale = false;
}

void ofImage::draw(float x, float y) { draw(x, y, getWidth(), getHeight()); }

void ofImage::draw(float x, float y, float w, float h) {
    if (textureStale) {
        textureStale = false;
        if (pixels.isAllocated() && !texture.loadData(pixels)) {
            ofLogMediaFailure("ofImage: cannot draw", "", "larger than the GL's largest texture");
        }
        if (!pixels.isAllocated()) {
            texture.clear();
        }
    }
    texture.draw(x, y, w, h);
}
