// The parameters sketch's frame: take parameter messages, swing the disc.
#include "Sketch.h"

#include <Poco/Delegate.h>

#include <cmath>  // Required for: std::sin()
#include <cstdio>

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "ofxOscMessage.h"
#include "ofxOscParameters.h"

Sketch::Sketch() {
    disc.add(radius);
    disc.add(swingsPerSecond);
    disc.add(colour);
    params.add(disc);
    // Events say when a value changed: here, to make the circles smoother
    // as they grow.
    radius.changed += Poco::delegate(this, &Sketch::onRadiusChanged);
}

Sketch::~Sketch() { radius.changed -= Poco::delegate(this, &Sketch::onRadiusChanged); }

void Sketch::setup() {
    ofBackground(20, 20, 30);
    ofSetCircleResolution(48);
    receiver.setup(kPort);
}

void Sketch::update() {
    // Changes another thread asked for apply here, before anything reads them.
    params.applyRequestedChanges();
    for (int taken = 0; taken < kMaxMessagesPerUpdate && receiver.hasWaitingMessages(); ++taken) {
        ofxOscMessage m;
        if (!receiver.getNextMessage(&m)) {
            break;
        }
        if (!ofxOscIsParameterAddress(params, m.getAddress())) {
            continue;
        }
        const ofParameterSetResult result = ofxOscSetParameter(params, m);
        if (!result.reason.empty()) {
            std::fprintf(stderr, "parameters: %s\n", result.reason.c_str());
        }
    }
    const ofColor& c = colour;
    status = "radius " + ofToString(radius.get(), 1) + "  speed " + ofToString(swingsPerSecond.get(), 2) + "  colour " +
             ofToString(c.r, 0) + " " + ofToString(c.g, 0) + " " + ofToString(c.b, 0);
}

void Sketch::draw() {
    const float w = static_cast<float>(ofGetWidth());
    const float h = static_cast<float>(ofGetHeight());
    const float phase = ofGetElapsedTimef() * swingsPerSecond * 6.2831853f;
    const ofColor& c = colour;
    ofFill();
    ofSetColor(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b));
    ofCircle(w / 2 + std::sin(phase) * (w / 2 - radius), h / 2, radius);
    ofSetColor(255, 255, 255);
    ofDrawBitmapString(status, 10, 20);
}

void Sketch::onRadiusChanged(const void* /*sender*/, float& r) { ofSetCircleResolution(r > 100.0f ? 96 : 48); }
