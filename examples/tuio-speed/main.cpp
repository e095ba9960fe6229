// tuio-speed: opens a 1024x768 window that shows TUIO cursors received on UDP
// port 12345 and sends their speeds to 127.0.0.1:9000, until Escape.
#include "Sketch.h"
#include "particles-osc.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new Sketch);
    return 0;
}
