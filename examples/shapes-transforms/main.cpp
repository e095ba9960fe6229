// shapes-transforms: the shapes in one call each, and the transform that
// moves, turns and scales everything drawn after it. A grid of squares turns
// at its own place: ofPushMatrix saves the transform, ofTranslate moves the
// origin to the square's centre, ofRotate turns about it, ofScale sizes it,
// and ofPopMatrix puts the transform back for the next one.
#include <string>

#include "particles.h"

namespace {
constexpr int kColumns = 8;
constexpr int kRows = 4;
constexpr float kCell = 70.0f;  // pixels between square centres
}  // namespace

class ShapesTransforms : public ofBaseApp {
public:
    void setup() override {
        ofBackground(ofColor(245.0f));
        ofSetRectMode(OF_RECTMODE_CENTER);  // squares drawn about their centre, where they turn
        ofSetLineWidth(2.0f);
    }

    void draw() override {
        const float frame = static_cast<float>(ofGetFrameNum());
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const float place = static_cast<float>(row * kColumns + column);
                ofPushMatrix();
                ofTranslate(50.0f + kCell * static_cast<float>(column), 60.0f + kCell * static_cast<float>(row));
                ofRotate(frame * 2.0f + place * 11.25f);  // degrees, clockwise on screen
                ofScale(0.6f + 0.4f * ofNoise(place * 0.3f, frame * 0.02f), 1.0f);
                ofFill();
                ofSetColor(ofColor::fromHsb(place * 8.0f, 170.0f, 230.0f));
                ofRect(0, 0, 40, 40);
                ofNoFill();
                ofSetColor(ofColor(40.0f));
                ofRect(0, 0, 40, 40);
                ofPopMatrix();
            }
        }

        // The other shapes, each one call, along the bottom.
        const float y = 380.0f;
        ofFill();
        ofSetColor(ofColor::orange);
        ofEllipse(80, y, 100, 60);  // centre, width, height
        ofSetColor(ofColor::purple);
        ofTriangle(160, y + 35, 210, y - 35, 260, y + 35);
        ofSetRectMode(OF_RECTMODE_CORNER);
        ofSetColor(ofColor::cyan);
        ofRectRounded(290, y - 35, 110, 70, 16);
        ofSetRectMode(OF_RECTMODE_CENTER);
        ofNoFill();
        ofSetColor(ofColor::black);
        ofLine(430, y + 35, 490, y - 35);
        ofBezier(500, y + 35, 520, y - 80, 580, y + 80, 600, y - 35);  // ends, then two control points
    }
};

int main(int argc, char** argv) {
    // --picture FILE.png: 30 frames with no screen, the last one saved.
    if (argc == 3 && std::string(argv[1]) == "--picture") {
        return ofRenderPicture(new ShapesTransforms, 640, 440, 30, argv[2]) ? 0 : 1;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 440, OF_WINDOW);
    ofRunApp(new ShapesTransforms);
    return 0;
}
