// ofColor without a GL context: constructors, conversions between red-green-
// blue and hue-saturation-brightness (every channel on the 0-255 scale), and
// mixing.
#include <gtest/gtest.h>

#include <cmath>

#include "ofColor.h"

namespace {

constexpr float kTolerance = 1e-3f;

void expectChannels(const ofColor& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, kTolerance);
    EXPECT_NEAR(c.g, g, kTolerance);
    EXPECT_NEAR(c.b, b, kTolerance);
    EXPECT_NEAR(c.a, a, kTolerance);
}

TEST(ColorTest, ConstructorsFillTheChannelsTheyName) {
    expectChannels(ofColor(), 255, 255, 255, 255);
    expectChannels(ofColor(40.0f), 40, 40, 40, 255);
    expectChannels(ofColor(40.0f, 128.0f), 40, 40, 40, 128);  // grey and alpha, not red and green
    expectChannels(ofColor(1.0f, 2.0f, 3.0f), 1, 2, 3, 255);
    expectChannels(ofColor(1.0f, 2.0f, 3.0f, 4.0f), 1, 2, 3, 4);
    expectChannels(ofColor(ofColor::orange, 100.0f), 255, 165, 0, 100);
    expectChannels(ofColor::pink, 255, 192, 203, 255);
}

// The layout the drawing state and its callers rely on: a vtable pointer and
// then four floats.
TEST(ColorTest, KeepsItsLayout) {
    static_assert(sizeof(ofColor) == sizeof(void*) + 4 * sizeof(float), "four float channels after the vtable pointer");
    ofColor c(1.0f, 2.0f, 3.0f, 4.0f);
    const float* channels = &c.r;
    EXPECT_EQ(channels[1], 2.0f);
    EXPECT_EQ(channels[3], 4.0f);
}

struct HsbCase {
    const char* what;
    float r, g, b;
    float hue, saturation, brightness;
};

// Hue goes around the wheel in 255 steps: red 0, yellow 42.5, green 85, cyan
// 127.5, blue 170, magenta 212.5.
const HsbCase kHsbCases[] = {
    {"black", 0, 0, 0, 0, 0, 0},
    {"white", 255, 255, 255, 0, 0, 255},
    {"mid grey", 128, 128, 128, 0, 0, 128},
    {"red", 255, 0, 0, 0, 255, 255},
    {"yellow", 255, 255, 0, 42.5f, 255, 255},
    {"green", 0, 255, 0, 85, 255, 255},
    {"cyan", 0, 255, 255, 127.5f, 255, 255},
    {"blue", 0, 0, 255, 170, 255, 255},
    {"magenta", 255, 0, 255, 212.5f, 255, 255},
    {"orange", 255, 127.5f, 0, 21.25f, 255, 255},
    {"rose, just short of the wrap", 255, 0, 6, 255 - 1.0f, 255, 255},
    {"dark pastel blue", 50, 60, 100, 161.5f, 127.5f, 100},
};

TEST(ColorTest, RgbToHsbAndBack) {
    for (const HsbCase& c : kHsbCases) {
        SCOPED_TRACE(c.what);
        const ofColor rgb(c.r, c.g, c.b);
        EXPECT_NEAR(rgb.getHue(), c.hue, 0.05f);
        EXPECT_NEAR(rgb.getSaturation(), c.saturation, kTolerance);
        EXPECT_NEAR(rgb.getBrightness(), c.brightness, kTolerance);

        const ofColor back = ofColor::fromHsb(rgb.getHue(), rgb.getSaturation(), rgb.getBrightness());
        expectChannels(back, c.r, c.g, c.b, 255);
    }
}

TEST(ColorTest, HueWrapsAroundTheWheelAndTheOtherChannelsClamp) {
    const struct {
        float hueIn, satIn, briIn;
        float r, g, b;
    } cases[] = {
        {255, 255, 255, 255, 0, 0},       // a full turn is red again
        {255 + 85, 255, 255, 0, 255, 0},  // green, one turn later
        {-85, 255, 255, 0, 0, 255},       // blue, a third of a turn back from red
        {-255 * 3, 255, 255, 255, 0, 0},  // whole turns backwards
        {0, 400, 255, 255, 0, 0},         // saturation above 255 counts as 255
        {0, -10, 200, 200, 200, 200},     // below 0 as grey
        {85, 255, 300, 0, 255, 0},        // brightness clamps too
        {85, 255, -5, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.hueIn << " " << c.satIn << " " << c.briIn);
        expectChannels(ofColor::fromHsb(c.hueIn, c.satIn, c.briIn), c.r, c.g, c.b, 255);
    }
}

// Every hue on a fine grid survives the trip to RGB and back, and the RGB
// colour it makes has the brightness and saturation it was made with.
TEST(ColorTest, EveryHueRoundTrips) {
    for (int step = 0; step < 2550; ++step) {
        const float hue = static_cast<float>(step) * 0.1f;
        const ofColor c = ofColor::fromHsb(hue, 200.0f, 180.0f, 77.0f);
        ASSERT_NEAR(c.getHue(), hue, 0.01f) << "hue " << hue;
        ASSERT_NEAR(c.getSaturation(), 200.0f, 0.01f) << "hue " << hue;
        ASSERT_NEAR(c.getBrightness(), 180.0f, 0.01f) << "hue " << hue;
        ASSERT_EQ(c.a, 77.0f);
        ASSERT_GE(std::fmin(c.r, std::fmin(c.g, c.b)), 0.0f);
        ASSERT_LE(std::fmax(c.r, std::fmax(c.g, c.b)), 180.0f + 1e-3f);
    }
}

TEST(ColorTest, SetHsbKeepsAlphaUnlessGiven) {
    ofColor c(10.0f, 20.0f, 30.0f, 40.0f);
    c.setHsb(170.0f, 255.0f, 255.0f);
    expectChannels(c, 0, 0, 255, 40);
    c.setHsb(0.0f, 0.0f, 0.0f, 200.0f);
    expectChannels(c, 0, 0, 0, 200);
}

TEST(ColorTest, LerpMixesAllFourChannelsWithinTheEnds) {
    const ofColor from(0.0f, 100.0f, 200.0f, 0.0f);
    const ofColor to(255.0f, 0.0f, 100.0f, 255.0f);
    expectChannels(from.getLerped(to, 0.0f), 0, 100, 200, 0);
    expectChannels(from.getLerped(to, 0.5f), 127.5f, 50, 150, 127.5f);
    expectChannels(from.getLerped(to, 1.0f), 255, 0, 100, 255);
    expectChannels(from.getLerped(to, 2.0f), 255, 0, 100, 255);  // no overshoot
    expectChannels(from.getLerped(to, -1.0f), 0, 100, 200, 0);

    ofColor mixed = from;
    EXPECT_EQ(&mixed.lerp(to, 0.25f), &mixed);
    expectChannels(mixed, 63.75f, 75, 175, 63.75f);
    EXPECT_EQ(from, ofColor(0.0f, 100.0f, 200.0f, 0.0f));  // getLerped left it alone
}

}  // namespace
