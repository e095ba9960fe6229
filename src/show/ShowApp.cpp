// The show wrapper's frame: deliver or note the input, run the sketch, keep
// the picture when asked, and keep to the show's clock.
#define GL_GLEXT_PROTOTYPES  // glWindowPos2i, in GL since 1.4
#include "ShowApp.h"
#include "ShowClock.h"
#include "ShowSettings.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <unistd.h>  // Required for: STDERR_FILENO

#include <algorithm>  // Required for: std::min()
#include <cstdio>     // Required for: std::snprintf()
#include <cstdlib>    // Required for: rand(), std::atoi()
#include <thread>     // Required for: std::this_thread::sleep_for()
#include <utility>

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofWriteLine.h"
#include "ofMath.h"
#include "ofScreenPixels.h"
#include "ofxOscParameters.h"

using show::Encoder;
using show::RecordKind;

namespace {

// Live window events a recording keeps waiting for later frames when one
// frame has taken all it may; beyond this they are dropped, with a line.
constexpr std::size_t kMaxDeferredEvents = 65536;

// Whether the GL can run a draw for its state alone, producing no pixel
// (rasterizer discard, GL 3.0).
bool canDrawUnseen() {
    static const bool supported = [] {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        return version != nullptr && std::atoi(version) >= 3;
    }();
    return supported;
}

}  // namespace

ShowApp::ShowApp(std::unique_ptr<testApp> sketch, Options options)
    : sketch_(std::move(sketch)), options_(std::move(options)) {}

void ShowApp::setup() {
    if (replaying()) {
        const show::Recording& recording = *options_.replay;
        ofSeedRandom(recording.header().seed);
        show::applySceneSettings(recording.header().settings, *sketch_);
        reader_ = std::make_unique<show::FrameReader>(recording);
        const bool clocked = options_.videoFps > 0 && recording.hasTimes();
        videoFrames_ = clocked ? show::videoFrameCount(recording, options_.videoFps) : recording.frameCount();
        if (!clocked) {
            options_.videoFps = 0;
        }
        options_.paced = options_.paced && recording.hasTimes();
        sketch_->setup();
        start_ = std::chrono::steady_clock::now();
        return;
    }
    if (options_.recorder) {
        // The runner seeded from the clock; a seed drawn from that, and
        // written down, makes the run repeatable.
        const auto seed = static_cast<std::uint32_t>(rand());
        ofSeedRandom(seed);
        sketch_->observeOscMessages([this](const ofxOscMessage& m) { Encoder::osc(frameRecords_, m); });
        sketch_->idleClearObserver = [this] { Encoder::marker(frameRecords_, RecordKind::IdleClear); };
        sketch_->observeParameterChanges([this](const ofValueParameter& p) {
            Encoder::parameter(frameRecords_, ofxOscParameterMessage(p, p.getValue()));
        });
        // Set up first: whether the port could be opened is a setting the
        // status line shows.
        sketch_->setup();
        show::Header header;
        header.seed = seed;
        header.width = ofGetWidth();
        header.height = ofGetHeight();
        header.settings = show::sceneSettingsOf(*sketch_);
        options_.recorder->start(header);
        start_ = std::chrono::steady_clock::now();
        return;
    }
    sketch_->setup();
}

