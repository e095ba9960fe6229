// The framework's frame loop with an empty sketch: orange background, nothing
// drawn, full screen 1024x768 as the real sketch opens.
#include "../frameloop/FrameCounter.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGraphics.h"

namespace {
FrameCounter counter;

class EmptySketch : public ofBaseApp {
public:
    void setup() override { ofBackground(255, 100, 0); }
    void draw() override { counter.frameShown(); }
};
}  // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_FULLSCREEN);
    ofRunApp(new EmptySketch);
    return 0;
}
