// A phone page's WebSocket with no socket: bytes and times in, bytes out,
// records for the bridge and a verdict. Each case is a script of reads and
// clock ticks (milliseconds from the 101) and what it must come to.
#include <gtest/gtest.h>

#include "PhoneRemoteTestHelpers.h"
#include "WebSocketFrames.h"
#include "WebSocketSession.h"

namespace {

using Verdict = WebSocketSession::Verdict;
using ms = std::chrono::milliseconds;

// One step of a script: bytes read at a time, or the clock looked at.
struct Step {
    // Milliseconds after the session's start, not after the previous step.
    int at;
    std::string bytes;
    // When set, run() calls tick() and ignores `bytes`.
    bool tick = false;
};
Step readAt(int at, std::string bytes) { return {at, std::move(bytes)}; }
Step tickAt(int at) { return {at, "", true}; }

// 0x81 is a final text frame; 0x89 and 0x8A below are a final ping and pong.
std::string text(std::string_view record) { return clientFrame(0x81, record); }
std::string ping(std::string_view payload = "") { return clientFrame(0x89, payload); }
std::string pong() { return clientFrame(0x8A, ""); }
std::string closeFrameOf(std::uint16_t code) {
    // High byte first, as the protocol wants: 4000 is 0x0FA0, so 0x0F then 0xA0. The view below
    // gets its length explicitly because the array has no terminating NUL.
    const char payload[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return clientFrame(0x88, std::string_view(payload, 2));
}
std::string repeated(const std::string& s, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += s;
    }
    return all;
}

// One letter per record lets a case state kinds and order as a short string such as "tmc".
// Anything else, a RefusedFrame included, becomes '?', so one handed on to the bridge would break
// the comparison.
char kindOf(const RemoteRecord& record) {
    if (std::holds_alternative<TouchList>(record)) {
        return 't';
    }
    if (std::holds_alternative<MotionReading>(record)) {
        return 'm';
    }
    return std::holds_alternative<ClearRequest>(record) ? 'c' : '?';
}

struct Outcome {
    // Read once, after the last step; verdicts in between are not kept.
    Verdict verdict;
    std::string sent;     // everything the socket took (or was offered, when it takes nothing)
    std::string records;  // the kinds of the records, in order
    std::string notes;    // every line for the log, one per line
};

// Runs a script; the socket takes all that is offered after each step
// unless `socketReads` is false.
Outcome run(const std::vector<Step>& script, bool socketReads = true) {
    // A fixed start, so no case depends on the real clock or has to wait.
    const auto start = WebSocketSession::Clock::time_point{} + std::chrono::hours(1);
    // The address given here is the one the expected log lines contain.
    WebSocketSession session(PageServerLimits{}, "10.0.0.7", start);
    Outcome o{};
    for (const Step& step : script) {
        const auto now = start + ms(step.at);
        if (step.tick) {
            session.tick(now);
        } else {
            session.take(step.bytes, now);
        }
        // Records and notes are collected after each step and appended, so the outcome covers the
        // whole script in order.
        for (const RemoteRecord& r : session.takeRecords()) {
            o.records += kindOf(r);
        }
        for (const std::string& line : session.takeNotes()) {
            o.notes += line + "\n";
        }
        if (socketReads) {
            o.sent += session.outgoing();
            // Reports everything offered as written, so the next step starts with nothing waiting.
            // The copy above has to come first, because outgoing() is what the session still wants
            // to send.
            session.sent(session.outgoing().size());
        }
    }
    if (!socketReads) {
        // Nothing was reported as sent, so the bytes are still waiting in the session. They are
        // copied once here; adding them at each step would count the same bytes again.
        o.sent = session.outgoing();
    }
    o.verdict = session.verdict();
    return o;
}

// The verdict, the bytes sent, and a line in the log holding `note` (no
// line at all when `note` is empty).
void expectOutcome(const Outcome& o, Verdict verdict, const std::string& sent, const std::string& note,
                   const char* what) {
    EXPECT_EQ(o.verdict, verdict) << what;
    EXPECT_EQ(o.sent, sent) << what;
    if (note.empty()) {
        EXPECT_EQ(o.notes, "") << what;
    } else {
        // A substring is enough, so a case can name just the part of the line it cares about.
        EXPECT_NE(o.notes.find(note), std::string::npos) << what << ": " << o.notes;
    }
}

}  // namespace

