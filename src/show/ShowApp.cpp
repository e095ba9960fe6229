// The show wrapper's frame: deliver or note the input, run the sketch, keep
// the picture when asked.
#define GL_GLEXT_PROTOTYPES  // glWindowPos2i, in GL since 1.4
#include "ShowApp.h"
#include "ShowSettings.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <unistd.h>  // Required for: STDERR_FILENO

#include <cstdio>   // Required for: std::snprintf()
#include <cstdlib>  // Required for: rand()
#include <utility>

#include "ofAppRunner.h"
#include "ofWriteLine.h"
#include "ofMath.h"
#include "ofScreenPixels.h"
#include "ofxOscParameters.h"

using show::Encoder;
using show::RecordKind;

ShowApp::ShowApp(std::unique_ptr<testApp> sketch, Options options)
    : sketch_(std::move(sketch)), options_(std::move(options)) {}

void ShowApp::setup() {
    if (replaying()) {
        ofSeedRandom(options_.replay->header().seed);
        show::applySceneSettings(options_.replay->header().settings, *sketch_);
    } else if (options_.recorder) {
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
        return;
    }
    sketch_->setup();
}

void ShowApp::update() {
    if (replaying()) {
        if (showOver_) {
            return;
        }
        events_ = options_.replay->frame(replayFrame_);
        nextEvent_ = 0;
        deliverRecorded(true);
        sketch_->update();
        return;
    }
    sketch_->update();
    if (options_.recorder) {
        Encoder::marker(frameRecords_, RecordKind::Update);
    }
}

void ShowApp::draw() {
    if (replaying()) {
        if (showOver_) {
            drawHeldFrame();
            return;
        }
        deliverRecorded(false);
    }
    sketch_->draw();
    saveFrameIfAsked();
    if (options_.recorder) {
        options_.recorder->addFrame(frameRecords_);
        frameRecords_.clear();
    }
    if (replaying() && ++replayFrame_ == options_.replay->frameCount()) {
        showOver_ = true;
        if (options_.endOfShow) {
            options_.endOfShow();
        } else {
            holdLastFrame();
        }
    }
}

void ShowApp::exit() {
    sketch_->exit();
    if (options_.recorder) {
        options_.recorder->finish();
    }
}

void ShowApp::deliverRecorded(bool untilUpdate) {
    while (nextEvent_ < events_.size()) {
        const show::Event& event = events_[nextEvent_++];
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

void ShowApp::saveFrameIfAsked() {
    const int frame = ofGetFrameNum();
    if (options_.saveFramesDir.empty() || saveFailed_ || frame % options_.saveEvery != 0) {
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