std::uint64_t ShowApp::microsSince(std::chrono::steady_clock::time_point start) const {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

std::uint64_t ShowApp::recordedMicrosNow() {
    // A pause longer than a recording keeps between two frames (a suspended
    // machine) is kept as the longest it may be: the show goes on from there.
    const std::uint64_t real = microsSince(start_);
    const std::uint64_t step = std::min(real - lastRealMicros_, show::kMaxFrameGapMicros);
    lastRealMicros_ = real;
    return frameMicros_ + step;
}

void ShowApp::update() {
    if (replaying()) {
        if (showOver_) {
            return;
        }
        if (frameAwaitsDraw_) {
            // The window updated again without drawing: the frame is drawn
            // unseen, as the show drew it, before the next one plays.
            finishRecordedFrame(true);
            if (showOver_) {
                return;
            }
        }
        startRecordedFrame();
        if (options_.paced) {
            keepToTheShowsTime();
        }
        deliverRecorded(true);
        sketch_->update();
        frameAwaitsDraw_ = true;
        return;
    }
    if (options_.recorder) {
        if (frameAwaitsDraw_) {
            // Updated again without a draw: the frame is drawn unseen and
            // kept, so that a replay draws what the show drew. A hidden or
            // minimised window goes on like this, never drawing: the run
            // may end here as after a drawn frame.
            drawSketch(true);
            endLiveFrame();
            if (options_.afterFrame) {
                options_.afterFrame();
            }
        }
        frameMicros_ = recordedMicrosNow();
        // Input that the frames before could not take comes first.
        while (!deferred_.empty() && windowEvents_ < show::kMaxWindowEventsPerFrame) {
            const show::Event event = std::move(deferred_.front());
            deferred_.pop_front();
            ++windowEvents_;
            Encoder::event(frameRecords_, event);
            deliver(event);
        }
    }
    sketch_->update();
    if (options_.recorder) {
        Encoder::marker(frameRecords_, RecordKind::Update);
        frameAwaitsDraw_ = true;
    }
}

void ShowApp::draw() {
    if (replaying()) {
        if (showOver_) {
            drawHeldFrame();
            return;
        }
        finishRecordedFrame(false);
    } else {
        drawSketch(false);
        saveFrameIfAsked(ofGetFrameNum());
        if (options_.recorder) {
            endLiveFrame();
        }
    }
    if (options_.afterFrame) {
        options_.afterFrame();
    }
}

void ShowApp::drawSketch(bool unseen) {
    // Unseen draws change the sketch and the GL state as a shown one does;
    // only their pixels are not made. The next frame clears whatever they
    // would have left, unless the sketch keeps its drawings.
    const bool discard = unseen && ofbClearBg() && canDrawUnseen();
    if (discard) {
        glEnable(GL_RASTERIZER_DISCARD);
    }
    sketch_->draw();
    if (discard) {
        glDisable(GL_RASTERIZER_DISCARD);
    }
}

void ShowApp::endLiveFrame() {
    options_.recorder->addFrame(frameMicros_, frameRecords_);
    frameRecords_.clear();
    windowEvents_ = 0;
    frameAwaitsDraw_ = false;
}

void ShowApp::exit() {
    sketch_->exit();
    if (options_.recorder) {
        options_.recorder->finish(recordedMicrosNow());
    }
}

void ShowApp::startRecordedFrame() {
    reader_->next(&frame_);
    nextEvent_ = 0;
    videoFramesBefore_ += videoCopies_;
    videoCopies_ = options_.videoFps > 0
                       ? show::videoFramesShowing(frame_.micros, reader_->nextMicros(), replayFrame_ == 0,
                                                  reader_->atEnd(), videoFrames_, options_.videoFps)
                       : 1;
}

void ShowApp::keepToTheShowsTime() {
    std::uint64_t now = microsSince(start_);
    if (now < frame_.micros) {
        std::this_thread::sleep_for(std::chrono::microseconds(frame_.micros - now));
        return;
    }
    // Late: while the next frame is due as well, this one is played unseen.
    // The last frame is always shown, and so is every frame to be saved.
    while (!reader_->atEnd() && now >= reader_->nextMicros() && !saves(static_cast<int>(replayFrame_)) &&
           ofbClearBg() && canDrawUnseen()) {
        deliverRecorded(true);
        sketch_->update();
        finishRecordedFrame(true);
        startRecordedFrame();
        now = microsSince(start_);
    }
}

void ShowApp::finishRecordedFrame(bool unseen) {
    deliverRecorded(false);
    const int frame = static_cast<int>(replayFrame_);
    // A render leaves out the pixels of frames no video frame shows.
    drawSketch(unseen || (!shownOnVideo() && !saves(frame)));
    if (!unseen) {
        saveFrameIfAsked(frame);
    }
    frameAwaitsDraw_ = false;
    ++replayFrame_;
    if (reader_->atEnd()) {
        showOver_ = true;
        if (options_.endOfShow) {
            options_.endOfShow();
        } else {
            holdLastFrame();
        }
    }
}

void ShowApp::deliverRecorded(bool untilUpdate) {
    const std::vector<show::Event>& events = frame_.events;
    while (nextEvent_ < events.size()) {
        const show::Event& event = events[nextEvent_++];
        if (event.kind == RecordKind::Update) {
            if (untilUpdate) {
                return;
            }
            continue;
        }
        deliver(event);
    }
}

void ShowApp::deliver(const show::Event& e) {
    const bool mouse = e.kind == RecordKind::MousePressed || e.kind == RecordKind::MouseReleased ||
                       e.kind == RecordKind::MouseDragged || e.kind == RecordKind::MouseMoved;
    if (mouse) {
        sketch_->mouseX = e.x;
        sketch_->mouseY = e.y;
    }
    switch (e.kind) {
        case RecordKind::MousePressed: sketch_->mousePressed(e.x, e.y, e.button); break;
        case RecordKind::MouseReleased:
            sketch_->mouseReleased(e.x, e.y, e.button);
            sketch_->mouseReleased();
            break;
        case RecordKind::MouseDragged: sketch_->mouseDragged(e.x, e.y, e.button); break;
        case RecordKind::MouseMoved: sketch_->mouseMoved(e.x, e.y); break;
        case RecordKind::KeyPressed: sketch_->keyPressed(e.x); break;
        case RecordKind::KeyReleased: sketch_->keyReleased(e.x); break;
        case RecordKind::Resized:
            if (options_.reshapeWindow && (e.x != ofGetWidth() || e.y != ofGetHeight())) {
                options_.reshapeWindow(e.x, e.y);
            }
            sketch_->windowResized(e.x, e.y);
            break;
        // A change goes where the live one was made: among the messages the
        // update takes, in their order.
        case RecordKind::OscMessage:
        case RecordKind::Parameter: sketch_->feedOscMessage(e.message); break;
        case RecordKind::IdleClear: sketch_->clearScene(); break;
        case RecordKind::Update: break;
    }
}

bool ShowApp::shownOnVideo() const {
    return videoCopies_ > 0 && videoFramesBefore_ + videoCopies_ > options_.firstVideoFrameShown;
}

bool ShowApp::saves(int frame) const {
    return !options_.saveFramesDir.empty() && !saveFailed_ && frame % options_.saveEvery == 0;
}

void ShowApp::saveFrameIfAsked(int frame) {
    if (!saves(frame)) {
        return;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06d.png", frame);
    if (!ofSaveScreen(options_.saveFramesDir + name)) {
        // One line, not one a frame: the show goes on without its pictures.
        saveFailed_ = true;
        ofWriteLine(STDERR_FILENO, "particles: saving frames stopped: " + ofSaveScreenError() + "\n");
    }
}

void ShowApp::holdLastFrame() { ofReadScreenPixels(heldPixels_, heldWidth_, heldHeight_); }

void ShowApp::drawHeldFrame() {
    if (heldPixels_.empty()) {
        return;
    }
    // Rows are kept top down; drawn from the top row with a downward zoom.
    glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glPixelZoom(1.0f, -1.0f);
    glWindowPos2i(0, heldHeight_);
    glDrawPixels(heldWidth_, heldHeight_, GL_RGBA, GL_UNSIGNED_BYTE, heldPixels_.data());
    glPopAttrib();
}

// Live input: noted and passed on while recording, ignored while replaying.

void ShowApp::takeLive(const show::Event& event) {
    if (replaying()) {
        return;
    }
    if (options_.recorder) {
        if (event.kind == RecordKind::Resized && (event.x > show::kMaxWindowSide || event.y > show::kMaxWindowSide)) {
            options_.recorder->stop("the window grew to " + std::to_string(event.x) + "x" + std::to_string(event.y) +
                                    ", larger than a recording keeps (" + std::to_string(show::kMaxWindowSide) +
                                    " pixels each way)");
        }
        if (windowEvents_ >= show::kMaxWindowEventsPerFrame) {
            // The frame has taken all it may: the rest wait, in order, as
            // OSC messages beyond an update's share do.
            if (deferred_.size() < kMaxDeferredEvents) {
                deferred_.push_back(event);
            } else if (!deferralFull_) {
                deferralFull_ = true;
                ofWriteLine(STDERR_FILENO,
                            "particles: more mouse and key events than the frames can take: the "
                            "rest are dropped\n");
            }
            return;
        }
        ++windowEvents_;
        Encoder::event(frameRecords_, event);
    }
    deliver(event);
}

void ShowApp::windowResized(int w, int h) { takeLive(show::Event::of(RecordKind::Resized, w, h)); }
void ShowApp::keyPressed(int key) { takeLive(show::Event::of(RecordKind::KeyPressed, key)); }
void ShowApp::keyReleased(int key) { takeLive(show::Event::of(RecordKind::KeyReleased, key)); }
void ShowApp::mouseMoved(int x, int y) { takeLive(show::Event::of(RecordKind::MouseMoved, x, y)); }
void ShowApp::mouseDragged(int x, int y, int button) {
    takeLive(show::Event::of(RecordKind::MouseDragged, x, y, button));
}
void ShowApp::mousePressed(int x, int y, int button) {
    takeLive(show::Event::of(RecordKind::MousePressed, x, y, button));
}
void ShowApp::mouseReleased(int x, int y, int button) {
    takeLive(show::Event::of(RecordKind::MouseReleased, x, y, button));
}
