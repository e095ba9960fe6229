// noise-flow: a flow field made of smooth noise. Each point reads the noise
// where it stands (ofNoise of its position and of time) as a direction and
// takes a small step that way; the background is not cleared, so the points
// leave their paths behind. Noise changes smoothly, so neighbouring points
// flow alike and the paths curl instead of jittering.
#include <string>
#include <vector>

#include "particles.h"

namespace {
constexpr int kPoints = 1500;
constexpr float kScale = 0.004f;      // noise units per pixel: smaller gives wider curls
constexpr float kTimeScale = 0.003f;  // noise units per frame: how fast the field changes
constexpr float kStep = 1.5f;         // pixels per frame
constexpr float kTurns = 2.0f;        // noise 0-1 spans this many full turns
}  // namespace

class NoiseFlow : public ofBaseApp {
public:
    void setup() override {
        ofSeedRandom(7);  // the same start on every run
        ofBackground(245, 240, 230);
        bBakgroundAuto = false;  // keep every frame's dots: they draw the paths (the first frames are cleared)
        ofSetCircleResolution(6);
        points.resize(kPoints);
        for (ofVec2f& p : points) {
            p = randomPoint();
        }
    }

    void update() override {
        const float time = static_cast<float>(ofGetFrameNum()) * kTimeScale;
        for (ofVec2f& p : points) {
            const float turns = ofNoise(p.x * kScale, p.y * kScale, time) * kTurns;
            p += ofVec2f(kStep, 0.0f).getRotated(turns * 360.0f);
            // A point that leaves the window starts again somewhere else.
            if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(ofGetWidth()) ||
                p.y >= static_cast<float>(ofGetHeight())) {
                p = randomPoint();
            }
        }
    }

    void draw() override {
        ofFill();
        for (const ofVec2f& p : points) {
            // The noise again, at a coarser scale, picks a hue between green
            // and orange, so regions of the field have colours of their own.
            const float hue = ofMap(ofNoise(p.x * kScale * 0.5f, p.y * kScale * 0.5f), 0.4f, 0.6f, 150.0f, 10.0f, true);
            ofSetColor(ofColor::fromHsb(hue, 180.0f, 170.0f));
            ofCircle(p.x, p.y, 0.8f);
        }
    }

private:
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
