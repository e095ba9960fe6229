// Who may stay, with no socket: scripts of arrivals (an address and a
// time), tokens shown, heads read and departures, and whom the door closes.
// Then whole crowds, a millisecond at a time: a phone behind a stranger's
// own address, or beside strangers elsewhere, gets in without waiting.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DoorPolicy.h"

namespace {

using ms = std::chrono::milliseconds;
const auto kStart = DoorPolicy::Clock::time_point{} + std::chrono::hours(1);

struct Step {
    enum Kind { kArrive, kToken, kHeadOver, kLeave, kTick } kind;
    int at;
    DoorPolicy::Visitor visitor;
    std::string address;
};
Step arrive(int at, DoorPolicy::Visitor v, std::string address) { return {Step::kArrive, at, v, std::move(address)}; }
Step token(int at, DoorPolicy::Visitor v) { return {Step::kToken, at, v, ""}; }
Step headOver(int at, DoorPolicy::Visitor v) { return {Step::kHeadOver, at, v, ""}; }
Step leave(int at, DoorPolicy::Visitor v) { return {Step::kLeave, at, v, ""}; }
Step tick(int at) { return {Step::kTick, at, 0, ""}; }

// Small limits, so a case shows each bound with a few visitors.
PageServerLimits smallLimits() {
    PageServerLimits limits;
    limits.maxWithoutToken = 4;
    limits.maxWithToken = 2;
    limits.headDeadline = ms(3000);
    return limits;
}

struct Outcome {
    std::string closed;  // "1r@1000 2d@3000": r made room, d head deadline
    std::string tokens;  // "++-": what each showToken answered
};

Outcome run(const std::vector<Step>& script) {
    DoorPolicy door(smallLimits());
    Outcome o;
    for (const Step& step : script) {
        const auto now = kStart + ms(step.at);
        DoorPolicy::Closings closed;
        switch (step.kind) {
            case Step::kArrive: door.arrive(step.visitor, step.address, now, closed); break;
            case Step::kToken: o.tokens += door.showToken(step.visitor) ? '+' : '-'; break;
            case Step::kHeadOver: door.headOver(step.visitor); break;
            case Step::kLeave: door.leave(step.visitor); break;
            case Step::kTick: door.tick(now, closed); break;
        }
        for (const DoorPolicy::Closing& c : closed) {
            o.closed += (o.closed.empty() ? "" : " ") + std::to_string(c.visitor) +
                        (c.reason == DoorPolicy::CloseReason::kMadeRoom ? "r@" : "d@") + std::to_string(step.at);
        }
    }
    return o;
}

}  // namespace

