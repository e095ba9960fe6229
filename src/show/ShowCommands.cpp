// The particles program's runs. Everything that can be refused (a file that
// cannot be written or read, a folder for frames that cannot take them) is
// refused here, before a window opens, so a show never starts to fail later.
#include "ShowCommands.h"

#include <signal.h>    // Required for: sigaction(), SIGINT
#include <sys/stat.h>  // Required for: mkdir(), stat()
#include <unistd.h>    // Required for: access()

#include <cerrno>
#include <cmath>  // Required for: std::floor()
#include <cstdio>
#include <cstdlib>  // Required for: std::exit()
#include <cstring>  // Required for: std::strerror()
#include <memory>
#include <string>
#include <vector>

#include "InstallationMode.h"
#include "ShowApp.h"
#include "ShowReader.h"
#include "ShowSettings.h"
#include "ShowWriter.h"
#include "ofAppGlutWindow.h"
#include "ofAppHeadlessWindow.h"
#include "ofAppRunner.h"
#include "ofHeapPolicy.h"
#include "ofRenderProgress.h"
#include "ofScreenPixels.h"
#include "ofVideoEncoder.h"
#include "testApp.h"

namespace {

constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;

// The folder for saved frames exists (it is made if missing) and takes files.
std::string prepareFramesFolder(const std::string& dir) {
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        return "cannot make it: " + std::string(std::strerror(errno));
    }
    struct stat info;
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return "not a folder";
    }
    if (access(dir.c_str(), W_OK | X_OK) != 0) {
        return "cannot write in it: " + std::string(std::strerror(errno));
    }
    return "";
}

// Reads a recording whole and says why when it cannot be played.
std::shared_ptr<const show::Recording> loadRecording(const std::string& path, std::string* error) {
    auto recording = std::make_shared<show::Recording>();
    show::ReadFault fault;
    if (!show::readRecordingFile(path, recording.get(), &fault)) {
        *error = path + ": byte " + std::to_string(fault.offset) + ": " + fault.what;
        return nullptr;
    }
    const std::string unplayable = show::checkSceneSettings(recording->header().settings);
    if (!unplayable.empty()) {
        *error = path + ": " + unplayable;
        return nullptr;
    }
    if (!recording->endedCleanly()) {
        std::fprintf(stderr,
                     "particles: %s: the recording was cut short (it stops at byte %zu without its end): "
                     "playing its %zu whole frames\n",
                     path.c_str(), recording->cutOffset(), recording->frameCount());
    }
    return recording;
}

// The sketch with the bounds the options chose (a replay's recording sets
// its own when it starts).
std::unique_ptr<testApp> configuredSketch(const SketchOptions& options) {
    auto sketch = std::make_unique<testApp>();
    sketch->oscPort = options.port;
    sketch->trailLimit = options.trailLimit;
    sketch->clearAfterIdleSeconds = options.clearAfterIdleSeconds;
    return sketch;
}

// Options every run shares; the error says why they cannot be met.
bool commonOptions(const SketchOptions& options, ShowApp::Options* show, std::string* error) {
    if (!options.saveFramesDir.empty()) {
        const std::string why = prepareFramesFolder(options.saveFramesDir);
        if (!why.empty()) {
            *error = "--save-frames " + options.saveFramesDir + ": " + why;
            return false;
        }
    }
    show->saveFramesDir = options.saveFramesDir;
    show->saveEvery = options.saveEvery;
    return true;
}

