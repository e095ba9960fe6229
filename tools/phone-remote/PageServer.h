// The HTTPS side: serves the page and its WebSocket to requests that carry
// the pairing token, and 403 to everything else. This is the sockets and
// TLS, on one thread that never waits on a socket, so a stranger can hold
// no thread and stopping never waits on a peer. Who stays and for how long is
// the DoorPolicy's to say, a phone's WebSocket is a WebSocketSession, and
// every bound they keep is in PageServerLimits.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "ofLimitedLines.h"
#include "PageServerLimits.h"
#include "RemoteBridge.h"

struct PageServerOptions {
    std::string bindAddress;  // "0.0.0.0": every local IPv4 address
    int port;                 // 0: the kernel picks one
    std::string token;
    std::string certificateFile;
    std::string privateKeyFile;
    PageServerLimits limits = {};
    // What the pages' controls view shows; none: the view says the sketch
    // has no controls. It must not publish once the server is destroyed.
    ControlsBoard* controls = nullptr;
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

private:
    class Loop;
    std::unique_ptr<Loop> loop_;
    std::thread thread_;
    int port_ = 0;
    bool stopped_ = false;
};