TEST(DoorPolicy, WhomTheDoorCloses) {
    // Every case has four places without the token and two with it.
    const struct {
        const char* what;
        std::vector<Step> script;
        std::string closed, tokens;
    } cases[] = {
        {"every newcomer is in at once, however many its address holds, and may show its token",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "A"), arrive(0, 4, "A"), token(1, 4)},
         "",
         "+"},
        {"once every place is taken, a newcomer displaces its address's oldest, never itself",
         {arrive(0, 1, "A"), arrive(1, 2, "A"), arrive(2, 3, "A"), arrive(3, 4, "A"), arrive(4, 5, "A"), token(5, 5)},
         "1r@4",
         "+"},
        {"the newest is displaced last: it outlasts as many newer arrivals as there are other places",
         {arrive(0, 1, "A"), arrive(1, 2, "A"), arrive(2, 3, "A"), arrive(3, 4, "A"), arrive(10, 5, "A"),
          arrive(11, 6, "A"), arrive(12, 7, "A"), arrive(13, 8, "A"), arrive(14, 9, "A")},
         "1r@10 2r@11 3r@12 4r@13 5r@14",
         ""},
        {"age is the arrival time, not the connection's number",
         {arrive(0, 9, "A"), arrive(1, 2, "A"), arrive(2, 3, "A"), arrive(3, 1, "A"), arrive(4, 5, "A")},
         "9r@4",
         ""},
        {"a crowd elsewhere gives up its own places before a quiet address's",
         {arrive(0, 1, "A"), arrive(0, 2, "B"), arrive(1, 3, "B"), arrive(2, 4, "B"), arrive(3, 5, "B"),
          arrive(4, 6, "A"), token(5, 1), token(5, 6)},
         "2r@3 3r@4",
         "++"},
        {"among equals, another address than the newcomer's gives up its oldest",
         {arrive(0, 1, "A"), arrive(1, 2, "B"), arrive(2, 3, "B"), arrive(3, 4, "C"), arrive(4, 5, "A")},
         "2r@4",
         ""},
        {"a newcomer from a new address displaces the oldest of the address holding the most",
         {arrive(0, 1, "A"), arrive(1, 2, "B"), arrive(2, 3, "B"), arrive(3, 4, "C"), arrive(4, 5, "D")},
         "2r@4",
         ""},
        {"showing the token frees a place at once",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "A"), arrive(0, 4, "A"), token(1, 4), arrive(2, 5, "A"),
          arrive(3, 6, "A")},
         "1r@3",
         "+"},
        {"a departure frees a place at once, and a departed visitor is forgotten",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "A"), arrive(0, 4, "A"), leave(1, 2), leave(1, 2),
          arrive(2, 5, "A"), token(3, 2)},
         "",
         "-"},
        {"token holders have their own few places; one turned away keeps a stranger's",
         {arrive(0, 1, "A"), token(1, 1), arrive(2, 2, "B"), token(3, 2), arrive(4, 3, "C"), token(5, 3), leave(6, 1),
          token(7, 3), token(8, 3)},
         "",
         "++-++"},
        {"a visitor turned away at the token places can still be displaced as a stranger",
         {arrive(0, 1, "A"), token(0, 1), arrive(0, 2, "A"), token(0, 2), arrive(1, 3, "A"), token(1, 3),
          arrive(2, 4, "A"), arrive(3, 5, "A"), arrive(4, 6, "A"), arrive(5, 7, "A")},
         "3r@5",
         "++-"},
        {"the head deadline runs from arrival, and a read head ends it",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), headOver(100, 2), tick(2999), tick(3000)},
         "1d@3000",
         ""},
        {"the token does not end the head deadline: the rest of the head must come too",
         {arrive(0, 1, "A"), token(10, 1), arrive(20, 2, "A"), token(30, 2), headOver(40, 2), tick(3000), tick(3020)},
         "1d@3000",
         "++"},
        {"a displaced visitor's deadline goes with it",
         {arrive(0, 1, "A"), arrive(1, 2, "A"), arrive(2, 3, "A"), arrive(3, 4, "A"), arrive(4, 5, "A"), tick(3000),
          tick(3003)},
         "1r@4 2d@3003 3d@3003 4d@3003",
         ""},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.script);
        EXPECT_EQ(o.closed, c.closed) << c.what;
        EXPECT_EQ(o.tokens, c.tokens) << c.what;
    }
}

