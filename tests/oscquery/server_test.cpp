// The parameter server over real HTTP and WebSockets on loopback: what a
// controller asks and hears, and what strangers cannot do to it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/StreamSocket.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/StreamCopier.h>
#include <oscpack/osc/OscOutboundPacketStream.h>

#include "ofxOscQueryPackets.h"
#include "ofxOscQueryServer.h"

namespace {

using nlohmann::json;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<ofxOscQueryMethod> methods() {
    return {
        {"/sketch/jitter", "f", json::array({{{"MIN", 0.0}, {"MAX", 10.0}}}), "how far the trail wanders",
         json::array({2.5})},
        {"/sketch/background", "r", nullptr, "", json::array({"#000000ff"})},
        {"/sketch/trails", "T", nullptr, "", json::array({true})},
        {"/show/title", "s", nullptr, "", json::array({""})},
    };
}

// What the server handed to the program, as the program's thread-safe queue would.
struct Sets {
    std::mutex mutex;
    std::vector<std::pair<std::string, json>> received;
    void add(const std::string& path, const json& value) {
        std::lock_guard<std::mutex> lock(mutex);
        received.emplace_back(path, value);
    }
    std::size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return received.size();
    }
};

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds limit = 5000ms) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

struct Reply {
    int status = 0;
    std::string body;
    std::string contentType;
};

Reply get(int port, const std::string& target) {
    Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
    session.setTimeout(Poco::Timespan(5, 0));
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, target, Poco::Net::HTTPMessage::HTTP_1_1);
    session.sendRequest(request);
    Poco::Net::HTTPResponse response;
    std::istream& in = session.receiveResponse(response);
    Reply reply;
    reply.status = response.getStatus();
    reply.contentType = response.getContentType();
    Poco::StreamCopier::copyToString(in, reply.body);
    return reply;
}

// Bytes sent as they are and what comes back until the server closes.
std::string rawExchange(int port, const std::string& bytes) {
    Poco::Net::StreamSocket socket(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)));
    socket.setReceiveTimeout(Poco::Timespan(10, 0));
    socket.sendBytes(bytes.data(), static_cast<int>(bytes.size()));
    std::string answer;
    char buffer[4096];
    int n = 0;
    try {
        while ((n = socket.receiveBytes(buffer, sizeof buffer)) > 0) {
            answer.append(buffer, static_cast<std::size_t>(n));
        }
    } catch (const Poco::Exception&) {
        // reset by the server after its answer
    }
    return answer;
}

struct Client {
    Poco::Net::HTTPClientSession session;
    Poco::Net::HTTPRequest request{Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1};
    Poco::Net::HTTPResponse response;
    std::unique_ptr<Poco::Net::WebSocket> ws;
    explicit Client(int port) : session("127.0.0.1", static_cast<Poco::UInt16>(port)) {
        ws = std::make_unique<Poco::Net::WebSocket>(session, request, response);
        ws->setReceiveTimeout(Poco::Timespan(5, 0));
    }
    void text(const std::string& command) { ws->sendFrame(command.data(), static_cast<int>(command.size())); }
    void binary(const std::string& packet) {
        ws->sendFrame(packet.data(), static_cast<int>(packet.size()), Poco::Net::WebSocket::FRAME_BINARY);
    }
    // The next binary frame, decoded; fails the test on anything else.
    ofxOscQueryIncoming nextValue() {
        char buffer[1024];
        int flags = 0;
        const int n = ws->receiveFrame(buffer, sizeof buffer, flags);
        EXPECT_EQ(flags & Poco::Net::WebSocket::FRAME_OP_BITMASK, Poco::Net::WebSocket::FRAME_OP_BINARY);
        const ofxOscQueryDecoded decoded = ofxOscQueryDecode(buffer, static_cast<std::size_t>(n));
        EXPECT_EQ(decoded.fault, nullptr);
        return decoded.messages.empty() ? ofxOscQueryIncoming{} : decoded.messages[0];
    }
};

