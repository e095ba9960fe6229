// Pages' fingers and tilts as the OSC the sketch receives, read back with
// the sketch's own decoder; session ids across pages; pacing; and a stuck
// sketch that must not hold the pages up.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

#include "ControlsBoard.h"
#include "OutgoingFramePacer.h"
#include "PhoneRemoteTestHelpers.h"
#include "Poll.h"
#include "RemoteBridge.h"
#include "TuioSet.h"

namespace {

using Clock = std::chrono::steady_clock;

// The text of each message of a packet: "address args...".
std::vector<std::string> texts(const std::vector<char>& packet) {
    std::vector<std::string> out;
    for (const ofxOscMessage& m : decodePacket(packet)) {
        // The space is there even without arguments, so a clear message reads "/particles/clear "
        // with a blank at its end.
        out.push_back(m.getAddress() + " " + argumentsText(m));
    }
    return out;
}

// An empty list is a valid state: it means that no finger is down.
TouchList touches(std::initializer_list<Touch> list) { return TouchList{list}; }

// The session id that a frame's set message gives the cursor at (x, y).
int sessionAt(const std::vector<char>& packet, float x, float y) {
    for (const ofxOscMessage& m : decodePacket(packet)) {
        const std::optional<TuioSet> set = tuioSetOf(m);
        if (set && set->x == x && set->y == y) {
            return set->session;
        }
    }
    return -1;
}

// The bridge forgets a closed page on its sender thread: polls until a place
// is free again.
bool pollUntilOpens(RemoteBridge& bridge) {
    // The page opened by the successful try stays open, so it takes up the place that it found.
    return pollUntil([&] { return bridge.open("again").has_value(); });
}

// A sketch that does not take its datagrams: every send blocks until
// released; what was sent is kept.
class StuckSink : public PacketSink {
public:
    void send(const char* data, std::size_t size) override {
        // Set before the lock is taken, so a test can see that the sender has arrived while it is
        // blocked below.
        entered_ = true;
        std::unique_lock<std::mutex> lock(mutex_);
        // Waiting gives the mutex up, so sent and release can still get in. Because the condition
        // is checked first, sends after the release go straight through.
        released_.wait(lock, [&] { return free_; });
        addresses_.push_back(decodePacket(std::vector<char>(data, data + size)).front().getAddress());
    }
    bool entered() const { return entered_; }
    // Sees only packets that were let through: an address is stored after the wait in send, not on
    // entry.
    bool sent(const std::string& address) {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::find(addresses_.begin(), addresses_.end(), address) != addresses_.end();
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changed under the mutex, so the sender cannot check the flag, miss this change and then
        // sleep through the notification.
        free_ = true;
        released_.notify_all();
    }

private:
    std::atomic<bool> entered_{false};
    std::mutex mutex_;
    std::condition_variable released_;
    bool free_ = false;
    std::vector<std::string> addresses_;  // the first message's of each packet
};

}  // namespace

TEST(RemoteBridge, EachRecordOfAPageBecomesItsMessagesAndARefusedOneNone) {
    const float g = static_cast<float>(kStandardGravity);
    const std::string tilt = "/msaremote/accelerometer 0.25 0.5 1";  // the page's axes as the sketch's, in g
    const struct {
        const char* what;
        RemoteRecord record;
        std::vector<std::string> sent;  // the first packet's messages
        std::size_t packets;            // all of them, once the bridge has stopped
    } cases[] = {
        {"fingers",
         touches({{5, 0.5f, 0.25f}, {9, 0.25f, 0.75f}}),
         {
             "/tuio/2Dcur source phone-remote:1@10.0.0.7",
             "/tuio/2Dcur alive 1 2",
             "/tuio/2Dcur set 1 0.5 0.25 0 0 0",
             "/tuio/2Dcur set 2 0.25 0.75 0 0 0",
             "/tuio/2Dcur fseq 1",
         },
         2},  // and the frame that lifts them when the bridge stops
        {"a tilt", MotionReading{-0.5f * g, 0.25f * g, g, 0}, {tilt}, 1},
        {"a clear request", ClearRequest{}, {"/particles/clear "}, 1},
        // Nothing of its own: the tilt taken after it is all there is.
        {"a refused frame", RefusedFrame{"not a record"}, {tilt}, 1},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        RemoteBridge bridge(sink);
        const auto page = bridge.open("10.0.0.7");
        ASSERT_TRUE(page);
        bridge.take(*page, c.record);
        if (std::holds_alternative<RefusedFrame>(c.record)) {
            bridge.take(*page, MotionReading{-0.5f * g, 0.25f * g, g, 0});
        }
        ASSERT_GE(sink.waitFor(1).size(), 1u) << c.what;
        // The sender ends after handing over what it had collected with the
        // first packet: anything else the record made is in the sink now.
        bridge.stop();
        const auto packets = sink.waitFor(0);
        EXPECT_EQ(texts(packets[0]), c.sent) << c.what;
        EXPECT_EQ(packets.size(), c.packets) << c.what;
    }
}

