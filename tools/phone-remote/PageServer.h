// The HTTPS side: serves the page and its WebSocket to requests that carry
// the pairing token, and 403 to everything else. Anyone on the network can
// reach it, so every connection runs against limits that a stranger cannot
// stretch: one deadline for the TLS handshake and the whole request head,
// the token checked as soon as the request line is in, and a cap on the
// connections that have not shown it, per address and in total. All of it
// runs on one thread that never waits on a socket, so a stranger can hold no
// thread, and stopping never waits on a peer.
//
// Phones are WebSockets: each frame is bounded and checked before the bridge
// sees it; a page that keeps sending bad or too many frames, stalls inside
// one, or goes silent (no answer to pings) is closed, the others go on.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "ofLimitedLines.h"
#include "RemoteBridge.h"

// The bounds every connection runs under, side by side. The defaults are
// the program's; tests shorten the times to see them pass.
struct PageServerLimits {
    using Duration = std::chrono::steady_clock::duration;
    // TLS handshake plus the whole request head, from the moment of accept.
    Duration headDeadline = std::chrono::seconds(3);
    // Bytes of request head (request line and headers) before 431.
    std::size_t maxHeadBytes = 8 * 1024;
    // Connections that have not shown the token: from one address, and in
    // all. Past the first the newcomer is closed at once; past the second
    // the oldest of the address holding the most makes room.
    std::size_t maxTokenlessPerAddress = 8;
    std::size_t maxTokenless = 64;
    // Connections that showed the token: every phone's WebSocket and a few
    // page loads.
    std::size_t maxWithToken = kMaxPhones + 8;
    // A refused connection is given this long to take its answer before it
    // is closed (reading and dropping what it still sends).
    Duration lingerTime = std::chrono::seconds(1);
    // An answer or a WebSocket frame that the peer does not take in this
    // long closes the connection.
    Duration sendDeadline = std::chrono::seconds(5);
    // A WebSocket frame begun and not finished in this long closes the page.
    Duration midFrameDeadline = std::chrono::seconds(3);
    // A page heard nothing from for pingAfter gets a ping; after
    // silenceLimit with nothing received (no pong, no frame) it is closed.
    Duration pingAfter = std::chrono::seconds(15);
    Duration silenceLimit = std::chrono::seconds(45);
};

struct PageServerOptions {
    std::string bindAddress;  // "0.0.0.0": every local IPv4 address
    int port;                 // 0: the kernel picks one
    std::string token;
    std::string certificateFile;
    std::string privateKeyFile;
    PageServerLimits limits = {};
};

class PageServer {
public:
    // Binds and starts serving. Throws std::runtime_error when the address
    // cannot be bound or the TLS files cannot be loaded.
    PageServer(const PageServerOptions& options, RemoteBridge& bridge, ofLimitedLines& log);
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    int port() const { return port_; }

    // Closes every connection (a close frame to each phone, as far as its
    // socket takes it at once) and ends the serving thread. Never waits on
    // a peer. Called by the destructor too.
    void stop();

    class Loop;

private:
    std::unique_ptr<Loop> loop_;
    std::thread thread_;
    int port_ = 0;
    bool stopped_ = false;
};
