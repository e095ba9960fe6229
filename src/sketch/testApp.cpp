// The sketch's frame: take in OSC, move the trail and the particles, draw
// them, then shake the particles. Drawing state is deliberately carried from
// one frame into the next (the first trail circle uses the colour the
// previous frame ended with).
#include "testApp.h"

#include <algorithm>  // Required for: std::min(), std::all_of(), std::copy()
#include <chrono>     // Required for: std::chrono::steady_clock
#include <cmath>      // Required for: std::isfinite(), std::fabs()
#include <cstddef>    // Required for: std::ptrdiff_t
#include <cstdio>
#include <iterator>  // Required for: std::begin(), std::end()
#include <sstream>
#include <utility>   // Required for: std::move()
#include <unistd.h>  // Required for: STDOUT_FILENO, STDERR_FILENO

#include <Poco/Delegate.h>

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofLimitedLines.h"
#include "ofWriteLine.h"
#include "ofMath.h"
#include "ofUtils.h"
#include "ofxOscMessage.h"
#include "ofxOscParameters.h"

namespace {
// One line on standard output, each value formatted as std::cout formats it
// and separated by a space, written at once and never waiting: a pipe that
// nobody reads costs the line, not the frame.
template <typename First, typename... Rest>
void echo(const First& first, const Rest&... rest) {
    thread_local std::ostringstream line;
    line.str("");
    line << first;
    ((line << ' ' << rest), ...);
    line << '\n';
    ofWriteLine(STDOUT_FILENO, line.str());
}

// Any peer can send parameter messages as fast as it likes: what is wrong
// with them is said a few times a second at most.
ofLimitedLines& parameterLines() {
    static ofLimitedLines lines("particles: %ld more parameter lines held back\n", std::chrono::seconds(1), 10);
    return lines;
}

int channel(float value) { return ofTruncateToInt(value); }
}  // namespace

testApp::testApp(SceneSettings chosen) : settings(std::move(chosen)) {
    params.root.changed += Poco::delegate(this, &testApp::onParameterChanged);
}

testApp::~testApp() { params.root.changed -= Poco::delegate(this, &testApp::onParameterChanged); }

double testApp::steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void testApp::setup() {
    const ofColor& bg = params.background;
    ofBackground(channel(bg.r), channel(bg.g), channel(bg.b));
    if (!oscFromFeed) {
        startListening();
    }
    handOverBounds();
    applyPreset();
    if (!oscFromFeed && settings.oscQueryPort > 0) {
        // After the preset, so controllers first see the values the show starts with.
        controllers.start(params.root, settings.oscQueryPort, listening ? settings.oscPort : 0);
    }
    readoutX = 0;
    readoutY = 0;
    lastInputSeconds = idleClock();
}

void testApp::handOverBounds() {
    // The fields keep their exact values; the parameters show them from now on.
    handingOverBounds = true;
    params.trailLimit.set(static_cast<int>(std::min<size_t>(settings.trailLimit, SketchParameters::kMaxTrailLimit)));
    params.clearAfterIdle.set(static_cast<float>(settings.clearAfterIdleSeconds));
    handingOverBounds = false;
}

void testApp::applyPreset() {
    if (oscFromFeed || preset.empty()) {
        return;
    }
    for (const std::string& problem : preset.applyTo(params.root)) {
        ofWriteLine(STDERR_FILENO, "particles: preset: " + problem + "\n");
    }
}

void testApp::savePreset() {
    const std::string path =
        settings.presetPath.empty() ? std::string(SceneSettings::kDefaultPresetSavePath) : settings.presetPath;
    const std::string error = ofSavePreset(params.root, path);
    if (error.empty()) {
        echo("parameters saved to", path);
    } else {
        ofWriteLine(STDERR_FILENO, "particles: cannot save the parameters: " + error + "\n");
    }
}

