// The sketch's parameters on a real GL: a change made over OSC, set by a
// controller over the WebSocket, asked for from another thread or given by
// a preset shows in the pixels of the frame after it and in none before; what is refused changes nothing and costs a
// few lines at most; the defaults draw what the classic sketch drew.
#include <algorithm>
#include <string>
#include <thread>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/WebSocket.h>

#include "CaptureStream.h"
#include "FreeUdpPort.h"
#include "LoopbackSender.h"
#include "OscPackets.h"
#include "Poll.h"
#include "SketchFixture.h"
#include "StderrPipe.h"
#include "ofFrameDisplay.h"
#include "ofxOscQueryPackets.h"

using gltest::Rgb;

namespace {

const Rgb kOrange{255, 100, 0};
const Rgb kBlue{0, 0, 255};
constexpr int kFramesShown = 10;  // past the frames a window clears at start

// One frame as the window draws it: the update, then the drawing half
// (clear to the background, projection, the sketch's draw).
void frame(testApp& app, bool update = true) {
    CaptureStream quiet(CaptureStream::Stdout);
    if (update) {
        app.update();
    }
    ofDisplayFrame(&app, gltest::kWidth, gltest::kHeight, kFramesShown, kFramesShown, true);
}

// A TCP port nobody holds now, for the sketch's parameter server.
int freeTcpPort() {
    Poco::Net::ServerSocket probe(Poco::Net::SocketAddress("127.0.0.1", 0));
    return probe.address().port();
}

// A pixel far from the status lines and anything drawn.
Rgb backgroundPixel() { return gltest::readPixel(900, 700); }

class SketchParamsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ofSetupGraphicDefaults();
        srand(kSeed);
        port = freeUdpPort();
        app.settings.oscPort = port;
    }

    void setup() {
        CaptureStream quiet(CaptureStream::Stdout);
        app.setup();
    }

    // Sends one packet and waits until the receiver holds it, untaken.
    void queue(const std::string& packet) {
        const size_t before = app.receiver.getNumWaitingMessages();
        sendToLoopback(port, packet);
        ASSERT_TRUE(pollUntil([&] { return app.receiver.getNumWaitingMessages() > before; }));
    }

    int port = 0;
    testApp app;
};

TEST_F(SketchParamsTest, ABackgroundSetOverOscShowsInTheNextFrameAndNoneBefore) {
    setup();
    frame(app);
    EXPECT_EQ(backgroundPixel(), kOrange);
    queue(oscMessage("/param/colour/background", 0, 0, 255));
    frame(app, false);  // drawn while the message waits in the queue
    EXPECT_EQ(backgroundPixel(), kOrange);
    frame(app);
    EXPECT_EQ(backgroundPixel(), kBlue);
    EXPECT_EQ(app.params.background.get().b, 255.0f);
}

// A real controller's WebSocket: frames go on with their updates while the
// value travels and the server's thread takes it. Every frame whose update
// found nothing waiting is orange; the first whose update began after the
// server took it is blue. Once seen waiting, a frame drawn without an
// update is still orange.
TEST_F(SketchParamsTest, ABackgroundSetOverTheWebSocketShowsInTheFirstFrameUpdatedAfterTheServerTookIt) {
    app.settings.oscQueryPort = freeTcpPort();
    setup();
    frame(app);
    ASSERT_EQ(backgroundPixel(), kOrange);
    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(app.settings.oscQueryPort));
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1);
    Poco::Net::HTTPResponse response;
    Poco::Net::WebSocket controller(session, request, response);
    // Several in turn: each meets the frames at another moment.
    Rgb shownBefore = kOrange;
    for (const auto& [text, colour] : {std::pair<const char*, Rgb>{"#0000ffff", kBlue},
                                       {"#1e5a3cff", Rgb{30, 90, 60}},
                                       {"#ff0000ff", Rgb{255, 0, 0}},
                                       {"#0000ffff", kBlue}}) {
        const std::string packet = ofxOscQueryEncode("/param/colour/background", "r", nlohmann::json::array({text}));
        ASSERT_FALSE(packet.empty());
        controller.sendFrame(packet.data(), static_cast<int>(packet.size()), Poco::Net::WebSocket::FRAME_BINARY);
        bool sawItWaiting = false;
        const bool shown = pollUntil([&] {
            const bool waiting = app.params.root.waitingChanges() > 0;
            if (waiting && !sawItWaiting) {
                sawItWaiting = true;
                frame(app, false);  // taken by the server, not yet by an update
                EXPECT_EQ(backgroundPixel(), shownBefore) << text;
            }
            const ofColor before = app.params.background;
            frame(app);
            const bool applied = app.params.background.get() != before;
            // Every update applies all that waits: seen waiting means applied now.
            EXPECT_TRUE(applied || !waiting) << text;
            EXPECT_EQ(backgroundPixel(), applied ? colour : shownBefore) << text;
            return applied;
        });
        ASSERT_TRUE(shown) << text << " never arrived";
        frame(app);
        EXPECT_EQ(backgroundPixel(), colour) << text;
        shownBefore = colour;
    }
}

