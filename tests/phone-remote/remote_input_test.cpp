// The page's records: what is taken, and everything refused, as tables.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "RemoteInput.h"

namespace {

// Feeds text frames to parseRemoteFrame and checks which alternative of the returned variant comes
// back. Accepted frames are unpacked with std::get, which throws if the parser chose another
// alternative, so a wrong kind fails the test. Refused frames go through a helper that returns the
// reason, or an empty string when the frame was taken; no row of the table expects an empty
// reason, so a frame accepted by mistake shows up as a mismatch.
std::string refusal(const std::string& frame) {
    const RemoteRecord r = parseRemoteFrame(frame);
    const auto* refused = std::get_if<RefusedFrame>(&r);
    return refused != nullptr ? refused->reason : "";
}

// Ids run from 0 to n - 1, so none repeats and the count is what is tested: touchesOf(2) gives "t
// 0 0.5 0.5 1 0.5 0.5".
std::string touchesOf(int n) {
    std::string frame = "t";
    for (int i = 0; i < n; ++i) {
        frame += " " + std::to_string(i) + " 0.5 0.5";
    }
    return frame;
}

}  // namespace

// The second finger sits on the limits: 4294967295 is the largest 32-bit id, and positions 1 and 0
// both count as inside the range.
TEST(RemoteInput, ReadsEveryFingerInOrder) {
    const RemoteRecord r = parseRemoteFrame("t 0 0.5 0.25 4294967295 1 0");
    const auto& list = std::get<TouchList>(r).touches;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 0u);
    EXPECT_FLOAT_EQ(list[0].x, 0.5f);
    EXPECT_FLOAT_EQ(list[0].y, 0.25f);
    EXPECT_EQ(list[1].id, 4294967295u);
    EXPECT_FLOAT_EQ(list[1].x, 1.0f);
    EXPECT_FLOAT_EQ(list[1].y, 0.0f);
}

TEST(RemoteInput, NoFingersIsAllLifted) { EXPECT_TRUE(std::get<TouchList>(parseRemoteFrame("t")).touches.empty()); }

TEST(RemoteInput, ReadsAMotionReadingAndTheScreenAngle) {
    const MotionReading m = std::get<MotionReading>(parseRemoteFrame("m -1.5 2 9.81 270"));
    EXPECT_FLOAT_EQ(m.x, -1.5f);
    EXPECT_FLOAT_EQ(m.y, 2.0f);
    EXPECT_FLOAT_EQ(m.z, 9.81f);
    EXPECT_EQ(m.screenAngle, 270);
}

TEST(RemoteInput, ReadsAClearRequest) { EXPECT_TRUE(std::holds_alternative<ClearRequest>(parseRemoteFrame("c"))); }

TEST(RemoteInput, TakesTheLargestFrames) {
    EXPECT_EQ(std::get<TouchList>(parseRemoteFrame(touchesOf(PageServerLimits::kMaxTouchesPerPage))).touches.size(),
              PageServerLimits::kMaxTouchesPerPage);
    // Both ends of the acceleration range are included: -200 and 200 pass here, while 200.5 is
    // refused in the table below.
    EXPECT_NO_THROW(std::get<MotionReading>(parseRemoteFrame("m -200 200 0 0")));
}

