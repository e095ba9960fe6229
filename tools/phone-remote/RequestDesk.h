// The request side of the page server, with no socket: it reads a
// connection's head as it arrives, checks the pairing token on the request
// line before anything else, routes the request and opens the WebSocket.
// It asks the door for a token holder's place and the bridge for a page's,
// and gives back what the server does next: read more, send an answer and
// close, or send the 101 and hand the bytes to the page's session.
#pragma once

#include <chrono>    // Required for: the time a piece of the head arrived
#include <memory>    // Required for: the session handed to the server
#include <optional>  // Required for: the bridge's page, once there is one
#include <string>
#include <string_view>
#include <vector>

#include "DoorPolicy.h"
#include "PageServerLimits.h"
#include "RemoteBridge.h"
#include "WebSocketSession.h"

class RequestDesk {
public:
    using Clock = std::chrono::steady_clock;

    // One connection's request, from the end of its TLS handshake until it is
    // answered or becomes a WebSocket.
    struct Request {
        DoorPolicy::Visitor visitor = 0;
        std::string peer;              // the address, for the log and the bridge
        std::string head;              // what arrived so far
        std::size_t headSearched = 0;  // bytes of the head searched so far for what it still lacks
        bool showedToken = false;
    };

    enum class Next {
        kReadMore,   // the head is not whole yet
        kAnswer,     // send `bytes`, then close
        kWebSocket,  // send `bytes` (the 101), then the session speaks
    };
    struct Reply {
        Next next = Next::kReadMore;
        std::string bytes;
        // Lines for the log.
        std::vector<std::string> notes;
        // kWebSocket: the bridge's page and its session, which has already
        // taken the frames sent right behind the head.
        std::optional<RemoteBridge::ClientId> client;
        std::unique_ptr<WebSocketSession> session;
    };

    RequestDesk(const PageServerLimits& limits, std::string token, DoorPolicy& door, RemoteBridge& bridge);

    // Bytes of `request`'s head read at `now`. Once the reply is not
    // kReadMore the door knows the head is over and `request.head` is
    // emptied.
    Reply take(Request& request, std::string_view bytes, Clock::time_point now);

private:
    Reply headArrived(Request& request, Clock::time_point now);
    Reply route(Request& request, std::string_view head, Clock::time_point now);
    Reply openWebSocket(Request& request, std::string_view head, Clock::time_point now);
    Reply answer(Request& request, std::string response);

    const PageServerLimits limits_;
    const std::string token_;
    DoorPolicy& door_;
    RemoteBridge& bridge_;
};
