// osc-circles: opens a 1024x768 window that shows TUIO cursors received over
// OSC on UDP port 12345, until Escape.
#include "Sketch.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new Sketch);
    return 0;
}
