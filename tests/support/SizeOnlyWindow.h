// A 1024x768 window as far as the sketch can tell, without a display: its OSC
// path asks the window for its size and nothing else. For the tests and
// benchmarks that run the sketch's update() alone.
#pragma once

#include "ofAppBaseWindow.h"
#include "ofAppRunner.h"

inline void useSizeOnlyWindow() {
    class SizeOnlyWindow : public ofAppBaseWindow {
    public:
        ofPoint getWindowSize() override { return ofPoint(1024, 768); }
    };
    static SizeOnlyWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
}
