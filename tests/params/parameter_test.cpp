// Live parameters: what a value from outside becomes (taken, clamped or
// refused), where a parameter sits in its tree, and how a change asked for
// on another thread reaches the main thread.
#include <gtest/gtest.h>

#include <Poco/Delegate.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "ofParameter.h"
#include "ofParameterGroup.h"
#include "ParameterTree.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Tree = ParameterTree;

TEST(ParameterTest, ValuesFromOutsideAreTakenClampedOrRefused) {
    Tree t;
    const struct {
        const char* path;
        ofParameterValue in;
        bool accepted;
        bool clamped;
        ofParameterValue out;  // the value after, taken or not
    } cases[] = {
        {"/param/trail/jitter", 7.5f, true, false, 7.5f},
        {"/param/trail/jitter", 4, true, false, 4.0f},  // an int is taken for a float
        {"/param/trail/jitter", 99.0f, true, true, 50.0f},
        {"/param/trail/jitter", -1.0f, true, true, 0.0f},
        {"/param/trail/jitter", kNaN, false, false, 3.0f},
        {"/param/trail/jitter", kInf, false, false, 3.0f},
        {"/param/trail/jitter", -kInf, false, false, 3.0f},
        {"/param/trail/jitter", std::string("4"), false, false, 3.0f},
        {"/param/trail/jitter", true, false, false, 3.0f},
        {"/param/cap", 2.5f, false, false, 600},  // a float is not silently truncated
        {"/param/cap", 0, true, true, 1},
        {"/param/cap", std::numeric_limits<int>::max(), true, true, 10000},
        {"/param/on", false, true, false, false},
        {"/param/on", 0, false, false, true},
        {"/param/ink", ofColor(300, -5, 20, 255), true, true, ofColor(255, 0, 20, 255)},
        {"/param/ink", ofColor(kNaN, 0, 0), false, false, ofColor(255, 100, 0)},
        {"/param/ink", ofColor(0, 0, 0, kInf), false, false, ofColor(255, 100, 0)},
        {"/param/ink", 3.0f, false, false, ofColor(255, 100, 0)},
        {"/param/title", std::string(1024, 'x'), true, false, std::string(1024, 'x')},
        {"/param/title", std::string(1025, 'x'), false, false, std::string("hello")},
    };
    for (const auto& c : cases) {
        Tree fresh;
        ofValueParameter* p = fresh.root.findParameter(c.path);
        ASSERT_NE(p, nullptr) << c.path;
        const ofParameterSetResult r = p->setValue(c.in);
        EXPECT_EQ(r.accepted, c.accepted) << c.path << ": " << r.reason;
        EXPECT_EQ(r.clamped, c.clamped) << c.path << ": " << r.reason;
        EXPECT_EQ(r.reason.empty(), c.accepted && !c.clamped) << r.reason;
        if (!r.reason.empty()) {
            EXPECT_EQ(r.reason.rfind(c.path, 0), 0u) << "a reason names its parameter: " << r.reason;
        }
        EXPECT_TRUE(ofParameterValuesEqual(p->getValue(), c.out)) << c.path << ": " << r.reason;
        EXPECT_TRUE(ofParameterValuesEqual(p->getValueFromAnyThread(), c.out)) << c.path;
    }
}

TEST(ParameterTest, DefaultOutsideTheRangeIsClamped) {
    ofParameter<float> p{"p", 9.0f, 0.0f, 1.0f};
    EXPECT_EQ(p.get(), 1.0f);
    EXPECT_EQ(std::get<float>(p.getDefault()), 1.0f);
}

TEST(ParameterTest, PathsFindAndWalk) {
    Tree t;
    EXPECT_EQ(t.jitter.getPath(), "/param/trail/jitter");
    EXPECT_EQ(t.root.find("/param/trail/jitter"), &t.jitter);
    EXPECT_EQ(t.root.find("trail/jitter"), &t.jitter);
    EXPECT_EQ(t.trail.find("jitter"), &t.jitter);
    EXPECT_EQ(t.trail.find("/param/trail/jitter"), &t.jitter);
    EXPECT_EQ(t.root.find("/param/trail"), &t.trail);
    EXPECT_EQ(t.root.findParameter("/param/trail"), nullptr);  // a group, not a parameter
    for (const char* missing : {"", "/", "/param", "/param/", "/other/cap", "/param/trail/jitter/x", "/param/cap/x",
                                "/param//cap", "cap/", "/paramx/cap", "trail/"}) {
        EXPECT_EQ(t.root.findParameter(missing), nullptr) << missing;
    }
    std::vector<std::string> walked;
    t.root.forEachParameter([&walked](ofValueParameter& p) { walked.push_back(p.getPath()); });
    EXPECT_EQ(walked, (std::vector<std::string>{"/param/trail/jitter", "/param/cap", "/param/on", "/param/ink",
                                                "/param/title"}));
}