namespace {

// A crowd of strangers on one address: `count` connections that never show
// the token, each opened again `reopenMs` after it is closed.
struct Crowd {
    std::string address;
    int count;
    int reopenMs = 1;
};

// What a phone needs from connecting to showing the token (its TLS
// handshake and request line), with room for a slow network, and the pause
// between its two connections (the page, then its WebSocket).
constexpr int kPhoneNeedsMs = 150;
constexpr int kPhonePauseMs = 10;
constexpr int kPhoneUnhindered = 2 * kPhoneNeedsMs + kPhonePauseMs;

// The door with the program's limits, a millisecond at a time, while the
// crowds hold every connection they can: the phone arrives on `address` at
// `arrivesAt`. Returns the milliseconds from its first arrival until its
// second connection showed the token, or -1 when one of them was closed
// first.
int phoneGetsIn(const std::vector<Crowd>& crowds, const std::string& address, int arrivesAt) {
    DoorPolicy door{PageServerLimits{}};
    DoorPolicy::Visitor next = 1;
    std::multimap<int, const Crowd*> strangersDue;  // (re)open time -> whose
    for (const Crowd& crowd : crowds) {
        for (int i = 0; i < crowd.count; ++i) {
            strangersDue.emplace(i % 50, &crowd);
        }
    }
    std::map<DoorPolicy::Visitor, const Crowd*> strangers;
    DoorPolicy::Visitor phone = 0;
    int phoneDueAt = arrivesAt;
    int tokenAt = -1;
    int connectionsIn = 0;
    for (int t = 0; t < arrivesAt + 10000; ++t) {
        const auto now = kStart + ms(t);
        DoorPolicy::Closings closed;
        while (!strangersDue.empty() && strangersDue.begin()->first <= t) {
            const Crowd* crowd = strangersDue.begin()->second;
            strangersDue.erase(strangersDue.begin());
            strangers[next] = crowd;
            door.arrive(next++, crowd->address, now, closed);
        }
        if (t == phoneDueAt) {
            phone = next++;
            door.arrive(phone, address, now, closed);
            tokenAt = t + kPhoneNeedsMs;
        }
        door.tick(now, closed);
        for (const DoorPolicy::Closing& c : closed) {
            if (c.visitor == phone) {
                return -1;
            }
            const Crowd* crowd = strangers.at(c.visitor);
            strangers.erase(c.visitor);
            strangersDue.emplace(t + crowd->reopenMs, crowd);
        }
        if (t == tokenAt) {
            EXPECT_TRUE(door.showToken(phone));
            door.headOver(phone);
            if (++connectionsIn == 2) {
                return t - arrivesAt;
            }
            phoneDueAt = t + kPhonePauseMs;
        }
    }
    return -1;
}

// Moments of the crowds' churn: before, during and after the head
// deadline's first wave of closings (3000 to 3050 ms), and well after.
const int kArrivals[] = {0, 500, 2900, 2999, 3020, 3100, 4444, 6001, 8999};

}  // namespace

TEST(DoorPolicy, APhoneNeverWaitsBehindStrangersOnItsAddress) {
    // Every connection the stranger has is held (half in the TLS handshake,
    // half in the request line, alike to the door) and opened again as soon
    // as it is closed. Up to as many as the places leave the phone, neither
    // of its connections waits or is displaced, whenever it comes. Once,
    // places were few and newcomers queued for them: a phone behind 256
    // strangers took a second per connection, and behind 512 it waited past
    // the 3 s or was never served.
    const int most = static_cast<int>(PageServerLimits{}.maxWithoutToken) - 1;
    for (const int strangers : {100, 256, 512, 600, most}) {
        for (const int arrivesAt : kArrivals) {
            EXPECT_EQ(phoneGetsIn({{"10.0.0.1", strangers}}, "10.0.0.1", arrivesAt), kPhoneUnhindered)
                << strangers << " strangers, the phone arriving at " << arrivesAt << " ms";
        }
    }
}

TEST(DoorPolicy, StrangersElsewhereCannotCrowdAnAddressesPhonesOut) {
    // Ten addresses with 100 each, and eleven, more than the places: the
    // phone's address always holds the fewest, so its connections are never
    // the ones displaced, however fast the crowds churn the rest.
    for (const int addresses : {10, 11}) {
        std::vector<Crowd> crowds;
        for (int i = 0; i < addresses; ++i) {
            crowds.push_back({"10.0.1." + std::to_string(i), 100});
        }
        for (const int arrivesAt : {0, 2999, 3020, 4444}) {
            EXPECT_EQ(phoneGetsIn(crowds, "10.0.0.1", arrivesAt), kPhoneUnhindered)
                << addresses << " addresses, the phone arriving at " << arrivesAt << " ms";
        }
    }
    // A crowd on the phone's own address too, while there are places.
    std::vector<Crowd> both = {{"10.0.0.1", 100}};
    for (int i = 0; i < 10; ++i) {
        both.push_back({"10.0.1." + std::to_string(i), 10});
    }
    EXPECT_EQ(phoneGetsIn(both, "10.0.0.1", 3333), kPhoneUnhindered);
}
