// Draws one fixed scene (600 discs, a smoothed blended line strip, bitmap
// text) through the GLUT window or the headless one and writes frame 3's
// pixels, read back from the frame, to a file as raw RGBA rows. The test
// script compares the two windows' files byte for byte.
//   window_scene glut|headless OUT.rgba
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ofAppGlutWindow.h"
#include "ofAppHeadlessWindow.h"
#include "ofAppRunner.h"
#include "ofBitmapFont.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofScreenPixels.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrameWritten = 3;  // past the first frames' clearing rule

const char* outPath = nullptr;

class SceneApp : public ofBaseApp {
public:
    void setup() override {
        srand(20);
        ofBackground(255, 130, 0);
    }
    void draw() override {
        srand(7);  // the same scene in every frame
        ofFill();
        for (int i = 0; i < 600; ++i) {
            ofSetColor(static_cast<int>(ofRandom(0, 255)), static_cast<int>(ofRandom(0, 255)), 90);
            ofCircle(ofRandom(0, kWidth), ofRandom(0, kHeight), ofRandom(1, 9));
        }
        ofEnableSmoothing();
        ofNoFill();
        ofSetColor(200, 0, 0, 160);
        ofBeginShape();
        for (int i = 0; i < 200; ++i) {
            ofVertex(ofRandom(0, kWidth), ofRandom(0, kHeight));
        }
        ofEndShape();
        ofSetColor(255, 255, 255);
        ofDrawBitmapString("frames alike?\nbyte for byte", 20, 30);

        if (ofGetFrameNum() == kFrameWritten) {
            std::vector<unsigned char> rgba;
            int w = 0;
            int h = 0;
            if (!ofReadScreenPixels(rgba, w, h)) {
                std::exit(3);
            }
            FILE* out = fopen(outPath, "wb");
            if (out == nullptr || fwrite(rgba.data(), 1, rgba.size(), out) != rgba.size() || fclose(out) != 0) {
                std::exit(4);
            }
            std::exit(0);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: window_scene glut|headless OUT.rgba\n");
        return 2;
    }
    outPath = argv[2];
    if (strcmp(argv[1], "glut") == 0) {
        static ofAppGlutWindow window;
        ofSetupOpenGL(&window, kWidth, kHeight, OF_WINDOW);
        ofRunApp(new SceneApp);
    } else {
        static ofAppHeadlessWindow window;
        ofSetupOpenGL(&window, kWidth, kHeight, OF_WINDOW);
        if (!window.isOpen()) {
            return 5;
        }
        ofRunApp(new SceneApp);
    }
    return 6;  // the scene exits from its draw
}
