// The real sketch in the framework's frame loop: a full-screen 1024x768 GLUT
// window, testApp's own update() and draw(), 600 particles and a trail of the
// given length. setup() is replaced so no OSC socket is opened: the receiver
// stays idle and each frame's drain finds nothing. The tilt is held where the
// way of playing puts it (SketchScene.h): 0 for mouse play, so the trail
// circles have radius 0; a steady downward tilt for phone play.
// usage: bench_sketch_frame <trail points> [frames] [warm-up frames] [mouse|phone]
#include "FrameMeter.h"
#include "SketchScene.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofHeapPolicy.h"
#include "testApp.h"

namespace {

FrameMeter* meter = nullptr;
int trailLength = 0;
sketchscene::Play play = sketchscene::Play::Mouse;

class MeasuredSketch : public testApp {
public:
    void setup() override {
        ofBackground(255, 100, 0);  // what testApp::setup() does besides listening
        // After ofRunApp's own seeding: from here on both programs draw the
        // same random numbers.
        const sketchscene::Tilt tilt = sketchscene::tiltFor(play);
        accel[0] = tilt.down;
        accel[1] = tilt.sideways;
        const sketchscene::Scene scene = sketchscene::makeScene(trailLength, play);
        for (const sketchscene::Point& p : scene.trail) {
            trailPoints.push_back(ofPoint(p.x, p.y, 0.0f));
        }
        for (size_t i = 0; i < scene.particlePos.size(); ++i) {
            particle p;
            p.pos.set(scene.particlePos[i].x, scene.particlePos[i].y, 0.0f);
            p.vel.set(scene.particleVel[i].x, scene.particleVel[i].y, 0.0f);
            particles.push_back(p);
        }
    }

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
