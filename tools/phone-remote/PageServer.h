// The HTTPS side: serves the page and its WebSocket to requests that carry
// the pairing token, and 403 to everything else. Each WebSocket frame is
// bounded and checked before the bridge sees it; a client that keeps sending
// bad or too many frames, or stalls inside one, is closed, the others go on.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/ThreadPool.h>

#include "ofLimitedLines.h"
#include "RemoteBridge.h"

struct PageServerOptions {
    std::string bindAddress;  // "0.0.0.0": every local IPv4 address
    int port;                 // 0: the kernel picks one
    std::string token;
    std::string certificateFile;
    std::string privateKeyFile;
};

class PageServer {
public:
    // Binds and starts serving. Throws Poco::Exception when the address
    // cannot be bound or the TLS files cannot be loaded.
    PageServer(const PageServerOptions& options, RemoteBridge& bridge, ofLimitedLines& log);
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    int port() const { return port_; }

    // Stops accepting, ends every WebSocket within a poll interval and waits
    // for the connection threads. Called by the destructor too.
    void stop();

private:
    std::atomic<bool> stopping_{false};
    Poco::ThreadPool threads_;
    std::unique_ptr<Poco::Net::HTTPServer> server_;
    int port_ = 0;
    bool stopped_ = false;
};