// Separates what ends the connection from what costs one frame. A frame that breaks the protocol
// or is too long gets a close code, 1002 or 1009, while binary frames, fragments and unreadable
// records are dropped with a note and the page stays. Size is judged at the frame first: 513
// announced bytes close the page, but "t" with 511 spaces is exactly 512, passes that limit and
// fails later as a record. Once closing, further frames yield no records and no second close
// frame.
TEST(WebSocketSession, FramesAsTheyArrive) {
    // 17 bytes: two of header, four of mask, eleven of text. The first case cuts it after the
    // first byte and again after the mask, so the last read brings just the payload.
    const std::string touch = text("t 1 0.5 0.5");
    const struct {
        const char* what;
        std::vector<Step> script;
        Verdict verdict;
        // `records` holds letters from kindOf(). An empty `note` demands an empty log; otherwise
        // it is text that must occur in it.
        std::string sent, records, note;
    } cases[] = {
        {"a frame split over three reads",
         {readAt(0, touch.substr(0, 1)), readAt(1, touch.substr(1, 5)), readAt(2, touch.substr(6))},
         Verdict::kKeepOpen,
         "",
         "t",
         ""},
        {"three records in one read",
         {readAt(0, touch + text("m 0 0 9.8 0") + text("c"))},
         Verdict::kKeepOpen,
         "",
         "tmc",
         ""},
        {"the rest of one frame and the start of the next",
         {readAt(0, touch + touch.substr(0, 3)), readAt(5, touch.substr(3))},
         Verdict::kKeepOpen,
         "",
         "tt",
         ""},
        {"a ping is answered with its payload",
         {readAt(0, ping("hi"))},
         Verdict::kKeepOpen,
         ws::serverFrame(ws::kPong, "hi"),
         "",
         ""},
        {"a close is answered with the page's own code",
         {readAt(0, closeFrameOf(4000))},
         Verdict::kCloseAfterFlush,
         ws::closeFrame(4000),
         "",
         ""},
        {"a close without a code is answered with 1000",
         {readAt(0, clientFrame(0x88, ""))},
         Verdict::kCloseAfterFlush,
         ws::closeFrame(1000),
         "",
         ""},
        {"records before the close go to the bridge, none after",
         {readAt(0, text("c") + closeFrameOf(1000) + touch)},
         Verdict::kCloseAfterFlush,
         ws::closeFrame(1000),
         "c",
         ""},
        {"a frame too long is refused on its header alone",
         {readAt(0, std::string("\x81\xFE\x02\x01", 4))},
         Verdict::kCloseAfterFlush,
         ws::closeFrame(1009),
         "",
         "closed 10.0.0.7: frame larger than 512 bytes"},
        {"a frame of the longest record is read",
         {readAt(0, text("t" + std::string(511, ' ')))},
         Verdict::kKeepOpen,
         "",
         "",
         "dropped a frame from 10.0.0.7 ("},
        {"an unmasked frame",
         {readAt(0, clientFrame(0x81, "c", false))},
         Verdict::kCloseAfterFlush,
         ws::closeFrame(1002),
         "",
         "closed 10.0.0.7: not a WebSocket frame"},
        {"a binary frame is dropped, the page stays",
         {readAt(0, clientFrame(0x82, "c") + text("c"))},
         Verdict::kKeepOpen,
         "",
         "c",
         "dropped a frame from 10.0.0.7 (not a single text frame), 1 so far"},
        {"a fragment is dropped",
         {readAt(0, clientFrame(0x01, "c"))},
         Verdict::kKeepOpen,
         "",
         "",
         "dropped a frame from 10.0.0.7 (not a single text frame), 1 so far"},
        {"nothing is read once closing",
         {readAt(0, closeFrameOf(1000)), readAt(1, touch)},
         Verdict::kCloseAfterFlush,
         ws::closeFrame(1000),
         "",
         ""},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.script);
        expectOutcome(o, c.verdict, c.sent, c.note, c.what);
        EXPECT_EQ(o.records, c.records) << c.what;
    }
}

