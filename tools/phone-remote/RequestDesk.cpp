// The order matters to a stranger: the token is checked as soon as the
// request line is whole, before the rest of the head is waited for, so a
// peer without it costs one line's worth of reading and gets a 403.
#include "RequestDesk.h"

#include "HttpAnswer.h"
#include "HttpRequestHead.h"
#include "PairingToken.h"
#include "PhonePage.h"
#include "WebSocketFrames.h"

RequestDesk::RequestDesk(const PageServerLimits& limits, std::string token, DoorPolicy& door, RemoteBridge& bridge)
    : limits_(limits), token_(std::move(token)), door_(door), bridge_(bridge) {}

RequestDesk::Reply RequestDesk::take(Request& request, std::string_view bytes, Clock::time_point now) {
    request.head.append(bytes);
    return headArrived(request, now);
}

RequestDesk::Reply RequestDesk::headArrived(Request& request, Clock::time_point now) {
    // Each look starts where the last one stopped, so a head sent a byte a
    // record costs one pass over it, not one per byte.
    const std::size_t from = request.headSearched > kHeadEndOverlap ? request.headSearched - kHeadEndOverlap : 0;
    request.headSearched = request.head.size();
    if (!request.showedToken) {
        if (request.head.find('\n', from) == std::string::npos) {
            if (request.head.size() > limits_.maxHeadBytes) {
                return answer(request, httpAnswer(431));
            }
            return {};
        }
        // The request line is whole: read once.
        const std::optional<RequestLine> line = readRequestLine(request.head);
        if (!tokenMatches(token_, line->token)) {
            // The request line may carry a wrong guess of the token: not logged.
            Reply refused = answer(request, httpAnswer(403));
            refused.notes.push_back("refused " + request.peer + ": no valid token");
            return refused;
        }
        if (!door_.showToken(request.visitor)) {
            Reply full = answer(request, httpAnswer(503));
            full.notes.push_back("turned away " + request.peer + ": " + std::to_string(limits_.maxWithToken) +
                                 " connections open");
            return full;
        }
        request.showedToken = true;
    }
    const std::size_t end = headEnd(request.head, from);
    Reply reply;
    if (end == std::string::npos) {
        if (request.head.size() > limits_.maxHeadBytes) {
            reply = answer(request, httpAnswer(431));
        }
    } else {
        reply = route(request, std::string_view(request.head).substr(0, end), now);
    }
    return reply;
}

RequestDesk::Reply RequestDesk::route(Request& request, std::string_view head, Clock::time_point now) {
    const RequestLine line = readRequestLine(head).value_or(RequestLine{});
    if (line.method != "GET") {
        return answer(request, httpAnswer(405));
    }
    if (line.path == "/") {
        return answer(request,
                      httpAnswer(200, std::string("Content-Security-Policy: ") + kPageContentSecurityPolicy + "\r\n",
                                 phonePage(), "text/html; charset=utf-8"));
    }
    if (line.path == "/ws") {
        return openWebSocket(request, head, now);
    }
    return answer(request, httpAnswer(404));
}

RequestDesk::Reply RequestDesk::openWebSocket(Request& request, std::string_view head, Clock::time_point now) {
    const UpgradeHeaders h = readUpgradeHeaders(head);
    const std::string version = "Sec-WebSocket-Version: 13\r\n";
    if (!h.upgradeToWebSocket || !h.connectionUpgrade) {
        return answer(request, httpAnswer(426, "Upgrade: websocket\r\nConnection: Upgrade\r\n" + version));
    }
    if (h.key.empty() || h.version != "13") {
        return answer(request, httpAnswer(400, version));
    }
    const std::optional<RemoteBridge::ClientId> client = bridge_.open(request.peer);
    if (!client) {
        Reply full = answer(request, httpAnswer(503));
        full.notes.push_back("turned away " + request.peer + ": already " +
                             std::to_string(PageServerLimits::kMaxPhones) + " phones");
        return full;
    }
    door_.headOver(request.visitor);
    Reply opened;
    opened.next = Next::kWebSocket;
    opened.client = client;
    opened.bytes =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        ws::acceptKey(h.key) + "\r\n\r\n";
    opened.session = std::make_unique<WebSocketSession>(limits_, request.peer, now);
    // Frames the page sent right behind its request stay for the session.
    const std::string early = request.head.substr(head.size());
    request.head.clear();
    request.head.shrink_to_fit();
    opened.session->take(early, now);
    return opened;
}

RequestDesk::Reply RequestDesk::answer(Request& request, std::string response) {
    door_.headOver(request.visitor);
    request.head.clear();
    request.head.shrink_to_fit();
    Reply reply;
    reply.next = Next::kAnswer;
    reply.bytes = std::move(response);
    return reply;
}
