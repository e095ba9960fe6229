// OSC packets to and from the tree's JSON values, with oscpack on the other
// side, and malformed packets refused whole.
#include <gtest/gtest.h>

#include <oscpack/osc/OscOutboundPacketStream.h>

#include "ofxOscQueryPackets.h"

namespace {

using nlohmann::json;

TEST(OscQueryPackets, ValuesGoOutAndComeBackAsTheyWere) {
    struct Case {
        const char* tags;
        json value;
        const char* sentTags;  // what the packet carries
    };
    const Case cases[] = {
        {"f", json::array({0.25}), "f"},
        {"i", json::array({-7}), "i"},
        {"T", json::array({true}), "T"},
        {"T", json::array({false}), "F"},
        {"s", json::array({"a title"}), "s"},
        {"r", json::array({"#10ff80c0"}), "r"},
        {"ffi", json::array({0.5, -1.5, 3}), "ffi"},
    };
    for (const Case& c : cases) {
        const std::string packet = ofxOscQueryEncode("/a/b", c.tags, c.value);
        ASSERT_FALSE(packet.empty()) << c.tags;
        const ofxOscQueryDecoded decoded = ofxOscQueryDecode(packet.data(), packet.size());
        ASSERT_EQ(decoded.fault, nullptr) << c.tags;
        ASSERT_EQ(decoded.messages.size(), 1u);
        EXPECT_EQ(decoded.messages[0].path, "/a/b");
        EXPECT_EQ(decoded.messages[0].typeTags, c.sentTags);
        EXPECT_EQ(decoded.messages[0].args, c.value) << c.tags;
    }
}

TEST(OscQueryPackets, ValuesThatDoNotFitTheTagsAreNotEncoded) {
    const std::pair<const char*, json> cases[] = {
        {"f", json::array({"text"})}, {"i", json::array({0.5})},         {"T", json::array({1})},
        {"r", json::array({"#fff"})}, {"r", json::array({"#gg0000ff"})}, {"ff", json::array({0.5})},
        {"f", json::object()},        {"x", json::array({1})},
    };
    for (const auto& [tags, value] : cases) {
        EXPECT_EQ(ofxOscQueryEncode("/a", tags, value), "") << tags << " " << value.dump();
    }
}

TEST(OscQueryPackets, BundlesAreFlattenedInOrder) {
    char buffer[256];
    osc::OutboundPacketStream stream(buffer, sizeof buffer);
    stream << osc::BeginBundleImmediate << osc::BeginMessage("/one") << 1.0f << osc::EndMessage
           << osc::BeginBundleImmediate << osc::BeginMessage("/two") << "x" << osc::EndMessage << osc::EndBundle
           << osc::EndBundle;
    const ofxOscQueryDecoded decoded = ofxOscQueryDecode(stream.Data(), stream.Size());
    ASSERT_EQ(decoded.fault, nullptr);
    ASSERT_EQ(decoded.messages.size(), 2u);
    EXPECT_EQ(decoded.messages[0].path, "/one");
    EXPECT_EQ(decoded.messages[1].path, "/two");
    EXPECT_EQ(decoded.messages[1].args, json::array({"x"}));
}

TEST(OscQueryPackets, MalformedPacketsAreRefusedWhole) {
    const std::string cases[] = {
        std::string("/a\0\0,f\0\0", 8),                                // a float promised, none there
        std::string("/a\0\0,s\0\0abcd", 12),                           // string not terminated
        std::string("/a\0", 3),                                        // not a multiple of four
        std::string("#bundle\0\0\0\0\0\0\0\0\0\xff\xff\xff\xf0", 20),  // element larger than the packet
        std::string(""),
    };
    for (const std::string& bytes : cases) {
        const ofxOscQueryDecoded decoded = ofxOscQueryDecode(bytes.data(), bytes.size());
        EXPECT_NE(decoded.fault, nullptr) << bytes.size();
        EXPECT_TRUE(decoded.messages.empty());
    }
}

TEST(OscQueryPackets, TagsMatchTakesTrueAndFalseAlike) {
    struct Case {
        const char* method;
        const char* sent;
        bool match;
    };
    const Case cases[] = {
        {"f", "f", true},  {"T", "F", true},   {"F", "T", true},  {"f", "i", false}, {"i", "f", false},
        {"T", "i", false}, {"ff", "f", false}, {"r", "s", false}, {"s", "s", true},  {"", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ofxOscQueryTagsMatch(c.method, c.sent), c.match) << c.method << " " << c.sent;
    }
}

}  // namespace