TEST(ParameterTest, BadNamesAndTreesAreRefusedAtConstruction) {
    const std::string tooLong(65, 'a');
    for (const std::string& name :
         std::vector<std::string>{"", "a b", "a/b", "a#", "a*", "a,b", "a?", "[a]", "{a}", "\x7f", "é", tooLong}) {
        EXPECT_THROW(ofParameter<int>(name, 0), std::invalid_argument) << name;
    }
    Tree t;
    ofParameter<int> duplicate{"cap", 1};
    EXPECT_THROW(t.root.add(duplicate), std::invalid_argument);
    EXPECT_THROW(t.root.add(t.jitter), std::invalid_argument);  // already in trail
    ofParameterGroup other{"other"};
    EXPECT_THROW(t.trail.add(t.root), std::invalid_argument);  // a loop
    EXPECT_THROW(other.add(other), std::invalid_argument);
}

TEST(ParameterTest, EventsFireOnChangeOnlyParameterFirstThenEachGroupUp) {
    Tree t;
    std::vector<std::string> heard;
    struct Listener {
        std::vector<std::string>* heard;
        void onJitter(const void*, float& v) { heard->push_back("jitter " + std::to_string(static_cast<int>(v))); }
        void onTrail(const void*, ofParameterChangeArgs& a) { heard->push_back("trail " + a.parameter->getName()); }
        void onRoot(const void*, ofParameterChangeArgs& a) { heard->push_back("root " + a.parameter->getName()); }
    } listener{&heard};
    t.jitter.changed += Poco::delegate(&listener, &Listener::onJitter);
    t.trail.changed += Poco::delegate(&listener, &Listener::onTrail);
    t.root.changed += Poco::delegate(&listener, &Listener::onRoot);

    t.jitter.set(10.0f);
    t.jitter.set(10.0f);  // no change, no event
    t.jitter.set(kNaN);   // refused, no event
    t.cap.set(5);
    EXPECT_EQ(heard, (std::vector<std::string>{"jitter 10", "trail jitter", "root jitter", "root cap"}));
    t.jitter.changed -= Poco::delegate(&listener, &Listener::onJitter);
    t.trail.changed -= Poco::delegate(&listener, &Listener::onTrail);
    t.root.changed -= Poco::delegate(&listener, &Listener::onRoot);
}

TEST(ParameterTest, RequestsWaitForTheMainThreadAndTheNewestWins) {
    Tree t;
    // Checked at once, applied only when the main thread asks.
    EXPECT_TRUE(t.root.requestChange("/param/trail/jitter", 5.0f).accepted);
    EXPECT_FALSE(t.root.requestChange("/param/nothing", 5.0f).accepted);
    EXPECT_FALSE(t.root.requestChange("/param/cap", kNaN).accepted);
    EXPECT_TRUE(t.trail.requestChange("jitter", 500.0f).clamped);  // from a subgroup: same queue
    EXPECT_TRUE(t.root.requestChange("/param/cap", 7).accepted);
    EXPECT_EQ(t.jitter.get(), 3.0f);
    EXPECT_EQ(t.cap.get(), 600);

    std::vector<std::string> order;
    struct Listener {
        std::vector<std::string>* order;
        void onRoot(const void*, ofParameterChangeArgs& a) { order->push_back(a.parameter->getName()); }
    } listener{&order};
    t.root.changed += Poco::delegate(&listener, &Listener::onRoot);
    EXPECT_EQ(t.root.applyRequestedChanges(), 2u);
    EXPECT_EQ(t.jitter.get(), 50.0f);
    EXPECT_EQ(t.cap.get(), 7);
    EXPECT_EQ(order, (std::vector<std::string>{"jitter", "cap"}));  // in the order first asked
    EXPECT_EQ(t.root.applyRequestedChanges(), 0u);
    t.root.changed -= Poco::delegate(&listener, &Listener::onRoot);
}

TEST(ParameterTest, ManyThreadsRequestingHoldOneRequestPerParameter) {
    Tree t;
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; k++) {
        threads.emplace_back([&t, k] {
            for (int i = 0; i < 2000; i++) {
                t.root.requestChange("/param/cap", 1 + i);
                t.root.requestChange("/param/trail/jitter", static_cast<float>(k));
                (void)t.jitter.getValueFromAnyThread();
            }
        });
    }
    for (int i = 0; i < 200; i++) {
        t.root.applyRequestedChanges();
    }
    for (std::thread& th : threads) {
        th.join();
    }
    t.root.applyRequestedChanges();
    EXPECT_EQ(t.cap.get(), 2000);  // every thread's last request is the same
    EXPECT_EQ(t.root.applyRequestedChanges(), 0u);
}

}  // namespace