TEST(TuioFrame, TheFullestFrameFitsItsCapacityExactly) {
    const std::string source(64, 's');
    std::vector<osc::int32> alive;
    std::vector<TuioCursorState> moved;
    for (osc::int32 id = 1; id <= static_cast<osc::int32>(PageServerLimits::kMaxTouchesPerPage); ++id) {
        alive.push_back(id);
        // Every finger is both alive and moved, which gives the most set messages a frame can
        // have. The values do not affect the size, since an OSC float takes four bytes whatever it
        // holds.
        moved.push_back({id, 0.5f, 0.5f, 1.0f, -1.0f, 2.0f});
    }
    const std::size_t capacity = tuioFrameCapacity(PageServerLimits::kMaxTouchesPerPage, source.size());
    // The buffer is given no slack: if the computed capacity were a byte too small, writing the
    // frame would throw.
    std::vector<char> buffer(capacity);
    osc::OutboundPacketStream p(buffer.data(), buffer.size());
    ASSERT_NO_THROW(writeTuioFrame(p, source.c_str(), alive, moved, 7));
    // Equal, not just large enough, so a change to the frame's layout has to be matched in the
    // capacity formula.
    EXPECT_EQ(p.Size(), capacity);
    buffer.resize(p.Size());
    const auto messages = decodePacket(buffer);
    // The three fixed messages are source, alive and fseq; each finger adds one set.
    ASSERT_EQ(messages.size(), 3 + PageServerLimits::kMaxTouchesPerPage);
    // The word "alive" is an argument too, hence one more than the number of fingers.
    EXPECT_EQ(messages[1].getNumArgs(), 1 + static_cast<int>(PageServerLimits::kMaxTouchesPerPage));
}

TEST(RemoteBridge, TenFingersFromALongAddressStillMakeAFrame) {
    RecordingSink sink;
    RemoteBridge bridge(sink);
    const auto page = bridge.open("fe80:0000:0000:0000:0204:61ff:fe9d:f156%enp0s31f6-and-more");
    TouchList all;
    for (std::uint32_t t = 0; t < PageServerLimits::kMaxTouchesPerPage; ++t) {
        all.touches.push_back({t, 0.1f * static_cast<float>(t), 0.5f});
    }
    bridge.take(*page, all);
    const auto packets = sink.waitFor(1);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(decodePacket(packets[0]).size(), 3 + PageServerLimits::kMaxTouchesPerPage);
}

