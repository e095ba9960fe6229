// A sketch drawn off-screen and its last frame saved: the headless window, the
// runner and the PNG writer, put together for main().
#include "ofRenderPicture.h"

#include <memory>  // Required for: std::unique_ptr

#include "ofAppHeadlessWindow.h"
#include "ofAppRunner.h"
#include "ofScreenPixels.h"
#include "ofUtils.h"

bool ofRenderPicture(ofBaseApp* app, int width, int height, int frames, const std::string& pngPath) {
    const int frameCount = frames < 1 ? 1 : frames;
    // The runner keeps a pointer to the window until the process exits, so it
    // lives as long; made before ofRunApp registers the exit callback, it is
    // destroyed after that runs.
    static std::unique_ptr<ofAppHeadlessWindow> window;
    window = std::make_unique<ofAppHeadlessWindow>(frameCount);
    ofSetupOpenGL(window.get(), width, height, OF_WINDOW);
    if (!window->isOpen()) {
        ofLog(OF_LOG_ERROR, "no picture: %s", window->openError().c_str());
        delete app;
        return false;
    }
    bool saved = false;
    window->setFrameCallback([&](int frameNum) {
        if (frameNum == frameCount - 1) {
            saved = ofSaveScreen(pngPath);  // logs why when it cannot
        }
        return true;
    });
    ofRunApp(app);
    return saved;
}
