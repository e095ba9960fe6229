// Who may stay, and for how long: the door of phone-remote with no socket.
// It is told of arrivals (an address and the time), of tokens shown, of
// heads read and of departures, and answers with whom to close.
//
// Strangers and phones look alike until the request line shows the token,
// so the door never refuses a newcomer, nor makes it wait: every connection
// does its TLS handshake and shows its request line at once, under the head
// deadline. A place for a connection that has not shown the token costs a
// socket and an idle TLS state, so there are many more of them than one
// client holds. Only when every one is taken does a newcomer take the place
// of the oldest connection of the address holding the most: the newest, a
// phone that just came, is the last of its address to go, and a crowd on
// other addresses gives up its own places before a quiet address's.
#pragma once

#include <chrono>    // Required for: arrival times and deadlines
#include <cstdint>   // Required for: std::uint64_t
#include <map>       // Required for: the addresses, ordered for stable choices
#include <optional>  // Required for: a next due time that may not exist
#include <set>       // Required for: connections ordered by age, deadlines by time
#include <string>
#include <unordered_map>
#include <utility>  // Required for: std::pair
#include <vector>

#include "PageServerLimits.h"

class DoorPolicy {
public:
    using Clock = std::chrono::steady_clock;
    // The server's own number for one accepted connection.
    using Visitor = std::uint64_t;

    enum class CloseReason {
        kMadeRoom,      // every place was taken and a newer connection took its
        kHeadDeadline,  // no whole request head within the head deadline
    };
    struct Closing {
        Visitor visitor;
        CloseReason reason;
    };
    // To be closed now; the door has forgotten them already.
    using Closings = std::vector<Closing>;

    explicit DoorPolicy(const PageServerLimits& limits) : limits_(limits) {}

    // A connection accepted from `address` at `now`: it is in, its head
    // deadline runs, and `out` gets whom it displaced.
    void arrive(Visitor visitor, const std::string& address, Clock::time_point now, Closings& out);
    // The visitor's request line carries the token. False when every place
    // for token holders is taken (the visitor stays a stranger).
    bool showToken(Visitor visitor);
    // The visitor's head is read (or answered): its head deadline ends.
    void headOver(Visitor visitor);
    // The visitor is gone, for any reason. Unknown visitors are ignored.
    void leave(Visitor visitor);
    // Deadlines that came due at `now`.
    void tick(Clock::time_point now, Closings& out);
    // The next time tick() has something to do.
    std::optional<Clock::time_point> nextDue() const;

    std::size_t withoutToken() const { return withoutTokenCount_; }
    std::size_t withToken() const { return withTokenCount_; }

private:
    using ByTime = std::set<std::pair<Clock::time_point, Visitor>>;
    struct Entry {
        std::string address;
        bool withToken = false;
        Clock::time_point arrived;
        std::optional<Clock::time_point> headDeadline;
    };

    void makeRoom(const std::string& address, Closings& out);
    void shut(Visitor visitor, CloseReason reason, Closings& out);
    void endHeadDeadline(Visitor visitor, Entry& entry);
    // Takes a visitor without the token out of its address's places; an
    // address left with none is forgotten.
    void unplace(Visitor visitor, const Entry& entry);

    const PageServerLimits limits_;
    std::unordered_map<Visitor, Entry> entries_;
    // Per address, the connections that have not shown the token, oldest first.
    std::map<std::string, ByTime> withoutToken_;
    ByTime headDeadlines_;
    std::size_t withoutTokenCount_ = 0;
    std::size_t withTokenCount_ = 0;
};
