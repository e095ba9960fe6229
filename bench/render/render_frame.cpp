// The real sketch's frame rate in the live GLUT window against a render
// through the headless window, on the scene of bench/sketch (600 particles,
// a trail of N points, mouse play). The headless run can read every frame
// back, and also encode it to H.264 in MP4, so the three runs split a
// render's time into drawing, read-back and encoding. Timed with the frame
// meter of the other frame benchmarks, at the end of every frame.
// usage: bench_render_frame <trail points> <frames> <warm-up frames>
//          glut | headless <scale> none|read|mp4 [out.mp4]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FrameMeter.h"
#include "SceneSketch.h"
#include "SketchScene.h"
#include "ofAppGlutWindow.h"
#include "ofAppHeadlessWindow.h"
#include "ofAppRunner.h"
#include "ofHeapPolicy.h"
#include "ofGraphics.h"
#include "ofScreenPixels.h"
#include "ofVideoEncoder.h"
#include "testApp.h"

namespace {

FrameMeter* meter = nullptr;
int trailLength = 0;
bool measureInDraw = false;

class MeasuredSketch : public SceneSketch {
public:
    void setup() override { loadScene(trailLength, sketchscene::Play::Mouse); }

    void draw() override {
        testApp::draw();
        if (measureInDraw) {
            meter->frameDone();
        }
    }
};

void usage(const char* program) {
    fprintf(stderr,
            "usage: %s <trail points> <frames> <warm-up frames> glut|headless <scale> none|read|mp4 [out.mp4]\n",
            program);
    exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        usage(argv[0]);
    }
    int frames = 0;
    int warmup = 0;
    FrameMeter::parseArgs(4, argv, &trailLength, &frames, &warmup);
    const std::string windowKind = argv[4];
    const int scale = atoi(argv[5]);
    const std::string output = argv[6];
    const std::string outPath = argc > 7 ? argv[7] : "/tmp/bench_render.mp4";
    if ((windowKind != "glut" && windowKind != "headless") || scale < 1 ||
        (output != "none" && output != "read" && output != "mp4")) {
        usage(argv[0]);
    }
    meter = new FrameMeter(warmup, frames);
    ofKeepFreedHeapMemory();  // as the sketch's main() does

    if (windowKind == "glut") {
        measureInDraw = true;
        static ofAppGlutWindow window;
        ofSetupOpenGL(&window, sketchscene::kWidth, sketchscene::kHeight, OF_FULLSCREEN);
        ofRunApp(new MeasuredSketch);
        return 0;
    }

    static ofAppHeadlessWindow window(0, 60.0f, scale);
    ofSetupOpenGL(&window, sketchscene::kWidth, sketchscene::kHeight, OF_WINDOW);
    if (!window.isOpen()) {
        return 1;
    }
    static ofVideoEncoder encoder;
    if (output == "mp4") {
        const std::string failed = encoder.open(outPath, sketchscene::kWidth * scale, sketchscene::kHeight * scale, 60);
        if (!failed.empty()) {
            fprintf(stderr, "%s\n", failed.c_str());
            return 2;
        }
    }
    static std::vector<unsigned char> rgba;
    window.setFrameCallback([output](int) {
        if (output != "none") {
            int w = 0;
            int h = 0;
            ofReadScreenPixels(rgba, w, h);
            if (output == "mp4") {
                encoder.addFrame(rgba.data());
            }
        }
        meter->frameDone();  // exits after the last measured frame
        return true;
    });
    ofRunApp(new MeasuredSketch);
    return 0;
}
