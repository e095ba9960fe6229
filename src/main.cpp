// The particle sketch: one full-screen 1024x768 window. The command line
// only adds to that (see particles --help); with no options it is the
// classic sketch.
#include <cstdio>

#include "SketchOptions.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofHeapPolicy.h"
#include "testApp.h"

int main(int argc, char* argv[]) {
    const ParsedCommandLine commandLine = parseSketchCommandLine(argc, argv);
    switch (commandLine.command) {
        case SketchCommand::Help:
            std::fputs(sketchUsage().c_str(), stdout);
            return 0;
        case SketchCommand::Version:
            std::printf("%s\n", sketchVersionLine().c_str());
            return 0;
        case SketchCommand::Refuse:
            std::fprintf(stderr, "particles: %s\n%s", commandLine.error.c_str(), sketchUsage().c_str());
            return 2;
        case SketchCommand::Run:
            break;
    }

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
