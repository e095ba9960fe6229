// The HTTPS server over loopback with Poco's own client: the token gate, the
// page, the WebSocket's frames, good and bad, its close handshake, and the
// pings that find a phone gone silent.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/NetSSL.h>
#include <Poco/Net/SecureStreamSocket.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/StreamCopier.h>

#include "PageServer.h"
#include "PhonePage.h"
#include "PhoneRemoteTestHelpers.h"
#include "Poll.h"
#include "SelfSignedCertificate.h"
#include "TuioSet.h"

using Poco::Net::HTTPRequest;
using Poco::Net::HTTPResponse;
using Poco::Net::WebSocket;

namespace {

// Runs the server on a loopback port and watches it from three sides: what the client gets back,
// what the bridge passes to a recording sink, and what the log file holds. Each test gets its own
// fixture, and with it a fresh certificate, bridge and server. A frame goes from the client's
// socket through the server to the bridge and on to the sink on other threads, so arrivals are
// polled for and not read once. The bridge also hands out the places for phones, so two servers on
// one bridge share them.
const std::string kToken = "0123456789abcdef0123456789abcdef";

// Ties Poco's SSL set-up and tear-down to an object's lifetime, so that a member's position in the
// fixture decides when each of them runs.
struct SslLibrary {
    SslLibrary() { Poco::Net::initializeSSL(); }
    ~SslLibrary() { Poco::Net::uninitializeSSL(); }
};

class PageServerTest : public ::testing::Test {
protected:
    PageServerTest()
        : logFile_(std::tmpfile()),
          log_("phone-remote: %ld lines suppressed\n", std::chrono::seconds(60), 1000, fileno(logFile_)),
          tls_(ensureSelfSignedCertificate(folder_.path(), {{"127.0.0.1"}, {}})),
          server_({"127.0.0.1", 0, kToken, tls_.certificate, tls_.privateKey, {}, &controls_}, bridge_, log_),
          client_(new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, "", "", "",
                                         Poco::Net::Context::VERIFY_NONE)) {}
    ~PageServerTest() override { std::fclose(logFile_); }

    // Nothing is sent yet: the connection is made with the first request. The port has to be asked
    // of the server, as it was chosen when the server bound it.
    Poco::Net::HTTPSClientSession session() {
        return Poco::Net::HTTPSClientSession("127.0.0.1", static_cast<Poco::UInt16>(server_.port()), client_);
    }

    // Status and body of a GET (or another method).
    std::pair<int, std::string> get(const std::string& uri, HTTPResponse* headers = nullptr,
                                    const std::string& method = HTTPRequest::HTTP_GET) {
        auto s = session();
        HTTPRequest request(method, uri, HTTPRequest::HTTP_1_1);
        s.sendRequest(request);
        HTTPResponse response;
        std::string body;
        Poco::StreamCopier::copyToString(s.receiveResponse(response), body);
        if (headers != nullptr) {
            *headers = response;
        }
        return {response.getStatus(), body};
    }

    // The WebSocket constructor does the whole handshake and throws WebSocketException when the
    // answer is not an upgrade, which is how the tests see a refusal. A port of 0 means the
    // fixture's own server; a test that starts a second one passes that server's port.
    std::unique_ptr<WebSocket> openSocket(const std::string& uri = "/ws?t=" + kToken, int port = 0) {
        auto s = std::make_unique<Poco::Net::HTTPSClientSession>(
            "127.0.0.1", static_cast<Poco::UInt16>(port != 0 ? port : server_.port()), client_);
        HTTPRequest request(HTTPRequest::HTTP_GET, uri, HTTPRequest::HTTP_1_1);
        HTTPResponse response;
        auto socket = std::make_unique<WebSocket>(*s, request, response);
        // Kept for as long as the fixture lives, because the returned WebSocket was built on this
        // session. After a refused handshake this line is not reached and the session is freed at
        // once.
        sessions_.push_back(std::move(s));
        // Bounds each read to 10 s, so a frame that does not come fails the test and does not hang
        // it; closedByServer also needs this to tell an open socket from a closed one.
        socket->setReceiveTimeout(Poco::Timespan(10, 0));
        return socket;
    }

    // FRAME_TEXT carries the FIN bit as well as the opcode, so each call is one complete message.
    static void sendText(WebSocket& socket, const std::string& text) {
        socket.sendFrame(text.data(), static_cast<int>(text.size()), WebSocket::FRAME_TEXT);
    }

