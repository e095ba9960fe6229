// The sketch played over OSC: real datagrams to its port on 127.0.0.1, taken
// in by update(), with what it echoes and what it does.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>

#include "CaptureStream.h"
#include "LoopbackSender.h"
#include "OscPackets.h"
#include "Poll.h"
#include "StderrPipe.h"
#include "ofAppRunner.h"
#include "SizeOnlyWindow.h"
#include "SketchFixture.h"

namespace {

constexpr int kPort = testApp::kOscPort;

// The sketch with a hook into its drags: an OSC cursor's drag is the sketch's
// own virtual mouseDragged, called while the update works through the queue.
class HookedSketch : public testApp {
public:
    std::function<void()> onFirstDrag;

    void mouseDragged(int x, int y, int button) override {
        if (onFirstDrag) {
            auto hook = std::move(onFirstDrag);
            onFirstDrag = nullptr;
            hook();
        }
        testApp::mouseDragged(x, y, button);
    }
};

// A bundle of `count` OSC messages, the i-th built by message(first + i).
template <typename MakeMessage>
std::string bundleOf(int first, int count, MakeMessage message) {
    OscPacket packet;
    packet << osc::BeginBundleImmediate;
    for (int i = first; i < first + count; ++i) {
        message(packet, i);
    }
    packet << osc::EndBundle;
    return packet.bytes();
}

void cursorSet(OscPacket& packet, int id) {
    packet << osc::BeginMessage("/tuio/2Dcur") << "set" << id << 0.5f << 0.5f << 0.0f << 0.0f << 0.0f
           << osc::EndMessage;
}

void tiltReading(OscPacket& packet, int x) {
    packet << osc::BeginMessage("/msaremote/accelerometer") << static_cast<float>(x) << 0.0f << 0.0f << osc::EndMessage;
}

class SketchOscTest : public ::testing::Test {
protected:
    void SetUp() override {
        useSizeOnlyWindow();
        // A pipe read without flushing anything: what reached the
        // descriptor, as a logger reading it would see it now.
        StderrPipe out(STDOUT_FILENO);
        app.setup();
        startupLine = out.read();
    }

    // Sends, waits until the sketch's receiver holds it, then runs one update;
    // returns what the sketch printed on standard output and error.
    std::pair<std::string, std::string> deliver(const std::string& packet) {
        const size_t before = app.receiver.getNumWaitingMessages();
        sendToLoopback(kPort, packet);
        EXPECT_TRUE(pollUntil([&] { return app.receiver.getNumWaitingMessages() > before; }));
        CaptureStream err(CaptureStream::Stderr);
        CaptureStream out(CaptureStream::Stdout);
        app.update();
        return {out.text(), err.text()};
    }

    // Sends bundles of `perBundle` messages until `total` are queued, each
    // bundle waited for so that the socket loses none.
    template <typename MakeMessage>
    void queue(int total, int perBundle, MakeMessage message) {
        const size_t before = app.receiver.getNumWaitingMessages();
        for (int first = 0; first < total; first += perBundle) {
            const int count = std::min(perBundle, total - first);
            sendToLoopback(kPort, bundleOf(first, count, message));
            ASSERT_TRUE(pollUntil(
                [&] { return app.receiver.getNumWaitingMessages() == before + static_cast<size_t>(first + count); }));
        }
    }

    HookedSketch app;
    std::string startupLine;
};

}  // namespace

TEST_F(SketchOscTest, AnnouncesThePortItListensOnAtOnce) {
    EXPECT_EQ(startupLine, "listening for osc messages on port 12345\n");
}

TEST_F(SketchOscTest, ACursorSetActsLikeADragAtItsPositionAndIsEchoed) {
    auto [out, err] = deliver(oscMessage("/tuio/2Dcur", "set", 7, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f));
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
        oscMessage("/tuio/2Dcur", "alive", 1, 2, 3, 4),  // ids, not positions
        oscMessage("/tuio/2Dcur", "fseq", 42),
        oscMessage("/tuio/2Dcur", "set", 7, 0.5f),  // too few arguments
        oscMessage("/tuio/2Dcur", 1, 7, 0.5f, 0.5f),
        oscMessage("/tuio/2dcur", "set", 7, 0.5f, 0.5f),  // letter case matters
        oscMessage("/TUIO/2Dcur", "set", 7, 0.5f, 0.5f),
        oscMessage("/tuio/2Dobj", "set", 7, 0.5f, 0.5f),
        oscMessage("/msaremote/Accelerometer", 1.0f, 1.0f, 1.0f),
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
    deliver(oscMessage("/tuio/2Dcur", "set", 1, std::nanf(""), 0.5f));
    deliver(oscMessage("/tuio/2Dcur", "set", 1, 0.5f, inf));
    EXPECT_TRUE(app.trailPoints.empty());

    srand(kSeed);
    app.trailPoints.clear();
    deliver(oscMessage("/tuio/2Dcur", "set", 1, 1e30f, -1e30f));
    ASSERT_EQ(app.trailPoints.size(), 1u);
    EXPECT_EQ(app.trailPoints[0].x, static_cast<float>(std::numeric_limits<int>::max()));
    EXPECT_EQ(app.trailPoints[0].y, static_cast<float>(std::numeric_limits<int>::min()));
}

