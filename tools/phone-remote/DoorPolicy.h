// Who may come in, and when: the door of phone-remote with no socket. It
// is told of arrivals (an address and the time), of tokens shown, of heads
// read and of departures, and answers with whom to serve and whom to close.
//
// Strangers and phones look alike until the request line shows the token,
// so the door never refuses a newcomer on its address alone: a connection
// is accepted and waits, costing a socket, until its address has a place
// to serve it. Of an address's waiting connections, those that came within
// the last grace are served first, oldest first; the others only when none
// did, newest first. A stranger's held connections thus fall behind, and
// its reopened ones queue behind a phone that came before them: a phone is
// served within a few of its address's turns. Each address serves a few connections at a time and
// gives a place up to its newest only after the place's holder had its
// grace, and one place at a time, spread over the grace: one address's
// churn is bounded by the grace, not by how fast it reconnects, and its next
// turn is never far. Past the total, the address serving the most gives up
// its oldest, so a stranger on another address cannot crowd an address's
// phones out.
#pragma once

#include <chrono>    // Required for: arrival times, deadlines and graces
#include <cstdint>   // Required for: std::uint64_t
#include <deque>     // Required for: each address's queues, oldest first
#include <map>       // Required for: the addresses, ordered for stable choices
#include <optional>  // Required for: a next due time that may not exist
#include <string>
#include <unordered_map>
#include <vector>

#include "PageServerLimits.h"

class DoorPolicy {
public:
    using Clock = std::chrono::steady_clock;
    // The server's own number for one accepted connection.
    using Visitor = std::uint64_t;

    enum class CloseReason {
        kMadeRoom,      // a newer connection took its place
        kHeadDeadline,  // no whole request head within the head deadline
    };
    struct Closing {
        Visitor visitor;
        CloseReason reason;
    };
    struct Verdicts {
        // Served from now: the TLS handshake and the head may begin.
        std::vector<Visitor> serve;
        // To be closed now; the door has forgotten them already.
        std::vector<Closing> close;
    };

    explicit DoorPolicy(const PageServerLimits& limits) : limits_(limits) {}

    // A connection accepted from `address` at `now`.
    void arrive(Visitor visitor, const std::string& address, Clock::time_point now, Verdicts& out);
    // The visitor's request line carries the token. False when every place
    // for token holders is taken (the visitor stays a stranger).
    bool showToken(Visitor visitor, Clock::time_point now, Verdicts& out);
    // The visitor's head is read (or answered): its head deadline ends.
    void headOver(Visitor visitor);
    // The visitor is gone, for any reason. Unknown visitors are ignored.
    void leave(Visitor visitor, Clock::time_point now, Verdicts& out);
    // Deadlines and graces that came due at `now`.
    void tick(Clock::time_point now, Verdicts& out);
    // The next time tick() has something to do.
    std::optional<Clock::time_point> nextDue() const;

    std::size_t waiting() const { return waitingCount_; }
    std::size_t servedWithoutToken() const { return servedCount_; }
    std::size_t withToken() const { return withTokenCount_; }

private:
    enum class State { kWaiting, kServedWithoutToken, kWithToken };
    struct Entry {
        std::string address;
        State state = State::kWaiting;
        Clock::time_point arrived;
        Clock::time_point servedAt;
        std::optional<Clock::time_point> headDeadline;
    };
    struct Address {
        std::deque<Visitor> waiting;  // oldest first
        std::deque<Visitor> served;   // served without the token, oldest first
        std::optional<Clock::time_point> lastTurnover;
    };
    // When a full address may next give its oldest place to its newest.
    Clock::time_point turnoverAt(const Address& address) const;

    void letIn(const std::string& address, Clock::time_point now, Verdicts& out);
    void letInEverywhere(Clock::time_point now, Verdicts& out);
    bool makeRoomElsewhere(const std::string& address, Clock::time_point now, Verdicts& out);
    void shut(Visitor visitor, CloseReason reason, Verdicts& out);
    void forget(Visitor visitor);
    // Takes the visitor out of its address's queue; an address left with
    // nobody waiting or served is forgotten.
    void dequeue(Visitor visitor, const std::string& address, std::deque<Visitor> Address::*queue);
    // The address holding the most in `queue`, `extra` added to `address`.
    std::string mostCrowded(std::deque<Visitor> Address::*queue, const std::string& address, std::size_t extra) const;

    const PageServerLimits limits_;
    std::unordered_map<Visitor, Entry> entries_;
    std::map<std::string, Address> addresses_;
    std::size_t waitingCount_ = 0;
    std::size_t servedCount_ = 0;
    std::size_t withTokenCount_ = 0;
};
