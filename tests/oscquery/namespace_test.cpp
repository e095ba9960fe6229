// The tree's answers to HTTP questions, from a small tree of every type.
#include <gtest/gtest.h>

#include "ofxOscQueryNamespace.h"

namespace {

using nlohmann::json;

std::vector<ofxOscQueryMethod> smallTree() {
    return {
        {"/sketch/jitter", "f", json::array({{{"MIN", 0.0}, {"MAX", 10.0}}}), "how far the trail wanders",
         json::array({2.5})},
        {"/sketch/cap", "i", json::array({{{"MIN", 1}, {"MAX", 5000}}}), "", json::array({1000})},
        {"/sketch/colours/background", "r", nullptr, "behind everything", json::array({"#000000ff"})},
        {"/show/paused", "T", nullptr, "", json::array({false})},
        {"/show/title", "s", nullptr, "", json::array({"tonight"})},
    };
}

ofxOscQueryHost host() {
    ofxOscQueryHost h;
    h.name = "test sketch";
    h.oscIp = "127.0.0.1";
    h.oscPort = 12345;
    h.wsIp = "127.0.0.1";
    h.wsPort = 12346;
    return h;
}

TEST(OscQueryNamespace, WholeTreeNamesEveryMethodWithItsAttributes) {
    ofxOscQueryNamespace tree(smallTree(), host());
    const ofxOscQueryAnswer whole = tree.answer("/", "");
    ASSERT_EQ(whole.status, 200);
    const json root = json::parse(whole.body);
    EXPECT_EQ(root["FULL_PATH"], "/");
    const json& jitter = root["CONTENTS"]["sketch"]["CONTENTS"]["jitter"];
    EXPECT_EQ(jitter["FULL_PATH"], "/sketch/jitter");
    EXPECT_EQ(jitter["TYPE"], "f");
    EXPECT_EQ(jitter["ACCESS"], 3);
    EXPECT_EQ(jitter["VALUE"], json::array({2.5}));
    EXPECT_EQ(jitter["RANGE"][0]["MAX"], 10.0);
    EXPECT_EQ(jitter["DESCRIPTION"], "how far the trail wanders");
    const json& colours = root["CONTENTS"]["sketch"]["CONTENTS"]["colours"];
    EXPECT_EQ(colours["FULL_PATH"], "/sketch/colours");
    EXPECT_FALSE(colours.contains("TYPE"));
    EXPECT_EQ(colours["CONTENTS"]["background"]["TYPE"], "r");
    EXPECT_EQ(root["CONTENTS"]["show"]["CONTENTS"]["paused"]["VALUE"], json::array({false}));
    EXPECT_TRUE(tree.rejected().empty());
}

TEST(OscQueryNamespace, AnswersByPathAndAttribute) {
    ofxOscQueryNamespace tree(smallTree(), host());
    struct Case {
        const char* path;
        const char* query;
        int status;
        const char* body;  // the whole body for 200, "" otherwise
    };
    const Case cases[] = {
        {"/sketch/jitter", "VALUE", 200, R"({"VALUE":[2.5]})"},
        {"/sketch/cap", "RANGE", 200, R"({"RANGE":[{"MAX":5000,"MIN":1}]})"},
        {"/sketch/cap", "TYPE", 200, R"({"TYPE":"i"})"},
        {"/sketch/cap/", "ACCESS", 200, R"({"ACCESS":3})"},  // a trailing slash names the same node
        {"/show/title", "VALUE=x", 200, R"({"VALUE":["tonight"]})"},
        {"/sketch/colours", "FULL_PATH", 200, R"({"FULL_PATH":"/sketch/colours"})"},
        {"/nowhere", "", 404, ""},
        {"/sketch/jitter/deeper", "", 404, ""},
        {"/sketch//jitter", "", 404, ""},
        {"sketch/jitter", "", 404, ""},
        {"/sketch/jitter", "COLOUR", 400, ""},    // no such attribute
        {"/sketch/jitter", "value", 400, ""},     // names are upper case
        {"/sketch/cap", "DESCRIPTION", 204, ""},  // none given
        {"/sketch", "VALUE", 204, ""},            // containers hold no value
        {"/show/title", "RANGE", 204, ""},
        {"/show/title", "CONTENTS", 204, ""},
        {"/sketch/jitter", "UNIT", 204, ""},  // known, not served
    };
    for (const Case& c : cases) {
        const ofxOscQueryAnswer answer = tree.answer(c.path, c.query);
        EXPECT_EQ(answer.status, c.status) << c.path << "?" << c.query;
        EXPECT_EQ(answer.body, c.body) << c.path << "?" << c.query;
    }
}

TEST(OscQueryNamespace, HostInfoWhateverThePath) {
    ofxOscQueryNamespace tree(smallTree(), host());
    for (const char* path : {"/", "/sketch/jitter", "/nowhere"}) {
        const ofxOscQueryAnswer answer = tree.answer(path, "HOST_INFO");
        ASSERT_EQ(answer.status, 200) << path;
        const json info = json::parse(answer.body);
        EXPECT_EQ(info["NAME"], "test sketch");
        EXPECT_EQ(info["OSC_PORT"], 12345);
        EXPECT_EQ(info["OSC_TRANSPORT"], "UDP");
        EXPECT_EQ(info["WS_PORT"], 12346);
        for (const char* extension : {"ACCESS", "VALUE", "RANGE", "DESCRIPTION", "LISTEN"}) {
            EXPECT_EQ(info["EXTENSIONS"][extension], true) << extension;
        }
    }
}

TEST(OscQueryNamespace, PublishedValuesAreServedAndBadTextDoesNotThrow) {
    ofxOscQueryNamespace tree(smallTree(), host());
    EXPECT_TRUE(tree.setValue("/sketch/jitter", json::array({7.0})));
    EXPECT_FALSE(tree.setValue("/sketch/unknown", json::array({7.0})));
    EXPECT_FALSE(tree.setValue("/sketch", json::array({7.0})));
    EXPECT_EQ(tree.answer("/sketch/jitter", "VALUE").body, R"({"VALUE":[7.0]})");
    // A string set from the network need not be UTF-8.
    EXPECT_TRUE(tree.setValue("/show/title", json::array({std::string("a\xff"
                                                                      "b")})));
    EXPECT_EQ(tree.answer("/show/title", "VALUE").body,
              "{\"VALUE\":[\"a\xEF\xBF\xBD"
              "b\"]}");
}

TEST(OscQueryNamespace, MalformedOrCollidingPathsAreLeftOutByName) {
    std::vector<ofxOscQueryMethod> methods = smallTree();
    methods.push_back({"/sketch/jitter/more", "f", nullptr, "", json::array({0.0})});  // under a method
    methods.push_back({"/sketch", "f", nullptr, "", json::array({0.0})});              // a group already
    methods.push_back({"/sketch/jitter", "i", nullptr, "", json::array({0})});         // taken
    methods.push_back({"/with space", "f", nullptr, "", json::array({0.0})});
    methods.push_back({"/star*", "f", nullptr, "", json::array({0.0})});
    methods.push_back({"no/slash", "f", nullptr, "", json::array({0.0})});
    methods.push_back({"/", "f", nullptr, "", json::array({0.0})});
    ofxOscQueryNamespace tree(methods, host());
    EXPECT_EQ(tree.size(), smallTree().size());
    ASSERT_EQ(tree.rejected().size(), 7u);
    EXPECT_EQ(tree.rejected()[0], "/sketch/jitter/more: taken by another parameter or group");
    EXPECT_EQ(tree.rejected()[3], "/with space: not an OSC address");
    EXPECT_EQ(tree.find("/sketch/jitter")->typeTags, "f");
}

}  // namespace
