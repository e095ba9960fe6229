// The parameter server's door against strangers that hold every connection
// they can and open another the moment one is closed, from addresses of
// their own on loopback: a controller on 127.0.0.1 still gets its answer
// within the bound the add-on's README gives.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sched.h>  // Required for: unshare(), CLONE_NEWNET
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>  // Required for: std::system()
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/StreamCopier.h>

#include "ofxOscQueryServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Connections from 127.0.0.2 up, each sending half a request line and then
// nothing; one the server closes (or refuses) is opened again at once. Runs
// on its own thread until stopped, and stops by itself after a minute.
class ReopeningStrangers {
public:
    ReopeningStrangers(int port, int count, int addresses) : port_(port) {
        for (int i = 0; i < count; ++i) {
            sources_.push_back("127.0.0." + std::to_string(2 + i % addresses));
        }
        thread_ = std::thread([this] { run(); });
    }
    ~ReopeningStrangers() {
        stop_ = true;
        thread_.join();
    }
    // Connections opened so far, first ones and reopened ones.
    long opened() const { return opened_; }

private:
    int open(const std::string& source) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port_));
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            if (fd >= 0) {
                ::close(fd);
            }
            return -1;
        }
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);  // completes in the background
        ++opened_;
        return fd;
    }
    void run() {
        std::vector<pollfd> fds(sources_.size());
        std::vector<bool> sent(sources_.size(), false);
        for (std::size_t i = 0; i < fds.size(); ++i) {
            fds[i] = pollfd{open(sources_[i]), POLLOUT | POLLIN, 0};
        }
        const auto giveUp = Clock::now() + 60s;
        while (!stop_ && Clock::now() < giveUp) {
            ::poll(fds.data(), fds.size(), 20);
            for (std::size_t i = 0; i < fds.size(); ++i) {
                pollfd& p = fds[i];
                if (p.fd < 0) {
                    p.fd = open(sources_[i]);
                    continue;
                }
                if ((p.revents & POLLOUT) != 0 && !sent[i]) {
                    sent[i] = ::send(p.fd, "GET /sk", 7, MSG_NOSIGNAL) == 7;
                    p.events = POLLIN;
                }
                char buffer[512];
                if ((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0 && ::recv(p.fd, buffer, sizeof buffer, 0) <= 0) {
                    ::close(p.fd);  // closed by the door: straight back in
                    sent[i] = false;
                    p.fd = open(sources_[i]);
                    p.events = POLLOUT | POLLIN;
                }
            }
        }
        for (const pollfd& p : fds) {
            if (p.fd >= 0) {
                ::close(p.fd);
            }
        }
    }

    const int port_;
    std::vector<std::string> sources_;
    std::atomic<bool> stop_{false};
    std::atomic<long> opened_{0};
    std::thread thread_;
};

// The kernel's count of connection requests dropped because a listening
// socket's queue was full (TcpExtListenDrops), in this thread's network
// namespace. A dropped request is only sent again by TCP a second later, so
// each one a controller meets costs it that second.
// Moves this thread, and the threads and programs it starts from now on, to
// a network namespace of their own with only loopback up, so that no other
// program's connections are counted with the test's. False when that is
// not allowed (not root).
bool ownNetwork() { return ::unshare(CLONE_NEWNET) == 0 && std::system("ip link set lo up") == 0; }

long listenDrops() {
    std::ifstream netstat("/proc/net/netstat");
    std::string names;
    std::string values;
    while (std::getline(netstat, names) && std::getline(netstat, values)) {
        if (names.rfind("TcpExt:", 0) != 0) {
            continue;
        }
        std::istringstream n(names);
        std::istringstream v(values);
        std::string name;
        std::string value;
        while (n >> name && v >> value) {
            if (name == "ListenDrops") {
                return std::stol(value);
            }
        }
    }
    return -1;
}

// How long a controller on 127.0.0.1 waits for GET /?HOST_INFO's answer,
// with no try again; a duration past `limit` when none came.
Clock::duration answerTime(int port, Clock::duration limit) {
    const auto began = Clock::now();
    try {
        Poco::Net::HTTPClientSession session("127.0.0.1", static_cast<Poco::UInt16>(port));
        session.setTimeout(Poco::Timespan(std::chrono::duration_cast<std::chrono::microseconds>(limit).count()));
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/?HOST_INFO",
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        session.sendRequest(request);
        Poco::Net::HTTPResponse response;
        std::string body;
        Poco::StreamCopier::copyToString(session.receiveResponse(response), body);
        if (response.getStatus() == Poco::Net::HTTPResponse::HTTP_OK && !body.empty()) {
            return Clock::now() - began;
        }
    } catch (const Poco::Exception&) {
        // closed, reset or timed out: no answer
    }
    return limit + 1s;
}

}  // namespace

// Rows: how many strangers, from how many addresses. The controller's
// bound is the README's: its answer within a second, though every stranger's
// request stalls until its deadline.
TEST(OscQueryDoorStrangers, AControllerGetsItsAnswerWhileStrangersReopenAtOnce) {
    struct Crowd {
        int count;
        int addresses;
    };
    const bool alone = ownNetwork();
    for (const Crowd crowd : {Crowd{256, 8}, Crowd{1000, 16}}) {
        const ofxOscQueryLimits limits;
        ofxOscQueryServer server(
            {{"/sketch/jitter", "f", nullptr, "", nlohmann::json::array({1.0})}}, {},
            [](const std::string&, const nlohmann::json&) {}, limits);
        ASSERT_TRUE(server.start("127.0.0.1", 0)) << server.error();
        const long dropsBefore = listenDrops();
        ReopeningStrangers strangers(server.port(), crowd.count, crowd.addresses);
        // Past the first deadline, so that the door is in its steady churn.
        std::this_thread::sleep_for(limits.requestDeadline + 1s);
        const Clock::duration bound = 1s;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const Clock::duration took = answerTime(server.port(), limits.requestDeadline + 5s);
            EXPECT_LE(took, bound) << crowd.count << " strangers from " << crowd.addresses << " addresses, controller "
                                   << attempt << ": "
                                   << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        }
        EXPECT_GT(strangers.opened(), crowd.count) << "the strangers never reopened: the test shows nothing";
        // However loaded the machine, no connection request is dropped for a
        // full queue while the queue holds more than the strangers can open.
        if (alone) {
            EXPECT_EQ(listenDrops(), dropsBefore) << crowd.count << " strangers overflowed the listening queue";
        } else {
            std::printf("not root: connection requests dropped on the whole machine meanwhile: %ld\n",
                        listenDrops() - dropsBefore);
        }
    }
}
