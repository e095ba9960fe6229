// osc-scene: a scene made of OSC messages. The sketch listens on UDP port
// 12000 and draws what it is told:
//   /scene/dot x y radius hue   a dot (pixels; hue 0-255 round the colour wheel)
//   /scene/clear                an empty canvas again
// Any program that speaks OSC can play it. Run with --play and the sketch
// plays a scene to itself over the same port: a spiral of dots sent one a
// frame, as another program on the network would send them.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "particles-osc.h"

namespace {
constexpr int kPort = 12000;
constexpr std::size_t kMostDots = 2000;  // the oldest go first beyond this
constexpr int kSpiralDots = 150;         // dots in the scene --play sends

struct Dot {
    float x, y, radius, hue;
};
}  // namespace

class OscScene : public ofBaseApp {
public:
    // playToItself: send the spiral (--play). inStep: each frame takes the
    // message it sent before it is drawn (--picture), so the picture is the
    // same however quickly the receiving thread runs.
    explicit OscScene(bool playToItself, bool inStep = false) : play(playToItself), lockstep(inStep) {}

    void setup() override {
        ofBackground(10, 10, 20);
        ofSetCircleResolution(32);
        try {
            receiver.setup(kPort);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "osc-scene: cannot listen on port %d: %s\n", kPort, e.what());
        }
        if (play) {
            sender.setup("127.0.0.1", kPort);
        }
    }

    void update() override {
        if (play && step <= kSpiralDots) {
            sendNextStep();
        }
        takeArrived();
        // Loopback delivers in well under a second; a message lost or late
        // beyond that leaves the picture without it rather than hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (lockstep && taken < step && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            takeArrived();
        }
        // A lost one is given up for good, or every later frame would wait
        // out the whole second too.
        taken = std::max(taken, step);
    }

    void draw() override {
        ofFill();
        for (const Dot& d : dots) {
            ofSetColor(ofColor::fromHsb(d.hue, 200.0f, 255.0f));
            ofCircle(d.x, d.y, d.radius);
        }
        ofSetColor(200, 200, 200);
        ofDrawBitmapString("OSC on port " + ofToString(kPort) + ": /scene/dot x y radius hue, /scene/clear", 10, 20);
    }

private:
    // The scene --play sends: a clear, then one dot of a spiral per frame.
    void sendNextStep() {
        ofxOscMessage m;
        if (step == 0) {
            m.setAddress("/scene/clear");
        } else {
            const float t = static_cast<float>(step) / kSpiralDots;  // 0 to 1 along the spiral
            const ofVec2f at = ofVec2f(40.0f + 180.0f * t, 0.0f).getRotated(t * 3.0f * 360.0f);
            m.setAddress("/scene/dot");
            m.addFloatArg(static_cast<float>(ofGetWidth()) / 2.0f + at.x);
            m.addFloatArg(static_cast<float>(ofGetHeight()) / 2.0f + at.y);
            m.addFloatArg(4.0f + 10.0f * t);
            m.addFloatArg(t * 255.0f);
        }
        sender.sendMessage(m);
        ++step;
    }

    void takeArrived() {
        ofxOscMessage m;
        while (receiver.getNextMessage(&m)) {
            take(m);
            ++taken;
        }
    }

    void take(const ofxOscMessage& m) {
        if (m.getAddress() == "/scene/clear") {
            dots.clear();
        } else if (m.getAddress() == "/scene/dot" && m.getNumArgs() == 4) {
            if (dots.size() == kMostDots) {
                dots.erase(dots.begin());
            }
            dots.push_back({m.getArgAsFloat(0), m.getArgAsFloat(1), m.getArgAsFloat(2), m.getArgAsFloat(3)});
        }
    }

    bool play;
    bool lockstep;
    int step = 0;   // messages sent
    int taken = 0;  // messages received
    ofxOscReceiver receiver;
    ofxOscSender sender;
    std::vector<Dot> dots;
};

int main(int argc, char** argv) {
    const std::string option = argc >= 2 ? argv[1] : "";
    // --picture FILE.png: plays the scene to itself with no screen, each dot
    // taken in the frame that sent it, and saves the last frame.
    if (argc == 3 && option == "--picture") {
        return ofRenderPicture(new OscScene(true, true), 640, 480, kSpiralDots + 30, argv[2]) ? 0 : 1;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 480, OF_WINDOW);
    ofRunApp(new OscScene(option == "--play"));
    return 0;
}
