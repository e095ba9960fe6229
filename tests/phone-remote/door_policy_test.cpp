// Who may come in, with no socket: scripts of arrivals (an address and a
// time), tokens shown, heads read and departures, and the door's verdicts.
// Then whole crowds, a millisecond at a time: a phone behind a stranger's
// own address, or beside strangers elsewhere, still gets in.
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
    limits.maxTokenlessPerAddress = 2;
    limits.maxTokenless = 4;
    limits.maxWaitingPerAddress = 3;
    limits.maxWaiting = 5;
    limits.maxWithToken = 2;
    limits.tokenlessGrace = ms(1000);
    limits.headDeadline = ms(3000);
    return limits;
}

struct Outcome {
    std::string served;  // "1 2 4": in the order served
    std::string closed;  // "1r@1000 2d@3000": r made room, d head deadline
    std::string tokens;  // "++-": what each showToken answered
};

Outcome run(const std::vector<Step>& script) {
    DoorPolicy door(smallLimits());
    Outcome o;
    for (const Step& step : script) {
        const auto now = kStart + ms(step.at);
        DoorPolicy::Verdicts v;
        switch (step.kind) {
            case Step::kArrive: door.arrive(step.visitor, step.address, now, v); break;
            case Step::kToken: o.tokens += door.showToken(step.visitor, now, v) ? '+' : '-'; break;
            case Step::kHeadOver: door.headOver(step.visitor); break;
            case Step::kLeave: door.leave(step.visitor, now, v); break;
            case Step::kTick: door.tick(now, v); break;
        }
        for (const DoorPolicy::Closing& c : v.close) {
            o.closed += (o.closed.empty() ? "" : " ") + std::to_string(c.visitor) +
                        (c.reason == DoorPolicy::CloseReason::kMadeRoom ? "r@" : "d@") + std::to_string(step.at);
        }
        for (const DoorPolicy::Visitor s : v.serve) {
            o.served += (o.served.empty() ? "" : " ") + std::to_string(s);
        }
    }
    return o;
}

}  // namespace

TEST(DoorPolicy, ArrivalsAndVerdicts) {
    const struct {
        const char* what;
        std::vector<Step> script;
        std::string served, closed, tokens;
    } cases[] = {
        {"an address's third connection waits rather than being refused",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "A")},
         "1 2",
         "",
         ""},
        {"once its oldest had the grace, it makes room for a waiting one",
         {arrive(0, 1, "A"), arrive(500, 2, "A"), arrive(600, 3, "A"), arrive(700, 4, "A"), tick(999), tick(1000)},
         "1 2 3",
         "1r@1000",
         ""},
        {"those that came within the grace go first, oldest first; then the newest",
         {arrive(0, 1, "A"), arrive(600, 2, "A"), arrive(1, 3, "A"), arrive(2, 4, "A"), arrive(3, 5, "A"), tick(1000),
          arrive(1500, 6, "A"), tick(1600), tick(2099), tick(2100)},
         "1 2 3 6 5",
         "1r@1000 2r@1600 3r@2100",
         ""},
        {"a place is taken back no sooner than the grace, however many wait",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(1, 3, "A"), arrive(2, 4, "A"), arrive(3, 5, "A"), tick(999)},
         "1 2",
         "",
         ""},
        {"a full address turns one place over per grace shared among its places",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(1, 3, "A"), arrive(1, 4, "A"), tick(1000), tick(1499),
          tick(1500)},
         "1 2 3 4",
         "1r@1000 2r@1500",
         ""},
        {"another address is served at once",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "A"), arrive(1, 4, "B")},
         "1 2 4",
         "",
         ""},
        {"showing the token frees the place at once",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "A"), token(10, 1)},
         "1 2 3",
         "",
         "+"},
        {"a departure frees the place at once",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "A"), leave(10, 2)},
         "1 2 3",
         "",
         ""},
        {"token holders have their own few places",
         {arrive(0, 1, "A"), token(1, 1), arrive(2, 2, "B"), token(3, 2), arrive(4, 3, "C"), token(5, 3), leave(6, 1),
          token(7, 3)},
         "1 2 3",
         "",
         "++-+"},
        {"the head deadline",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), headOver(100, 2), tick(2999), tick(3000)},
         "1 2",
         "1d@3000",
         ""},
        {"the head deadline runs from being served, not from arrival",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "A"), tick(1000), tick(3999), tick(4000)},
         "1 2 3",
         "1r@1000 2d@3999 3d@4000",
         ""},
        {"an address's waiting room is bounded: its oldest waiting goes",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "A"), arrive(0, 4, "A"), arrive(0, 5, "A"),
          arrive(0, 6, "A")},
         "1 2",
         "3r@0",
         ""},
        {"past the total waiting, the address waiting most gives up its oldest",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "A"), arrive(0, 4, "A"), arrive(0, 5, "A"),
          arrive(0, 6, "B"), arrive(0, 7, "B"), arrive(0, 8, "B"), arrive(0, 9, "B"), arrive(0, 10, "C")},
         "1 2 6 7 10",
         "3r@0 1r@0",
         ""},
        {"past the total served, an address serving more than the newcomer's makes room at once",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "B"), arrive(1, 4, "C"), arrive(2, 5, "D")},
         "1 2 3 4 5",
         "1r@2",
         ""},
        {"past the total served, among equals only after the grace",
         {arrive(0, 1, "A"), arrive(0, 2, "A"), arrive(0, 3, "B"), arrive(0, 4, "C"), arrive(1, 5, "B"), tick(999),
          tick(1000)},
         "1 2 3 4 5",
         "1r@1000",
         ""},
    };
    for (const auto& c : cases) {
        const Outcome o = run(c.script);
        EXPECT_EQ(o.served, c.served) << c.what;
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

// A phone on `address` that needs `showsTokenAfterMs` from being served to
// show the token (the TLS handshake and its request line), and opens two
// connections in turn (the page, then its WebSocket). Returns the
// milliseconds from its first arrival until the second showed the token, or
// -1 when one of them was closed or the run ended first.
int phoneGetsIn(const std::vector<Crowd>& crowds, const std::string& address, int arrivesAt = 500,
                int showsTokenAfterMs = 150) {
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
    for (int t = 0; t < 10000; ++t) {
        const auto now = kStart + ms(t);
        DoorPolicy::Verdicts v;
        while (!strangersDue.empty() && strangersDue.begin()->first <= t) {
            const Crowd* crowd = strangersDue.begin()->second;
            strangersDue.erase(strangersDue.begin());
            strangers[next] = crowd;
            door.arrive(next++, crowd->address, now, v);
        }
        if (t == phoneDueAt) {
            phone = next++;
            door.arrive(phone, address, now, v);
        }
        if (t == tokenAt) {
            EXPECT_TRUE(door.showToken(phone, now, v));
            if (++connectionsIn == 2) {
                return t - arrivesAt;
            }
            phoneDueAt = t + 10;
        }
        door.tick(now, v);
        for (const DoorPolicy::Closing& c : v.close) {
            if (c.visitor == phone) {
                return -1;
            }
            const Crowd* crowd = strangers.at(c.visitor);
            strangers.erase(c.visitor);
            strangersDue.emplace(t + crowd->reopenMs, crowd);
        }
        for (const DoorPolicy::Visitor s : v.serve) {
            if (s == phone) {
                tokenAt = t + showsTokenAfterMs;
            }
        }
    }
    return -1;
}

}  // namespace

