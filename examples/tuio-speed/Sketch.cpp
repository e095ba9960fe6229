// Sketch: takes the OSC queue once per frame, measures how far each cursor
// moved since the last frame, sends the speeds as one bundle and draws them.
#include "Sketch.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <set>

namespace {
const char* const kCursorAddress = "/tuio/2Dcur";
constexpr float kPixelsPerSpeedUnit = 60.0f;  // a bar's length per screen width a second
constexpr float kCursorRadius = 12.0f;
}  // namespace

void Sketch::setup() {
    ofSetFrameRate(kFrameRate);
    ofBackground(10, 10, 20);
    try {
        receiver.setup(kListenPort);
        status = "TUIO in on port " + ofToString(kListenPort);
    } catch (const std::exception& e) {
        status = "port " + ofToString(kListenPort) + " is taken: nothing to show";
        std::fprintf(stderr, "tuio-speed: cannot listen on port %d: %s\n", kListenPort, e.what());
    }
    // A failure here is said on standard error; the sketch still shows its cursors.
    if (sender.setup(kSendHost, kSendPort)) {
        status += ", speeds out to " + std::string(kSendHost) + ":" + ofToString(kSendPort);
    }
    lastUpdateSeconds = ofGetElapsedTimef();
}

void Sketch::update() {
    takeMessages();
    measureSpeeds();
    if (!cursors.empty()) {
        sendSpeeds();
    }
}

// Only the messages queued when the frame began: a fast sender cannot hold
// the frame back, later ones wait for the next.
void Sketch::takeMessages() {
    for (std::size_t pending = receiver.getNumWaitingMessages(); pending > 0; --pending) {
        if (!receiver.getNextMessage(&incoming) || incoming.getAddress() != kCursorAddress ||
            incoming.getNumArgs() < 1 || incoming.getArgType(0) != ofxOscTypeString) {
            continue;
        }
        const std::string command = incoming.getArgAsString(0);
        if (command == "set") {
            placeCursor(incoming);
        } else if (command == "alive") {
            keepAliveCursors(incoming);
        }
    }
}

// "set" ID X Y, then velocity and acceleration, which the speed is measured
// without: a tracker's own figures differ from tracker to tracker.
void Sketch::placeCursor(const ofxOscMessage& m) {
    if (m.getNumArgs() < 4 || m.getArgType(1) != ofxOscTypeInt32 || m.getArgType(2) != ofxOscTypeFloat ||
        m.getArgType(3) != ofxOscTypeFloat) {
        return;
    }
    const int id = m.getArgAsInt32(1);
    const float x = m.getArgAsFloat(2);
    const float y = m.getArgAsFloat(3);
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    auto found = cursors.find(id);
    if (found == cursors.end()) {
        if (cursors.size() >= kMaxCursors) {
            return;
        }
        // A new cursor starts at rest where it came down.
        Cursor cursor;
        cursor.lastX = x;
        cursor.lastY = y;
        found = cursors.emplace(id, cursor).first;
    }
    found->second.x = x;
    found->second.y = y;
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

void Sketch::measureSpeeds() {
    const float now = ofGetElapsedTimef();
    const float seconds = now - lastUpdateSeconds;
    lastUpdateSeconds = now;
    for (auto& [id, cursor] : cursors) {
        const float moved = std::hypot(cursor.x - cursor.lastX, cursor.y - cursor.lastY);
        cursor.speed = seconds > 0.0f ? moved / seconds : 0.0f;
        cursor.lastX = cursor.x;
        cursor.lastY = cursor.y;
    }
}

// One bundle a frame, so a receiver takes the frame's speeds together.
void Sketch::sendSpeeds() {
    outgoing.clear();
    for (const auto& [id, cursor] : cursors) {
        ofxOscMessage speed;
        speed.setAddress("/cursor/speed");
        speed.addIntArg(id);
        speed.addFloatArg(cursor.speed);
        outgoing.addMessage(speed);
    }
    ofxOscMessage frame;
    frame.setAddress("/frame");
    frame.addIntArg(ofGetFrameNum());
    frame.addFloatArg(ofGetFrameRate());
    outgoing.addMessage(frame);
    sender.sendBundle(outgoing);
}

void Sketch::draw() {
    const float width = static_cast<float>(ofGetWidth());
    const float height = static_cast<float>(ofGetHeight());
    for (const auto& [id, cursor] : cursors) {
        const float x = cursor.x * width;
        const float y = cursor.y * height;
        ofFill();
        ofSetColor(255, 160, 40);
        ofCircle(x, y, kCursorRadius);
        // The speed as a bar rising from the cursor.
        ofBeginShape();
        ofVertex(x - 3.0f, y - kCursorRadius);
        ofVertex(x + 3.0f, y - kCursorRadius);
        ofVertex(x + 3.0f, y - kCursorRadius - cursor.speed * kPixelsPerSpeedUnit);
        ofVertex(x - 3.0f, y - kCursorRadius - cursor.speed * kPixelsPerSpeedUnit);
        ofEndShape(true);
        ofSetColor(255, 255, 255);
        ofDrawBitmapString(ofToString(id) + ": " + ofToString(cursor.speed, 2), x + kCursorRadius + 4.0f, y + 4.0f);
    }
    ofSetColor(255, 255, 255);
    ofDrawBitmapString(status, 20, 20);
    ofDrawBitmapString(ofToString(ofGetFrameRate(), 1) + " fps (at most " + ofToString(kFrameRate, 0) + ")", 20, 40);
}