// Steps sit on either side of each limit. Pings are spaced 15 s apart while silence lasts: with a
// pong at 20000, the tick at 44999 sends a second ping and the one at 50000 sends none, being 5 s
// later. The stall clock runs from the start of the unfinished frame: one begun at 2000 is still
// allowed at 4999, but extra bytes at 2000 for a frame begun at 0 do not save it at 3000. For
// unread output, a pong with 120 bytes takes 122, so 33 make 4026 bytes and 34 make 4148, past
// 4096.
TEST(WebSocketSession, ClocksOfSilenceStallsAndUnreadBytes) {
    const std::string touch = text("t 1 0.5 0.5");
    const std::string pingFrame = ws::serverFrame(ws::kPing, "");
    const struct {
        const char* what;
        std::vector<Step> script;
        // False leaves the output waiting in the session; those cases expect kCloseNow and no
        // close frame after the unread pongs.
        bool socketReads;
        Verdict verdict;
        std::string sent, note;
    } cases[] = {
        {"quiet for less than the ping time", {tickAt(14999)}, true, Verdict::kKeepOpen, "", ""},
        {"a ping after 15 s of silence, one only",
         {tickAt(15000), tickAt(20000)},
         true,
         Verdict::kKeepOpen,
         pingFrame,
         ""},
        {"a pong resets the silence",
         {tickAt(15000), readAt(20000, pong()), tickAt(44999), tickAt(50000)},
         true,
         Verdict::kKeepOpen,
         pingFrame + pingFrame,
         ""},
        {"any frame resets the silence", {readAt(40000, touch), tickAt(46000)}, true, Verdict::kKeepOpen, "", ""},
        {"45 s with nothing heard closes",
         {tickAt(15000), tickAt(30000), tickAt(45000)},
         true,
         Verdict::kCloseAfterFlush,
         pingFrame + pingFrame + ws::closeFrame(1001),
         "closed 10.0.0.7: silent for 45 s"},
        {"a frame begun and not finished in 3 s",
         {readAt(0, touch.substr(0, 4)), tickAt(2999), tickAt(3000)},
         true,
         Verdict::kCloseAfterFlush,
         ws::closeFrame(1008),
         "closed 10.0.0.7: stalled in the middle of a frame"},
        {"a whole frame restarts the stall clock",
         {readAt(0, touch.substr(0, 4)), readAt(2000, touch.substr(4) + touch.substr(0, 4)), tickAt(4999)},
         true,
         Verdict::kKeepOpen,
         "",
         ""},
        {"bytes of a frame that finish none do not",
         {readAt(0, touch.substr(0, 4)), readAt(2000, touch.substr(4, 2)), tickAt(3000)},
         true,
         Verdict::kCloseAfterFlush,
         ws::closeFrame(1008),
         "stalled in the middle of a frame"},
        {"what is sent and not taken in 5 s",
         {readAt(0, ping()), tickAt(4999), tickAt(5000)},
         false,
         Verdict::kCloseNow,
         ws::serverFrame(ws::kPong, ""),
         "closed 10.0.0.7: does not take what is sent"},
        {"more than 4 KiB waiting unread",
         {readAt(0, repeated(ping(std::string(120, 'p')), 34)), tickAt(1)},
         false,
         Verdict::kCloseNow,
         repeated(ws::serverFrame(ws::kPong, std::string(120, 'p')), 34),
         "closed 10.0.0.7: does not read"},
    };
    for (const auto& c : cases) {
        // Records are not compared here, though some scripts deliver touches; the clocks are what
        // is tested.
        expectOutcome(run(c.script, c.socketReads), c.verdict, c.sent, c.note, c.what);
    }
}

TEST(WebSocketSession, EveryFrameCountsAgainstTheBudget) {
    const std::string touch = text("t 1 0.5 0.5");
    // 200 at once pass; the next is dropped; pings and pongs count too;
    // 50 dropped close the page.
    Outcome o = run({readAt(0, repeated(touch, 200) + ping())});
    // The whole burst arrives at one instant, so no refill can help the frame after it.
    EXPECT_EQ(o.records, std::string(200, 't'));
    EXPECT_EQ(o.sent, "") << "the ping over the budget is not answered";
    // Compared in full, unlike the table cases, so a second line in the log would fail.
    EXPECT_EQ(o.notes, "dropped a frame from 10.0.0.7 (too many frames), 1 so far\n");
    // The budget refills at 400 a second: 2.5 ms a frame.
    o = run({readAt(0, repeated(pong(), 200)), readAt(25, repeated(touch, 11))});
    // The pongs used up the burst of 200. 25 ms at 400 a second gives back 10 frames, so the
    // eleventh touch is dropped.
    EXPECT_EQ(o.records, std::string(10, 't'));
    // 249 is 200 passed and 49 dropped, one short of closing; 250 below makes the fiftieth drop.
    o = run({readAt(0, repeated(touch, 249))});
    EXPECT_EQ(o.verdict, Verdict::kKeepOpen);
    o = run({readAt(0, repeated(touch, 250))});
    EXPECT_EQ(o.verdict, Verdict::kCloseAfterFlush);
    EXPECT_EQ(o.sent, ws::closeFrame(1008));
    EXPECT_NE(o.notes.find("closed 10.0.0.7: too many dropped frames"), std::string::npos);
}
