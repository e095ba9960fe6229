// testApp: the particle sketch. Dragging lays a wobbling trail and sprays
// particles joined by a red line; a press clears; TUIO cursors, a phone's
// accelerometer and a clear request play it over OSC.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ofBaseApp.h"
#include "ofTypes.h"
#include "SketchContract.h"
#include "SketchControllers.h"
#include "SketchParameters.h"
#include "ofParameterPreset.h"
#include "ofxOscReceiver.h"
#include "particle.h"
#include "SceneSettings.h"

class ofxOscMessage;

class testApp : public ofBaseApp {
public:
    static constexpr int kOscPort = kSketchOscPort;  // UDP, every local address
    // The classic values; each is a parameter's default (params), which the
    // frame reads instead.
    static constexpr size_t kMaxParticles = SketchParameters::kDefaultCap;  // the oldest go beyond this
    static constexpr int kParticlesPerDrag = SketchParameters::kDefaultPerDrag;
    static constexpr float kTiltPush = SketchParameters::kDefaultTiltPush;        // pixels per frame per unit of tilt
    static constexpr float kTrailJitter = SketchParameters::kDefaultTrailJitter;  // pixels per frame, each axis
    static constexpr float kMaxTilt = 1.0e6f;           // in g; far beyond any real accelerometer
    static constexpr float kTrailCircleScale = 200.0f;  // circle radius per unit of tilt
    static constexpr float kParticleRadius = 10.0f;
    static constexpr float kParticleShake = 2.25f;  // pixels per frame, each axis
    // OSC messages one update works through at most, oldest first; the rest
    // wait for the next frames. Far above what real peers send in a frame (a
    // tracker or a phone: a few dozen), and small enough that a flood of
    // cursor messages grows the trail, and with it each frame's drawing
    // time, slowly enough that a full receiver queue is worked off within a
    // few frames (bench/burst/README.md).
    static constexpr size_t kMaxMessagesPerUpdate = 256;

    // Seconds on a clock that only goes forward; the idle clear reads it.
    using IdleClock = std::function<double()>;
    static double steadySeconds();

    // The key that saves the parameters' values to the preset's file.
    static constexpr int kSavePresetKey = 'p';

    explicit testApp(SceneSettings settings = SceneSettings());
    ~testApp() override;
    testApp(const testApp&) = delete;
    testApp& operator=(const testApp&) = delete;

    void setup() override;
    void update() override;
    void draw() override;

    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;

    // Called with each OSC message the update takes and acts on, before it
    // acts: what a recording keeps. Messages at addresses the sketch does not
    // know change nothing and are not shown.
    void observeOscMessages(std::function<void(const ofxOscMessage&)> observer);
    // Call before setup: the sketch binds no port and its updates take the
    // messages given to feedOscMessage instead, all of them, in order (they
    // were already bounded when they were first taken). The status line
    // shows the port as listening or not, as the recorded show did.
    void takeOscFromFeed(bool shownAsListening);
    void feedOscMessage(const ofxOscMessage& m);
    // Called with each parameter whose value changed, after it changed,
    // whoever changed it (OSC, a controller's request, the preset): what a
    // recording keeps. Not called for the bounds that setup takes over from
    // the settings, which the recording's header already holds.
    void observeParameterChanges(std::function<void(const ofValueParameter&)> observer);

    // What a performer may tune while the sketch runs. Changes asked for
    // from other threads (params.root.requestChange) apply at the start of
    // the next update; OSC messages at a parameter's path apply in the
    // update that takes them, in order with the other messages.
    SketchParameters params;
    // Set before setup: applied in setup (not when replaying, where the
    // recording holds its changes), each problem written on standard error.
    ofParameterPreset preset;

    std::vector<ofPoint> trailPoints;  // one per drag event, oldest first
    std::vector<particle> particles;   // oldest first
    ofxOscReceiver receiver;
    int readoutX = 0;  // shown on the status line; stays 0
    int readoutY = 0;
    float accel[3] = {0.0f, 0.0f, 0.0f};  // last finite accelerometer reading

    // Set before setup. Setup hands the two bounds (trailLimit,
    // clearAfterIdleSeconds) to their parameters (params.installation),
    // whose changes then set them.
    SceneSettings settings;
    IdleClock idleClock = steadySeconds;
    // Called when the idle clear empties the scene: a recording keeps it,
    // since no recorded input explains it.
    std::function<void()> idleClearObserver;

    // Empties the trail and the particles: a press, the OSC clear and the
    // idle clear all come here.
    void clearScene();
    // What counts as input for the idle clear: a drag or a press (from the
    // mouse or from OSC cursors and the OSC clear) and every accelerometer
    // reading the sketch keeps.
    void noteInput();
    // False while the receiver holds no port.
    bool isListening() const { return listening; }

private:
    void startListening();
    void clearIfIdle();
    void limitTrail();
    void drainOscMessages();
    void takeOscMessage(const ofxOscMessage& m);
    void takeParameterMessage(const ofxOscMessage& m);
    void onParameterChanged(const void* sender, ofParameterChangeArgs& args);
    void handOverBounds();
    void applyPreset();
    void savePreset();
    void handleCursor(const ofxOscMessage& m);
    void handleAccelerometer(const ofxOscMessage& m);
    void handleClear(const ofxOscMessage& m);

    void moveTrail();
    void moveParticles();

    void drawTrail();
    void drawParticles();
    void shakeParticles();
    void drawStatus();

    bool oscFromFeed = false;  // takes fed messages instead of the receiver's
    bool listening = false;    // the receiver holds its port (or, fed, the recorded show's did)
    double lastInputSeconds = 0;
    bool clearedSinceInput = false;
    std::deque<ofxOscMessage> fedMessages;
    std::function<void(const ofxOscMessage&)> oscObserver;
    std::function<void(const ofValueParameter&)> parameterObserver;
    bool handingOverBounds = false;  // setup is giving the bounds to their parameters
    // Last, so that it stops before the parameters it serves go.
    SketchControllers controllers;
};