TEST(RemoteBridge, OnlyMovedFingersAreSetAndLiftedOnesLeaveAlive) {
    RecordingSink sink;
    RemoteBridge bridge(sink);
    const auto page = bridge.open("p");
    bridge.take(*page, touches({{5, 0.5f, 0.5f}, {9, 0.1f, 0.1f}}));
    sink.waitFor(1);
    bridge.take(*page, touches({{5, 0.6f, 0.5f}, {9, 0.1f, 0.1f}}));
    sink.waitFor(2);
    bridge.take(*page, touches({{9, 0.1f, 0.1f}}));
    const auto packets = sink.waitFor(3);
    ASSERT_EQ(packets.size(), 3u);
    const auto moved = texts(packets[1]);
    ASSERT_EQ(moved.size(), 4u);
    EXPECT_EQ(moved[1], "/tuio/2Dcur alive 1 2");
    EXPECT_EQ(moved[2].rfind("/tuio/2Dcur set 1 0.6 0.5 ", 0), 0u) << moved[2];
    EXPECT_GT(decodePacket(packets[1])[2].getArgAsFloat(4), 0.0f) << "x velocity of a finger moving right";
    EXPECT_EQ(moved[3], "/tuio/2Dcur fseq 2");
    EXPECT_EQ(texts(packets[2]), (std::vector<std::string>{"/tuio/2Dcur source phone-remote:1@p", "/tuio/2Dcur alive 2",
                                                           "/tuio/2Dcur fseq 3"}));
}

TEST(RemoteBridge, EachPageAndEachNewFingerGetsItsOwnSessionId) {
    RecordingSink sink;
    RemoteBridge bridge(sink);
    const auto first = bridge.open("a");
    const auto second = bridge.open("b");
    bridge.take(*first, touches({{0, 0.1f, 0.1f}}));
    bridge.take(*second, touches({{0, 0.2f, 0.2f}}));  // the same browser touch id
    auto packets = sink.waitFor(2);
    ASSERT_EQ(packets.size(), 2u);
    const int a = std::max(sessionAt(packets[0], 0.1f, 0.1f), sessionAt(packets[1], 0.1f, 0.1f));
    const int b = std::max(sessionAt(packets[0], 0.2f, 0.2f), sessionAt(packets[1], 0.2f, 0.2f));
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    // Lifted and put down again: a new finger, a new id.
    bridge.take(*first, touches({}));
    sink.waitFor(3);
    bridge.take(*first, touches({{0, 0.3f, 0.3f}}));
    packets = sink.waitFor(4);
    ASSERT_EQ(packets.size(), 4u);
    const int again = sessionAt(packets[3], 0.3f, 0.3f);
    EXPECT_GT(again, 0);
    EXPECT_NE(again, a);
    EXPECT_NE(again, b);
}

TEST(RemoteBridge, FingersStillDownAreLiftedWhenThePageOrTheBridgeEnds) {
    const struct {
        const char* what;
        void (*end)(RemoteBridge&, RemoteBridge::ClientId);
    } cases[] = {
        {"the page closes", [](RemoteBridge& bridge, RemoteBridge::ClientId page) { bridge.close(page); }},
        {"the bridge stops", [](RemoteBridge& bridge, RemoteBridge::ClientId) { bridge.stop(); }},
    };
    for (const auto& c : cases) {
        RecordingSink sink;
        RemoteBridge bridge(sink);
        const auto page = bridge.open("p");
        bridge.take(*page, touches({{1, 0.5f, 0.5f}}));
        sink.waitFor(1);
        c.end(bridge, *page);
        const auto packets = sink.waitFor(2);
        ASSERT_EQ(packets.size(), 2u) << c.what;
        EXPECT_EQ(texts(packets[1]), (std::vector<std::string>{"/tuio/2Dcur source phone-remote:1@p",
                                                               "/tuio/2Dcur alive", "/tuio/2Dcur fseq 2"}))
            << c.what;
    }
}

TEST(RemoteBridge, AClosedPageFreesItsPlaceAndOneThatNeverTouchedSaysNothing) {
    RecordingSink sink;
    RemoteBridge bridge(sink);
    std::vector<RemoteBridge::ClientId> pages;
    for (std::size_t i = 0; i < PageServerLimits::kMaxPhones; ++i) {
        pages.push_back(*bridge.open("p"));
    }
    // Opening more than the limit gives no id, where the server turns the handshake away.
    EXPECT_FALSE(bridge.open("one too many"));
    bridge.close(pages[1]);
    // All the places were taken, so opening succeeds only once the sender has dealt with the
    // close. The count below is thus read after the point where a lifting frame would have been
    // sent.
    EXPECT_TRUE(pollUntilOpens(bridge));
    EXPECT_EQ(sink.count(), 0u);
}

