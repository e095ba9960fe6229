// Reading the sketch's namespace over loopback TCP from servers that answer,
// refuse, never answer, or never stop answering: each ends as controls or
// as one line of why not, and stopping never waits on the server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "OscQueryPoller.h"
#include "Poll.h"

namespace {

constexpr unsigned long kLoopback = 0x7f000001;

// A TCP server on a free loopback port that runs `serve` on each accepted
// connection, one at a time, until it is destroyed.
class TestServer {
public:
    explicit TestServer(std::function<void(int)> serve) : serve_(std::move(serve)) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(kLoopback);
        socklen_t length = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
            ADD_FAILURE() << "no test server";
        }
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!stopping_) {
                const int c = accept(fd_, nullptr, nullptr);
                if (c < 0) {
                    return;
                }
                if (!stopping_) {
                    serve_(c);
                }
                ::close(c);
            }
        });
    }
    ~TestServer() {
        stopping_ = true;
        shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    bool stopping() const { return stopping_; }

private:
    std::function<void(int)> serve_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

void writeAll(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        at += static_cast<std::size_t>(n);
    }
}

// The request's head, read before answering as a server does.
void readHead(int fd) {
    std::string head;
    char c = 0;
    while (head.find("\r\n\r\n") == std::string::npos && recv(fd, &c, 1, 0) == 1) {
        head += c;
    }
}

PageServerLimits quickLimits() {
    PageServerLimits limits;
    limits.namespacePollPeriod = std::chrono::milliseconds(20);
    limits.namespaceTimeout = std::chrono::milliseconds(200);
    return limits;
}

// Polls the board as a newly come page would until its view satisfies
// `done`.
std::string viewUntil(ControlsBoard& board, const std::function<bool(const std::string&)>& done) {
    std::string view;
    pollUntil([&] {
        ControlsBoard::Feed fresh;
        view = board.newsFor(fresh).value_or("");
        return done(view);
    });
    return view;
}

const std::string kNamespace =
    R"({"FULL_PATH":"/","CONTENTS":{"jitter":{"FULL_PATH":"/jitter","TYPE":"f","ACCESS":3,"VALUE":[3.0],)"
    R"("RANGE":[{"MIN":0,"MAX":100}]}}})";

}  // namespace

TEST(HttpAnswerBody, TakesOnlyAWhole200) {
    const struct {
        std::string answer;
        std::string problem;
        std::string body;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", "", "{}"},
        {"HTTP/1.0 200 OK\r\n\r\n", "", ""},
        {"HTTP/1.1 404 Not Found\r\n\r\n", "it answered 404", ""},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", "its answer has no end of head", ""},
        {"SSH-2.0-OpenSSH\r\n\r\n", "its answer is not HTTP", ""},
        {"", "its answer has no end of head", ""},
    };
    for (const auto& c : cases) {
        std::string body;
        EXPECT_EQ(httpAnswerBody(c.answer, body), c.problem) << c.answer;
        EXPECT_EQ(body, c.body) << c.answer;
    }
}

// A server that keeps the connection open after its answer is not waited on.
TEST(HttpAnswerWhole, EndsAtTheLengthOrAtAnythingButA200) {
    const struct {
        std::string answer;
        bool whole;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}", true},
        {"HTTP/1.1 200 OK\r\ncontent-length:2\r\n\r\n{}", true},
        {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n{}", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", false},
        {"HTTP/1.1 200 OK\r\nContent-Length: x\r\n\r\n{}", false},
        {"HTTP/1.1 200 OK\r\nX-Content-Length: 2\r\n\r\n{}", false},
        {"HTTP/1.1 200 OK\r\n\r\n{}", false},  // no length: until the server closes
        {"HTTP/1.1 404 Not Found\r\n\r\n", true},
        // A head that never ends is given up once longer than any server's,
        // and a blank line past that is not looked for.
        {"HTTP/1.1 200 OK\r\n" + std::string(9000, 'x'), true},
        {"HTTP/1.1 200 OK\r\n" + std::string(9000, 'x') + "\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(httpAnswerWhole(c.answer), c.whole) << c.answer;
    }
}

