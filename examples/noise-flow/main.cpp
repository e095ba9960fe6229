// noise-flow: a flow field made of smooth noise. The noise at a place (ofNoise
// of its position and of time) is read as a direction: a grid of short lines
// shows the field, and each point takes a small step along it every frame.
// Noise changes smoothly, so neighbouring lines point alike and the points
// flow in curls instead of jittering.
#include <string>
#include <vector>

#include "particles.h"

namespace {
constexpr int kPoints = 1500;
constexpr float kScale = 0.004f;      // noise units per pixel: smaller gives wider curls
constexpr float kTimeScale = 0.003f;  // noise units per frame: how fast the field changes
constexpr float kStep = 1.5f;         // pixels per frame
constexpr float kTurns = 2.0f;        // noise 0-1 spans this many full turns
constexpr float kGrid = 16.0f;        // pixels between the lines that show the field
}  // namespace

class NoiseFlow : public ofBaseApp {
public:
    void setup() override {
        ofSeedRandom(7);  // the same start on every run
        ofBackground(245, 240, 230);
        ofSetCircleResolution(6);
        points.resize(kPoints);
        for (ofVec2f& p : points) {
            p = randomPoint();
        }
    }

    void update() override {
        for (ofVec2f& p : points) {
            p += direction(p) * kStep;
            // A point that leaves the window starts again somewhere else.
            if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(ofGetWidth()) ||
                p.y >= static_cast<float>(ofGetHeight())) {
                p = randomPoint();
            }
        }
    }

    void draw() override {
        // The field: a short line along the direction at each grid point.
        ofSetLineWidth(1.5f);
        for (float y = kGrid / 2; y < static_cast<float>(ofGetHeight()); y += kGrid) {
            for (float x = kGrid / 2; x < static_cast<float>(ofGetWidth()); x += kGrid) {
                const ofVec2f along = direction(ofVec2f(x, y)) * (kGrid * 0.4f);
                // The noise again, at a coarser scale, picks a hue between
                // green and orange, so regions of the field have colours of their own.
                const float hue = ofMap(ofNoise(x * kScale * 0.5f, y * kScale * 0.5f), 0.4f, 0.6f, 150.0f, 10.0f, true);
                ofSetColor(ofColor::fromHsb(hue, 120.0f, 200.0f));
                ofLine(x - along.x, y - along.y, x + along.x, y + along.y);
            }
        }
        // The points carried by it.
        ofFill();
        ofSetColor(ofColor(40.0f));
        for (const ofVec2f& p : points) {
            ofCircle(p.x, p.y, 1.2f);
        }
    }

private:
    // The field's direction at p, length 1: the noise there, and now, as an angle.
    static ofVec2f direction(const ofVec2f& p) {
        const float time = static_cast<float>(ofGetFrameNum()) * kTimeScale;
        const float turns = ofNoise(p.x * kScale, p.y * kScale, time) * kTurns;
        return ofVec2f(1.0f, 0.0f).getRotated(turns * 360.0f);
    }

    static ofVec2f randomPoint() {
        return ofVec2f(ofRandom(0, static_cast<float>(ofGetWidth())), ofRandom(0, static_cast<float>(ofGetHeight())));
    }

    std::vector<ofVec2f> points;
};

int main(int argc, char** argv) {
    // --picture FILE.png: 120 frames with no screen, the last one saved.
    if (argc == 3 && std::string(argv[1]) == "--picture") {
        return ofRenderPicture(new NoiseFlow, 640, 480, 120, argv[2]) ? 0 : 1;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOW);
    ofRunApp(new NoiseFlow);
    return 0;
}