TEST(RemoteInput, RefusesFramesWhole) {
    const struct {
        // A std::string, since the last row holds a NUL: its explicit length of 12 keeps the "
        // 0.5" that follows the NUL.
        std::string frame;
        // The exact text also pins which check speaks first: the overlong frame is padded with
        // spaces, yet is reported for its length and not for malformed fields.
        const char* reason;
    } cases[] = {
        {"", "malformed fields"},
        {"x 1 2 3", "unknown record"},
        {"T 0 0.5 0.5", "unknown record"},
        {"t 0 0.5", "touch fields not in threes"},
        {"t  0 0.5 0.5", "malformed fields"},
        {"t 0 0.5 0.5 ", "malformed fields"},
        {" t", "malformed fields"},
        {"t -1 0.5 0.5", "bad touch id"},
        {"t 4294967296 0.5 0.5", "bad touch id"},
        {"t 0x1 0.5 0.5", "bad touch id"},
        {"t 1.5 0.5 0.5", "bad touch id"},
        {"t 0 1.0001 0.5", "touch position not a number in 0..1"},
        {"t 0 -0.01 0.5", "touch position not a number in 0..1"},
        {"t 0 nan 0.5", "touch position not a number in 0..1"},
        {"t 0 0.5 inf", "touch position not a number in 0..1"},
        {"t 0 +0.5 0.5", "touch position not a number in 0..1"},
        {"t 0 0.5e 0.5", "touch position not a number in 0..1"},
        {"t 0 0,5 0.5", "touch position not a number in 0..1"},
        {"t 3 0.1 0.1 3 0.2 0.2", "touch id twice in one frame"},
        {touchesOf(PageServerLimits::kMaxTouchesPerPage + 1), "malformed fields"},
        {"m 1 2 3", "motion needs four fields"},
        {"m 1 2 3 0 0", "motion needs four fields"},
        {"m 1 2 200.5 0", "acceleration not a number in range"},
        {"m -1e300 2 3 0", "acceleration not a number in range"},
        {"m 1 nan 3 0", "acceleration not a number in range"},
        {"m 1 2 -inf 0", "acceleration not a number in range"},
        {"m 1 2 3 45", "screen angle not 0, 90, 180 or 270"},
        {"m 1 2 3 -90", "screen angle not 0, 90, 180 or 270"},
        {"m 1 2 3 90.0", "screen angle not 0, 90, 180 or 270"},
        {"c 1", "clear takes no fields"},
        {"c ", "malformed fields"},
        {"C", "unknown record"},
        {"t 0 0.5 0.5" + std::string(PageServerLimits::kMaxRecordBytes, ' '), "frame too long"},
        {std::string("t 0 0.5\0 0.5", 12), "touch position not a number in 0..1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.frame), c.reason) << '"' << c.frame << '"';
    }
}

// The controls view's record: what each kind takes, as the set it becomes.
TEST(RemoteInput, ReadsAParameterSetOfEachKind) {
    const struct {
        std::string frame;
        ParameterKind kind;
        std::array<double, 4> numbers;
        std::string text;
    } cases[] = {
        {"p /param/trail/jitter f 12.5", ParameterKind::kFloat, {12.5, 0, 0, 0}, ""},
        {"p /param/tilt/push f -1e3", ParameterKind::kFloat, {-1000, 0, 0, 0}, ""},
        {"p /param/particles/cap i 2147483647", ParameterKind::kInt, {2147483647.0, 0, 0, 0}, ""},
        {"p /param/particles/cap i -2147483648", ParameterKind::kInt, {-2147483648.0, 0, 0, 0}, ""},
        {"p /x b 1", ParameterKind::kBool, {1, 0, 0, 0}, ""},
        {"p /param/colour/background r 0 90 255 128", ParameterKind::kColour, {0, 90, 255, 128}, ""},
        {"p /name s two  words ~", ParameterKind::kText, {}, "two  words ~"},
        {"p /name s ", ParameterKind::kText, {}, ""},
        {"p /name s " + std::string(PageServerLimits::kMaxTextBytes, 'a'),
         ParameterKind::kText,
         {},
         std::string(PageServerLimits::kMaxTextBytes, 'a')},
        {"p /" + std::string(PageServerLimits::kMaxAddressBytes - 1, 'a') + " f 0", ParameterKind::kFloat, {}, ""},
    };
    for (const auto& c : cases) {
        const RemoteRecord r = parseRemoteFrame(c.frame);
        ASSERT_TRUE(std::holds_alternative<ParameterSet>(r)) << c.frame << ": " << refusal(c.frame);
        const ParameterSet& set = std::get<ParameterSet>(r);
        EXPECT_EQ(set.address, c.frame.substr(2, c.frame.find(' ', 2) - 2)) << c.frame;
        EXPECT_EQ(set.kind, c.kind) << c.frame;
        EXPECT_EQ(set.numbers, c.numbers) << c.frame;
        EXPECT_EQ(set.text, c.text) << c.frame;
    }
}

TEST(RemoteInput, RefusesParameterSetsWhole) {
    const struct {
        std::string frame;
        const char* reason;
    } cases[] = {
        {"p", "unknown record"},
        {"p ", "parameter needs an address and a kind"},
        {"p /a", "parameter needs an address and a kind"},
        {"p  /a f 1", "parameter needs an address and a kind"},
        {"p /a ff 1", "parameter needs an address and a kind"},
        {"p a f 1", "not a parameter address"},
        {"p /a* f 1", "not a parameter address"},
        {"p /a{b,c} f 1", "not a parameter address"},
        {"p /a\"b f 1", "not a parameter address"},
        {"p /a\\b f 1", "not a parameter address"},
        {std::string("p /a\x01 f 1"), "not a parameter address"},
        {"p /\xc3\xa9 f 1", "not a parameter address"},
        {"p /" + std::string(PageServerLimits::kMaxAddressBytes, 'a') + " f 0", "not a parameter address"},
        {"p /a f", "malformed parameter values"},
        {"p /a f ", "malformed parameter values"},
        {"p /a f 1 ", "malformed parameter values"},
        {"p /a f 1  2", "malformed parameter values"},
        {"p /a r 1 2 3 4 5", "malformed parameter values"},
        {"p /a x 1", "unknown parameter kind"},
        {"p /a f 1 2", "parameter value not of its kind"},
        {"p /a f nan", "parameter value not of its kind"},
        {"p /a f inf", "parameter value not of its kind"},
        {"p /a f 1e39", "parameter value not of its kind"},
        {"p /a f 0x10", "parameter value not of its kind"},
        {"p /a i 1.5", "parameter value not of its kind"},
        {"p /a i 2147483648", "parameter value not of its kind"},
        {"p /a b 2", "parameter value not of its kind"},
        {"p /a r 0 0 256 0", "parameter value not of its kind"},
        {"p /a r 0 0 -1 0", "parameter value not of its kind"},
        {"p /a r 0 0 0", "parameter value not of its kind"},
        {"p /a s", "parameter text needs a space before it"},
        {"p /a s tab\there", "parameter text not printable ASCII"},
        {"p /a s caf\xc3\xa9", "parameter text not printable ASCII"},
        {"p /a s " + std::string(PageServerLimits::kMaxTextBytes + 1, 'a'), "parameter text too long"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.frame), c.reason) << '"' << c.frame << '"';
    }
}
