// The sketch played over OSC: real datagrams to its port on 127.0.0.1, taken
// in by update(), with what it echoes and what it does.
#include <ip/UdpSocket.h>
#include <osc/OscOutboundPacketStream.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

#include "CaptureStream.h"
#include "ofAppRunner.h"
#include "SketchFixture.h"

namespace {

constexpr int kPort = testApp::kOscPort;

// The bytes of one message, built with oscpack.
template <typename... Args>
std::string message(const char* address, const Args&... args) {
    char buffer[1024];
    osc::OutboundPacketStream stream(buffer, sizeof buffer);
    stream << osc::BeginMessage(address);
    (stream << ... << args);
    stream << osc::EndMessage;
    return std::string(stream.Data(), stream.Size());
}

void sendTo(int port, const std::string& packet) {
    UdpTransmitSocket socket(IpEndpointName("127.0.0.1", port));
    socket.Send(packet.data(), packet.size());
}

// A 1024x768 window as far as the sketch can tell, without a display: the OSC
// path only asks the window for its size.
class SizeOnlyWindow : public ofAppBaseWindow {
public:
    ofPoint getWindowSize() override { return ofPoint(1024, 768); }
};

void useSizeOnlyWindow() {
    static SizeOnlyWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
}

bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class SketchOscTest : public ::testing::Test {
protected:
    void SetUp() override {
        useSizeOnlyWindow();
        CaptureStream quiet(CaptureStream::Stdout);
        app.setup();
        startupLine = quiet.text();
    }

    // Sends, waits until the sketch's receiver holds it, then runs one update;
    // returns what the sketch printed on standard output and error.
    std::pair<std::string, std::string> deliver(const std::string& packet) {
        const size_t before = app.receiver.getNumWaitingMessages();
        sendTo(kPort, packet);
        EXPECT_TRUE(waitFor([&] { return app.receiver.getNumWaitingMessages() > before; }));
        CaptureStream err(CaptureStream::Stderr);
        CaptureStream out(CaptureStream::Stdout);
        app.update();
        return {out.text(), err.text()};
    }

    testApp app;
    std::string startupLine;
};

}  // namespace

TEST_F(SketchOscTest, AnnouncesThePortItListensOn) {
    EXPECT_EQ(startupLine, "listening for osc messages on port 12345\n");
}

