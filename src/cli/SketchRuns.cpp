// The particles program's runs. Everything that can be refused (a file that
// cannot be written or read, a folder for frames that cannot take them) is
// refused here, before a window opens, so a show never starts to fail later.
#include "SketchRuns.h"

#include <fcntl.h>     // Required for: open()
#include <signal.h>    // Required for: sigaction(), SIGINT, SIGTERM
#include <sys/stat.h>  // Required for: mkdir(), stat()
#include <unistd.h>    // Required for: access(), dup2()

#include <algorithm>  // Required for: std::max()
#include <cerrno>
#include <cmath>  // Required for: std::floor()
#include <cstdio>
#include <cstdlib>  // Required for: std::exit()
#include <cstring>  // Required for: std::strerror()
#include <limits>   // Required for: std::numeric_limits
#include <memory>
#include <string>
#include <vector>

#include "InstallationMode.h"
#include "ShowApp.h"
#include "ShowClock.h"
#include "RenderEncoderThread.h"
#include "RenderPart.h"
#include "ShowReader.h"
#include "ShowSettings.h"
#include "ShowWriter.h"
#include "ofAppGlutWindow.h"
#include "ofAppHeadlessWindow.h"
#include "ofAppRunner.h"
#include "ofHeapPolicy.h"
#include "ofRenderProgress.h"
#include "ofScreenPixels.h"
#include "ofPrintable.h"
#include "ofPngWriter.h"
#include "ofVideoEncoder.h"
#include "testApp.h"

// Last: Xlib's macros (None, Status, Bool) would bend the headers above.
#include <X11/Xlib.h>  // Required for: XOpenDisplay()

namespace {

constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
// As when GLUT itself finds no display.
constexpr int kExitNoDisplay = 1;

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

// Reads a recording whole into `played`; returns "" or why it cannot be played.
std::string loadRecording(const std::string& path, std::shared_ptr<const show::Recording>& played) {
    auto recording = std::make_shared<show::Recording>();
    show::ReadFault fault;
    if (!recording->readFile(path, &fault)) {
        return path + ": byte " + std::to_string(fault.offset) + ": " + fault.what;
    }
    const std::string unplayable = show::checkSceneSettings(recording->header().settings);
    if (!unplayable.empty()) {
        return path + ": " + unplayable;
    }
    if (!recording->endedCleanly()) {
        std::fprintf(stderr,
                     "particles: %s: the recording was cut short (it stops at byte %zu without its end): "
                     "playing its %zu whole frames\n",
                     ofPrintable(path).c_str(), recording->cutOffset(), recording->frameCount());
    }
    if (!recording->hasTimes()) {
        std::fprintf(stderr,
                     "particles: %s: recorded by an older particles without the frames' times: played one frame "
                     "after another, as fast as they are drawn\n",
                     ofPrintable(path).c_str());
    }
    played = std::move(recording);
    return "";
}

// Options every run shares; returns "" or why they cannot be met.
std::string commonOptions(const SketchOptions& options, ShowApp::Options& show) {
    if (!options.saveFramesDir.empty()) {
        const std::string why = prepareFramesFolder(options.saveFramesDir);
        if (!why.empty()) {
            return "--save-frames " + options.saveFramesDir + ": " + why;
        }
        // The PNG encoder is opened now, so that a video library that cannot
        // be loaded stops the run before its first frame, not after it.
        ofPngEncoder encoder;
        const std::string noEncoder = encoder.prepare(1, 1);
        if (!noEncoder.empty()) {
            return "--save-frames " + options.saveFramesDir + ": " + noEncoder;
        }
    }
    show.saveFramesDir = options.saveFramesDir;
    show.saveEvery = options.saveEvery;
    return "";
}

// The signal that asked the run to stop, or 0.
volatile sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) { stopSignal = signal; }

// SIGINT and SIGTERM (Ctrl-C, a service manager, kill, a scheduler ending a
// job) only note which came; the frame loop ends the run between two
// frames, so that a recording gets its end and a render's file is finished
// and plays.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// GLUT alone says only that it "failed to open display" and exits: this
// says which display, and the two ways to run without one.
bool displayAnswers() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "particles: cannot open the X display%s%s: run it on a virtual one with "
                     "xvfb-run -a particles ..., or render a recording with no display at all: "
                     "particles --render FILE --out show.mp4\n",
                     name == nullptr || name[0] == '\0' ? " (DISPLAY is not set)" : " ",
                     name == nullptr ? "" : ofPrintable(name).c_str());
        return false;
    }
    // Left open for the life of the process: were it the server's only
    // client, closing it would make an X server without -noreset (Xvfb's
    // default) reset itself, and GLUT, connecting a moment later, would find
    // no display.
    return true;
}

