// The HTTPS server over loopback with Poco's own client: the token gate, the
// page, and the WebSocket's frames, good and bad.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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
#include "SelfSignedCertificate.h"

using Poco::Net::HTTPRequest;
using Poco::Net::HTTPResponse;
using Poco::Net::WebSocket;

namespace {

const std::string kToken = "0123456789abcdef0123456789abcdef";

struct SslLibrary {
    SslLibrary() { Poco::Net::initializeSSL(); }
    ~SslLibrary() { Poco::Net::uninitializeSSL(); }
};

class PageServerTest : public ::testing::Test {
protected:
    PageServerTest()
        : logFile_(std::tmpfile()),
          log_("phone-remote: %ld lines suppressed\n", std::chrono::seconds(60), 1000, fileno(logFile_)),
          tls_(ensureSelfSignedCertificate(folder_.path())),
          server_({"127.0.0.1", 0, kToken, tls_.certificate, tls_.privateKey}, bridge_, log_),
          client_(new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, "", "", "",
                                         Poco::Net::Context::VERIFY_NONE)) {}
    ~PageServerTest() override { std::fclose(logFile_); }

    Poco::Net::HTTPSClientSession session() { return Poco::Net::HTTPSClientSession("127.0.0.1", static_cast<Poco::UInt16>(server_.port()), client_); }

    // Status and body of a GET (or another method).
    std::pair<int, std::string> get(const std::string& uri, HTTPResponse* headers = nullptr,
                                    const std::string& method = HTTPRequest::HTTP_GET) {
        auto s = session();
        HTTPRequest request(method, uri, HTTPRequest::HTTP_1_1);
        s.sendRequest(request);
        HTTPResponse response;
        std::string body;
        Poco::StreamCopier::copyToString(s.receiveResponse(response), body);
        if (headers != nullptr) *headers = response;
        return {response.getStatus(), body};
    }