void testApp::onParameterChanged(const void* /*sender*/, ofParameterChangeArgs& args) {
    const ofValueParameter* changed = args.parameter;
    if (changed == &params.background) {
        const ofColor& bg = params.background;
        ofBackground(channel(bg.r), channel(bg.g), channel(bg.b));
    } else if (changed == &params.circleResolution) {
        ofSetCircleResolution(params.circleResolution);
    } else if (changed == &params.trailLimit && !handingOverBounds) {
        settings.trailLimit = static_cast<size_t>(params.trailLimit.get());
    } else if (changed == &params.clearAfterIdle && !handingOverBounds && !oscFromFeed) {
        // A replay plays the recorded idle clears; its own clock adds none.
        settings.clearAfterIdleSeconds = params.clearAfterIdle;
    }
    if (parameterObserver && !handingOverBounds) {
        parameterObserver(*changed);
    }
}

void testApp::observeParameterChanges(std::function<void(const ofValueParameter&)> observer) {
    parameterObserver = std::move(observer);
}

void testApp::startListening() {
    // Written at once like the echoes, so that a logger reading a pipe sees it now.
    echo("listening for osc messages on port", settings.oscPort);
    try {
        receiver.setup(settings.oscPort);
        listening = true;
    } catch (const std::exception& e) {
        // Another program holds the port: the sketch still works by mouse.
        std::string reason = e.what();
        while (!reason.empty() && reason.back() == '\n') {
            reason.pop_back();
        }
        ofWriteLine(STDERR_FILENO, "cannot listen for osc messages on port " + std::to_string(settings.oscPort) + " (" +
                                       reason + "): running without osc\n");
    }
}

void testApp::update() {
    // A replay's changes come in its recording; live requests wait unused.
    if (!oscFromFeed) {
        params.root.applyRequestedChanges();
    }
    // Once the first frame is on screen: the window comes first.
    if (ofGetFrameNum() > 0) {
        controllers.advertise();
    }
    // Decided before the drain, so that input taken in this update counts
    // from the next one on.
    clearIfIdle();
    drainOscMessages();
    limitTrail();
    moveTrail();
    moveParticles();
}

void testApp::drainOscMessages() {
    if (oscFromFeed) {
        while (!fedMessages.empty()) {
            takeOscMessage(fedMessages.front());
            fedMessages.pop_front();
        }
        return;
    }
    // Only what is queued now, and no more than the limit: later arrivals
    // and the rest wait for the next frames, in order, so a peer sending
    // faster than we drain cannot stall the frame loop.
    for (size_t pending = std::min(receiver.getNumWaitingMessages(), kMaxMessagesPerUpdate); pending > 0; --pending) {
        ofxOscMessage m;
        if (!receiver.getNextMessage(&m)) {
            break;  // a full queue dropped its oldest while we worked
        }
        takeOscMessage(m);
    }
}

void testApp::takeOscMessage(const ofxOscMessage& m) {
    const std::string address = m.getAddress();
    if (ofxOscIsParameterAddress(params.root, address)) {
        // Kept by a recording as the change it makes, not as a message.
        takeParameterMessage(m);
        return;
    }
    void (testApp::*handler)(const ofxOscMessage&) = nullptr;
    if (address == kTuioCursorAddress) {
        handler = &testApp::handleCursor;
    } else if (address == kAccelerometerAddress) {
        handler = &testApp::handleAccelerometer;
    } else if (address == kClearAddress) {
        handler = &testApp::handleClear;
    } else {
        return;
    }
    if (oscObserver) {
        oscObserver(m);
    }
    (this->*handler)(m);
}

void testApp::takeParameterMessage(const ofxOscMessage& m) {
    const ofParameterSetResult result = ofxOscSetParameter(params.root, m);
    if (!result.reason.empty()) {
        parameterLines().print("particles: %s\n", result.reason.c_str());
    }
}

void testApp::observeOscMessages(std::function<void(const ofxOscMessage&)> observer) {
    oscObserver = std::move(observer);
}

void testApp::takeOscFromFeed(bool shownAsListening) {
    oscFromFeed = true;
    listening = shownAsListening;
}

void testApp::feedOscMessage(const ofxOscMessage& m) { fedMessages.push_back(m); }

