// The message model: accessor results and their standard-error lines,
// int32 saturation, deep copies, clear and the argument type names.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "CaptureStream.h"
#include "ofxOscMessage.h"

namespace {

std::string boundsLine(int i) { return "ofxOscMessage::getArgType: index " + std::to_string(i) + " out of bounds\n"; }
std::string line(const std::string& accessor, const std::string& text, int i) {
    return "ofxOscMessage:" + accessor + ": " + text + " for argument " + std::to_string(i) + "\n";
}
std::string notLine(const std::string& accessor, const std::string& what, int i) {
    return "ofxOscMessage:" + accessor + ": error: argument " + std::to_string(i) + " is not a " + what + "\n";
}
std::string times(int n, const std::string& s) {
    std::string out;
    for (int k = 0; k < n; ++k) {
        out += s;
    }
    return out;
}

// Arguments used by every row: int32 7, float 2.9, string "abc",
// float -2.9, int32 -3, float 0.25.
ofxOscMessage sampleMessage() {
    ofxOscMessage m;
    m.setAddress("/sample");
    m.addIntArg(7);
    m.addFloatArg(2.9f);
    m.addStringArg("abc");
    m.addFloatArg(-2.9f);
    m.addIntArg(-3);
    m.addFloatArg(0.25f);
    return m;
}

struct AccessorRow {
    const char* name;
    int index;
    ofxOscTypeCode type;
    std::string typeErr;
    std::int32_t asInt;
    std::string intErr;
    float asFloat;
    std::string floatErr;
    std::string asString;
    std::string stringErr;
};

template <typename T>
T captured(std::function<T()> read, std::string* err) {
    CaptureStream capture(CaptureStream::Stderr);
    T value = read();
    *err = capture.text();
    return value;
}

}  // namespace

TEST(OscMessage, NewMessageIsEmptyWithPortZero) {
    ofxOscMessage m;
    EXPECT_EQ(m.getAddress(), "");
    EXPECT_EQ(m.getNumArgs(), 0);
    EXPECT_EQ(m.getRemoteHost(), "");
    EXPECT_EQ(m.getRemotePort(), 0);
}

TEST(OscMessage, AccessorsFollowTheResultTable) {
    const std::string toFloat = "warning: converting int32 to float";
    const std::string toInt = "warning: converting float to int32";
    const AccessorRow rows[] = {
        {"int32 7", 0, ofxOscTypeInt32, "", 7, "", 7.0f, line("getArgAsFloat", toFloat, 0), "7",
         line("getArgAsString", "warning: converting int32 to string", 0)},
        {"float 2.9", 1, ofxOscTypeFloat, "", 2, line("getArgAsInt32", toInt, 1), 2.9f, "", "2.900000",
         line("getArgAsString", "warning: converting float to string", 1)},
        {"string", 2, ofxOscTypeString, "", 0, notLine("getArgAsInt32", "number", 2), 0.0f,
         notLine("getArgAsFloat", "number", 2), "abc", ""},
        {"float -2.9", 3, ofxOscTypeFloat, "", -2, line("getArgAsInt32", toInt, 3), -2.9f, "", "-2.900000",
         line("getArgAsString", "warning: converting float to string", 3)},
        {"int32 -3", 4, ofxOscTypeInt32, "", -3, "", -3.0f, line("getArgAsFloat", toFloat, 4), "-3",
         line("getArgAsString", "warning: converting int32 to string", 4)},
        {"float 0.25", 5, ofxOscTypeFloat, "", 0, line("getArgAsInt32", toInt, 5), 0.25f, "", "0.250000",
         line("getArgAsString", "warning: converting float to string", 5)},
        {"past the end", 6, ofxOscTypeOutOfRange, boundsLine(6), 0,
         times(2, boundsLine(6)) + notLine("getArgAsInt32", "number", 6), 0.0f,
         times(2, boundsLine(6)) + notLine("getArgAsFloat", "number", 6), "",
         times(3, boundsLine(6)) + notLine("getArgAsString", "string", 6)},
        {"negative", -1, ofxOscTypeOutOfRange, boundsLine(-1), 0,
         times(2, boundsLine(-1)) + notLine("getArgAsInt32", "number", -1), 0.0f,
         times(2, boundsLine(-1)) + notLine("getArgAsFloat", "number", -1), "",
         times(3, boundsLine(-1)) + notLine("getArgAsString", "string", -1)},
    };
    const ofxOscMessage m = sampleMessage();
    for (const AccessorRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string err;
        EXPECT_EQ(captured<ofxOscTypeCode>([&] { return m.getArgType(row.index); }, &err), row.type);
        EXPECT_EQ(err, row.typeErr);
        EXPECT_EQ(captured<std::int32_t>([&] { return m.getArgAsInt32(row.index); }, &err), row.asInt);
        EXPECT_EQ(err, row.intErr);
        EXPECT_EQ(captured<float>([&] { return m.getArgAsFloat(row.index); }, &err), row.asFloat);
        EXPECT_EQ(err, row.floatErr);
        EXPECT_EQ(captured<std::string>([&] { return m.getArgAsString(row.index); }, &err), row.asString);
        EXPECT_EQ(err, row.stringErr);
    }
    EXPECT_EQ(m.getNumArgs(), 6) << "a failed read must not change the message";
}