TEST_F(SketchOscTest, AnAccelerometerMessageTiltsTheSceneAndIsEchoed) {
    auto [out, err] = deliver(oscMessage("/msaremote/accelerometer", 0.1f, -0.2f, 0.98f));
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
    auto [out, err] = deliver(oscMessage("/msaremote/accelerometer", 0.5f, 0.25f));
    EXPECT_EQ(out, "0.5 0.25 0\n");
    EXPECT_EQ(app.accel[2], 0.0f);
    EXPECT_NE(err.find("ofxOscMessage::getArgType: index 2 out of bounds\n"), std::string::npos) << err;
    EXPECT_NE(err.find("ofxOscMessage:getArgAsFloat: error: argument 2 is not a number\n"), std::string::npos) << err;
}

TEST_F(SketchOscTest, ANonFiniteOrOverflowingTiltIsEchoedAsReceivedAndOtherwiseIgnoredWhole) {
    deliver(oscMessage("/msaremote/accelerometer", 0.25f, -0.5f, 0.75f));
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float x, y, z;
        const char* echo;
    } readings[] = {
        {nan, 0.0f, 0.0f, "nan 0 0\n"},
        {0.1f, inf, 0.1f, "0.1 inf 0.1\n"},
        {0.1f, 0.1f, -inf, "0.1 0.1 -inf\n"},  // z moves nothing, but the reading is one sample
        {nan, nan, nan, "nan nan nan\n"},
        {1e37f, 0.0f, 0.0f, "1e+37 0 0\n"},  // finite, but its push overflows in two frames
        {0.0f, -2e6f, 0.0f, "0 -2e+06 0\n"},
    };
    for (const auto& r : readings) {
        SCOPED_TRACE(r.echo);
        auto [out, err] = deliver(oscMessage("/msaremote/accelerometer", r.x, r.y, r.z));
        EXPECT_EQ(out, r.echo);
        EXPECT_EQ(app.accel[0], 0.25f);
        EXPECT_EQ(app.accel[1], -0.5f);
        EXPECT_EQ(app.accel[2], 0.75f);
    }
    deliver(oscMessage("/msaremote/accelerometer", 1e6f, -1e6f, 0.0f));  // the largest taken
    EXPECT_EQ(app.accel[0], 1e6f);
    EXPECT_EQ(app.accel[1], -1e6f);
    // The scene stays where the last finite reading pushes it.
    app.particles = {makeParticle(100, 100)};
    app.trailPoints.clear();
    deliver(oscMessage("/msaremote/accelerometer", 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(app.particles[0].pos.x, 100.0f);
    EXPECT_EQ(app.particles[0].pos.y, 100.0f);
}

TEST_F(SketchOscTest, AnUpdateTakesNoMoreMessagesThanWereQueuedWhenItBegan) {
    constexpr int kQueued = 200, kPerBundle = 50;  // fewer than an update's limit
    static_assert(kQueued < static_cast<int>(testApp::kMaxMessagesPerUpdate));
    queue(kQueued, kPerBundle, cursorSet);

    // The first drag means the update has begun taking messages: what is
    // sent now arrives after it looked at the queue.
    app.onFirstDrag = [&] {
        sendToLoopback(kPort, bundleOf(kQueued, kPerBundle, cursorSet));
        EXPECT_TRUE(pollUntil([&] { return app.receiver.getNumWaitingMessages() == kQueued - 1 + kPerBundle; }));
    };
    CaptureStream out(CaptureStream::Stdout);
    app.update();
    const std::string echoes = out.text();
    EXPECT_EQ(std::count(echoes.begin(), echoes.end(), '\n'), kQueued);
    EXPECT_EQ(app.trailPoints.size(), static_cast<size_t>(kQueued));
    EXPECT_EQ(app.receiver.getNumWaitingMessages(), static_cast<size_t>(kPerBundle))
        << "the late arrivals wait for the next update";
}

TEST_F(SketchOscTest, AnUpdateWorksThroughAtMostItsLimitOldestFirstAndLeavesTheRestInOrder) {
    const int limit = static_cast<int>(testApp::kMaxMessagesPerUpdate);
    const int queued = limit + limit / 2;
    queue(queued, 64, tiltReading);
    // Each update echoes the readings it took, x numbering them.
    auto readingsFrom = [](int first, int count) {
        std::ostringstream lines;
        for (int x = first; x < first + count; ++x) {
            lines << x << " 0 0\n";
        }
        return lines.str();
    };
    for (int taken = 0; taken < queued; taken += limit) {
        SCOPED_TRACE("update starting at reading " + std::to_string(taken));
        const int count = std::min(limit, queued - taken);
        CaptureStream out(CaptureStream::Stdout);
        app.update();
        EXPECT_EQ(out.text(), readingsFrom(taken, count));
        EXPECT_EQ(app.receiver.getNumWaitingMessages(), static_cast<size_t>(queued - taken - count));
    }
}

TEST_F(SketchOscTest, TheClearRequestActsLikeAMousePressAndOnlyWithoutArguments) {
    app.mouseDragged(100, 100, 0);
    const std::string ignored[] = {
        oscMessage("/particles/clear", 1), oscMessage("/particles/clear", 0.0f), oscMessage("/particles/clear", "now"),
        oscMessage("/particles/Clear"),    oscMessage("/particles/clear/"),
    };
    for (const std::string& p : ignored) {
        auto [out, err] = deliver(p);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, "");
    }
    EXPECT_EQ(app.trailPoints.size(), 1u);
    EXPECT_EQ(app.particles.size(), 5u);

    auto [out, err] = deliver(oscMessage("/particles/clear"));
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_TRUE(app.trailPoints.empty());
    EXPECT_TRUE(app.particles.empty());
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