    std::unique_ptr<WebSocket> openSocket(const std::string& uri = "/ws?t=" + kToken) {
        auto s = std::make_unique<Poco::Net::HTTPSClientSession>("127.0.0.1", static_cast<Poco::UInt16>(server_.port()), client_);
        HTTPRequest request(HTTPRequest::HTTP_GET, uri, HTTPRequest::HTTP_1_1);
        HTTPResponse response;
        auto socket = std::make_unique<WebSocket>(*s, request, response);
        sessions_.push_back(std::move(s));
        socket->setReceiveTimeout(Poco::Timespan(10, 0));
        return socket;
    }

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
                if (n == 0 || (flags & WebSocket::FRAME_OP_BITMASK) == WebSocket::FRAME_OP_CLOSE) return true;
            }
        } catch (const Poco::TimeoutException&) {
            return false;
        } catch (const Poco::Exception&) {
            return true;
        }
    }

    std::string logText() { return everythingWritten(logFile_); }

    // Polls for a set message at (x, y) in what reached the sketch.
    bool sketchGotCursorAt(float x, float y) {
        const auto end = std::chrono::steady_clock::now() + kTestDeadline;
        while (std::chrono::steady_clock::now() < end) {
            for (const auto& p : sink_.waitFor(0)) {
                for (const ofxOscMessage& m : decodePacket(p)) {
                    if (m.getArgAsString(0) == "set" && m.getArgAsFloat(2) == x && m.getArgAsFloat(3) == y) return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    SslLibrary ssl_;
    ScratchFolder folder_;
    std::FILE* logFile_;
    ofLimitedLines log_;
    RecordingSink sink_;
    RemoteBridge bridge_{sink_};
    CertificateFiles tls_;
    PageServer server_;
    Poco::Net::Context::Ptr client_;
    std::vector<std::unique_ptr<Poco::Net::HTTPSClientSession>> sessions_;
};

}  // namespace

TEST_F(PageServerTest, WithoutTheTokenEverythingIs403AndLoggedWithoutTheGuess) {
    for (const std::string& uri : std::vector<std::string>{"/", "/?t=", "/?t=0123456789abcdef0123456789abcdee", "/ws", "/favicon.ico",
                                  "/?t=" + kToken.substr(0, 31), "/?token=" + kToken, "/?t=%zz"}) {
        EXPECT_EQ(get(uri).first, 403) << uri;
    }
    try {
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
    EXPECT_EQ(get("/elsewhere?t=" + kToken).first, 404);
    EXPECT_EQ(get("/?t=" + kToken, nullptr, HTTPRequest::HTTP_POST).first, 405);
}

TEST_F(PageServerTest, WebSocketFramesReachTheSketch) {
    auto socket = openSocket();
    sendText(*socket, "t 7 0.5 0.25");
    EXPECT_TRUE(sketchGotCursorAt(0.5f, 0.25f));
    sendText(*socket, "m 0 9.80665 0 0");
    const auto end = std::chrono::steady_clock::now() + kTestDeadline;
    bool tilted = false;
    while (!tilted && std::chrono::steady_clock::now() < end) {
        for (const auto& p : sink_.waitFor(0)) {
            for (const ofxOscMessage& m : decodePacket(p)) {
                tilted = tilted || (m.getAddress() == "/msaremote/accelerometer" && m.getArgAsFloat(0) == 1.0f);
            }
        }
    }
    EXPECT_TRUE(tilted);
}

TEST_F(PageServerTest, BadFramesAreDroppedAndCountedTheClientGoesOn) {
    auto socket = openSocket();
    sendText(*socket, "t 7 2 0.25");
    sendText(*socket, "hello");
    socket->sendFrame("t 1 0.5 0.5", 11, WebSocket::FRAME_BINARY);
    sendText(*socket, "t 7 0.125 0.25");
    EXPECT_TRUE(sketchGotCursorAt(0.125f, 0.25f));
    const std::string log = logText();
    EXPECT_NE(log.find("dropped a frame from 127.0.0.1 (touch position not a number in 0..1), 1 so far"), std::string::npos) << log;
    EXPECT_NE(log.find("(unknown record), 2 so far"), std::string::npos) << log;
    EXPECT_NE(log.find("(not a single text frame), 3 so far"), std::string::npos) << log;
}

TEST_F(PageServerTest, AnOversizedFrameClosesThatClientOnly) {
    auto good = openSocket();
    auto bad = openSocket();
    sendText(*bad, std::string(kMaxRemoteFrameBytes + 1, 't'));
    EXPECT_TRUE(closedByServer(*bad));
    EXPECT_NE(logText().find("closed 127.0.0.1: frame larger than 512 bytes"), std::string::npos) << logText();
    sendText(*good, "t 1 0.75 0.75");
    EXPECT_TRUE(sketchGotCursorAt(0.75f, 0.75f));
}

TEST_F(PageServerTest, AFloodOrAStreamOfBadFramesClosesTheClient) {
    for (const char* frame : {"t 1 0.5 0.5", "garbage"}) {
        auto socket = openSocket();
        try {
            for (int i = 0; i < 2000; ++i) sendText(*socket, frame);
        } catch (const Poco::Exception&) {
            // The server may close while we still send.
        }
        EXPECT_TRUE(closedByServer(*socket)) << frame;
    }
    const std::string log = logText();
    EXPECT_NE(log.find("(too many frames)"), std::string::npos) << log;
    EXPECT_NE(log.find("closed 127.0.0.1: too many dropped frames"), std::string::npos) << log;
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
    while (reply.find("\r\n\r\n") == std::string::npos && raw.receiveBytes(&c, 1) == 1) reply += c;
    ASSERT_EQ(reply.rfind("HTTP/1.1 101", 0), 0u) << reply;
    const unsigned char partial[] = {0x81, 0x80 | 100, 1, 2, 3, 4, 't', ' ', '1', ' ', '0', '.', '5', ' ', '0', '.'};
    raw.sendBytes(partial, sizeof partial);

    auto good = openSocket();
    sendText(*good, "t 2 0.625 0.5");
    EXPECT_TRUE(sketchGotCursorAt(0.625f, 0.5f)) << "a stalled client held the others up";

    const auto end = std::chrono::steady_clock::now() + kTestDeadline;
    while (logText().find("stalled") == std::string::npos && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_NE(logText().find("closed 127.0.0.1: stalled in the middle of a frame"), std::string::npos) << logText();
    char rest[64];
    int n = 1;
    try {
        n = raw.receiveBytes(rest, sizeof rest);
    } catch (const Poco::Exception&) {
        n = 0;
    }
    EXPECT_EQ(n, 0) << "the stalled connection is still open";
}

TEST_F(PageServerTest, ATakenPortIsNotShared) {
    // A second server on the same port would take some of the phones, with
    // another token.
    EXPECT_THROW(PageServer({"127.0.0.1", server_.port(), kToken, tls_.certificate, tls_.privateKey}, bridge_, log_),
                 std::runtime_error);
}

TEST_F(PageServerTest, StoppingEndsOpenWebSockets) {
    auto socket = openSocket();
    sendText(*socket, "t 1 0.5 0.5");
    ASSERT_TRUE(sketchGotCursorAt(0.5f, 0.5f));
    auto stopped = std::async(std::launch::async, [&] { server_.stop(); });
    if (stopped.wait_for(kTestDeadline) != std::future_status::ready) {
        // The future would wait for ever on destruction: end the run here.
        std::fprintf(stderr, "FAILED: stopping the server hangs on an open WebSocket\n");
        std::_Exit(1);
    }
    EXPECT_TRUE(closedByServer(*socket));
}
