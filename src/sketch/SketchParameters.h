// SketchParameters: what a performer may tune in the particle sketch while
// it runs, as one tree under "/param". Every default is the classic
// sketch's own value, so a sketch that nobody tunes draws exactly as before.
#pragma once

#include <string>

#include "ofParameter.h"
#include "ofParameterGroup.h"

struct SketchParameters {
    // The top of the tree: every parameter's address starts with it.
    static constexpr const char* kRootName = "param";
    // Far beyond what a frame can draw; the command line's own bound.
    static constexpr int kMaxTrailLimit = 100000000;
    // A month, as the command line allows.
    static constexpr float kMaxIdleSeconds = 31.0f * 24 * 3600;
    // The classic sketch's numbers.
    static constexpr float kDefaultTrailJitter = 3.0f;  // pixels per frame, each axis
    static constexpr int kDefaultPerDrag = 5;
    static constexpr int kDefaultCap = 600;
    static constexpr float kDefaultTiltPush = 20.0f;     // pixels per frame per g
    static constexpr int kDefaultCircleResolution = 22;  // what a circle uses when nobody set one

    SketchParameters();
    SketchParameters(const SketchParameters&) = delete;
    SketchParameters& operator=(const SketchParameters&) = delete;

    ofParameterGroup root{kRootName, "the particle sketch"};

    ofParameterGroup trail{"trail", "the wobbling line the pointer leaves"};
    ofParameter<float> trailJitter{"jitter", kDefaultTrailJitter, 0.0f, 100.0f,
                                   "how far each trail point wanders per frame, in pixels along each axis"};

    ofParameterGroup particles{"particles", "the particles sprayed from the pointer"};
    ofParameter<int> perDrag{"per-drag", kDefaultPerDrag, 0, 50, "particles sprayed by each drag event"};
    ofParameter<int> cap{"cap", kDefaultCap, 1, 10000, "particles alive at most; the oldest go first"};

    ofParameterGroup tilt{"tilt", "what a phone's accelerometer does"};
    ofParameter<float> tiltPush{"push", kDefaultTiltPush, -200.0f, 200.0f,
                                "pixels per frame that one g of tilt pushes the trail and the particles"};

    ofParameterGroup circles{"circles", "the discs of the trail and the particles"};
    ofParameter<int> circleResolution{"resolution", kDefaultCircleResolution, 3, 1024, "corners of each disc"};

    ofParameterGroup colour{"colour", "the sketch's colours, 0-255 per channel; alpha is not used"};
    ofParameter<ofColor> background{"background", ofColor(255, 100, 0), "the colour the window clears to"};
    // 63.75 = a quarter of 255: the classic trail's green is a quarter of its red.
    ofParameter<ofColor> trailColour{"trail", ofColor(255, 63.75f, 0),
                                     "the colour of a trail disc 255 pixels down; discs above are darker, "
                                     "below brighter, each channel in proportion to the height"};
    ofParameter<ofColor> line{"line", ofColor(240, 0, 0), "the line joining the particles"};

    ofParameterGroup installation{"installation", "bounds for a sketch that runs unattended"};
    ofParameter<int> trailLimit{"trail-limit", 0, 0, kMaxTrailLimit,
                                "trail points kept at most, the oldest go first; 0: no limit"};
    ofParameter<float> clearAfterIdle{"clear-after-idle", 0.0f, 0.0f, kMaxIdleSeconds,
                                      "seconds with no input after which the scene clears; 0: never"};
};