TEST(OscMessage, EmptyMessageReportsIndexZeroOutOfBounds) {
    ofxOscMessage m;
    std::string err;
    EXPECT_EQ(captured<ofxOscTypeCode>([&] { return m.getArgType(0); }, &err), ofxOscTypeOutOfRange);
    EXPECT_EQ(err, boundsLine(0));
}

TEST(OscMessage, FloatOutsideInt32RangeSaturates) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    const struct {
        float in;
        std::int32_t out;
    } rows[] = {
        {kNaN, 0},
        {3e9f, std::numeric_limits<std::int32_t>::max()},
        {kInf, std::numeric_limits<std::int32_t>::max()},
        {2147483648.0f, std::numeric_limits<std::int32_t>::max()},
        {2147483520.0f, 2147483520},  // largest float below 2^31
        {-2147483648.0f, std::numeric_limits<std::int32_t>::min()},
        {-3e9f, std::numeric_limits<std::int32_t>::min()},
        {-kInf, std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.in);
        ofxOscMessage m;
        m.addFloatArg(row.in);
        std::string err;
        EXPECT_EQ(captured<std::int32_t>([&] { return m.getArgAsInt32(0); }, &err), row.out);
        EXPECT_EQ(err, line("getArgAsInt32", "warning: converting float to int32", 0));
    }
}

TEST(OscMessage, CopyIsDeepSilentAndAppends) {
    auto source = std::make_unique<ofxOscMessage>(sampleMessage());
    source->setRemoteEndpoint("10.0.0.2", 9000);

    ofxOscMessage dest;
    dest.addStringArg("first");
    dest.addIntArg(1);
    CaptureStream capture(CaptureStream::Stderr);
    dest.copy(*source);
    source.reset();  // the copy must own its arguments
    EXPECT_EQ(capture.text(), "");

    EXPECT_EQ(dest.getAddress(), "/sample");
    EXPECT_EQ(dest.getRemoteHost(), "10.0.0.2");
    EXPECT_EQ(dest.getRemotePort(), 9000);
    ASSERT_EQ(dest.getNumArgs(), 8);
    EXPECT_EQ(dest.getArgAsString(0), "first");
    EXPECT_EQ(dest.getArgAsInt32(1), 1);
    const ofxOscTypeCode types[] = {ofxOscTypeInt32, ofxOscTypeFloat, ofxOscTypeString,
                                    ofxOscTypeFloat, ofxOscTypeInt32, ofxOscTypeFloat};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dest.getArgType(i + 2), types[i]) << i;
    }
    EXPECT_EQ(dest.getArgAsInt32(2), 7);
    EXPECT_EQ(dest.getArgAsFloat(3), 2.9f);
    EXPECT_EQ(dest.getArgAsString(4), "abc");
    EXPECT_EQ(dest.getArgAsFloat(7), 0.25f);
}

