// One GET at a time over a non-blocking socket, every step under one
// deadline, polled in short slices so that stopping is seen at once.
#include "OscQueryPoller.h"

#include <arpa/inet.h>   // Required for: htonl, htons
#include <fcntl.h>       // Required for: O_NONBLOCK
#include <netinet/in.h>  // Required for: sockaddr_in
#include <poll.h>        // Required for: poll
#include <sys/socket.h>  // Required for: socket, connect, send, recv
#include <unistd.h>      // Required for: close

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kStopSlice = std::chrono::milliseconds(50);
constexpr std::size_t kReadChunk = 16384;
// Room for the status line and headers on top of the namespace itself.
constexpr std::size_t kMaxHeadBytes = 8192;

// Waits for `events` on `fd` until `deadline`, in slices so `stopping` is
// seen; false when the deadline passed or the poller stops.
bool waitFor(int fd, short events, Clock::time_point deadline, const std::atomic<bool>& stopping) {
    while (!stopping) {
        const auto now = Clock::now();
        if (now >= deadline) {
            return false;
        }
        const auto slice = std::min<Clock::duration>(deadline - now, kStopSlice);
        pollfd p{fd, events, 0};
        const int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count());
        const int n = poll(&p, 1, ms);
        if (n > 0) {
            return true;
        }
        if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    return false;
}

class Socket {
public:
    Socket() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Where the head ends, looked for in its first kMaxHeadBytes only: each
// piece that arrives is looked at again, and this keeps that look the same
// small cost however long the answer grows.
std::size_t headEndOf(std::string_view answer) { return answer.substr(0, kMaxHeadBytes + 4).find("\r\n\r\n"); }

}  // namespace

bool httpAnswerWhole(std::string_view answer) {
    const std::size_t headEnd = headEndOf(answer);
    if (headEnd == std::string_view::npos) {
        // A head longer than any server's is as whole as it will get: the
        // body's reading says what is wrong with it.
        return answer.size() > kMaxHeadBytes + 4;
    }
    std::string head(answer.substr(0, headEnd + 2));
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    if (head.substr(0, 7) != "http/1." || head.substr(8, 5) != " 200 ") {
        return true;
    }
    const std::string field = "\r\ncontent-length:";
    const std::size_t at = head.find(field);
    if (at == std::string::npos) {
        return false;
    }
    std::size_t start = at + field.size();
    while (start < head.size() && head[start] == ' ') {
        ++start;
    }
    std::size_t length = 0;
    const auto [end, error] = std::from_chars(head.data() + start, head.data() + head.size(), length);
    return error == std::errc() && *end == '\r' && answer.size() - (headEnd + 4) >= length;
}

std::string httpAnswerBody(std::string_view answer, std::string& body) {
    const std::size_t headEnd = headEndOf(answer);
    if (headEnd == std::string_view::npos) {
        return "its answer has no end of head";
    }
    const std::string_view status = answer.substr(0, answer.find("\r\n"));
    if (status.substr(0, 7) != "HTTP/1." || status.size() < 12 || status.substr(8, 5) != " 200 ") {
        if (status.size() >= 12 && status.substr(0, 7) == "HTTP/1.") {
            return "it answered " + std::string(status.substr(9, 3));
        }
        return "its answer is not HTTP";
    }
    body = std::string(answer.substr(headEnd + 4));
    return "";
}

OscQueryPoller::OscQueryPoller(unsigned long address, int port, std::string name, const PageServerLimits& limits,
                               ControlsBoard& board)
    : address_(address), port_(port), name_(std::move(name)), limits_(limits), board_(board) {
    thread_ = std::thread([this] { run(); });
}

OscQueryPoller::~OscQueryPoller() { stop(); }

void OscQueryPoller::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_.exchange(true)) {
            return;
        }
    }
    wake_.notify_one();
    thread_.join();
}

void OscQueryPoller::run() {
    while (!stopping_) {
        const Clock::time_point started = Clock::now();
        ControlsNamespace reading = readOnce();
        if (stopping_) {
            return;
        }
        board_.publish(std::move(reading));
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait_until(lock, started + limits_.namespacePollPeriod, [this] { return stopping_.load(); });
    }
}

ControlsNamespace OscQueryPoller::readOnce() {
    std::string answer;
    std::string why = fetch(answer);
    std::string body;
    if (why.empty()) {
        why = httpAnswerBody(answer, body);
    }
    if (!why.empty()) {
        ControlsNamespace none;
        none.problem = "no OSCQuery server at " + name_ + ": " + why;
        return none;
    }
    return readControlsNamespace(body);
}

std::string OscQueryPoller::fetch(std::string& answer) {
    const Clock::time_point deadline = Clock::now() + limits_.namespaceTimeout;
    const Socket s;
    if (s.fd() < 0) {
        return std::strerror(errno);
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(static_cast<std::uint32_t>(address_));
    to.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (connect(s.fd(), reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
        return std::strerror(errno);
    }
    if (!waitFor(s.fd(), POLLOUT, deadline, stopping_)) {
        return "no answer within the timeout";
    }
    int error = 0;
    socklen_t length = sizeof error;
    if (getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        return std::strerror(error != 0 ? error : errno);
    }
    // HTTP/1.0: never chunked; the answer ends where its length says, or
    // where the server closes.
    const std::string request = "GET / HTTP/1.0\r\nHost: " + name_ + "\r\n\r\n";
    std::size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = ::send(s.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return std::strerror(errno);
        } else if (!waitFor(s.fd(), POLLOUT, deadline, stopping_)) {
            return "no answer within the timeout";
        }
    }
    char chunk[kReadChunk];
    while (true) {
        const ssize_t n = recv(s.fd(), chunk, sizeof chunk, 0);
        if (n == 0) {
            return "";
        }
        if (n > 0) {
            answer.append(chunk, static_cast<std::size_t>(n));
            if (answer.size() > PageServerLimits::kMaxNamespaceBytes + kMaxHeadBytes) {
                return "its namespace is larger than " + std::to_string(PageServerLimits::kMaxNamespaceBytes) +
                       " bytes";
            }
            if (httpAnswerWhole(answer)) {
                return "";
            }
        } else if (errno != EAGAIN && errno != EINTR) {
            return std::strerror(errno);
        } else if (!waitFor(s.fd(), POLLIN, deadline, stopping_)) {
            return "no whole answer within the timeout";
        }
    }
}
