// The real sketch in the framework's frame loop: a full-screen 1024x768 GLUT
// window, testApp's own update() and draw(), 600 particles and a trail of the
// given length. setup() is replaced so no OSC socket is opened: the receiver
// stays idle and each frame's drain finds nothing. The tilt is held where the
// way of playing puts it (SketchScene.h): 0 for mouse play, so the trail
// circles have radius 0; a steady downward tilt for phone play.
// usage: bench_sketch_frame <trail points> [frames] [warm-up frames] [mouse|phone]
#include "FrameMeter.h"
#include "SceneSketch.h"
#include "SketchScene.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "testApp.h"

namespace {

FrameMeter* meter = nullptr;
int trailLength = 0;
sketchscene::Play play = sketchscene::Play::Mouse;

class MeasuredSketch : public SceneSketch {
public:
    void setup() override { loadScene(trailLength, play); }

    void draw() override {
        testApp::draw();
        meter->frameDone();
    }
};

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    int warmup = 0;
    FrameMeter::parseArgs(argc, argv, &trailLength, &frames, &warmup);
    play = sketchscene::playFromArgs(argc, argv);
    meter = new FrameMeter(warmup, frames);

    ofKeepFreedHeapMemory();  // as the sketch's main() does
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, sketchscene::kWidth, sketchscene::kHeight, OF_FULLSCREEN);
    ofRunApp(new MeasuredSketch);
    return 0;
}