TEST(OscMessage, CopyConstructionAndAssignmentNeverShareArguments) {
    ofxOscMessage assigned;
    assigned.addIntArg(99);
    assigned.setAddress("/old");
    {
        ofxOscMessage source = sampleMessage();
        source.setRemoteEndpoint("127.0.0.1", 7000);
        ofxOscMessage constructed(source);
        assigned = source;
        EXPECT_EQ(constructed.getNumArgs(), 6);
        EXPECT_EQ(constructed.getRemotePort(), 7000);
    }  // source and constructed freed here: a shared argument would be freed twice
    const ofxOscMessage& self = assigned;
    assigned = self;  // self-assignment keeps the content
    EXPECT_EQ(assigned.getAddress(), "/sample");
    EXPECT_EQ(assigned.getRemoteHost(), "127.0.0.1");
    ASSERT_EQ(assigned.getNumArgs(), 6) << "assignment replaces the arguments";
    EXPECT_EQ(assigned.getArgAsString(2), "abc");
}

TEST(OscMessage, TakeFromHandsOverLikeCopyAndEmptiesTheSource) {
    auto source = std::make_unique<ofxOscMessage>(sampleMessage());
    source->setRemoteEndpoint("10.0.0.3", 4000);
    ofxOscMessage dest;
    dest.addIntArg(1);
    CaptureStream capture(CaptureStream::Stderr);
    dest.takeFrom(*source);
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(source->getNumArgs(), 0);
    source.reset();  // the arguments now belong to dest alone

    EXPECT_EQ(dest.getAddress(), "/sample");
    EXPECT_EQ(dest.getRemoteHost(), "10.0.0.3");
    EXPECT_EQ(dest.getRemotePort(), 4000);
    ASSERT_EQ(dest.getNumArgs(), 7);
    EXPECT_EQ(dest.getArgAsInt32(0), 1);
    EXPECT_EQ(dest.getArgAsInt32(1), 7);
    EXPECT_EQ(dest.getArgAsString(3), "abc");
}

TEST(OscMessage, ClearKeepsTheSender) {
    ofxOscMessage m = sampleMessage();
    m.setRemoteEndpoint("192.168.1.20", 12345);
    m.clear();
    EXPECT_EQ(m.getAddress(), "");
    EXPECT_EQ(m.getNumArgs(), 0);
    EXPECT_EQ(m.getRemoteHost(), "192.168.1.20");
    EXPECT_EQ(m.getRemotePort(), 12345);
}

TEST(OscMessage, EachArgumentReportsItsKindByCodeAndByName) {
    ofxOscMessage m;
    m.addIntArg(-5);
    m.addFloatArg(1.5f);
    m.addStringArg("text");
    // Callers compare the codes as plain ints, so the numbers are the contract.
    const struct {
        int code;
        const char* name;
    } expected[] = {{1, "int32"}, {2, "float"}, {3, "string"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(static_cast<int>(m.getArgType(i)), expected[i].code) << expected[i].name;
    }
    std::string err;
    EXPECT_EQ(static_cast<int>(captured<ofxOscTypeCode>([&] { return m.getArgType(3); }, &err)), 6);

    // Names come through the base class, as a message deletes its arguments.
    std::unique_ptr<ofxOscArg> args[] = {std::make_unique<ofxOscArg>(), std::make_unique<ofxOscArgInt32>(-5),
                                         std::make_unique<ofxOscArgFloat>(1.5f),
                                         std::make_unique<ofxOscArgString>("text")};
    const char* names[] = {"none", "int32", "float", "string"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(args[i]->getTypeName(), names[i]);
        EXPECT_EQ(static_cast<int>(args[i]->getType()), i);
    }
}
