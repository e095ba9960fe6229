// The bounds an unattended sketch can choose: the trail limit, kept once per
// update, and the idle clear, decided at the start of update on a clock the
// test sets, which must leave the scene, the random numbers and the screen
// exactly as a press does.
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CaptureStream.h"
#include "FreeUdpPort.h"
#include "LoopbackSender.h"
#include "OscPackets.h"
#include "Poll.h"
#include "SketchFixture.h"
#include "ofAppRunner.h"

namespace {

// A clock the test moves by hand.
struct HandClock {
    double now = 1000.0;
    testApp::IdleClock reader() {
        return [this] { return now; };
    }
};

void dragTimes(testApp& app, int count, int firstX = 0) {
    for (int i = 0; i < count; i++) {
        app.mouseDragged(firstX + i, 100, 0);
    }
}

std::vector<float> trailXs(const testApp& app) {
    std::vector<float> xs;
    for (const ofPoint& p : app.trailPoints) {
        xs.push_back(p.x);
    }
    return xs;
}

// The frame without its top 30 rows (readFrame's rows run from the bottom).
std::vector<unsigned char> belowStatusLines() {
    std::vector<unsigned char> frame = gltest::readFrame();
    frame.resize(frame.size() - static_cast<size_t>(30 * gltest::kWidth * 4));
    return frame;
}

void drawFrame(testApp& app) {
    gltest::beginFrame(1.0f, 100.0f / 255.0f, 0.0f);
    app.draw();
}

}  // namespace

TEST(SketchTrailLimitTest, AnUpdateKeepsOnlyTheNewestPointsInTheirOrder) {
    struct Case {
        size_t limit;
        int dragged;
        size_t kept;
    } cases[] = {
        {0, 50, 50},  // no limit: the classic trail
        {3, 50, 3},   // a burst far over the limit goes in one update
        {3, 3, 3},    // exactly at the limit: nothing goes
        {3, 4, 3},   {100, 50, 50},
    };
    for (const Case& c : cases) {
        testApp app;
        app.settings.trailLimit = c.limit;
        srand(kSeed);
        dragTimes(app, c.dragged);
        app.update();
        ASSERT_EQ(app.trailPoints.size(), c.kept) << "limit " << c.limit << ", " << c.dragged << " dragged";
        // The survivors are the newest, oldest first, each jittered by at most 3.
        for (size_t i = 0; i < c.kept; i++) {
            const float laidAt = static_cast<float>(c.dragged - static_cast<int>(c.kept) + static_cast<int>(i));
            EXPECT_NEAR(app.trailPoints[i].x, laidAt, 3.0f) << "limit " << c.limit << ", point " << i;
        }
    }
}

TEST(SketchTrailLimitTest, ALimitedTrailMovesOnlyWhatIsKept) {
    // Two draws per kept point: the same numbers as a sketch that only ever
    // held the newest points.
    testApp limited;
    limited.settings.trailLimit = 4;
    dragTimes(limited, 10);
    limited.particles.clear();
    testApp unlimited;
    dragTimes(unlimited, 4, 6);
    unlimited.particles.clear();
    srand(kSeed);
    limited.update();
    srand(kSeed);
    unlimited.update();
    EXPECT_EQ(trailXs(limited), trailXs(unlimited));
}

// The sketch on a port of its own, the hand clock and the scene of one drag.
class SketchIdleClearTest : public ::testing::Test {
public:  // the table of inputs below reaches in
    static constexpr double kIdle = 10.0;

    void SetUp() override {
        ofSetupGraphicDefaults();
        srand(kSeed);
        port = freeUdpPort();
        for (testApp* a : {&app, &twin}) {
            a->settings.oscPort = port;
            a->settings.clearAfterIdleSeconds = kIdle;
            a->idleClock = clock.reader();
        }
        CaptureStream quiet(CaptureStream::Stdout);
        app.setup();  // at 1000
        app.mouseDragged(300, 300, 0);
    }

    // Sends one packet to the sketch and waits until its receiver holds it.
    void queue(const std::string& packet) {
        const size_t before = app.receiver.getNumWaitingMessages();
        sendToLoopback(port, packet);
        ASSERT_TRUE(pollUntil([&] { return app.receiver.getNumWaitingMessages() > before; }));
    }

    void updateAt(double seconds) {
        clock.now = seconds;
        CaptureStream quiet(CaptureStream::Stdout);
        app.update();
    }

    HandClock clock;
    int port = 0;
    testApp app;
    testApp twin;  // never set up: it only takes presses
};

