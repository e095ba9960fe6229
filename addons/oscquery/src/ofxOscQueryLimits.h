/// @file ofxOscQueryLimits.h
/// Every bound the parameter server puts on what arrives from the network,
/// side by side, so a reader sees at a glance what a slow, silent or hostile
/// peer can cost. addons/oscquery/README.md (Limits) lists them with their
/// values.
#pragma once

#include <chrono>   // Required for: durations of the deadlines
#include <cstddef>  // Required for: std::size_t

/// The server's limits. The defaults suit a sketch on a local network with a
/// few controllers; tests shorten the deadlines to watch them pass.
struct ofxOscQueryLimits {
    /// Durations are steady-clock durations.
    using Duration = std::chrono::steady_clock::duration;

    /// Threads serving connections; each plain request holds one until it is
    /// answered (at most requestDeadline) and each WebSocket one for its life.
    /// At least maxRequests + maxWebSockets, so that every connection the
    /// door lets in has a thread of its own: one it let in by closing a
    /// stranger's never waits in Poco's queue behind other strangers that
    /// hold every thread until their deadline. start() raises a lower value
    /// to that.
    int maxThreads = 64;
    /// Connections accepted and waiting for a thread.
    int maxQueued = 32;
    /// Plain requests (not WebSockets) in the house at once, queued or served,
    /// from one address and in all. Past the total, the address holding the
    /// most gives up its oldest, so a crowd on other addresses cannot keep a
    /// controller out; past its own share an address's newcomer is refused.
    std::size_t maxRequestsPerAddress = 8;
    std::size_t maxRequests = 48;
    /// WebSockets open at once, from one address and in all; more get 503.
    std::size_t maxWebSocketsPerAddress = 8;
    std::size_t maxWebSockets = 16;
    /// From a connection's arrival to its answer taken whole: one deadline for
    /// the whole head, the queue and a slow reader of the answer, not per read.
    Duration requestDeadline = std::chrono::seconds(5);
    /// Bytes of request line and headers; more gets 431.
    std::size_t maxHeadBytes = 8192;
    /// Bytes of the URL's path and query; more gets 414.
    std::size_t maxPathBytes = 1024;
    /// Bytes of one WebSocket frame from a client; a larger one closes it.
    int maxFrameBytes = 4096;
    /// A WebSocket frame begun and not finished in this long closes the socket.
    Duration midFrameDeadline = std::chrono::seconds(3);
    /// A frame the client does not take in this long closes the socket.
    Duration sendDeadline = std::chrono::seconds(5);
    /// A WebSocket heard nothing from for pingAfter gets a ping; after
    /// silenceLimit with nothing received it is closed.
    Duration pingAfter = std::chrono::seconds(15);
    Duration silenceLimit = std::chrono::seconds(45);
    /// Frames a WebSocket may send each second (LISTEN, IGNORE, values, pings)
    /// and at once before that rate applies.
    double framesPerSecond = 400;
    double frameBurst = 200;
    /// Refused frames (malformed, unknown, over the budget) before the socket
    /// is closed.
    int refusalsBeforeClose = 50;
};
