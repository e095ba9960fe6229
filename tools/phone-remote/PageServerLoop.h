// The page server's loop, private to the server's two files: PageServer.cpp
// keeps the sockets (the listener, accepting, polling, closing) and
// PageServerConnection.cpp what one connection does when its socket is
// ready or its clock comes due.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "DoorPolicy.h"
#include "PageServer.h"
#include "RequestDesk.h"
#include "TlsListener.h"
#include "TlsStream.h"
#include "WebSocketSession.h"

class PageServer::Loop {
public:
    Loop(const PageServerOptions& options, RemoteBridge& bridge, ofLimitedLines& log);
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    int port() const { return listener_.port(); }
    void run();
    void requestStop();

private:
    using Clock = std::chrono::steady_clock;

    enum class Stage { kHandshake, kHead, kWebSocket, kAnswering, kLingering };

    struct Connection {
        DoorPolicy::Visitor visitor = 0;
        std::unique_ptr<TlsStream> tls;
        Stage stage = Stage::kHandshake;
        bool closed = false;
        Clock::time_point deadline;    // of the answering or lingering stage
        RequestDesk::Request request;  // the head, until it is answered or becomes a WebSocket
        std::string out;               // bytes for the peer not yet taken by the socket, before the session's
        std::size_t lingered = 0;
        std::optional<RemoteBridge::ClientId> client;
        std::unique_ptr<WebSocketSession> session;  // from the 101 until the close frame is sent
        ControlsBoard::Feed controlsFeed;           // what the page was told of the controls
    };

    static bool nothingToSend(const Connection& c) {
        return c.out.empty() && (!c.session || c.session->outgoing().empty());
    }
    // A line about what a peer did, under the program's rate limit.
    void note(const std::string& line) { log_.print("phone-remote: %s\n", line.c_str()); }

    void acceptSome(Clock::time_point now);
    void follow(const DoorPolicy::Closings& closings);
    void service(Connection& c, Clock::time_point now);
    void readAvailable(Connection& c, Clock::time_point now);
    void take(Connection& c, const char* data, std::size_t size, Clock::time_point now);
    void requestMoved(Connection& c, RequestDesk::Reply reply, Clock::time_point now);
    void sessionMoved(Connection& c, Clock::time_point now);
    bool flush(Connection& c);
    void feedControls(Connection& c, Clock::time_point now);
    void checkClocks(Connection& c, Clock::time_point now);
    std::optional<Clock::time_point> nextDue(const Connection& c) const;
    void close(Connection& c);

    const PageServerLimits limits_;
    RemoteBridge& bridge_;
    ControlsBoard* controls_;
    ofLimitedLines& log_;
    DoorPolicy door_;
    RequestDesk desk_;
    TlsListener listener_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stopping_{false};
    std::optional<Clock::time_point> acceptPausedUntil_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::unordered_map<DoorPolicy::Visitor, Connection*> byVisitor_;
    DoorPolicy::Visitor nextVisitor_ = 1;
};
