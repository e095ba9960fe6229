// The request side with no socket: a head arrives in pieces and comes to an
// answer, a WebSocket, or a wish to read more. A real door and bridge stand
// behind the desk, so the places it asks for are really taken.
#include <gtest/gtest.h>

#include <optional>

#include "DoorPolicy.h"
#include "HttpRequestHead.h"
#include "PhoneRemoteTestHelpers.h"
#include "RequestDesk.h"
#include "WebSocketFrames.h"

namespace {

using Next = RequestDesk::Next;
using Clock = RequestDesk::Clock;

const std::string kToken = "s3cret";
const std::string kKey = "dGhlIHNhbXBsZSBub25jZQ==";
const std::string kUpgrade = "Upgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n";

std::string get(const std::string& target, const std::string& headers = "Host: phone\r\n") {
    return "GET " + target + " HTTP/1.1\r\n" + headers + "\r\n";
}
std::string webSocket(const std::string& version = "13", const std::string& key = kKey) {
    return get("/ws?t=" + kToken,
               kUpgrade + "Sec-WebSocket-Key: " + key + "\r\nSec-WebSocket-Version: " + version + "\r\n");
}
// What a peer sends: in one piece, or trickled a byte at a time.
struct Sent {
    Sent(std::string b) : bytes(std::move(b)) {}  // a plain string goes in one piece
    Sent(const char* b) : bytes(b) {}
    std::string bytes;
    bool trickled = false;
};
Sent trickled(std::string bytes) {
    Sent sent(std::move(bytes));
    sent.trickled = true;
    return sent;
}

// A desk with its door and bridge, and its visitors from 10.0.0.7.
struct Desk {
    explicit Desk(PageServerLimits l = {})
        : limits(l), door(limits), bridge(sink), desk(limits, kToken, door, bridge) {}

    RequestDesk::Request arrive() {
        RequestDesk::Request request;
        request.visitor = nextVisitor++;
        request.peer = "10.0.0.7";
        DoorPolicy::Closings displaced;
        door.arrive(request.visitor, request.peer, now, displaced);
        return request;
    }
    // The reply to the last piece; no piece before it may be answered.
    RequestDesk::Reply send(RequestDesk::Request& request, const Sent& sent) {
        std::vector<std::string> pieces;
        if (sent.trickled) {
            for (char ch : sent.bytes) {
                pieces.emplace_back(1, ch);
            }
        } else {
            pieces.push_back(sent.bytes);
        }
        RequestDesk::Reply reply;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            reply = desk.take(request, pieces[i], now);
            if (reply.next != Next::kReadMore) {
                EXPECT_EQ(i + 1, pieces.size()) << "answered before the last piece";
                break;
            }
        }
        return reply;
    }

    PageServerLimits limits;
    RecordingSink sink;
    DoorPolicy door;
    RemoteBridge bridge;
    RequestDesk desk;
    Clock::time_point now = Clock::time_point{} + std::chrono::hours(1);
    DoorPolicy::Visitor nextVisitor = 1;
};

std::string statusLine(const std::string& bytes) { return bytes.substr(0, bytes.find("\r\n")); }

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + "\n";
    }
    return all;
}

