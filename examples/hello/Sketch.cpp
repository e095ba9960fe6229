// Sketch: a ball circling a point that follows the mouse. Start here: change
// the colours, draw more shapes, keep state in members and move it in update.
#include "Sketch.h"

#include <cmath>

namespace {
constexpr float kFramesPerSecond = 60.0f;  // at most; 0 runs as fast as the window allows
constexpr float kTurnPerFrame = 0.03f;     // radians
constexpr float kOrbitRadius = 150.0f;     // pixels
constexpr float kBallRadius = 40.0f;
}  // namespace

// Once, before the first frame: set things up here.
void Sketch::setup() {
    ofSetFrameRate(kFramesPerSecond);
    ofBackground(30, 30, 60);  // the window is cleared to this before each draw
    ofSetCircleResolution(40);
}

// Every frame, before draw: move things here.
void Sketch::update() { angle += kTurnPerFrame; }

// Every frame, after update, on a window cleared to the background. One unit
// is one pixel, (0, 0) is the top-left corner, y grows downward.
void Sketch::draw() {
    if (filled) {
        ofFill();
    } else {
        ofNoFill();
    }
    ofSetColor(255, 200, 0);
    ofCircle(centreX + kOrbitRadius * std::cos(angle), centreY + kOrbitRadius * std::sin(angle), kBallRadius);
    ofSetColor(255, 255, 255);
    ofDrawBitmapString("drag to move the centre, any key to fill or not, Escape to quit", 20, 20);
}

// When a key goes down (Escape also ends the program).
void Sketch::keyPressed(int /*key*/) { filled = !filled; }

// When a key comes up.
void Sketch::keyReleased(int /*key*/) {}

// When the pointer moves with no button held.
void Sketch::mouseMoved(int /*x*/, int /*y*/) {}

// When the pointer moves with a button held.
void Sketch::mouseDragged(int x, int y, int /*button*/) {
    centreX = static_cast<float>(x);
    centreY = static_cast<float>(y);
}

// When a button goes down: 0 left, 1 middle, 2 right.
void Sketch::mousePressed(int x, int y, int /*button*/) {
    centreX = static_cast<float>(x);
    centreY = static_cast<float>(y);
}

// When a button comes up.
void Sketch::mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}

// When the window changes size, with the new size in pixels.
void Sketch::windowResized(int w, int h) {
    centreX = static_cast<float>(w) / 2.0f;
    centreY = static_cast<float>(h) / 2.0f;
}
