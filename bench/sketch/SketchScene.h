// The scene both frame programs start from: a trail of N points laid along a
// slowly turning Lissajous path about 5 pixels apart (as a steady drag lays
// it), and 600 particles sprayed along the same path with the velocities a
// drag gives them. Built from a fixed seed, so the sketch and the plain GL
// program start identical and, drawing the same random numbers in the same
// order, stay identical frame after frame.
//
// Two ways of playing: "mouse" leaves the tilt at 0 (every trail circle has
// radius 0), "phone" holds a tilt that gives the trail circles a radius of 20
// and pushes everything 2 pixels down a frame, with each trail point already
// pushed as far as its age says (one point laid per frame), so most of a long
// trail lies below the window.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sketchscene {

constexpr unsigned kSeed = 20240611u;
constexpr int kParticles = 600;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Point {
    float x, y;
};

enum class Play { Mouse, Phone };

// The tilt each way of playing holds: the sketch's accel[0] and accel[1].
struct Tilt {
    float down, sideways;
};

inline Tilt tiltFor(Play play) { return play == Play::Phone ? Tilt{0.1f, 0.0f} : Tilt{0.0f, 0.0f}; }

// The sketch's push per frame for a tilt component.
inline float pushPerFrame(float tilt) { return 20.0f * tilt; }

// "[mouse|phone]" as the fourth command-line argument; mouse when absent.
inline Play playFromArgs(int argc, char** argv) {
    if (argc <= 4 || std::strcmp(argv[4], "mouse") == 0) {
        return Play::Mouse;
    }
    if (std::strcmp(argv[4], "phone") == 0) {
        return Play::Phone;
    }
    std::fprintf(stderr, "usage: %s <trail points> [frames] [warm-up frames] [mouse|phone] [keep-heap]\n", argv[0]);
    std::exit(2);
}

// "keep-heap" as the fifth argument: the program keeps freed heap memory, as
// the sketch's own main() asks.
inline bool keepHeapFromArgs(int argc, char** argv) { return argc > 5 && std::strcmp(argv[5], "keep-heap") == 0; }

struct Scene {
    std::vector<Point> trail;
    std::vector<Point> particlePos;
    std::vector<Point> particleVel;
};

// One rand() per call, the same arithmetic as the sketch's random numbers.
inline float uniform(float x, float y) {
    if (x == y) {
        return x;
    }
    const float high = x > y ? x : y;
    const float low = x > y ? y : x;
    const float scaled = (high - low) * static_cast<float>(rand());
    return static_cast<float>(static_cast<double>(scaled) * 4.656612873077392578125e-10 + low);
}

inline Point pathPoint(double u) {
    return {static_cast<float>(0.5 * kWidth + 440.0 * std::sin(3.0 * u)),
            static_cast<float>(0.5 * kHeight + 320.0 * std::sin(2.0 * u + 0.5 + 0.02 * u))};
}

// Seeds rand() and builds the scene; the frames that follow draw from the
// same sequence.
inline Scene makeScene(int trailPoints, Play play) {
    srand(kSeed);
    const Tilt tilt = tiltFor(play);
    Scene s;
    s.trail.reserve(static_cast<size_t>(trailPoints));
    for (int i = 0; i < trailPoints; ++i) {
        Point p = pathPoint(0.005 * i);
        const auto age = static_cast<float>(trailPoints - 1 - i);
        p.y += age * pushPerFrame(tilt.down);
        p.x += age * pushPerFrame(tilt.sideways);
        s.trail.push_back(p);
    }
    for (int i = 0; i < kParticles; ++i) {
        s.particlePos.push_back(pathPoint(0.0105 * i));
        const float vy = uniform(-1.0f, 1.0f);
        const float vx = uniform(-1.0f, 1.0f);
        s.particleVel.push_back({vx, vy});
    }
    return s;
}

}  // namespace sketchscene