TEST(RequestDesk, HeadsComeToTheirAnswers) {
    const std::string big(9000, 'x');
    const struct {
        const char* name;
        Sent bytes;
        Next next;
        std::string status;  // the first line of what is sent, when something is
        std::string notes;
    } cases[] = {
        {"a request line still coming", "GET /?t=" + kToken + " HTTP/1.1", Next::kReadMore, "", ""},
        {"the token shown, the head still coming", "GET /?t=" + kToken + " HTTP/1.1\r\nHost: phone\r\n",
         Next::kReadMore, "", ""},
        // The token is judged on the request line alone: no need for the rest.
        {"a wrong token", "GET /?t=guess HTTP/1.1\r\n", Next::kAnswer, "HTTP/1.1 403 Forbidden",
         "refused 10.0.0.7: no valid token\n"},
        {"no token", get("/"), Next::kAnswer, "HTTP/1.1 403 Forbidden", "refused 10.0.0.7: no valid token\n"},
        {"the token elsewhere than t", get("/?token=" + kToken), Next::kAnswer, "HTTP/1.1 403 Forbidden",
         "refused 10.0.0.7: no valid token\n"},
        {"a garbled request line", "\r\n\r\n", Next::kAnswer, "HTTP/1.1 403 Forbidden",
         "refused 10.0.0.7: no valid token\n"},
        {"the page", get("/?t=" + kToken), Next::kAnswer, "HTTP/1.1 200 OK", ""},
        {"the page a byte at a time", trickled(get("/?t=" + kToken)), Next::kAnswer, "HTTP/1.1 200 OK", ""},
        {"the page by a bare LF head", "GET /?t=" + kToken + " HTTP/1.1\nHost: phone\n\n", Next::kAnswer,
         "HTTP/1.1 200 OK", ""},
        {"another method", "POST /?t=" + kToken + " HTTP/1.1\r\n\r\n", Next::kAnswer, "HTTP/1.1 405 Method Not Allowed",
         ""},
        {"another path", get("/favicon.ico?t=" + kToken), Next::kAnswer, "HTTP/1.1 404 Not Found", ""},
        {"the socket's path without the upgrade", get("/ws?t=" + kToken), Next::kAnswer,
         "HTTP/1.1 426 Upgrade Required", ""},
        {"another WebSocket version", webSocket("8"), Next::kAnswer, "HTTP/1.1 400 Bad Request", ""},
        {"no WebSocket key", webSocket("13", ""), Next::kAnswer, "HTTP/1.1 400 Bad Request", ""},
        {"the WebSocket", webSocket(), Next::kWebSocket, "HTTP/1.1 101 Switching Protocols", ""},
        {"the WebSocket a byte at a time", trickled(webSocket()), Next::kWebSocket, "HTTP/1.1 101 Switching Protocols",
         ""},
        {"a request line longer than a head may be", "GET /" + big, Next::kAnswer,
         "HTTP/1.1 431 Request Header Fields Too Large", ""},
        {"a head with the token longer than a head may be", "GET /?t=" + kToken + " HTTP/1.1\r\nX: " + big,
         Next::kAnswer, "HTTP/1.1 431 Request Header Fields Too Large", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Desk d;
        RequestDesk::Request request = d.arrive();
        RequestDesk::Reply reply = d.send(request, c.bytes);
        EXPECT_EQ(c.next, reply.next);
        EXPECT_EQ(c.status, statusLine(reply.bytes));
        EXPECT_EQ(c.notes, joined(reply.notes));
        EXPECT_EQ(c.next == Next::kWebSocket, reply.session != nullptr);
        EXPECT_EQ(c.next == Next::kWebSocket, reply.client.has_value());
        if (c.next == Next::kReadMore) {
            continue;
        }
        // Once answered, the head is forgotten and its deadline is over.
        EXPECT_TRUE(request.head.empty());
        DoorPolicy::Closings later;
        d.door.tick(d.now + d.limits.headDeadline * 2, later);
        EXPECT_TRUE(later.empty());
    }
}

TEST(RequestDesk, TheWebSocketAnswerAndTheFramesBehindTheHead) {
    Desk d;
    RequestDesk::Request request = d.arrive();
    const RequestDesk::Reply reply =
        d.send(request, webSocket() + clientFrame(0x81, "t 1 0.5 0.5") + clientFrame(0x81, "c"));
    ASSERT_EQ(Next::kWebSocket, reply.next);
    EXPECT_NE(std::string::npos, reply.bytes.find("Sec-WebSocket-Accept: " + ws::acceptKey(kKey) + "\r\n"));
    EXPECT_EQ(reply.bytes.size(), headEnd(reply.bytes));  // the 101's head and nothing after it
    ASSERT_NE(nullptr, reply.session);
    EXPECT_EQ(2u, reply.session->takeRecords().size());
    EXPECT_EQ(WebSocketSession::Verdict::kKeepOpen, reply.session->verdict());
}

TEST(RequestDesk, FullPlacesTurnAway) {
    // Every phone's place at the bridge taken: the next WebSocket gets a 503.
    {
        Desk d;
        for (std::size_t i = 0; i < PageServerLimits::kMaxPhones; ++i) {
            RequestDesk::Request phone = d.arrive();
            ASSERT_EQ(Next::kWebSocket, d.send(phone, webSocket()).next);
        }
        RequestDesk::Request late = d.arrive();
        const RequestDesk::Reply reply = d.send(late, webSocket());
        EXPECT_EQ("HTTP/1.1 503 Service Unavailable", statusLine(reply.bytes));
        EXPECT_EQ("turned away 10.0.0.7: already 8 phones\n", joined(reply.notes));
        EXPECT_FALSE(reply.client);
        EXPECT_TRUE(late.head.empty());
    }
    // Every place for token holders at the door taken: turned away on the
    // request line, before the rest of the head.
    {
        PageServerLimits limits;
        limits.maxWithToken = 2;
        Desk d(limits);
        std::vector<RequestDesk::Request> holders;
        for (int i = 0; i < 2; ++i) {
            holders.push_back(d.arrive());
            ASSERT_EQ(Next::kReadMore, d.send(holders.back(), "GET /?t=" + kToken + " HTTP/1.1\r\n").next);
        }
        RequestDesk::Request late = d.arrive();
        const RequestDesk::Reply reply = d.send(late, "GET /?t=" + kToken + " HTTP/1.1\r\n");
        EXPECT_EQ("HTTP/1.1 503 Service Unavailable", statusLine(reply.bytes));
        EXPECT_EQ("turned away 10.0.0.7: 2 connections open\n", joined(reply.notes));
        EXPECT_FALSE(late.showedToken);
        // A holder finishing its head still gets its page.
        EXPECT_EQ("HTTP/1.1 200 OK", statusLine(d.send(holders[0], "\r\n").bytes));
    }
}

}  // namespace