int runInWindow(const SketchOptions& options, const MonitorArea& monitor) {
    ShowApp::Options show;
    std::string error = commonOptions(options, show);
    if (!error.empty()) {
        return refuse(error);
    }
    ofParameterPreset preset;
    const std::string& presetPath = options.scene.presetPath;
    error = presetPath.empty() ? "" : preset.readFile(presetPath);
    if (!error.empty()) {
        return refuse("--preset " + error);
    }
    int width = kWindowWidth;
    int height = kWindowHeight;
    int mode = OF_FULLSCREEN;
    static ofAppGlutWindow window;
    if (!options.recordPath.empty()) {
        if (!displayAnswers()) {
            return kExitNoDisplay;  // before a file is made to record to
        }
        error = show::Writer::open(options.recordPath, show.recorder);
        if (!error.empty()) {
            return refuse("cannot record to " + options.recordPath + ": " + error);
        }
        // Ctrl-C and SIGTERM end the show between two frames, through the
        // usual exit, so the file gets its end.
        catchStopSignals();
        show.afterFrame = [] {
            if (stopSignal != 0) {
                std::exit(128 + stopSignal);
            }
        };
    } else if (!options.replayPath.empty()) {
        error = loadRecording(options.replayPath, show.replay);
        if (!error.empty()) {
            return refuse(error);
        }
        // The sketch maps OSC cursors through the window's size: the replay
        // needs the recorded one.
        width = show.replay->header().width;
        height = show.replay->header().height;
        mode = OF_WINDOW;
        show.paced = true;
        show.reshapeWindow = [](int w, int h) { window.setWindowShape(w, h); };
        if (options.exitAtEnd) {
            show.endOfShow = [] { std::exit(0); };
        }
    }
    if (options.recordPath.empty() && !displayAnswers()) {
        return kExitNoDisplay;  // (a replay's recording was found good first)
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
    if (show.recorder) {
        // A recording keeps window sizes up to a limit; full screen takes
        // the screen's size at the first frame.
        const ofPoint screen = window.getScreenSize();
        const ofPoint size = window.getWindowSize();
        const bool fullScreen = window.getWindowMode() == OF_FULLSCREEN;
        const int wide = static_cast<int>(fullScreen ? screen.x : size.x);
        const int high = static_cast<int>(fullScreen ? screen.y : size.y);
        if (wide > show::kMaxWindowSide || high > show::kMaxWindowSide) {
            show.recorder.reset();
            std::remove(options.recordPath.c_str());
            return refuse("cannot record a window of " + std::to_string(wide) + "x" + std::to_string(high) +
                          ": a recording keeps at most " + std::to_string(show::kMaxWindowSide) + " pixels each way");
        }
    }
    if (options.fps >= 0.0) {
        // A cap asked for on the command line, with the driver's vertical
        // sync; 0 asks for neither. Without --fps the loop is the classic one.
        ofSetFrameRate(static_cast<float>(options.fps));
        ofSetVerticalSync(options.fps > 0.0);
    }
    // A replay's recording gives the sketch its own settings when it starts.
    auto sketch = std::make_unique<testApp>(options.scene);
    sketch->preset = std::move(preset);
    if (options.installation) {
        static InstallationMode installation;  // lives until after the exit callback
        error = installation.start(options.scene.oscPort, options.scene.oscQueryPort, options.phoneRemote);
        if (!error.empty()) {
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

// The sketch echoes the input it takes on standard output; in a render that
// input is the recording's, already seen when it was played, and hundreds of
// lines a second would bury the progress line. Standard output goes nowhere
// while a render draws.
void silenceSketchEcho() {
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, STDOUT_FILENO);
        close(nothing);
    }
}

int runRender(const SketchOptions& options) {
    ShowApp::Options show;
    std::string error = commonOptions(options, show);
    if (!error.empty()) {
        return refuse(error);
    }
    const double fpsAsked = options.fps < 0.0 ? SketchOptions::kDefaultRenderFps : options.fps;
    if (fpsAsked != std::floor(fpsAsked)) {
        return refuse("--fps takes a whole number of frames per second for a video");
    }
    const int fps = static_cast<int>(fpsAsked);
    error = loadRecording(options.renderPath, show.replay);
    if (!error.empty()) {
        return refuse(error);
    }
    const show::Recording& recording = *show.replay;
    // The video has one size throughout: the largest the window had, so a
    // show that went full screen after its first frames is drawn as the
    // screen showed it, each frame in the window's size at its time.
    const int width = recording.header().width;
    const int height = recording.header().height;
    const int canvasWidth = recording.widestWindow();
    const int canvasHeight = recording.highestWindow();
    const int scale = options.renderScale;
    const int recordedFrames = static_cast<int>(recording.frameCount());
    // By the show's clock, each video frame shows what was on screen at its
    // time; every recorded frame is still played, as the show played it.
    const bool clocked = recording.hasTimes() && !options.everyFrame;
    show.videoFps = clocked ? fps : 0;
    const std::uint64_t videoFrames =
        clocked ? show::videoFrameCount(recording, fps) : static_cast<std::uint64_t>(recordedFrames);
    if (videoFrames > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return refuse("the show lasts longer than a video of " + std::to_string(fps) + " frames a second can hold");
    }
    // A part renders its span of the video alone; every recorded frame
    // before it is still played (the scene depends on them), but none of
    // them is read back or encoded.
    const show::FrameSpan span = show::spanOfPart(videoFrames, {options.partIndex, options.partCount});
    if (span.first == span.end) {
        return refuse("the video has " + std::to_string(videoFrames) + " frames: too few for " +
                      std::to_string(options.partCount) + " parts");
    }
    const int frames = static_cast<int>(span.end - span.first);

    // The encoder first: what it refuses (a path, a size) is refused before
    // the GL allocates a picture of that size.
    const int videoWidth = std::max(width, canvasWidth) * scale;
    const int videoHeight = std::max(height, canvasHeight) * scale;
    static ofVideoEncoder encoder;
    error = encoder.open(options.outPath, videoWidth, videoHeight, fps, static_cast<int>(span.first));
    if (!error.empty()) {
        return refuse("cannot render to " + options.outPath + ": " + error);
    }
    // As the window does: the read-back's and the driver's large blocks are
    // reused frame after frame instead of faulted in afresh.
    ofKeepFreedHeapMemory();
    static ofAppHeadlessWindow window(recordedFrames, static_cast<float>(fps), scale);
    window.setCanvasSize(canvasWidth, canvasHeight);
    ofSetupOpenGL(&window, width, height, OF_WINDOW);
    if (!window.isOpen() || window.getCanvasWidth() != videoWidth || window.getCanvasHeight() != videoHeight) {
        encoder.abandon();
        return refuse("cannot render: " + (window.isOpen() ? "the GL surface is not " + std::to_string(videoWidth) +
                                                                 "x" + std::to_string(videoHeight)
                                                           : window.openError()));
    }

    show.endOfShow = [] { window.requestStop(); };
    show.reshapeWindow = [](int w, int h) { window.setWindowShape(w, h); };
    show.firstVideoFrameShown = span.first;
    ofRenderProgress progress(frames);
    std::string failure;
    // The encoder works on its own thread while the next frames are drawn.
    RenderEncoderThread encoding(encoder,
                                 static_cast<std::size_t>(videoWidth) * static_cast<std::size_t>(videoHeight) * 4);
    std::uint64_t progressShown = 0;
    const auto showProgress = [&] {
        for (const std::uint64_t encoded = encoding.framesEncoded(); progressShown < encoded; ++progressShown) {
            progress.frameDone();
        }
    };
    auto* app = new ShowApp(std::make_unique<testApp>(), std::move(show));
    std::uint64_t nextVideoFrame = 0;
    window.setFrameCallback([&](int /*frameNum*/) {
        // The video frames that show the frame just drawn, within the span.
        const std::uint64_t copies = app->videoFramesOfLastFrame();
        const std::uint64_t from = std::max(nextVideoFrame, span.first);
        const std::uint64_t to = std::min(nextVideoFrame + copies, span.end);
        nextVideoFrame += copies;
        if (from < to) {
            // The frame being drawn is queued whole (within the span),
            // Ctrl-C or not.
            if (!ofReadSurfacePixels(encoding.nextPicture(), videoWidth, videoHeight)) {
                failure = "the frame could not be read back at " + std::to_string(videoWidth) + "x" +
                          std::to_string(videoHeight);
                return false;
            }
            encoding.submit(to - from);
            failure = encoding.failure();
            if (!failure.empty()) {
                return false;
            }
            showProgress();
        }
        // A part that ends before the show does is done here.
        return stopSignal == 0 && !(span.end < videoFrames && nextVideoFrame >= span.end);
    });
    catchStopSignals();
    silenceSketchEcho();
    ofRunApp(app);
    // What was queued when the render stopped is in the file, as its line says.
    encoding.drain();
    showProgress();
    progress.finish();
    if (failure.empty()) {
        failure = encoding.failure();
    }
    if (!failure.empty()) {
        encoder.abandon();
        return refuse("render failed: " + failure);
    }
    failure = encoder.finish();
    if (!failure.empty()) {
        return refuse("render failed: " + failure);
    }
    if (stopSignal != 0) {
        std::fprintf(stderr, "particles: %s: %s holds the first %d of %d frames\n",
                     stopSignal == SIGTERM ? "terminated" : "interrupted", ofPrintable(options.outPath).c_str(),
                     encoder.framesWritten(), frames);
        return 128 + stopSignal;  // as the shell reports a program the signal ended
    }
    return 0;
}

}  // namespace

// The line may quote a recording, a settings file or a monitor's name:
// escaped, so that what they hold shows and does not act on the terminal.
int refuse(const std::string& line) {
    std::fprintf(stderr, "particles: %s\n", ofPrintable(line).c_str());
    return kExitRefused;
}

int runSketch(const SketchOptions& options, const MonitorArea& monitor) {
    if (!options.renderPath.empty()) {
        return runRender(options);
    }
    return runInWindow(options, monitor);
}