TEST_F(SketchParamsTest, ARequestFromAnotherThreadShowsAfterTheNextUpdate) {
    setup();
    frame(app);
    std::thread controller([this] {
        EXPECT_TRUE(app.params.root.requestChange("/param/colour/background", ofColor(0, 0, 255)).accepted);
    });
    controller.join();
    frame(app, false);
    EXPECT_EQ(backgroundPixel(), kOrange);
    EXPECT_EQ(app.params.background.get().r, 255.0f);  // not even read yet
    frame(app);
    EXPECT_EQ(backgroundPixel(), kBlue);
}

TEST_F(SketchParamsTest, APresetShowsFromTheFirstFrame) {
    ASSERT_EQ(app.preset.parse(R"({"colour": {"background": [0, 0, 255]}, "particles": {"per-drag": 2}})"), "");
    StderrPipe err;
    setup();
    frame(app);
    EXPECT_EQ(backgroundPixel(), kBlue);
    app.mouseDragged(100, 100, 0);
    EXPECT_EQ(app.particles.size(), 2u);
    EXPECT_EQ(err.read(), "");
}

TEST_F(SketchParamsTest, WhatIsRefusedChangesNothingAndSaysSoBoundedly) {
    setup();
    const struct {
        std::string packet;
        const char* says;
    } cases[] = {
        {oscMessage("/param/colour/background", 0, 0), "wrong type"},
        {oscMessage("/param/colour/background", "blue"), "wrong type"},
        {oscMessage("/param/colour/background", 0.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f),
         "not a finite colour"},
        {oscMessage("/param/particles/cap", 5.0f), "wrong type"},
        {oscMessage("/param/trail/jitter", std::numeric_limits<float>::infinity()), "not a finite number"},
        {oscMessage("/param/nothing", 1), "no such parameter"},
    };
    for (const auto& c : cases) {
        StderrPipe err;
        queue(c.packet);
        frame(app);
        EXPECT_EQ(backgroundPixel(), kOrange) << c.says;
        const std::string said = err.read();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_EQ(app.params.cap.get(), 600);
    EXPECT_EQ(app.params.trailJitter.get(), 3.0f);

    // Out of range: clamped, applied, said.
    StderrPipe err;
    queue(oscMessage("/param/particles/per-drag", 1000000));
    frame(app);
    EXPECT_EQ(app.params.perDrag.get(), 50);
    EXPECT_NE(err.read().find("clamped to 50"), std::string::npos);

    // A flood of wrong messages: a few lines a second, the rest counted.
    OscPacket bundle;
    bundle << osc::BeginBundleImmediate;
    for (int i = 0; i < 100; ++i) {
        bundle << osc::BeginMessage("/param/particles/cap") << "many" << osc::EndMessage;
    }
    bundle << osc::EndBundle;
    queue(bundle.bytes());
    ASSERT_TRUE(pollUntil([&] { return app.receiver.getNumWaitingMessages() >= 100; }));
    frame(app);
    const std::string said = err.read();
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 11) << said;
    EXPECT_EQ(app.params.cap.get(), 600);
}

TEST_F(SketchParamsTest, TunedAndBackToTheDefaultsDrawsTheClassicFrame) {
    // A scene with trail discs (tilted so they have a radius), particles and
    // the line, drawn untouched and again after every parameter that shapes
    // the picture went away and came back.
    const auto scene = [](testApp& a) {
        srand(kSeed);
        a.accel[0] = 0.05f;
        for (int i = 0; i < 30; ++i) {
            a.mouseDragged(200 + 20 * i, 300 + 7 * i, 0);
        }
        frame(a);
        return gltest::readFrame();
    };
    setup();
    const std::vector<unsigned char> classic = scene(app);

    app.clearScene();
    app.params.circleResolution.set(5);
    app.params.trailColour.set(ofColor(10, 200, 30));
    app.params.line.set(ofColor(0, 0, 0));
    ofSetupGraphicDefaults();
    app.params.background.set(ofColor(9, 9, 9));
    EXPECT_NE(scene(app), classic);

    app.clearScene();
    ofSetupGraphicDefaults();
    app.params.root.forEachParameter([](ofValueParameter& p) { p.reset(); });
    EXPECT_EQ(scene(app), classic);
}

}  // namespace