    // True once the server has closed the socket (a close frame or the end).
    static bool closedByServer(WebSocket& socket) {
        char buffer[256];
        int flags = 0;
        try {
            for (;;) {
                const int n = socket.receiveFrame(buffer, sizeof buffer, flags);
                if (n == 0 || (flags & WebSocket::FRAME_OP_BITMASK) == WebSocket::FRAME_OP_CLOSE) {
                    return true;
                }
            }
        } catch (const Poco::TimeoutException&) {
            return false;
        } catch (const Poco::Exception&) {
            return true;
        }
    }

    // Returns the log from the fixture's start, so a test that cares only about its latest lines
    // notes the size beforehand and cuts there.
    std::string logText() { return everythingWritten(logFile_); }

    // True once a message that `matches` reached the sketch.
    bool sketchGot(const std::function<bool(const ofxOscMessage&)>& matches) {
        return pollUntil([&] {
            for (const auto& p : sink_.waitFor(0)) {
                for (const ofxOscMessage& m : decodePacket(p)) {
                    if (matches(m)) {
                        return true;
                    }
                }
            }
            return false;
        });
    }

    bool sketchGotCursorAt(float x, float y) {
        return sketchGot([&](const ofxOscMessage& m) {
            const std::optional<TuioSet> set = tuioSetOf(m);
            return set && set->x == x && set->y == y;
        });
    }

    // Polls, because the server writes its lines on its own threads, possibly after the client has
    // seen the effect.
    bool logSays(const std::string& text) {
        return pollUntil([&] { return logText().find(text) != std::string::npos; });
    }

    SslLibrary ssl_;
    ScratchFolder folder_;
    std::FILE* logFile_;
    ofLimitedLines log_;
    RecordingSink sink_;
    ControlsBoard controls_;  // nothing read until a test publishes: pages are sent nothing
    RemoteBridge bridge_{sink_, &controls_};
    CertificateFiles tls_;
    PageServer server_;
    Poco::Net::Context::Ptr client_;
    std::vector<std::unique_ptr<Poco::Net::HTTPSClientSession>> sessions_;
};

}  // namespace

