// colour-wheel: every colour of the wheel at once. Hue goes round the circle
// (0 to 255, red back to red), saturation grows from grey in the middle to
// the pure hue at the rim, and the mouse's height sets the brightness. The
// wheel turns slowly: the hue is offset by the frame number.
#include <string>

#include "particles.h"

namespace {
constexpr float kSegments = 48;    // slices round the wheel
constexpr float kRings = 8;        // steps from grey to the pure hue
constexpr float kRadius = 200.0f;  // pixels
}  // namespace

class ColourWheel : public ofBaseApp {
public:
    void setup() override {
        ofBackground(30, 30, 30);
        ofSetWindowTitle("colour wheel");
    }

    void draw() override {
        const float cx = static_cast<float>(ofGetWidth()) / 2.0f;
        const float cy = static_cast<float>(ofGetHeight()) / 2.0f;
        // Full brightness until the mouse says otherwise (top bright, bottom dark).
        const float height = static_cast<float>(ofGetHeight());
        const float pointerY = static_cast<float>(ofGetMouseY());
        const float brightness = pointerY == 0.0f ? 255.0f : ofMap(pointerY, 0.0f, height, 255.0f, 0.0f, true);
        const float turn = static_cast<float>(ofGetFrameNum()) * 0.5f;

        ofFill();
        for (float ring = 0; ring < kRings; ++ring) {
            const float inner = kRadius * ring / kRings;
            const float outer = kRadius * (ring + 1.0f) / kRings;
            const float saturation = ofMap(ring + 1.0f, 0.0f, kRings, 0.0f, 255.0f);
            for (float segment = 0; segment < kSegments; ++segment) {
                const float hue = ofWrap(segment * 255.0f / kSegments + turn, 0.0f, 255.0f);
                ofSetColor(ofColor::fromHsb(hue, saturation, brightness));
                // One slice of a ring: four corners, angles in degrees.
                const float from = segment * 360.0f / kSegments;
                const float to = (segment + 1.0f) * 360.0f / kSegments;
                const ofVec2f corners[4] = {ofVec2f(inner, 0).getRotated(from), ofVec2f(outer, 0).getRotated(from),
                                            ofVec2f(outer, 0).getRotated(to), ofVec2f(inner, 0).getRotated(to)};
                ofBeginShape();
                for (const ofVec2f& c : corners) {
                    ofVertex(cx + c.x, cy + c.y);
                }
                ofEndShape(true);
            }
        }
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("hue round the wheel, saturation outward, brightness by mouse height", 20, 20);
    }
};

int main(int argc, char** argv) {
    // --picture FILE.png: 60 frames with no screen, the last one saved.
    if (argc == 3 && std::string(argv[1]) == "--picture") {
        return ofRenderPicture(new ColourWheel, 640, 480, 60, argv[2]) ? 0 : 1;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOW);
    ofRunApp(new ColourWheel);
    return 0;
}
