// A parameter tree served: its methods as a controller reads them, and a
// value set over a WebSocket applied at the next update and heard back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/WebSocket.h>

#include "ofxOscQueryPackets.h"
#include "ofxOscQueryParameters.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;

struct Tree {
    ofParameterGroup top{"param"};
    ofParameterGroup trail{"trail", "the line behind the pointer"};
    ofParameter<float> jitter{"jitter", 2.5f, 0.0f, 10.0f, "how far it wanders"};
    ofParameter<int> perDrag{"perDrag", 3, 1, 20};
    ofParameter<bool> trails{"trails", true};
    ofParameter<ofColor> background{"background", ofColor(10, 20, 30, 255)};
    ofParameter<std::string> title{"title", "tonight"};
    Tree() {
        trail.add(jitter);
        trail.add(perDrag);
        top.add(trail);
        top.add(trails);
        top.add(background);
        top.add(title);
    }
};

TEST(OscQueryParameters, EachTypeBecomesAMethodWithItsTagRangeAndValue) {
    Tree tree;
    const std::vector<ofxOscQueryMethod> methods = ofxOscQueryMethodsOf(tree.top);
    struct Expected {
        const char* path;
        const char* tags;
        json range;
        json value;
    };
    const Expected expected[] = {
        {"/param/trail/jitter", "f", json::array({{{"MIN", 0.0}, {"MAX", 10.0}}}), json::array({2.5})},
        {"/param/trail/perDrag", "i", json::array({{{"MIN", 1}, {"MAX", 20}}}), json::array({3})},
        {"/param/trails", "T", nullptr, json::array({true})},
        {"/param/background", "r", nullptr, json::array({"#0a141eff"})},
        {"/param/title", "s", nullptr, json::array({"tonight"})},
    };
    ASSERT_EQ(methods.size(), std::size(expected));
    for (std::size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(methods[i].path, expected[i].path);
        EXPECT_EQ(methods[i].typeTags, expected[i].tags) << expected[i].path;
        EXPECT_EQ(methods[i].range, expected[i].range) << expected[i].path;
        EXPECT_EQ(methods[i].value, expected[i].value) << expected[i].path;
    }
    EXPECT_EQ(methods[0].description, "how far it wanders");
}

TEST(OscQueryParameters, JsonValuesOfTheWrongShapeAreNotValues) {
    struct Case {
        json value;
        ofParameterType type;
        bool accepted;
    };
    const Case cases[] = {
        {json::array({1.5}), ofParameterType::Float, true},
        {json::array({2}), ofParameterType::Float, true},  // an int is taken for a float
        {json::array({1.5}), ofParameterType::Int, false},
        {json::array({"#00ff00ff"}), ofParameterType::Color, true},
        {json::array({"#00ff00"}), ofParameterType::Color, false},
        {json::array({1}), ofParameterType::Boolean, false},
        {json::array({1.0, 2.0}), ofParameterType::Float, false},
        {json::array(), ofParameterType::String, false},
        {json(1.5), ofParameterType::Float, false},
    };
    for (const Case& c : cases) {
        ofParameterValue out;
        EXPECT_EQ(ofxOscQueryValueFromJson(c.value, c.type, out), c.accepted) << c.value.dump();
    }
    ofParameterValue colour;
    ASSERT_TRUE(ofxOscQueryValueFromJson(json::array({"#ff8000c0"}), ofParameterType::Color, colour));
    EXPECT_EQ(ofxOscQueryValueJson(colour), json::array({"#ff8000c0"}));
}

TEST(OscQueryParameters, AValueSetByOneControllerIsAppliedAtUpdateAndHeardByAnother) {
    Tree tree;
    ofxOscQueryParameterServer served(tree.top, "test", 0);
    ASSERT_TRUE(served.start("127.0.0.1", 0)) << served.error();
    const auto port = static_cast<Poco::UInt16>(served.port());
    Poco::Net::HTTPClientSession sessionA("127.0.0.1", port);
    Poco::Net::HTTPClientSession sessionB("127.0.0.1", port);
    Poco::Net::HTTPRequest requestA(Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1);
    Poco::Net::HTTPRequest requestB(Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1);
    Poco::Net::HTTPResponse responseA;
    Poco::Net::HTTPResponse responseB;
    Poco::Net::WebSocket setter(sessionA, requestA, responseA);
    Poco::Net::WebSocket watcher(sessionB, requestB, responseB);
    watcher.setReceiveTimeout(Poco::Timespan(5, 0));
    const std::string listen = R"({"COMMAND":"LISTEN","DATA":"/param/trail/jitter"})";
    watcher.sendFrame(listen.data(), static_cast<int>(listen.size()));
    std::this_thread::sleep_for(100ms);

    // Out of range: clamped when the request is made, applied at the update.
    const std::string packet = ofxOscQueryEncode("/param/trail/jitter", "f", json::array({99.0}));
    setter.sendFrame(packet.data(), static_cast<int>(packet.size()), Poco::Net::WebSocket::FRAME_BINARY);
    std::size_t applied = 0;
    for (int i = 0; i < 500 && applied == 0; ++i) {
        std::this_thread::sleep_for(10ms);
        EXPECT_EQ(tree.jitter.get(), 2.5f);  // never between updates
        applied = tree.top.applyRequestedChanges();
    }
    ASSERT_EQ(applied, 1u);
    EXPECT_EQ(tree.jitter.get(), 10.0f);

    char buffer[256];
    int flags = 0;
    const int n = watcher.receiveFrame(buffer, sizeof buffer, flags);
    const ofxOscQueryDecoded heard = ofxOscQueryDecode(buffer, static_cast<std::size_t>(n));
    ASSERT_EQ(heard.messages.size(), 1u);
    EXPECT_EQ(heard.messages[0].path, "/param/trail/jitter");
    EXPECT_EQ(heard.messages[0].args, json::array({10.0}));
    EXPECT_EQ(served.server().tree()->value("/param/trail/jitter"), json::array({10.0}));

    // A change the sketch makes itself is heard too.
    tree.jitter.set(4.0f);
    const int m = watcher.receiveFrame(buffer, sizeof buffer, flags);
    EXPECT_EQ(ofxOscQueryDecode(buffer, static_cast<std::size_t>(m)).messages.at(0).args, json::array({4.0}));
}

}  // namespace