TEST(RemoteBridge, AClearRequestAfterItsPageClosedSaysNothing) {
    RecordingSink sink;
    RemoteBridge bridge(sink);
    const auto page = bridge.open("p");
    bridge.take(*page, ClearRequest{});
    ASSERT_EQ(sink.waitFor(1).size(), 1u);
    bridge.close(*page);
    bridge.take(*page, ClearRequest{});
    EXPECT_TRUE(pollUntilOpens(bridge));
    EXPECT_EQ(sink.count(), 1u);
}

TEST(RemoteBridge, AClearRequestedJustBeforeThePageClosesStillGoesOut) {
    StuckSink sink;
    RemoteBridge bridge(sink);
    const auto busy = bridge.open("p");
    bridge.take(*busy, touches({{1, 0.1f, 0.1f}}));
    ASSERT_TRUE(pollUntil([&] { return sink.entered(); }));
    // While the sender is inside send, a page asks to clear and goes at once,
    // as a page does that is closed right after its button was pressed.
    const auto page = bridge.open("q");
    ASSERT_TRUE(page);
    bridge.take(*page, ClearRequest{});
    bridge.close(*page);
    sink.release();
    EXPECT_TRUE(pollUntil([&] { return sink.sent("/particles/clear"); }));
}

TEST(RemoteBridge, AFastPageIsCoalescedToTheLatestState) {
    // Far more updates than frames can go in the time: the sketch gets fewer
    // packets than updates, and the last ones carry the final state.
    constexpr int kUpdates = 300;
    RecordingSink sink;
    RemoteBridge bridge(sink);
    const auto page = bridge.open("p");
    for (int i = 1; i <= kUpdates; ++i) {
        const float x = static_cast<float>(i) / kUpdates;
        bridge.take(*page, touches({{1, x, 0.5f}}));
        bridge.take(*page, MotionReading{0, x * static_cast<float>(kStandardGravity), 0, 0});
    }
    auto lastTouchX = [&] {
        float x = -1, tilt = -1;
        for (const auto& p : sink.waitFor(0)) {
            for (const ofxOscMessage& m : decodePacket(p)) {
                if (const std::optional<TuioSet> set = tuioSetOf(m)) {
                    x = set->x;
                }
                if (m.getAddress() == "/msaremote/accelerometer") {
                    tilt = m.getArgAsFloat(0);
                }
            }
        }
        return std::make_pair(x, tilt);
    };
    pollUntil([&] { return lastTouchX() == std::make_pair(1.0f, 1.0f); });
    EXPECT_EQ(lastTouchX(), std::make_pair(1.0f, 1.0f));
    EXPECT_LT(sink.count(), static_cast<std::size_t>(kUpdates));
}

// A board that has read a sketch with one parameter of each kind.
void readSketch(ControlsBoard& board) {
    board.publish(readControlsNamespace(R"({"CONTENTS":{
        "f":{"FULL_PATH":"/p/f","TYPE":"f","VALUE":[0.0],"RANGE":[{"MIN":0,"MAX":1}]},
        "i":{"FULL_PATH":"/p/i","TYPE":"i","VALUE":[0]},
        "b":{"FULL_PATH":"/p/b","TYPE":"T","VALUE":[false]},
        "r":{"FULL_PATH":"/p/r","TYPE":"r","VALUE":["#000000ff"]},
        "s":{"FULL_PATH":"/p/s","TYPE":"s","VALUE":[""]}}})"));
}

