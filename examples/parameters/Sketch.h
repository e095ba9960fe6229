// Sketch: a disc that swings across the window, with three live parameters
// under "/param/disc": its radius, how fast it swings and its colour. Any
// OSC controller sets them on UDP port 12345 at their addresses; the window
// title line shows their values.
#pragma once

#include <string>

#include "ofBaseApp.h"
#include "ofParameter.h"
#include "ofParameterGroup.h"
#include "ofxOscReceiver.h"

class Sketch : public ofBaseApp {
public:
    static constexpr int kPort = 12345;  // UDP, every local address
    // Messages one update takes at most: a flood waits for later frames.
    static constexpr int kMaxMessagesPerUpdate = 256;

    Sketch();
    ~Sketch() override;

    void setup() override;
    void update() override;
    void draw() override;

private:
    void onRadiusChanged(const void* sender, float& radius);

    ofParameterGroup params{"param"};
    ofParameterGroup disc{"disc", "the swinging disc"};
    ofParameter<float> radius{"radius", 60.0f, 5.0f, 300.0f, "the disc's radius in pixels"};
    ofParameter<float> swingsPerSecond{"speed", 0.5f, 0.0f, 5.0f, "swings across the window per second"};
    ofParameter<ofColor> colour{"colour", ofColor(80, 200, 255), "the disc's colour"};

    ofxOscReceiver receiver;
    std::string status;  // the line at the top of the window
};
