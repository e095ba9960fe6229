// The axis mapping: the scene slides the way the phone leans, however the
// screen is turned.
#include <gtest/gtest.h>

#include "MotionMapping.h"

namespace {
constexpr float g = static_cast<float>(kStandardGravity);
}

TEST(MotionMapping, LeaningPushesTheSceneThatWay) {
    // The sketch pushes down by x and right by y.
    const struct {
        const char* pose;
        MotionReading reading;
        SketchTilt tilt;
    } cases[] = {
        {"flat, face up", {0, 0, g, 0}, {0, 0, 1}},
        {"right edge lowered: slides right", {-g / 2, 0, g / 2, 0}, {0, 0.5f, 0.5f}},
        {"left edge lowered: slides left", {g / 2, 0, g / 2, 0}, {0, -0.5f, 0.5f}},
        {"top edge lifted: slides down", {0, g / 2, g / 2, 0}, {0.5f, 0, 0.5f}},
        {"top edge lowered: slides up", {0, -g / 2, g / 2, 0}, {-0.5f, 0, 0.5f}},
        // The same lean to the screen's right, with the screen turned: the
        // device's axes turn under it.
        {"landscape (90), screen's right lowered", {0, g / 2, g / 2, 90}, {0, 0.5f, 0.5f}},
        {"upside down (180), screen's right lowered", {g / 2, 0, g / 2, 180}, {0, 0.5f, 0.5f}},
        {"landscape (270), screen's right lowered", {0, -g / 2, g / 2, 270}, {0, 0.5f, 0.5f}},
        {"landscape (90), screen's top lifted", {g / 2, 0, g / 2, 90}, {0.5f, 0, 0.5f}},
        {"landscape (270), screen's top lifted", {-g / 2, 0, g / 2, 270}, {0.5f, 0, 0.5f}},
    };
    for (const auto& c : cases) {
        const SketchTilt t = sketchTiltFrom(c.reading);
        EXPECT_NEAR(t.x, c.tilt.x, 1e-6) << c.pose;
        EXPECT_NEAR(t.y, c.tilt.y, 1e-6) << c.pose;
        EXPECT_NEAR(t.z, c.tilt.z, 1e-6) << c.pose;
    }
}