TEST_F(SketchIdleClearTest, AfterTheIdleTimeAnUpdateClearsExactlyAsAPressDoes) {
    updateAt(1000 + kIdle - 0.01);
    ASSERT_EQ(app.trailPoints.size(), 1u);
    ASSERT_EQ(app.particles.size(), 5u);

    // The twin holds the same scene, presses, and updates from the same
    // random numbers.
    twin.trailPoints = app.trailPoints;
    twin.particles = app.particles;
    const unsigned seed = kSeed + 1;
    srand(seed);
    updateAt(1000 + kIdle);
    const float nextAfterIdle = ofRandom(0.0f, 1.0f);
    srand(seed);
    twin.mousePressed(0, 0, 0);
    twin.update();
    EXPECT_EQ(ofRandom(0.0f, 1.0f), nextAfterIdle);
    EXPECT_TRUE(app.trailPoints.empty());
    EXPECT_TRUE(app.particles.empty());

    // And the screens match pixel for pixel below the status lines (the
    // twin has no port to show), drawn from the same state.
    ofSetColor(240, 0, 0);
    drawFrame(app);
    const std::vector<unsigned char> idleCleared = belowStatusLines();
    ofSetColor(240, 0, 0);
    drawFrame(twin);
    EXPECT_TRUE(belowStatusLines() == idleCleared);
}

TEST_F(SketchIdleClearTest, EveryKindOfInputStartsTheWaitAgain) {
    struct Input {
        const char* what;
        std::function<void(SketchIdleClearTest&)> give;
    } inputs[] = {
        {"a drag", [](SketchIdleClearTest& t) { t.app.mouseDragged(10, 10, 0); }},
        {"a press", [](SketchIdleClearTest& t) { t.app.mousePressed(10, 10, 0); }},
        {"an OSC cursor",
         [](SketchIdleClearTest& t) {
             t.queue(oscMessage("/tuio/2Dcur", "set", 1, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f));
             t.updateAt(t.clock.now);
         }},
        {"an OSC tilt",
         [](SketchIdleClearTest& t) {
             t.queue(oscMessage("/msaremote/accelerometer", 0.0f, 0.0f, 1.0f));
             t.updateAt(t.clock.now);
         }},
        {"the OSC clear",
         [](SketchIdleClearTest& t) {
             t.queue(oscMessage("/particles/clear"));
             t.updateAt(t.clock.now);
         }},
    };
    for (const Input& input : inputs) {
        clock.now += 5;
        input.give(*this);
        // A point laid without input, so there is something to clear.
        app.trailPoints.push_back(ofPoint(1, 1, 0));
        const double inputAt = clock.now;
        updateAt(inputAt + kIdle - 0.01);
        EXPECT_FALSE(app.trailPoints.empty()) << input.what << " did not count as input";
        updateAt(inputAt + kIdle);
        EXPECT_TRUE(app.trailPoints.empty()) << "no clear " << kIdle << " s after " << input.what;
    }
}

TEST_F(SketchIdleClearTest, ATiltThatIsIgnoredIsNoInput) {
    clock.now = 1005;
    queue(oscMessage("/msaremote/accelerometer", std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f));
    updateAt(1005);
    updateAt(1000 + kIdle);
    EXPECT_TRUE(app.trailPoints.empty());
}

TEST_F(SketchIdleClearTest, TheDecisionComesBeforeTheUpdateTakesInItsMessages) {
    // A cursor queued after a long silence: the old scene goes, the new point
    // stays.
    queue(oscMessage("/tuio/2Dcur", "set", 1, 0.25f, 0.5f, 0.0f, 0.0f, 0.0f));
    updateAt(1000 + 2 * kIdle);
    ASSERT_EQ(app.trailPoints.size(), 1u);
    EXPECT_NEAR(app.trailPoints[0].x, 0.25f * static_cast<float>(ofGetWidth()), 3.0f);
}

TEST_F(SketchIdleClearTest, OneSilenceClearsOnce) {
    updateAt(1000 + kIdle);
    ASSERT_TRUE(app.trailPoints.empty());
    // Points that are not input (a recording being restored, say) are not
    // cleared again by the same silence.
    app.trailPoints.push_back(ofPoint(1, 1, 0));
    updateAt(1000 + 5 * kIdle);
    EXPECT_EQ(app.trailPoints.size(), 1u);
}

TEST(SketchIdleClearOffTest, WithoutAnIdleTimeNothingIsEverCleared) {
    HandClock clock;
    testApp app;
    app.idleClock = clock.reader();
    app.mouseDragged(5, 5, 0);
    clock.now += 1e9;
    app.update();
    EXPECT_EQ(app.trailPoints.size(), 1u);
}
