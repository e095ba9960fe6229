// Sketch: reads the OSC queue once per frame and draws what it said. The
// receiver listens on a thread of its own; update takes the messages out on
// the main thread, so nothing here needs a lock.
#include "Sketch.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <set>

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "ofxOscMessage.h"

namespace {
const char* const kCursorAddress = "/tuio/2Dcur";
constexpr float kCursorRadius = 30.0f;
constexpr float kTrailDotRadius = 3.0f;
}  // namespace

void Sketch::setup() {
    ofBackground(20, 20, 30);
    ofSetCircleResolution(40);
    try {
        receiver.setup(kPort);
        status = "listening for TUIO cursors on port " + ofToString(kPort);
    } catch (const std::exception& e) {
        // Another program holds the port: say so, and draw an empty scene.
        status = "port " + ofToString(kPort) + " is taken: nothing to show";
        std::fprintf(stderr, "osc-circles: cannot listen on port %d: %s\n", kPort, e.what());
    }
}

// Only the messages queued when the frame began: a fast sender cannot hold
// the frame back, later ones wait for the next.
void Sketch::update() {
    for (std::size_t pending = receiver.getNumWaitingMessages(); pending > 0; --pending) {
        ofxOscMessage m;
        receiver.getNextMessage(&m);
        if (m.getAddress() == kCursorAddress) {
            handleCursorMessage(m);
        }
    }
}

void Sketch::handleCursorMessage(const ofxOscMessage& m) {
    if (m.getNumArgs() < 1 || m.getArgType(0) != ofxOscTypeString) {
        return;
    }
    const std::string command = m.getArgAsString(0);
    if (command == "set") {
        placeCursor(m);
    } else if (command == "alive") {
        keepAliveCursors(m);
    }
    // "fseq" (the tracker's frame number) and anything else: nothing to do.
}

// "set" ID X Y, then velocity and acceleration, which this sketch ignores.
void Sketch::placeCursor(const ofxOscMessage& m) {
    if (m.getNumArgs() < 4 || m.getArgType(1) != ofxOscTypeInt32 || m.getArgType(2) != ofxOscTypeFloat ||
        m.getArgType(3) != ofxOscTypeFloat) {
        return;
    }
    const int id = m.getArgAsInt32(1);
    const float x = m.getArgAsFloat(2) * static_cast<float>(ofGetWidth());
    const float y = m.getArgAsFloat(3) * static_cast<float>(ofGetHeight());
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    if (cursors.count(id) == 0 && cursors.size() >= kMaxCursors) {
        return;
    }
    cursors[id] = Cursor{x, y};
    trail.emplace_back(x, y, 0.0f);
    if (trail.size() > kMaxTrailDots) {
        trail.pop_front();
    }
}

// "alive" ID...: every cursor not listed has been lifted.
void Sketch::keepAliveCursors(const ofxOscMessage& m) {
    std::set<int> alive;
    for (int i = 1; i < m.getNumArgs(); ++i) {
        if (m.getArgType(i) != ofxOscTypeInt32) {
            return;
        }
        alive.insert(m.getArgAsInt32(i));
    }
    for (auto it = cursors.begin(); it != cursors.end();) {
        it = alive.count(it->first) != 0 ? std::next(it) : cursors.erase(it);
    }
}

void Sketch::draw() {
    ofFill();
    ofSetColor(90, 160, 255);
    for (const ofPoint& p : trail) {
        ofCircle(p.x, p.y, kTrailDotRadius);
    }
    for (const auto& [id, cursor] : cursors) {
        ofSetColor(255, 255, 255);
        ofCircle(cursor.x, cursor.y, kCursorRadius);
        ofSetColor(20, 20, 30);
        ofDrawBitmapString(ofToString(id), cursor.x - 4.0f, cursor.y + 4.0f);
    }
    ofSetColor(255, 255, 255);
    ofDrawBitmapString(status, 20, 20);
}
