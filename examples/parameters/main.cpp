// parameters: opens a 1024x768 window with a swinging disc whose radius,
// speed and colour are live parameters, set over OSC on UDP port 12345.
#include "Sketch.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new Sketch);
    return 0;
}