TEST(RemoteBridge, ParameterSetsBecomeTheSketchsOscMessages) {
    RecordingSink sink;
    ControlsBoard board;
    readSketch(board);
    RemoteBridge bridge(sink, &board);
    const auto page = bridge.open("p");
    // The sketch's message for each kind (docs/parameters.md): a bool and a
    // colour go as int32s.
    for (const char* frame : {"p /p/f f 0.25", "p /p/i i -7", "p /p/b b 1", "p /p/r r 30 90 60 255", "p /p/s s a b"}) {
        bridge.take(*page, parseRemoteFrame(frame));
    }
    // Not the sketch's, or not of their kind: nothing goes out for them.
    for (const char* frame : {"p /p/x f 1", "p /p/f i 1", "p /p/r s red"}) {
        bridge.take(*page, parseRemoteFrame(frame));
    }
    ASSERT_TRUE(pollUntil([&] {
        std::size_t messages = 0;
        for (const auto& packet : sink.waitFor(0)) {
            messages += decodePacket(packet).size();
        }
        return messages >= 5;
    }));
    std::vector<std::string> sent;
    for (const auto& packet : sink.waitFor(0)) {
        for (const ofxOscMessage& m : decodePacket(packet)) {
            std::string tags;
            for (int i = 0; i < m.getNumArgs(); ++i) {
                tags += m.getArgType(i) == ofxOscTypeInt32 ? 'i' : m.getArgType(i) == ofxOscTypeFloat ? 'f' : 's';
            }
            sent.push_back(m.getAddress() + " " + tags + " " + argumentsText(m));
        }
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"/p/b i 1", "/p/f f 0.25", "/p/i i -7", "/p/r iiii 30 90 60 255",
                                              "/p/s s a b"}));
}

TEST(RemoteBridge, WithoutTheSketchsNamespaceNoParameterIsSet) {
    ControlsBoard unread;
    for (const ControlsBoard* board :
         {static_cast<const ControlsBoard*>(nullptr), static_cast<const ControlsBoard*>(&unread)}) {
        RecordingSink sink;
        RemoteBridge bridge(sink, board);
        const auto page = bridge.open("p");
        bridge.take(*page, parseRemoteFrame("p /p/f f 0.25"));
        // A set taken goes out no later than a clear asked after it.
        bridge.take(*page, parseRemoteFrame("c"));
        ASSERT_EQ(sink.waitFor(1).size(), 1u);
        bridge.stop();
        const auto packets = sink.waitFor(0);
        ASSERT_EQ(packets.size(), 1u) << (board == nullptr ? "no board" : "a board with nothing read");
        EXPECT_EQ(texts(packets[0]), (std::vector<std::string>{"/particles/clear "}));
    }
}

// Eight phones drag a slider each, far faster than frames go: each phone
// sends fewer packets than it moved, and the sketch gets every phone's last
// value.
TEST(RemoteBridge, EightPhonesDraggingAreEachCoalescedToTheirNewestValue) {
    constexpr int kMoves = 200;
    RecordingSink sink;
    ControlsBoard board;
    readSketch(board);
    RemoteBridge bridge(sink, &board);
    std::vector<RemoteBridge::ClientId> phones;
    for (std::size_t k = 0; k < PageServerLimits::kMaxPhones; ++k) {
        phones.push_back(*bridge.open("phone" + std::to_string(k)));
    }
    std::vector<std::thread> fingers;
    for (std::size_t k = 0; k < phones.size(); ++k) {
        fingers.emplace_back([&, k] {
            for (int move = 1; move <= kMoves; ++move) {
                const std::string address = k % 2 == 0 ? "/p/f" : "/p/i";
                const std::string value = k % 2 == 0 ? std::to_string(move / 1000.0 + static_cast<double>(k))
                                                     : std::to_string(move * 10 + static_cast<int>(k));
                bridge.take(phones[k], parseRemoteFrame("p " + address + (k % 2 == 0 ? " f " : " i ") + value));
            }
        });
    }
    for (std::thread& t : fingers) {
        t.join();
    }
    // The last value each phone sent, as the sketch reads it.
    const auto lastValues = [&] {
        std::vector<std::string> values;
        for (const auto& packet : sink.waitFor(0)) {
            for (const ofxOscMessage& m : decodePacket(packet)) {
                values.push_back(argumentsText(m));
            }
        }
        return values;
    };
    std::vector<std::string> expected;
    for (std::size_t k = 0; k < phones.size(); ++k) {
        ofxOscMessage last;
        if (k % 2 == 0) {
            last.addFloatArg(static_cast<float>(kMoves / 1000.0 + static_cast<double>(k)));
        } else {
            last.addIntArg(kMoves * 10 + static_cast<int>(k));
        }
        expected.push_back(argumentsText(last));
    }
    ASSERT_TRUE(pollUntil([&] {
        const std::vector<std::string> values = lastValues();
        return std::all_of(expected.begin(), expected.end(), [&](const std::string& e) {
            return std::find(values.begin(), values.end(), e) != values.end();
        });
    })) << "a phone's last value did not reach the sketch";
    EXPECT_LT(sink.count(), phones.size() * kMoves);
}

