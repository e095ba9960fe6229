/// @file ofxOscQueryDoor.h
/// Who may come in to the parameter server, with no socket: told of
/// arrivals (an address and a time), of upgrades to WebSockets and of
/// departures, it answers whom to refuse and whom to close.
///
/// Plain requests are short (one deadline from arrival to answer), so each
/// address may hold a few and all addresses together a few more. When the
/// total is reached, the address holding the most gives up its oldest, so
/// strangers on other addresses cannot keep a controller out; when an
/// address reaches its own share, its oldest request that had a grace gives
/// way to the newcomer, else the newcomer is refused. WebSockets are
/// counted apart, per address and in all.
#pragma once

#include <chrono>   // Required for: arrival times and deadlines
#include <cstdint>  // Required for: std::uint64_t
#include <deque>    // Required for: each address's requests, oldest first
#include <map>      // Required for: the addresses, ordered for stable choices
#include <string>
#include <unordered_map>
#include <vector>

#include "ofxOscQueryLimits.h"

/// The door's bookkeeping; not thread-safe (the server holds a lock).
class ofxOscQueryDoor {
public:
    /// Time as the server measures it.
    using Clock = std::chrono::steady_clock;
    /// The server's own number for one accepted connection.
    using Visitor = std::uint64_t;

    /// A door with the given limits.
    explicit ofxOscQueryDoor(const ofxOscQueryLimits& limits) : limits_(limits) {}

    /// A connection accepted from `address` at `now`. False: refuse it (its
    /// address is full of requests younger than the grace). Connections to
    /// close to make room for it are added to `close`.
    bool arrive(Visitor visitor, const std::string& address, Clock::time_point now, std::vector<Visitor>& close);
    /// The visitor's request asks for a WebSocket. False when every place for
    /// one (its address's or all) is taken; it stays a request.
    bool upgrade(Visitor visitor);
    /// The visitor is gone, for any reason. Unknown visitors are ignored.
    void leave(Visitor visitor);
    /// Requests whose deadline passed at `now` are added to `close` and forgotten.
    void tick(Clock::time_point now, std::vector<Visitor>& close);

    /// Plain requests in the house.
    std::size_t requests() const { return requestCount_; }
    /// WebSockets open.
    std::size_t webSockets() const { return webSocketCount_; }

    /// How long an address's request is safe from its own newcomers.
    static constexpr std::chrono::milliseconds kGrace{1000};

private:
    struct Entry {
        std::string address;
        Clock::time_point arrived;
        bool webSocket = false;
    };
    struct Address {
        std::deque<Visitor> requests;  // oldest first
        std::size_t webSockets = 0;
    };
    void evict(Visitor visitor, std::vector<Visitor>& close);
    void forget(Visitor visitor);

    const ofxOscQueryLimits limits_;
    std::unordered_map<Visitor, Entry> entries_;
    std::map<std::string, Address> addresses_;
    std::size_t requestCount_ = 0;
    std::size_t webSocketCount_ = 0;
};
