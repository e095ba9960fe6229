// The framework's frame loop with an empty sketch: orange background, nothing
// drawn, full screen 1024x768 as the real sketch opens.
#include "FrameMeter.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGraphics.h"

namespace {
constexpr int kWarmupFrames = 100;
constexpr int kDefaultFrames = 3000;
FrameMeter* meter = nullptr;

class EmptySketch : public ofBaseApp {
public:
    void setup() override { ofBackground(255, 100, 0); }
    void draw() override { meter->frameDone(); }
};
}  // namespace

int main(int argc, char** argv) {
    meter = new FrameMeter(kWarmupFrames, FrameMeter::parseFrames(argc, argv, kDefaultFrames));
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_FULLSCREEN);
    ofRunApp(new EmptySketch);
    return 0;
}