int runInWindow(const SketchOptions& options, const MonitorArea& monitor) {
    ShowApp::Options show;
    std::string error;
    if (!commonOptions(options, &show, &error)) {
        return refuse(error);
    }
    int width = kWindowWidth;
    int height = kWindowHeight;
    int mode = OF_FULLSCREEN;
    static ofAppGlutWindow window;
    if (!options.recordPath.empty()) {
        show.recorder = show::Writer::open(options.recordPath, &error);
        if (!show.recorder) {
            return refuse("cannot record to " + options.recordPath + ": " + error);
        }
    } else if (!options.replayPath.empty()) {
        show.replay = loadRecording(options.replayPath, &error);
        if (!show.replay) {
            return refuse(error);
        }
        // The sketch maps OSC cursors through the window's size: the replay
        // needs the recorded one.
        width = show.replay->header().width;
        height = show.replay->header().height;
        mode = OF_WINDOW;
        show.reshapeWindow = [](int w, int h) { window.setWindowShape(w, h); };
        if (options.exitAtEnd) {
            show.endOfShow = [] { std::exit(0); };
        }
    }

    // Each frame's long trail curve and the driver's binning of it allocate
    // and free the same large blocks; keeping them in the process saves the
    // page faults of taking them from the system again in every frame
    // (bench/sketch/README.md).
    ofKeepFreedHeapMemory();
    if (monitor.width > 0) {
        // GLUT's full screen is the whole X screen, every monitor of it: a
        // window of the monitor's size at its place covers that one alone.
        ofSetupOpenGL(&window, monitor.width, monitor.height, OF_WINDOW);
        window.setWindowPosition(monitor.x, monitor.y);
    } else {
        ofSetupOpenGL(&window, width, height, mode);
    }
    std::unique_ptr<testApp> sketch = configuredSketch(options);
    if (options.installation) {
        static InstallationMode installation;  // lives until after the exit callback
        if (!installation.start(options, error)) {
            return refuse(error);
        }
    }
    const bool classic = !show.recorder && !show.replay && show.saveFramesDir.empty();
    if (classic) {
        ofRunApp(sketch.release());
    } else {
        ofRunApp(new ShowApp(std::move(sketch), std::move(show)));
    }
    return 0;
}

volatile sig_atomic_t interrupted = 0;

void onInterrupt(int /*signal*/) { interrupted = 1; }

// Ctrl-C ends the render after the frame being drawn, and the file is
// finished so that what was rendered plays.
void catchInterrupt() {
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

int runRender(const SketchOptions& options) {
    ShowApp::Options show;
    std::string error;
    if (!commonOptions(options, &show, &error)) {
        return refuse(error);
    }
    if (options.renderFps != std::floor(options.renderFps)) {
        return refuse("--fps takes a whole number of frames per second for a video");
    }
    const int fps = static_cast<int>(options.renderFps);
    show.replay = loadRecording(options.renderPath, &error);
    if (!show.replay) {
        return refuse(error);
    }
    // A render keeps the size the recording started with: the video has one
    // size throughout.
    const int width = show.replay->header().width;
    const int height = show.replay->header().height;
    const int scale = options.renderScale;
    const int frames = static_cast<int>(show.replay->frameCount());

    static ofAppHeadlessWindow window(frames, static_cast<float>(fps), scale);
    ofSetupOpenGL(&window, width, height, OF_WINDOW);
    if (!window.isOpen()) {
        return refuse("cannot render: " + window.openError());
    }
    static ofVideoEncoder encoder;
    error = encoder.open(options.outPath, width * scale, height * scale, fps);
    if (!error.empty()) {
        return refuse("cannot render to " + options.outPath + ": " + error);
    }

    show.endOfShow = [] { window.requestStop(); };
    ofRenderProgress progress(frames);
    std::string failure;
    std::vector<unsigned char> rgba;
    window.setFrameCallback([&](int /*frameNum*/) {
        int w = 0;
        int h = 0;
        if (!ofReadScreenPixels(rgba, w, h) || w != width * scale || h != height * scale) {
            failure = "the frame could not be read back at " + std::to_string(width * scale) + "x" +
                      std::to_string(height * scale);
            return false;
        }
        failure = encoder.addFrame(rgba.data());
        if (!failure.empty()) {
            return false;
        }
        progress.frameDone();
        return interrupted == 0;
    });
    catchInterrupt();
    ofRunApp(new ShowApp(std::make_unique<testApp>(), std::move(show)));
    progress.finish();
    if (!failure.empty()) {
        encoder.abandon();
        return refuse("render failed: " + failure);
    }
    failure = encoder.finish();
    if (!failure.empty()) {
        return refuse("render failed: " + failure);
    }
    if (interrupted != 0) {
        std::fprintf(stderr, "particles: interrupted: %s holds the first %d of %d frames\n", options.outPath.c_str(),
                     encoder.framesWritten(), frames);
        return 130;
    }
    return 0;
}

}  // namespace

int refuse(const std::string& line) {
    std::fprintf(stderr, "particles: %s\n", line.c_str());
    return kExitRefused;
}

int runSketch(const SketchOptions& options, const MonitorArea& monitor) {
    if (!options.renderPath.empty()) {
        return runRender(options);
    }
    return runInWindow(options, monitor);
}