void testApp::clearIfIdle() {
    // Once per idle spell: a scene already cleared stays as it is until the
    // next input.
    if (settings.clearAfterIdleSeconds <= 0 || clearedSinceInput) {
        return;
    }
    if (idleClock() - lastInputSeconds >= settings.clearAfterIdleSeconds) {
        clearScene();
        clearedSinceInput = true;
        if (idleClearObserver) {
            idleClearObserver();
        }
    }
}

void testApp::noteInput() {
    lastInputSeconds = idleClock();
    clearedSinceInput = false;
}

void testApp::limitTrail() {
    // Once per update, after the drain has added its points: one erase from
    // the front however many points came in, so the cost stays linear.
    const size_t limit = settings.trailLimit;
    if (limit > 0 && trailPoints.size() > limit) {
        const auto excess = static_cast<std::ptrdiff_t>(trailPoints.size() - limit);
        trailPoints.erase(trailPoints.begin(), trailPoints.begin() + excess);
    }
}

void testApp::handleCursor(const ofxOscMessage& m) {
    // TUIO sends "alive" (session ids) and "fseq" (frame number) at the same
    // address with every frame; only "set" carries a cursor position.
    if (m.getNumArgs() <= 3 || m.getArgType(0) != ofxOscTypeString || m.getArgAsString(0) != kTuioSetCommand) {
        return;
    }
    const int cursorId = m.getArgAsInt32(1);
    const float x = m.getArgAsFloat(2);  // 0-1 across the window
    const float y = m.getArgAsFloat(3);  // 0-1 down the window
    echo(cursorId, x, y);

    const float px = static_cast<float>(ofGetWidth()) * x;
    const float py = static_cast<float>(ofGetHeight()) * y;
    if (!std::isfinite(px) || !std::isfinite(py)) {
        return;
    }
    mouseDragged(ofTruncateToInt(px), ofTruncateToInt(py), 0);
}

void testApp::handleAccelerometer(const ofxOscMessage& m) {
    const float reading[3] = {m.getArgAsFloat(0), m.getArgAsFloat(1), m.getArgAsFloat(2)};
    echo(reading[0], reading[1], reading[2]);
    // One NaN or infinity pushed into every point would stay there for good,
    // and so would a finite reading so large that its push overflows within
    // a few frames. A reading is one sample of the device, so it is kept or
    // ignored whole.
    const auto plausible = [](float g) { return std::fabs(g) <= kMaxTilt; };  // false for NaN too
    if (!std::all_of(std::begin(reading), std::end(reading), plausible)) {
        return;
    }
    std::copy(std::begin(reading), std::end(reading), std::begin(accel));
    noteInput();
}

void testApp::handleClear(const ofxOscMessage& m) {
    // For an installation without a mouse at the screen. With arguments it
    // is not the request this sketch knows, and is ignored.
    if (m.getNumArgs() == 0) {
        mousePressed(0, 0, 0);
    }
}

void testApp::moveTrail() {
    const float jitter = params.trailJitter;
    const float push = params.tiltPush;
    for (size_t i = 0; i < trailPoints.size(); i++) {
        trailPoints[i].x += ofRandom(-jitter, jitter);
        trailPoints[i].y += ofRandom(-jitter, jitter);
        trailPoints[i].y += push * accel[0];
        trailPoints[i].x += push * accel[1];
    }
}

void testApp::moveParticles() {
    // The frame must end as the classic loop ends it: step particle i, then,
    // while the list is over the cap, erase the oldest, with i advancing
    // regardless. That loop erases from the front once per step, which costs
    // the square of the list's length after a burst; its outcome is computed
    // here in one pass instead. While erasing, step i lands on original index
    // 2i, so it erases min(n - cap, ceil(n / 2)) particles; of the survivors,
    // those below twice that count are stepped only at even indices.
    const size_t count = particles.size();
    const auto cap = static_cast<size_t>(params.cap.get());
    const float push = params.tiltPush;
    const size_t erased = count > cap ? std::min(count - cap, (count + 1) / 2) : 0;
    for (size_t i = erased; i < count; i++) {
        if (i >= 2 * erased || i % 2 == 0) {
            particles[i].update();
            particles[i].pos.y += push * accel[0];
            particles[i].pos.x += push * accel[1];
        }
    }
    particles.erase(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(erased));
}

