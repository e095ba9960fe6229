// One WebSocket client's state with no socket: what its commands do, and
// that what waits for it is bounded by the tree, not by how often values
// change or what it asks for.
#include <gtest/gtest.h>

#include "ofxOscQueryListener.h"

namespace {

using nlohmann::json;

std::vector<ofxOscQueryMethod> twoMethods() {
    return {{"/a/x", "f", nullptr, "", json::array({0.0})}, {"/a/y", "i", nullptr, "", json::array({0})}};
}

TEST(OscQueryListener, CommandsAreReadOrRefused) {
    const ofxOscQueryNamespace tree(twoMethods());
    ofxOscQueryListener listener(tree, ofxOscQueryLimits{});
    struct Case {
        const char* text;
        ofxOscQueryCommandResult result;
        std::size_t listening;  // afterwards
    };
    const Case cases[] = {
        {R"({"COMMAND":"LISTEN","DATA":"/a/x"})", ofxOscQueryCommandResult::kListen, 1},
        {R"({"COMMAND":"LISTEN","DATA":"/a/x"})", ofxOscQueryCommandResult::kListen, 1},   // once is enough
        {R"({"COMMAND":"LISTEN","DATA":"/a"})", ofxOscQueryCommandResult::kRefused, 1},    // a group
        {R"({"COMMAND":"LISTEN","DATA":"/a/z"})", ofxOscQueryCommandResult::kRefused, 1},  // no such method
        {R"({"COMMAND":"LISTEN","DATA":7})", ofxOscQueryCommandResult::kRefused, 1},
        {R"({"COMMAND":"SHOUT","DATA":"/a/x"})", ofxOscQueryCommandResult::kRefused, 1},
        {R"({"COMMAND":"LISTEN")", ofxOscQueryCommandResult::kRefused, 1},  // not JSON
        {R"(["LISTEN","/a/y"])", ofxOscQueryCommandResult::kRefused, 1},
        {R"({"COMMAND":"LISTEN","DATA":"/a/y"})", ofxOscQueryCommandResult::kListen, 2},
        {R"({"COMMAND":"IGNORE","DATA":"/a/x"})", ofxOscQueryCommandResult::kIgnore, 1},
        {R"({"COMMAND":"IGNORE","DATA":"/never"})", ofxOscQueryCommandResult::kIgnore, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listener.command(c.text), c.result) << c.text;
        EXPECT_EQ(listener.listening(), c.listening) << c.text;
    }
}

TEST(OscQueryListener, WaitingValuesAreTheNewestOfEachAddressListenedTo) {
    const ofxOscQueryNamespace tree(twoMethods());
    ofxOscQueryListener listener(tree, ofxOscQueryLimits{});
    listener.command(R"({"COMMAND":"LISTEN","DATA":"/a/x"})");
    listener.command(R"({"COMMAND":"LISTEN","DATA":"/a/y"})");
    for (int i = 0; i < 100000; ++i) {
        listener.offer("/a/x", "x" + std::to_string(i));
        listener.offer("/a/y", "y" + std::to_string(i));
        listener.offer("/a/other", "never listened to");
    }
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"x99999", "y99999"}));
    EXPECT_TRUE(listener.take().empty());
    // An address ignored drops what waited for it.
    listener.offer("/a/x", "x");
    listener.command(R"({"COMMAND":"IGNORE","DATA":"/a/x"})");
    EXPECT_TRUE(listener.take().empty());
}

TEST(OscQueryListener, FramesBeyondTheBudgetAreRefusedUntilItRefills) {
    ofxOscQueryLimits limits;
    limits.framesPerSecond = 10;
    limits.frameBurst = 5;
    const ofxOscQueryNamespace tree(twoMethods());
    ofxOscQueryListener listener(tree, limits);
    const auto t0 = ofxOscQueryListener::Clock::time_point{} + std::chrono::hours(1);
    int taken = 0;
    for (int i = 0; i < 50; ++i) {
        taken += listener.takeFrame(t0) ? 1 : 0;
    }
    EXPECT_EQ(taken, 5);
    EXPECT_FALSE(listener.takeFrame(t0 + std::chrono::milliseconds(50)));
    EXPECT_TRUE(listener.takeFrame(t0 + std::chrono::milliseconds(100)));
}

}  // namespace
