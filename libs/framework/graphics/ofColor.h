/// @file ofColor.h
/// ofColor: a colour of four float channels on the 0-255 scale, made from
/// red, green and blue or from hue, saturation and brightness, and mixed.
/// Channels are stored as given: nothing clamps them until a colour is drawn.
#pragma once

/// A colour on the 0-255 scale. Opaque white unless given.
///
/// Hue, saturation and brightness also run 0-255: hue goes once around the
/// colour wheel (0 red, about 42.5 yellow, 85 green, 170 blue, 255 back to
/// red), saturation from grey (0) to the pure hue (255), brightness from black
/// (0) to the brightest (255).
class ofColor {
public:
    /// Opaque white.
    ofColor() : ofColor(255.0f, 255.0f, 255.0f, 255.0f) {}
    /// A grey: level for red, green and blue, opaque unless alpha is given.
    explicit ofColor(float level, float alpha = 255.0f) : ofColor(level, level, level, alpha) {}
    /// Red, green, blue and alpha, opaque unless alpha is given.
    ofColor(float red_, float green_, float blue_, float alpha = 255.0f) : r(red_), g(green_), b(blue_), a(alpha) {}
    /// The same colour with another alpha (0 clear to 255 opaque).
    ofColor(const ofColor& color, float alpha) : ofColor(color.r, color.g, color.b, alpha) {}
    virtual ~ofColor() = default;
    /// Copies are plain values.
    ofColor(const ofColor&) = default;
    /// Assigns the four channels.
    ofColor& operator=(const ofColor&) = default;

    /// A colour from hue, saturation and brightness, each 0-255. Hue wraps
    /// around the wheel (256 is 1, -1 is 254); saturation and brightness are
    /// clamped to 0-255. Alpha is opaque unless given.
    static ofColor fromHsb(float hue, float saturation, float brightness, float alpha = 255.0f);

    /// The hue, 0 up to (not including) 255; 0 for greys, which have none.
    float getHue() const;
    /// The saturation, 0 (grey) to 255 (pure hue); 0 for black.
    float getSaturation() const;
    /// The brightness: the largest of red, green and blue.
    float getBrightness() const;
    /// Sets red, green and blue from hue, saturation and brightness as
    /// fromHsb does; alpha is kept.
    void setHsb(float hue, float saturation, float brightness);
    /// Sets all four channels from hue, saturation, brightness and alpha.
    void setHsb(float hue, float saturation, float brightness, float alpha);

    /// Moves every channel, alpha too, toward target: amount 0 keeps this
    /// colour, 1 gives target, 0.5 the halfway mix. amount is clamped to 0-1,
    /// so the result stays between the two. Returns this colour.
    ofColor& lerp(const ofColor& target, float amount);
    /// This colour mixed toward target as lerp does, leaving this one as it is.
    ofColor getLerped(const ofColor& target, float amount) const;

    /// Equal when all four channels are equal.
    bool operator==(const ofColor& other) const { return r == other.r && g == other.g && b == other.b && a == other.a; }
    /// Not equal when any channel differs.
    bool operator!=(const ofColor& other) const { return !(*this == other); }

    float r;  ///< red, 0-255
    float g;  ///< green, 0-255
    float b;  ///< blue, 0-255
    float a;  ///< alpha, 0 (clear) to 255 (opaque)

    // Named colours, all opaque. Defined in the framework library: read them
    // from setup() on, not from another file's static initialisers.
    static const ofColor white;    ///< 255, 255, 255
    static const ofColor black;    ///< 0, 0, 0
    static const ofColor gray;     ///< 128, 128, 128
    static const ofColor red;      ///< 255, 0, 0
    static const ofColor green;    ///< 0, 255, 0
    static const ofColor blue;     ///< 0, 0, 255
    static const ofColor cyan;     ///< 0, 255, 255
    static const ofColor magenta;  ///< 255, 0, 255
    static const ofColor yellow;   ///< 255, 255, 0
    static const ofColor orange;   ///< 255, 165, 0
    static const ofColor purple;   ///< 128, 0, 128
    static const ofColor pink;     ///< 255, 192, 203
};
