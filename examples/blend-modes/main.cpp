// blend-modes: how what is drawn combines with what is already there. Each
// panel draws the same three half-transparent discs, red, green and blue,
// over the same background stripes, in a different blend mode.
#include <string>

#include "particles.h"

namespace {
struct Panel {
    ofBlendMode mode;
    const char* name;
};
const Panel kPanels[] = {
    {OF_BLENDMODE_ALPHA, "alpha"},       {OF_BLENDMODE_ADD, "add"},       {OF_BLENDMODE_SUBTRACT, "subtract"},
    {OF_BLENDMODE_MULTIPLY, "multiply"}, {OF_BLENDMODE_SCREEN, "screen"},
};
constexpr float kPanelWidth = 150.0f;
constexpr float kRadius = 38.0f;
}  // namespace

class BlendModes : public ofBaseApp {
public:
    void setup() override {
        ofBackground(ofColor(30.0f));
        ofSetCircleResolution(60);
    }

    void draw() override {
        float left = 0.0f;
        for (const Panel& panel : kPanels) {
            drawStripes(left);
            ofEnableBlendMode(panel.mode);
            const float cx = left + kPanelWidth / 2.0f;
            // The discs' alpha matters for alpha, add and subtract; multiply
            // and screen use the colour itself.
            ofSetColor(ofColor(ofColor::red, 180.0f));
            ofCircle(cx, 95, kRadius);
            ofSetColor(ofColor(ofColor::green, 180.0f));
            ofCircle(cx - 22, 135, kRadius);
            ofSetColor(ofColor(ofColor::blue, 180.0f));
            ofCircle(cx + 22, 135, kRadius);
            ofDisableBlendMode();
            ofSetColor(ofColor::white);
            ofDrawBitmapString(panel.name, left + 10, 215);
            left += kPanelWidth;
        }
    }

private:
    // A dark and a light band under each panel's discs, to blend over.
    static void drawStripes(float left) {
        ofFill();
        ofSetColor(ofColor(60.0f));
        ofRect(left + 5, 40, kPanelWidth - 10, 75);
        ofSetColor(ofColor(200.0f));
        ofRect(left + 5, 115, kPanelWidth - 10, 75);
    }
};

int main(int argc, char** argv) {
    // --picture FILE.png: one frame with no screen, saved.
    if (argc == 3 && std::string(argv[1]) == "--picture") {
        return ofRenderPicture(new BlendModes, 750, 230, 1, argv[2]) ? 0 : 1;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 750, 230, OF_WINDOW);
    ofRunApp(new BlendModes);
    return 0;
}