class OscQueryServerTest : public ::testing::Test {
protected:
    void start(ofxOscQueryLimits limits = {}) {
        ofxOscQueryHost host;
        host.oscPort = 12345;
        server = std::make_unique<ofxOscQueryServer>(
            methods(), host, [this](const std::string& path, const json& value) { sets.add(path, value); }, limits);
        ASSERT_TRUE(server->start("127.0.0.1", 0)) << server->error();
        port = server->port();
    }
    Sets sets;
    std::unique_ptr<ofxOscQueryServer> server;
    int port = 0;
};

TEST_F(OscQueryServerTest, ServesTheTreeNodesAttributesAndHost) {
    start();
    const Reply whole = get(port, "/");
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.contentType, "application/json");
    EXPECT_EQ(json::parse(whole.body)["CONTENTS"]["sketch"]["CONTENTS"]["jitter"]["RANGE"][0]["MAX"], 10.0);
    EXPECT_EQ(get(port, "/sketch/jitter?VALUE").body, R"({"VALUE":[2.5]})");
    const json info = json::parse(get(port, "/?HOST_INFO").body);
    EXPECT_EQ(info["WS_PORT"], port);
    EXPECT_EQ(info["OSC_PORT"], 12345);
    EXPECT_EQ(get(port, "/nowhere").status, 404);
    EXPECT_EQ(get(port, "/sketch/jitter?NOPE").status, 400);
    EXPECT_EQ(get(port, "/sketch?VALUE").status, 204);
    EXPECT_EQ(get(port, "/sketch/%6Aitter?TYPE").body, R"({"TYPE":"f"})");  // the path is decoded
    server->publish("/sketch/jitter", json::array({4.0}));
    EXPECT_EQ(get(port, "/sketch/jitter?VALUE").body, R"({"VALUE":[4.0]})");
}