void testApp::draw() {
    ofNoFill();
    drawTrail();
    drawParticles();
    shakeParticles();
    drawStatus();
}

void testApp::drawTrail() {
    // The curve runs from the second to the second-to-last point, in the
    // colour the previous frame left.
    ofBeginShape();
    for (const ofPoint& p : trailPoints) {
        ofCurveVertex(p.x, p.y);
    }
    ofEndShape(false);

    // Colour and fill are set after each circle, so each applies to the next
    // one: the first circle is an outline in the carried-over colour. Each
    // channel grows with the height in proportion to the trail colour, which
    // a disc at y = 255 wears exactly (the classic: red y, green y / 4).
    const float radius = accel[0] * kTrailCircleScale;
    const ofColor& tint = params.trailColour;
    const double perPixel[3] = {tint.r / 255.0, tint.g / 255.0, tint.b / 255.0};
    const auto shade = [](double scale, float y) { return scale == 0.0 ? 0 : ofTruncateToInt(scale * y); };
    for (const ofPoint& p : trailPoints) {
        ofCircle(p.x, p.y, radius);
        ofSetColor(shade(perPixel[0], p.y), shade(perPixel[1], p.y), shade(perPixel[2], p.y));
        ofFill();
    }
}

void testApp::drawParticles() {
    ofFill();
    ofSetColor(255, 0, 0);
    for (const particle& p : particles) {
        ofCircle(p.pos.x, p.pos.y, kParticleRadius);
    }

    // Opened filled and closed as an outline: drawn as an open line through
    // the particles, oldest to newest.
    ofBeginShape();
    ofNoFill();
    const ofColor& line = params.line;
    ofSetColor(channel(line.r), channel(line.g), channel(line.b));
    ofEnableSmoothing();
    for (const particle& p : particles) {
        ofVertex(p.pos.x, p.pos.y);
    }
    ofEndShape(false);
}

void testApp::shakeParticles() {
    for (particle& p : particles) {
        p.pos.x += ofRandom(-kParticleShake, kParticleShake);
        p.pos.y += ofRandom(-kParticleShake, kParticleShake);
    }
}

void testApp::drawStatus() {
    // Started from a desktop entry or a service, nobody sees standard error:
    // the screen itself says when OSC is not coming in.
    if (listening) {
        ofDrawBitmapString("listening for osc messages on port" + ofToString(settings.oscPort), 10, 20);
    } else {
        ofDrawBitmapString("not listening: cannot open osc port " + ofToString(settings.oscPort), 10, 20);
    }
    ofDrawBitmapString("mouse: " + ofToString(readoutX, 4) + " " + ofToString(readoutY, 4), 430, 20);
}

void testApp::mouseDragged(int x, int y, int /*button*/) {
    noteInput();
    trailPoints.push_back(ofPoint(static_cast<float>(x), static_cast<float>(y), 0.0f));
    for (int i = 0; i < params.perDrag; i++) {
        particle p;
        p.pos.set(static_cast<float>(x), static_cast<float>(y), 0.0f);
        // The first draw is the y velocity, the second the x velocity.
        const float first = ofRandom(-1.0f, 1.0f);
        const float second = ofRandom(-1.0f, 1.0f);
        p.vel.set(second, first, 0.0f);
        particles.push_back(p);
    }
}

void testApp::mousePressed(int /*x*/, int /*y*/, int /*button*/) {
    noteInput();
    clearScene();
}

void testApp::clearScene() {
    trailPoints.clear();
    particles.clear();
}

void testApp::windowResized(int /*w*/, int /*h*/) {}
void testApp::keyPressed(int key) {
    // A replay plays the recorded keys but leaves the files alone.
    if (key == kSavePresetKey && !oscFromFeed) {
        savePreset();
    }
}
void testApp::keyReleased(int /*key*/) {}
void testApp::mouseMoved(int /*x*/, int /*y*/) {}
void testApp::mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
