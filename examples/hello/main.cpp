// hello: opens a 1024x768 window and runs the sketch in it until Escape.
#include "Sketch.h"

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);  // OF_FULLSCREEN for the whole screen
    ofRunApp(new Sketch);                          // runs the frame loop; Escape ends the program
    return 0;
}