TEST_F(PageServerTest, WithoutTheTokenEverythingIs403AndLoggedWithoutTheGuess) {
    // The near misses differ from the real token in one way each: the last digit, a length of 31,
    // the parameter's name, or a broken percent escape. Paths that exist and paths that do not get
    // the same 403, so a stranger learns nothing about them.
    for (const std::string& uri :
         std::vector<std::string>{"/", "/?t=", "/?t=0123456789abcdef0123456789abcdee", "/ws", "/favicon.ico",
                                  "/?t=" + kToken.substr(0, 31), "/?token=" + kToken, "/?t=%zz"}) {
        EXPECT_EQ(get(uri).first, 403) << uri;
    }
    try {
        // The refusal arrives as an exception from the handshake; getting past this call is the
        // failure.
        openSocket("/ws?t=nope");
        ADD_FAILURE() << "a WebSocket opened without the token";
    } catch (const Poco::Net::WebSocketException&) {
    }
    const std::string log = logText();
    EXPECT_NE(log.find("phone-remote: refused 127.0.0.1: no valid token\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("0123456789abcdef0123456789abcdee"), std::string::npos) << "a guess reached the log";
    EXPECT_EQ(log.find("nope"), std::string::npos);
}

TEST_F(PageServerTest, ServesThePageWithTheToken) {
    HTTPResponse headers;
    const auto [status, body] = get("/?t=" + kToken, &headers);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, std::string(phonePage()));
    EXPECT_EQ(headers.getContentType(), "text/html; charset=utf-8");
    EXPECT_NE(headers.get("Content-Security-Policy", "").find("connect-src 'self'"), std::string::npos);
    EXPECT_EQ(headers.get("Cache-Control", ""), "no-store");
    EXPECT_EQ(headers.get("Referrer-Policy", ""), "no-referrer");
    // With a good token the path and method decide the status: 404 here, where /favicon.ico
    // without a token gave 403. The gate therefore comes before the routing.
    EXPECT_EQ(get("/elsewhere?t=" + kToken).first, 404);
    EXPECT_EQ(get("/ws?t=" + kToken).first, 426) << "the WebSocket's path without Upgrade";
    EXPECT_EQ(get("/?t=" + kToken, nullptr, HTTPRequest::HTTP_POST).first, 405);
}

TEST_F(PageServerTest, AHeadSentAByteARecordIsReadWhole) {
    // Each byte its own TLS record, so the server reads the head in pieces
    // and its blank line across four of them.
    Poco::Net::SecureStreamSocket socket(
        Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(server_.port())), client_);
    socket.setNoDelay(true);
    socket.setReceiveTimeout(Poco::Timespan(10, 0));
    const std::string head = "GET /?t=" + kToken + " HTTP/1.1\r\nHost: x\r\n\r\n";
    for (const char byte : head) {
        socket.sendBytes(&byte, 1);
    }
    std::string answer;
    char buffer[4096];
    try {
        for (int n; (n = socket.receiveBytes(buffer, sizeof buffer)) > 0;) {
            answer.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const Poco::Exception&) {
        // The server ends with a TLS close and a TCP one; either is the end.
    }
    EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer.substr(0, 80);
}

TEST_F(PageServerTest, WebSocketFramesReachTheSketch) {
    auto socket = openSocket();
    sendText(*socket, "t 7 0.5 0.25");
    EXPECT_TRUE(sketchGotCursorAt(0.5f, 0.25f));
    // The reading has standard gravity on the device's y axis, with the screen not turned. The
    // mapping divides by gravity and gives y to the sketch's x, so the first argument becomes
    // 9.80665 / 9.80665 = 1.
    sendText(*socket, "m 0 9.80665 0 0");
    EXPECT_TRUE(sketchGot([](const ofxOscMessage& m) {
        return m.getAddress() == "/msaremote/accelerometer" && m.getArgAsFloat(0) == 1.0f;
    }));
    sendText(*socket, "c");
    EXPECT_TRUE(sketchGot([](const ofxOscMessage& m) { return m.getAddress() == "/particles/clear"; }));
}

// The controls view over real TLS: every page hears the view, then each
// change of a value, whoever made it; a page's set reaches the sketch.
TEST_F(PageServerTest, EveryPageHearsTheControlsAndTheirChanges) {
    const auto text = [](WebSocket& socket) {
        char buffer[4096];
        int flags = 0;
        const int n = socket.receiveFrame(buffer, sizeof buffer, flags);
        EXPECT_EQ(flags & WebSocket::FRAME_OP_BITMASK, WebSocket::FRAME_OP_TEXT);
        return std::string(buffer, static_cast<std::size_t>(std::max(n, 0)));
    };
    const std::string tree = R"({"CONTENTS":{"jitter":{"FULL_PATH":"/jitter","TYPE":"f","VALUE":[3.0]}}})";
    auto first = openSocket();
    auto second = openSocket();
    controls_.publish(readControlsNamespace(tree));
    const std::string view = R"({"controls":[{"a":"/jitter","g":"/","k":"f","n":"jitter","v":[3.0]}],"left":0})";
    EXPECT_EQ(text(*first), view);
    EXPECT_EQ(text(*second), view);
    sendText(*first, "p /jitter f 12.5");
    EXPECT_TRUE(sketchGot([](const ofxOscMessage& m) {
        return m.getAddress() == "/jitter" && m.getArgType(0) == ofxOscTypeFloat && m.getArgAsFloat(0) == 12.5f;
    }));
    // The sketch took it; the next reading shows it to every page.
    std::string changed = tree;
    changed.replace(changed.find("3.0"), 3, "12.5");
    controls_.publish(readControlsNamespace(changed));
    EXPECT_EQ(text(*first), R"({"values":{"/jitter":[12.5]}})");
    EXPECT_EQ(text(*second), R"({"values":{"/jitter":[12.5]}})");
    // A page that comes later hears the whole view as it is now.
    auto late = openSocket();
    EXPECT_EQ(text(*late), R"({"controls":[{"a":"/jitter","g":"/","k":"f","n":"jitter","v":[12.5]}],"left":0})");
}

TEST_F(PageServerTest, BadFramesAreDroppedAndCountedTheClientGoesOn) {
    auto socket = openSocket();
    sendText(*socket, "t 7 2 0.25");
    sendText(*socket, "hello");
    // The text is a valid touch of 11 bytes, so the frame's type is the only reason to drop it.
    socket->sendFrame("t 1 0.5 0.5", 11, WebSocket::FRAME_BINARY);
    sendText(*socket, "t 7 0.125 0.25");
    // The good frame was sent last on the same socket, so once its cursor arrives the three bad
    // ones before it have been dealt with and the log can be read without polling.
    EXPECT_TRUE(sketchGotCursorAt(0.125f, 0.25f));
    const std::string log = logText();
    EXPECT_NE(log.find("dropped a frame from 127.0.0.1 (touch position not a number in 0..1), 1 so far"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("(unknown record), 2 so far"), std::string::npos) << log;
    EXPECT_NE(log.find("(not a single text frame), 3 so far"), std::string::npos) << log;
}

TEST_F(PageServerTest, AnOversizedFrameClosesThatClientOnly) {
    auto good = openSocket();
    auto bad = openSocket();
    // One byte over the limit: 513 where the log names 512.
    sendText(*bad, std::string(PageServerLimits::kMaxRecordBytes + 1, 't'));
    EXPECT_TRUE(closedByServer(*bad));
    EXPECT_NE(logText().find("closed 127.0.0.1: frame larger than 512 bytes"), std::string::npos) << logText();
    sendText(*good, "t 1 0.75 0.75");
    EXPECT_TRUE(sketchGotCursorAt(0.75f, 0.75f));
}

TEST_F(PageServerTest, AFloodOrAStreamOfBadFramesClosesTheClient) {
    // Pings are frames too: answering them costs the server as much.
    const struct {
        const char* frame;
        int flags;
        const char* why;  // in the log lines of this flood
    } floods[] = {
        {"t 1 0.5 0.5", WebSocket::FRAME_TEXT, "(too many frames)"},
        {"garbage", WebSocket::FRAME_TEXT, "(unknown record)"},
        {"", WebSocket::FRAME_OP_PING | WebSocket::FRAME_FLAG_FIN, "(too many frames)"},
    };
    for (const auto& [frame, flags, why] : floods) {
        const std::size_t logged = logText().size();
        auto socket = openSocket();
        try {
            for (int i = 0; i < 2000; ++i) {
                socket->sendFrame(frame, static_cast<int>(std::strlen(frame)), flags);
            }
        } catch (const Poco::Exception&) {
            // The server may close while we still send.
        }
        EXPECT_TRUE(closedByServer(*socket)) << frame;
        const std::string log = logText().substr(logged);
        EXPECT_NE(log.find(why), std::string::npos) << frame << ": " << log;
        EXPECT_NE(log.find("closed 127.0.0.1: too many dropped frames"), std::string::npos) << frame << ": " << log;
    }
}

TEST_F(PageServerTest, AClientStalledInsideAFrameIsClosedOthersPlayOn) {
    // Handshake by hand over TLS, then a frame header announcing 100 bytes
    // followed by only 10 of them.
    Poco::Net::SecureStreamSocket raw(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(server_.port())),
                                      client_);
    const std::string upgrade = "GET /ws?t=" + kToken +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    raw.sendBytes(upgrade.data(), static_cast<int>(upgrade.size()));
    raw.setReceiveTimeout(Poco::Timespan(10, 0));
    std::string reply;
    char c = 0;
    while (reply.find("\r\n\r\n") == std::string::npos && raw.receiveBytes(&c, 1) == 1) {
        reply += c;
    }
    ASSERT_EQ(reply.rfind("HTTP/1.1 101", 0), 0u) << reply;
    const unsigned char partial[] = {0x81, 0x80 | 100, 1, 2, 3, 4, 't', ' ', '1', ' ', '0', '.', '5', ' ', '0', '.'};
    raw.sendBytes(partial, sizeof partial);

    auto good = openSocket();
    sendText(*good, "t 2 0.625 0.5");
    EXPECT_TRUE(sketchGotCursorAt(0.625f, 0.5f)) << "a stalled client held the others up";

    EXPECT_TRUE(logSays("closed 127.0.0.1: stalled in the middle of a frame")) << logText();
    // A close frame may come first; then the connection ends.
    std::string rest;
    char buffer[64];
    int n = 1;
    try {
        while ((n = raw.receiveBytes(buffer, sizeof buffer)) > 0) {
            rest.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const Poco::TimeoutException&) {
        n = 1;
    } catch (const Poco::Exception&) {
        n = 0;
    }
    EXPECT_EQ(n, 0) << "the stalled connection is still open";
    EXPECT_TRUE(rest.empty() || static_cast<unsigned char>(rest[0]) == 0x88) << "not a close frame";
}

// The constructor itself has to fail, since it is what binds the port; server_ is still listening
// there.
TEST_F(PageServerTest, ATakenPortIsNotShared) {
    // A second server on the same port would take some of the phones, with
    // another token.
    EXPECT_THROW(PageServer({"127.0.0.1", server_.port(), kToken, tls_.certificate, tls_.privateKey}, bridge_, log_),
                 std::runtime_error);
}

TEST_F(PageServerTest, StoppingEndsOpenWebSockets) {
    auto socket = openSocket();
    sendText(*socket, "t 1 0.5 0.5");
    // Makes sure the server is already reading from this socket, so that stop has an open and busy
    // connection to end.
    ASSERT_TRUE(sketchGotCursorAt(0.5f, 0.5f));
    // Stopping runs on another thread so that a hang can be noticed; called directly, it would
    // block the test itself.
    auto stopped = std::async(std::launch::async, [&] { server_.stop(); });
    if (stopped.wait_for(kPollDeadline) != std::future_status::ready) {
        // The future would wait for ever on destruction: end the run here.
        std::fprintf(stderr, "FAILED: stopping the server hangs on an open WebSocket\n");
        std::_Exit(1);
    }
    EXPECT_TRUE(closedByServer(*socket));
}

TEST_F(PageServerTest, AClosingPageGetsAClosingFrameBackAndFreesItsPlace) {
    std::vector<std::unique_ptr<WebSocket>> phones;
    for (std::size_t i = 0; i < PageServerLimits::kMaxPhones; ++i) {
        phones.push_back(openSocket());
    }
    EXPECT_THROW(openSocket(), Poco::Net::WebSocketException) << "a ninth phone";
    phones[0]->shutdown(WebSocket::WS_NORMAL_CLOSE);
    char buffer[16];
    int flags = 0;
    const int n = phones[0]->receiveFrame(buffer, sizeof buffer, flags);
    EXPECT_EQ(flags & WebSocket::FRAME_OP_BITMASK, WebSocket::FRAME_OP_CLOSE);
    ASSERT_EQ(n, 2);
    EXPECT_EQ((static_cast<unsigned char>(buffer[0]) << 8) | static_cast<unsigned char>(buffer[1]),
              WebSocket::WS_NORMAL_CLOSE)
        << "the page's own code, echoed";
    EXPECT_TRUE(pollUntil([&] {
        try {
            phones[0] = openSocket();
            return true;
        } catch (const Poco::Net::WebSocketException&) {
            return false;
        }
    }));
}

TEST_F(PageServerTest, SilentPhonesAreFoundAndTheirPlacesFreedPhonesThatAnswerStay) {
    // The same server with its ping times shortened, so the test waits
    // fractions of a second where the program waits tens.
    PageServerLimits limits;
    limits.pingAfter = std::chrono::milliseconds(300);
    limits.silenceLimit = std::chrono::milliseconds(1500);
    PageServer quick({"127.0.0.1", 0, kToken, tls_.certificate, tls_.privateKey, limits}, bridge_, log_);
    server_.stop();  // its places are the same bridge's
    const std::string uri = "/ws?t=" + kToken;
    auto answering = openSocket(uri, quick.port());
    std::vector<std::unique_ptr<WebSocket>> silent;
    for (std::size_t i = 1; i < PageServerLimits::kMaxPhones; ++i) {
        silent.push_back(openSocket(uri, quick.port()));
    }
    EXPECT_THROW(openSocket(uri, quick.port()), Poco::Net::WebSocketException) << "a ninth phone";

    // One phone answers every ping (as browsers do) for several silence
    // limits; the seven others never read.
    answering->setReceiveTimeout(Poco::Timespan(0, 20 * 1000));
    int pings = 0;
    const auto end = std::chrono::steady_clock::now() + 2 * limits.silenceLimit;
    while (std::chrono::steady_clock::now() < end) {
        char buffer[128];
        int flags = 0;
        try {
            const int n = answering->receiveFrame(buffer, sizeof buffer, flags);
            if ((flags & WebSocket::FRAME_OP_BITMASK) == WebSocket::FRAME_OP_PING) {
                ++pings;
                answering->sendFrame(buffer, n, WebSocket::FRAME_OP_PONG | WebSocket::FRAME_FLAG_FIN);
            }
        } catch (const Poco::TimeoutException&) {
        }
    }
    EXPECT_GE(pings, 2);
    EXPECT_TRUE(logSays("closed 127.0.0.1: silent for 1.5 s")) << logText();
    for (auto& s : silent) {
        EXPECT_TRUE(closedByServer(*s));
    }
    EXPECT_NO_THROW(silent[0] = openSocket(uri, quick.port())) << "the ninth phone still turned away";
    sendText(*answering, "t 3 0.375 0.5");
    EXPECT_TRUE(sketchGotCursorAt(0.375f, 0.5f)) << "the phone that answered was closed";
}
