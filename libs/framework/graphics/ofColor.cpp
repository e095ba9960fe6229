// Colour conversions between red-green-blue and hue-saturation-brightness,
// all on the 0-255 scale, and the named colours.
#include "ofColor.h"

#include <algorithm>  // Required for: std::min(), std::max(), std::clamp()
#include <cmath>      // Required for: std::fmod(), std::floor()

namespace {

constexpr float kLimit = 255.0f;              // the top of every channel's scale
constexpr float kSectors = 6.0f;              // the wheel: red, yellow, green, cyan, blue, magenta
constexpr float kSector = kLimit / kSectors;  // hue units per sector

// Hue folded into [0, 255): the wheel's start and end are the same colour.
float wrapHue(float hue) {
    float wrapped = std::fmod(hue, kLimit);
    if (wrapped < 0.0f) {
        wrapped += kLimit;
    }
    // fmod of a tiny negative can round up to exactly 255 once added.
    return wrapped >= kLimit ? 0.0f : wrapped;
}

}  // namespace

const ofColor ofColor::white(255.0f, 255.0f, 255.0f);
const ofColor ofColor::black(0.0f, 0.0f, 0.0f);
const ofColor ofColor::gray(128.0f, 128.0f, 128.0f);
const ofColor ofColor::red(255.0f, 0.0f, 0.0f);
const ofColor ofColor::green(0.0f, 255.0f, 0.0f);
const ofColor ofColor::blue(0.0f, 0.0f, 255.0f);
const ofColor ofColor::cyan(0.0f, 255.0f, 255.0f);
const ofColor ofColor::magenta(255.0f, 0.0f, 255.0f);
const ofColor ofColor::yellow(255.0f, 255.0f, 0.0f);
const ofColor ofColor::orange(255.0f, 165.0f, 0.0f);
const ofColor ofColor::purple(128.0f, 0.0f, 128.0f);
const ofColor ofColor::pink(255.0f, 192.0f, 203.0f);

ofColor ofColor::fromHsb(float hue, float saturation, float brightness, float alpha) {
    ofColor color;
    color.setHsb(hue, saturation, brightness, alpha);
    return color;
}

float ofColor::getBrightness() const { return std::max({r, g, b}); }

float ofColor::getSaturation() const {
    const float brightest = getBrightness();
    if (brightest <= 0.0f) {
        return 0.0f;
    }
    return (brightest - std::min({r, g, b})) * kLimit / brightest;
}

float ofColor::getHue() const {
    const float brightest = getBrightness();
    const float span = brightest - std::min({r, g, b});
    if (span <= 0.0f) {
        return 0.0f;
    }
    // Position within the sector that the brightest channel starts, in sectors.
    float sectors;
    if (brightest == r) {
        sectors = (g - b) / span;  // between magenta (-1) and yellow (+1)
    } else if (brightest == g) {
        sectors = 2.0f + (b - r) / span;
    } else {
        sectors = 4.0f + (r - g) / span;
    }
    return wrapHue(sectors * kSector);
}

void ofColor::setHsb(float hue, float saturation, float brightness) {
    const float sectors = wrapHue(hue) / kSector;  // [0, 6)
    const float sat = std::clamp(saturation, 0.0f, kLimit) / kLimit;
    const float top = std::clamp(brightness, 0.0f, kLimit);
    const float bottom = top * (1.0f - sat);
    const float sector = std::floor(sectors);
    const float along = sectors - sector;  // 0 at the sector's start, 1 at its end
    const float rising = bottom + (top - bottom) * along;
    const float falling = top - (top - bottom) * along;
    switch (static_cast<int>(sector)) {
        case 0: r = top, g = rising, b = bottom; break;
        case 1: r = falling, g = top, b = bottom; break;
        case 2: r = bottom, g = top, b = rising; break;
        case 3: r = bottom, g = falling, b = top; break;
        case 4: r = rising, g = bottom, b = top; break;
        default: r = top, g = bottom, b = falling; break;
    }
}

void ofColor::setHsb(float hue, float saturation, float brightness, float alpha) {
    setHsb(hue, saturation, brightness);
    a = alpha;
}

ofColor& ofColor::lerp(const ofColor& target, float amount) {
    const float t = std::clamp(amount, 0.0f, 1.0f);
    r += (target.r - r) * t;
    g += (target.g - g) * t;
    b += (target.b - b) * t;
    a += (target.a - a) * t;
    return *this;
}

ofColor ofColor::getLerped(const ofColor& target, float amount) const {
    ofColor mixed(*this);
    return mixed.lerp(target, amount);
}
