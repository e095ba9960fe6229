// RGBA pictures in memory: the bytes an image is decoded into and saved from.
#include "ofPixels.h"

#include <cmath>  // Required for: std::lround(), std::isnan()

namespace {

unsigned char toByte(float channel) {
    if (std::isnan(channel) || channel <= 0.0f) {
        return 0;
    }
    if (channel >= 255.0f) {
        return 255;
    }
    return static_cast<unsigned char>(std::lround(channel));
}

}  // namespace

void ofPixels::allocate(int w, int h) {
    if (w <= 0 || h <= 0) {
        clear();
        return;
    }
    width = w;
    height = h;
    bytes.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * kChannels, 0);
}

void ofPixels::clear() {
    width = 0;
    height = 0;
    std::vector<unsigned char>().swap(bytes);
}

ofColor ofPixels::getColor(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return ofColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    const unsigned char* p =
        bytes.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * kChannels;
    return ofColor(p[0], p[1], p[2], p[3]);
}

void ofPixels::setColor(int x, int y, const ofColor& color) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    unsigned char* p =
        bytes.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * kChannels;
    p[0] = toByte(color.r);
    p[1] = toByte(color.g);
    p[2] = toByte(color.b);
    p[3] = toByte(color.a);
}