TEST_F(SketchOscTest, ACursorSetActsLikeADragAtItsPositionAndIsEchoed) {
    auto [out, err] = deliver(message("/tuio/2Dcur", "set", 7, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(out, "7 0.5 0.25\n");
    EXPECT_EQ(err, "");
    ASSERT_EQ(app.trailPoints.size(), 1u);
    // The trail point jittered by at most 3 in this same update.
    EXPECT_NEAR(app.trailPoints[0].x, 512.0f, 3.0f);
    EXPECT_NEAR(app.trailPoints[0].y, 192.0f, 3.0f);
    EXPECT_EQ(app.particles.size(), 5u);
}

TEST_F(SketchOscTest, CursorMessagesOtherThanSetNeverAct) {
    const std::string cases[] = {
        message("/tuio/2Dcur", "alive", 1, 2, 3, 4),  // ids, not positions
        message("/tuio/2Dcur", "fseq", 42),
        message("/tuio/2Dcur", "set", 7, 0.5f),  // too few arguments
        message("/tuio/2Dcur", 1, 7, 0.5f, 0.5f),
        message("/tuio/2dcur", "set", 7, 0.5f, 0.5f),  // letter case matters
        message("/TUIO/2Dcur", "set", 7, 0.5f, 0.5f),
        message("/tuio/2Dobj", "set", 7, 0.5f, 0.5f),
        message("/msaremote/Accelerometer", 1.0f, 1.0f, 1.0f),
    };
    for (const std::string& p : cases) {
        auto [out, err] = deliver(p);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "");
    }
    EXPECT_TRUE(app.trailPoints.empty());
    EXPECT_EQ(app.accel[0], 0.0f);
}

TEST_F(SketchOscTest, CursorPositionsThatAreNotFiniteAreIgnoredAndHugeOnesClamped) {
    const float inf = std::numeric_limits<float>::infinity();
    deliver(message("/tuio/2Dcur", "set", 1, std::nanf(""), 0.5f));
    deliver(message("/tuio/2Dcur", "set", 1, 0.5f, inf));
    EXPECT_TRUE(app.trailPoints.empty());

    srand(kSeed);
    app.trailPoints.clear();
    deliver(message("/tuio/2Dcur", "set", 1, 1e30f, -1e30f));
    ASSERT_EQ(app.trailPoints.size(), 1u);
    EXPECT_EQ(app.trailPoints[0].x, static_cast<float>(std::numeric_limits<int>::max()));
    EXPECT_EQ(app.trailPoints[0].y, static_cast<float>(std::numeric_limits<int>::min()));
}

TEST_F(SketchOscTest, AnAccelerometerMessageTiltsTheSceneAndIsEchoed) {
    auto [out, err] = deliver(message("/msaremote/accelerometer", 0.1f, -0.2f, 0.98f));
    EXPECT_EQ(out, "0.1 -0.2 0.98\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(app.accel[0], 0.1f);
    EXPECT_EQ(app.accel[1], -0.2f);
    EXPECT_EQ(app.accel[2], 0.98f);

    // Every later update pushes 2 pixels down and 4 left until the next one.
    app.particles = {makeParticle(100, 100)};
    app.update();
    app.update();
    EXPECT_FLOAT_EQ(app.particles[0].pos.x, 92.0f);
    EXPECT_FLOAT_EQ(app.particles[0].pos.y, 104.0f);
}

TEST_F(SketchOscTest, AShortAccelerometerMessageZeroesTheMissingValueWithTheModelsLines) {
    auto [out, err] = deliver(message("/msaremote/accelerometer", 0.5f, 0.25f));
    EXPECT_EQ(out, "0.5 0.25 0\n");
    EXPECT_EQ(app.accel[2], 0.0f);
    EXPECT_NE(err.find("ofxOscMessage::getArgType: index 2 out of bounds\n"), std::string::npos) << err;
    EXPECT_NE(err.find("ofxOscMessage:getArgAsFloat: error: argument 2 is not a number\n"), std::string::npos)
        << err;
}

TEST_F(SketchOscTest, AFloodCannotHoldAnUpdateForEver) {
    std::atomic<bool> flooding{true};
    std::thread sender([&] {
        UdpTransmitSocket socket(IpEndpointName("127.0.0.1", kPort));
        char buffer[256];
        while (flooding) {
            osc::OutboundPacketStream p(buffer, sizeof buffer);
            p << osc::BeginMessage("/msaremote/accelerometer") << 0.0f << 0.0f << 0.0f << osc::EndMessage;
            socket.Send(p.Data(), p.Size());
        }
    });
    ASSERT_TRUE(waitFor([&] { return app.receiver.getNumWaitingMessages() > 100; }));
    {
        CaptureStream out(CaptureStream::Stdout);
        for (int frame = 0; frame < 5; ++frame) {
            app.update();  // each returns, with more still arriving
        }
    }
    flooding = false;
    sender.join();
    SUCCEED();
}

TEST(SketchOscPortTest, WhenThePortIsTakenTheSketchSaysSoAndRunsOnWithTheMouse) {
    const int holder = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kPort);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    useSizeOnlyWindow();
    testApp app;
    std::string err;
    {
        CaptureStream capture(CaptureStream::Stderr);
        CaptureStream quiet(CaptureStream::Stdout);
        app.setup();
        err = capture.text();
    }
    close(holder);
    EXPECT_EQ(err, "cannot listen for osc messages on port 12345 (unable to bind udp socket): running without osc\n");
    app.update();
    app.mouseDragged(10, 10, 0);
    EXPECT_EQ(app.particles.size(), 5u);
}