TEST(RemoteBridge, FramesOfOnePageAreAtLeastAFramePeriodApart) {
    // Each frame is decided at a moment no earlier than the previous one's
    // plus the period, and the first no earlier than `start`; so the k-th
    // frame cannot have arrived before start + (k-1) periods, however the
    // threads are scheduled.
    constexpr int kFrames = 6;
    const auto period = std::chrono::nanoseconds(1000000000 / kTuioFramesPerSecond);
    RecordingSink sink;
    RemoteBridge bridge(sink);
    const auto page = bridge.open("p");
    const auto start = Clock::now();
    for (int k = 1; k <= kFrames; ++k) {
        bridge.take(*page, touches({{1, static_cast<float>(k) / kFrames, 0.5f}}));
        ASSERT_EQ(sink.waitFor(static_cast<std::size_t>(k)).size(), static_cast<std::size_t>(k));
        EXPECT_GE(Clock::now() - start, (k - 1) * period) << "frame " << k;
    }
}

TEST(RemoteBridge, AStuckSketchDoesNotHoldThePagesUp) {
    StuckSink sink;
    RemoteBridge bridge(sink);
    const auto page = bridge.open("p");
    bridge.take(*page, touches({{1, 0.1f, 0.1f}}));
    ASSERT_TRUE(pollUntil([&] { return sink.entered(); }));
    // The sender is now stuck inside send: pages still hand in and come and go.
    auto pages = std::async(std::launch::async, [&] {
        for (int i = 0; i < 100; ++i) {
            bridge.take(*page, touches({{1, 0.2f, static_cast<float>(i) / 100}}));
            bridge.take(*page, MotionReading{0, 0, 9.8f, 0});
        }
        const auto other = bridge.open("q");
        if (other) {
            bridge.close(*other);
        }
        return other.has_value();
    });
    const bool finished = pages.wait_for(kPollDeadline) == std::future_status::ready;
    sink.release();
    ASSERT_TRUE(finished) << "a page waited on the stuck sketch";
    EXPECT_TRUE(pages.get());
}

TEST(OutgoingFramePacer, HoldsSendsToOnePerPeriod) {
    // The times are made up and passed in, so the test needs no sleeping and gives the same result
    // on a slow machine.
    const auto t0 = Clock::time_point{} + std::chrono::seconds(100);
    const auto period = std::chrono::milliseconds(16);
    OutgoingFramePacer pacer(period);
    EXPECT_TRUE(pacer.mayGo(t0)) << "the first send goes at once";
    // mayGo only asks; the period starts to count when wentAt records a send.
    pacer.wentAt(t0);
    const struct {
        std::chrono::milliseconds after;
        bool mayGo;
    } cases[] = {{std::chrono::milliseconds(0), false},
                 {std::chrono::milliseconds(15), false},
                 {std::chrono::milliseconds(16), true},
                 {std::chrono::milliseconds(500), true}};
    for (const auto& c : cases) {
        EXPECT_EQ(pacer.mayGo(t0 + c.after), c.mayGo) << c.after.count() << " ms";
    }
    // Still one period after the recorded send, though mayGo was asked about 500 ms later: asking
    // does not move the schedule.
    EXPECT_EQ(pacer.nextAllowed(), t0 + period);
}
