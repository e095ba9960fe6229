// The particle sketch: one full-screen 1024x768 window.
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofHeapPolicy.h"
#include "testApp.h"

int main() {
    // Each frame's long trail curve and the driver's binning of it allocate
    // and free the same large blocks; keeping them in the process saves the
    // page faults of taking them from the system again in every frame
    // (bench/sketch/README.md).
    ofKeepFreedHeapMemory();
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_FULLSCREEN);
    ofRunApp(new testApp);
    return 0;
}