TEST(DoorPolicy, APhoneGetsInBehindAStrangersOwnAddress) {
    // The stranger holds 100 connections and opens each again 1 ms (or
    // 20 ms) after it is closed: both of the phone's connections are served
    // and show the token within 2 s, wherever the phone falls between the
    // address's turns (the 3 s promised, with room for the network).
    for (const int reopenMs : {1, 20}) {
        for (const int arrivesAt : {500, 777, 1001}) {
            const int took = phoneGetsIn({{"10.0.0.1", 100, reopenMs}}, "10.0.0.1", arrivesAt);
            EXPECT_GE(took, 0) << "the phone was closed or never served (reopen " << reopenMs << " ms)";
            EXPECT_LE(took, 2000) << "reopen " << reopenMs << " ms, arriving at " << arrivesAt << " ms";
        }
    }
}

TEST(DoorPolicy, StrangersElsewhereCannotCrowdAnAddressesPhonesOut) {
    // At once: nothing of the phone's address is taken by others.
    EXPECT_EQ(phoneGetsIn({{"10.0.0.2", 100}}, "10.0.0.1"), 2 * 150 + 10);
    std::vector<Crowd> tenAddresses;
    for (int i = 0; i < 10; ++i) {
        tenAddresses.push_back({"10.0.1." + std::to_string(i), 10});
    }
    EXPECT_EQ(phoneGetsIn(tenAddresses, "10.0.0.1"), 2 * 150 + 10);
    // Both at once: slower, as the crowds elsewhere take what the phone's
    // address gives up, but still within the 3 s.
    tenAddresses.push_back({"10.0.0.1", 100});
    const int took = phoneGetsIn(tenAddresses, "10.0.0.1");
    EXPECT_GE(took, 0);
    EXPECT_LE(took, 3000);
}

TEST(DoorPolicy, APhoneGetsInBehindHundredsOfStrangersOnItsAddress) {
    // Every connection the stranger has is held (half at the TLS handshake,
    // half in the request line, both alike to the door) and opened again as
    // soon as it is closed; the phone comes at any moment of the churn, once
    // it is steady. More strangers than the address may have served and
    // waiting once made the door close the phone's waiting connection as the
    // oldest of a full queue, in about half the tries.
    for (const int strangers : {256, 512, 600}) {
        for (const int arrivesAt : {3000, 3333, 3777, 4001, 4444, 4890}) {
            const int took = phoneGetsIn({{"10.0.0.1", strangers, 1}}, "10.0.0.1", arrivesAt);
            EXPECT_GE(took, 0) << strangers << " strangers, the phone arriving at " << arrivesAt << " ms";
            EXPECT_LE(took, 2500) << strangers << " strangers, the phone arriving at " << arrivesAt << " ms";
        }
    }
}