TEST(OscQueryPoller, ReadsTheNamespaceAndSeesItChange) {
    std::atomic<double> jitter{3.0};
    TestServer server([&](int fd) {
        readHead(fd);
        std::string body = kNamespace;
        body.replace(body.find("3.0"), 3, std::to_string(jitter.load()));
        writeAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n" + body);
    });
    ControlsBoard board;
    OscQueryPoller poller(kLoopback, server.port(), "127.0.0.1:" + std::to_string(server.port()), quickLimits(), board);
    viewUntil(board, [](const std::string& v) { return v.find("\"a\":\"/jitter\"") != std::string::npos; });
    jitter = 42.5;
    viewUntil(board, [](const std::string& v) { return v.find("[42.5") != std::string::npos; });
}

TEST(OscQueryPoller, ASketchThatIsAwayOrMisbehavesIsOneLine) {
    const struct {
        const char* what;
        std::function<void(int)> serve;
        std::string line;
    } cases[] = {
        {"never answers", [](int) {},  // the connection is accepted and held until the poller gives up
         "no whole answer within the timeout"},
        {"answers without end",
         [](int fd) {
             readHead(fd);
             writeAll(fd, "HTTP/1.1 200 OK\r\n\r\n" + std::string(PageServerLimits::kMaxNamespaceBytes * 2, ' '));
         },
         "its namespace is larger than 262144 bytes"},
        {"answers 404",
         [](int fd) {
             readHead(fd);
             writeAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
         },
         "it answered 404"},
        {"answers something else",
         [](int fd) {
             readHead(fd);
             writeAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 13\r\n\r\n<html></html>");
         },
         "the sketch's OSCQuery answer is not a namespace"},
    };
    for (const auto& c : cases) {
        std::atomic<bool> release{false};
        TestServer server([&](int fd) {
            c.serve(fd);
            // Holds the connection (a server that never closes) until the test ends.
            while (!release && !server.stopping()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        ControlsBoard board;
        const std::string name = "127.0.0.1:" + std::to_string(server.port());
        {
            OscQueryPoller poller(kLoopback, server.port(), name, quickLimits(), board);
            const std::string view = viewUntil(board, [](const std::string& v) { return !v.empty(); });
            EXPECT_NE(view.find(c.line), std::string::npos) << c.what << ": " << view;
        }
        release = true;
    }
}

TEST(OscQueryPoller, NobodyListeningIsRefusedAtOnce) {
    int port = 0;
    {
        TestServer gone([](int) {});
        port = gone.port();
    }
    ControlsBoard board;
    OscQueryPoller poller(kLoopback, port, "127.0.0.1:" + std::to_string(port), quickLimits(), board);
    const std::string view = viewUntil(board, [](const std::string& v) { return !v.empty(); });
    EXPECT_NE(view.find("{\"away\":\"no OSCQuery server at 127.0.0.1:" + std::to_string(port) + ": Connection refused"),
              std::string::npos)
        << view;
}

// A poller waiting on a server that never answers ends when asked, without
// waiting for its deadline: the program's Ctrl-C rests on it.
TEST(OscQueryPoller, StopsWhileTheSketchIsSilent) {
    std::atomic<bool> connected{false};
    TestServer server([&](int) {
        connected = true;
        while (!server.stopping()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    PageServerLimits limits;
    limits.namespaceTimeout = std::chrono::hours(1);
    ControlsBoard board;
    OscQueryPoller poller(kLoopback, server.port(), "silent", limits, board);
    ASSERT_TRUE(pollUntil([&] { return connected.load(); }));
    poller.stop();  // a hang here is the fault: ctest's timeout ends it
    ControlsBoard::Feed feed;
    EXPECT_FALSE(board.newsFor(feed)) << "a reading cut short by stopping is not published";
}