TEST_F(OscQueryServerTest, RefusesHugeHeadsLongPathsAndOtherMethods) {
    start();
    struct Case {
        std::string request;
        const char* statusLine;
    };
    const Case cases[] = {
        {"GET /" + std::string(2000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 414"},
        {"GET / HTTP/1.1\r\nHost: x\r\nX-A: " + std::string(5000, 'a') + "\r\nX-B: " + std::string(5000, 'b') +
             "\r\n\r\n",
         "HTTP/1.1 431"},
        {"GET /" + std::string(20000, 'a') + " HTTP/1.1\r\n\r\n", "HTTP/1.1 400"},  // past what Poco reads
        {"GET / HTTP/1.1\r\nX: " + std::string(9000, 'c') + "\r\n\r\n", "HTTP/1.1 400"},
        {"POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", "HTTP/1.1 405"},
        {"GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n", "HTTP/1.1 400"},
    };
    for (const Case& c : cases) {
        const std::string answer = rawExchange(port, c.request);
        EXPECT_EQ(answer.substr(0, 12), c.statusLine) << c.request.substr(0, 40) << ": " << answer.substr(0, 60);
    }
    EXPECT_EQ(get(port, "/sketch/jitter?VALUE").status, 200);
}

TEST_F(OscQueryServerTest, ListenersHearTheValuesTheyAskedForAndSetValuesAsOsc) {
    start();
    Client a(port);
    Client b(port);
    a.text(R"({"COMMAND":"LISTEN","DATA":"/sketch/jitter"})");
    b.text(R"({"COMMAND":"LISTEN","DATA":"/sketch/background"})");
    b.text(R"({"COMMAND":"LISTEN","DATA":"/sketch/jitter"})");
    b.text(R"({"COMMAND":"IGNORE","DATA":"/sketch/jitter"})");
    std::this_thread::sleep_for(100ms);  // the commands are read before values change
    server->publish("/sketch/jitter", json::array({6.5}));
    server->publish("/sketch/background", json::array({"#ff000080"}));
    const ofxOscQueryIncoming heardByA = a.nextValue();
    EXPECT_EQ(heardByA.path, "/sketch/jitter");
    EXPECT_EQ(heardByA.args, json::array({6.5}));
    const ofxOscQueryIncoming heardByB = b.nextValue();  // not the jitter it ignored
    EXPECT_EQ(heardByB.path, "/sketch/background");
    EXPECT_EQ(heardByB.args, json::array({"#ff000080"}));

    // Values in: the right types reach the program, T and F alike; the rest do not.
    a.binary(ofxOscQueryEncode("/sketch/jitter", "f", json::array({3.0})));
    a.binary(ofxOscQueryEncode("/sketch/trails", "T", json::array({false})));
    a.binary(ofxOscQueryEncode("/sketch/jitter", "i", json::array({3})));     // wrong type
    a.binary(ofxOscQueryEncode("/sketch/unknown", "f", json::array({3.0})));  // no such parameter
    a.binary(ofxOscQueryEncode("/sketch/jitter", "f", json::array({NAN})));   // not a number
    a.binary(ofxOscQueryEncode("/sketch/background", "r", json::array({"#0000ffff"})));
    a.binary(std::string("/a\0\0,f\0\0", 8));  // malformed
    ASSERT_TRUE(waitUntil([&] { return sets.size() >= 3; }));
    std::this_thread::sleep_for(100ms);
    std::lock_guard<std::mutex> lock(sets.mutex);
    ASSERT_EQ(sets.received.size(), 3u);
    EXPECT_EQ(sets.received[0], std::make_pair(std::string("/sketch/jitter"), json::array({3.0})));
    EXPECT_EQ(sets.received[1], std::make_pair(std::string("/sketch/trails"), json::array({false})));
    EXPECT_EQ(sets.received[2], std::make_pair(std::string("/sketch/background"), json::array({"#0000ffff"})));
}

TEST_F(OscQueryServerTest, ASlowListenerGetsOnlyTheNewestValueOfEach) {
    start();
    Client a(port);
    a.text(R"({"COMMAND":"LISTEN","DATA":"/sketch/jitter"})");
    std::this_thread::sleep_for(100ms);
    // Published faster than any socket: the waiting value is replaced, not queued.
    for (int i = 0; i < 10000; ++i) {
        server->publish("/sketch/jitter", json::array({i % 10}));
    }
    server->publish("/sketch/jitter", json::array({9.5}));
    bool sawLast = false;
    int frames = 0;
    while (!sawLast) {
        const ofxOscQueryIncoming heard = a.nextValue();
        ++frames;
        sawLast = heard.args == json::array({9.5});
        ASSERT_FALSE(heard.path.empty());
    }
    EXPECT_LT(frames, 10000);
}

TEST_F(OscQueryServerTest, AFloodOfCommandsClosesThatSocketAlone) {
    ofxOscQueryLimits limits;
    limits.framesPerSecond = 50;
    limits.frameBurst = 20;
    limits.refusalsBeforeClose = 10;
    start(limits);
    Client flooder(port);
    Client quiet(port);
    quiet.text(R"({"COMMAND":"LISTEN","DATA":"/sketch/jitter"})");
    // LISTEN of addresses that do not exist and a well-formed LISTEN/IGNORE
    // churn: the first are refused, the churn is cut by the budget.
    bool closed = false;
    try {
        for (int i = 0; i < 100000 && !closed; ++i) {
            flooder.text(i % 2 == 0 ? R"({"COMMAND":"LISTEN","DATA":"/sketch/jitter"})"
                                    : R"({"COMMAND":"IGNORE","DATA":"/sketch/jitter"})");
            closed = server->openWebSockets() < 2;
        }
    } catch (const Poco::Exception&) {
        closed = true;
    }
    EXPECT_TRUE(waitUntil([&] { return server->openWebSockets() == 1; }));
    server->publish("/sketch/jitter", json::array({1.0}));
    EXPECT_EQ(quiet.nextValue().args, json::array({1.0}));
}

TEST_F(OscQueryServerTest, AListenerThatNeverReadsIsClosedAndHoldsNoOneUp) {
    ofxOscQueryLimits limits;
    limits.sendDeadline = 500ms;
    start(limits);
    Client deaf(port);
    deaf.ws->setReceiveBufferSize(4096);
    deaf.text(R"({"COMMAND":"LISTEN","DATA":"/show/title"})");
    Client reader(port);
    reader.text(R"({"COMMAND":"LISTEN","DATA":"/sketch/jitter"})");
    std::this_thread::sleep_for(100ms);
    // Long titles fill the deaf one's buffers; publish never waits.
    Clock::duration longest{};
    for (int i = 0; i < 5000 && server->openWebSockets() == 2; ++i) {
        const json title = json::array({std::string(60000, static_cast<char>('a' + i % 26))});
        const auto began = Clock::now();
        server->publish("/show/title", title);
        longest = std::max(longest, Clock::now() - began);
        std::this_thread::sleep_for(1ms);
    }
    // Waiting on the deaf socket would take its whole send deadline.
    EXPECT_LT(longest, limits.sendDeadline);
    ASSERT_TRUE(waitUntil([&] { return server->openWebSockets() == 1; }, 10000ms));
    server->publish("/sketch/jitter", json::array({2.0}));
    EXPECT_EQ(reader.nextValue().args, json::array({2.0}));
}

TEST_F(OscQueryServerTest, SlowAndCrowdingStrangersDoNotKeepAControllerOut) {
    ofxOscQueryLimits limits;
    limits.requestDeadline = 1s;
    start(limits);
    // A thousand connections from one address, each sending half a request
    // line and then nothing.
    std::vector<Poco::Net::StreamSocket> strangers;
    for (int i = 0; i < 1000; ++i) {
        try {
            Poco::Net::StreamSocket s(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)));
            s.sendBytes("GET /sk", 7);
            strangers.push_back(s);
        } catch (const Poco::Exception&) {
            // refused or reset: the door at work
        }
    }
    EXPECT_LE(server->openRequests(), limits.maxRequestsPerAddress);
    // The controller here shares the strangers' address; it gets in once the
    // stalled requests reach their deadline.
    const auto began = Clock::now();
    Reply reply;
    while (reply.status != 200 && Clock::now() - began < 10s) {
        try {
            reply = get(port, "/sketch/jitter?VALUE");
        } catch (const Poco::Exception&) {
            std::this_thread::sleep_for(50ms);
        }
    }
    EXPECT_EQ(reply.status, 200);
    EXPECT_LT(Clock::now() - began, limits.requestDeadline + 3s);
    // A stalled request is closed at its deadline: its socket reads the end.
    char byte = 0;
    strangers.back().setReceiveTimeout(Poco::Timespan(5, 0));
    int n = -1;
    try {
        n = strangers.back().receiveBytes(&byte, 1);
    } catch (const Poco::Exception&) {
        n = 0;
    }
    EXPECT_EQ(n, 0);
}

// A second program asking for a port a server holds is told so, rather than
// sharing it and taking a share of the controllers meant for the first.
TEST_F(OscQueryServerTest, ASecondServerCannotTakeAPortInUse) {
    start();
    ofxOscQueryServer second(methods(), {}, [](const std::string&, const json&) {});
    EXPECT_FALSE(second.start("127.0.0.1", port));
    EXPECT_FALSE(second.error().empty());
    EXPECT_EQ(get(port, "/sketch/jitter?VALUE").status, 200);
}

TEST_F(OscQueryServerTest, StopsPromptlyWithClientsConnected) {
    start();
    Client a(port);
    a.text(R"({"COMMAND":"LISTEN","DATA":"/sketch/jitter"})");
    Poco::Net::StreamSocket idle(Poco::Net::SocketAddress("127.0.0.1", static_cast<Poco::UInt16>(port)));
    std::this_thread::sleep_for(100ms);
    const auto began = Clock::now();
    server->stop();
    EXPECT_LT(Clock::now() - began, 2s);
    EXPECT_EQ(server->openWebSockets(), 0u);
}

}  // namespace
