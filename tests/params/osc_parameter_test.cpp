// Parameters set from OSC messages: which arguments each type takes, what a
// refusal says, and that the message made for a value sets that value.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "ofParameter.h"
#include "ofParameterGroup.h"
#include "ofxOscParameters.h"
#include "ParameterTree.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Tree = ParameterTree;

ofxOscMessage message(const std::string& address, const std::function<void(ofxOscMessage&)>& args) {
    ofxOscMessage m;
    m.setAddress(address);
    args(m);
    return m;
}

TEST(OscParameterTest, EachTypeTakesItsOwnArguments) {
    const struct {
        ofxOscMessage m;
        bool accepted;
        bool clamped;
        ofParameterValue value;  // the parameter's value after
        const char* why;         // the start of the reason after the address, when refused
    } cases[] = {
        {message("/param/trail/jitter", [](auto& m) { m.addFloatArg(9.5f); }), true, false, 9.5f, ""},
        {message("/param/trail/jitter", [](auto& m) { m.addIntArg(9); }), true, false, 9.0f, ""},
        {message("/param/trail/jitter", [](auto& m) { m.addFloatArg(900.0f); }), true, true, 50.0f, ""},
        {message("/param/trail/jitter", [](auto& m) { m.addFloatArg(kNaN); }), false, false, 3.0f, "not a finite"},
        {message("/param/trail/jitter", [](auto& m) { m.addStringArg("9"); }), false, false, 3.0f, "wrong type"},
        {message("/param/trail/jitter", [](auto&) {}), false, false, 3.0f, "wrong type"},
        {message("/param/trail/jitter", [](auto& m) { m.addFloatArg(1.0f), m.addFloatArg(2.0f); }), false, false, 3.0f,
         "wrong type"},
        {message("/param/cap", [](auto& m) { m.addIntArg(7); }), true, false, 7, ""},
        {message("/param/cap", [](auto& m) { m.addIntArg(-7); }), true, true, 1, ""},
        {message("/param/cap", [](auto& m) { m.addFloatArg(7.0f); }), false, false, 600, "wrong type"},
        {message("/param/on", [](auto& m) { m.addIntArg(0); }), true, false, false, ""},
        {message("/param/on", [](auto& m) { m.addFloatArg(0.0f); }), false, false, true, "wrong type"},
        {message("/param/ink", [](auto& m) { m.addIntArg(0), m.addIntArg(0), m.addFloatArg(255.0f); }), true, false,
         ofColor(0, 0, 255, 255), ""},
        {message("/param/ink",
                 [](auto& m) { m.addFloatArg(1.0f), m.addFloatArg(2.0f), m.addFloatArg(3.0f), m.addFloatArg(4.0f); }),
         true, false, ofColor(1, 2, 3, 4), ""},
        {message("/param/ink", [](auto& m) { m.addIntArg(0), m.addIntArg(999), m.addIntArg(-1); }), true, true,
         ofColor(0, 255, 0, 255), ""},
        {message("/param/ink", [](auto& m) { m.addIntArg(0), m.addIntArg(0); }), false, false, ofColor(255, 100, 0),
         "wrong type"},
        {message("/param/ink", [](auto& m) { m.addIntArg(0), m.addStringArg("0"), m.addIntArg(0); }), false, false,
         ofColor(255, 100, 0), "wrong type"},
        {message("/param/ink", [](auto& m) { m.addFloatArg(kNaN), m.addIntArg(0), m.addIntArg(0); }), false, false,
         ofColor(255, 100, 0), "not a finite"},
        {message("/param/title", [](auto& m) { m.addStringArg("bye"); }), true, false, std::string("bye"), ""},
        {message("/param/title", [](auto& m) { m.addStringArg(std::string(2000, 'x')); }), false, false,
         std::string("hello"), "too long"},
        {message("/param/title", [](auto& m) { m.addIntArg(1); }), false, false, std::string("hello"), "wrong type"},
        {message("/param/nothing", [](auto& m) { m.addIntArg(1); }), false, false, 0, "no such parameter"},
        {message("/param/trail", [](auto& m) { m.addIntArg(1); }), false, false, 0, "no such parameter"},
    };
    for (const auto& c : cases) {
        Tree t;
        const std::string address = c.m.getAddress();
        const ofParameterSetResult r = ofxOscSetParameter(t.root, c.m);
        EXPECT_EQ(r.accepted, c.accepted) << address << ": " << r.reason;
        EXPECT_EQ(r.clamped, c.clamped) << address << ": " << r.reason;
        if (!c.accepted) {
            EXPECT_EQ(r.reason.rfind(address + ": " + c.why, 0), 0u) << r.reason;
        }
        if (ofValueParameter* p = t.root.findParameter(address)) {
            EXPECT_TRUE(ofParameterValuesEqual(p->getValue(), c.value)) << address << ": " << r.reason;
        }
    }
}

TEST(OscParameterTest, TheMessageForAValueSetsThatValue) {
    Tree tuned;
    tuned.jitter.set(12.25f);
    tuned.cap.set(42);
    tuned.on.set(false);
    tuned.ink.set(ofColor(1, 2.5f, 3, 4));
    tuned.title.set("words");
    Tree fresh;
    tuned.root.forEachParameter([&fresh](ofValueParameter& p) {
        const ofxOscMessage m = ofxOscParameterMessage(p, p.getValue());
        EXPECT_EQ(m.getAddress(), p.getPath());
        EXPECT_TRUE(ofxOscSetParameter(fresh.root, m).reason.empty()) << p.getPath();
        EXPECT_TRUE(ofParameterValuesEqual(fresh.root.findParameter(p.getPath())->getValue(), p.getValue()))
            << p.getPath();
    });
    EXPECT_TRUE(ofxOscIsParameterAddress(fresh.root, "/param/cap"));
    EXPECT_FALSE(ofxOscIsParameterAddress(fresh.root, "/params/cap"));
    EXPECT_FALSE(ofxOscIsParameterAddress(fresh.root, "/param"));
    EXPECT_FALSE(ofxOscIsParameterAddress(fresh.root, "/tuio/2Dcur"));
}

}  // namespace
