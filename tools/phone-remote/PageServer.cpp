// One thread, one poll loop, every socket non-blocking, TLS through OpenSSL's
// non-blocking calls. Each connection moves through stages:
//
//   waiting -> handshake -> head -> answering -> lingering -> closed
//                                \-> WebSocket -> answering (the close frame) -> ...
//
// The door says when a waiting connection is served and when one that has
// not shown the token must go; a WebSocket's rules are its session's; every
// other stage has a deadline, so no peer can keep a connection in one for
// longer than the limits say, and no peer is ever waited for.
#include "PageServer.h"

#include <arpa/inet.h>    // Required for: htons, ntohs, inet_ntop
#include <fcntl.h>        // Required for: O_NONBLOCK, O_CLOEXEC
#include <netinet/in.h>   // Required for: sockaddr_in
#include <netinet/tcp.h>  // Required for: TCP_NODELAY
#include <poll.h>         // Required for: poll
#include <signal.h>       // Required for: pthread_sigmask
#include <sys/socket.h>   // Required for: socket, accept4, shutdown
#include <unistd.h>       // Required for: close, pipe2, read, write

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "DoorPolicy.h"
#include "HttpAnswer.h"
#include "HttpRequestHead.h"
#include "Ipv4Host.h"
#include "PairingToken.h"
#include "PhonePage.h"
#include "WebSocketFrames.h"
#include "WebSocketSession.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 4096;

// A line about what a peer did, under the program's rate limit.
void note(ofLimitedLines& log, const std::string& line) { log.print("phone-remote: %s\n", line.c_str()); }

std::string seconds(Clock::duration d) {
    const double s = std::chrono::duration<double>(d).count();
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}

struct SslFree {
    void operator()(SSL* s) const { SSL_free(s); }
};

enum class Stage { kWaiting, kHandshake, kHead, kWebSocket, kAnswering, kLingering };

struct Connection {
    DoorPolicy::Visitor visitor = 0;
    int fd = -1;
    std::unique_ptr<SSL, SslFree> ssl;
    std::string peer;
    Stage stage = Stage::kWaiting;
    bool showedToken = false;
    bool closed = false;
    bool wantsWrite = false;       // OpenSSL needs the socket writable to go on
    Clock::time_point deadline;    // of the answering or lingering stage
    std::string in;                // the head
    std::size_t headSearched = 0;  // bytes of the head searched so far for what it still lacks
    std::string out;               // bytes for the peer not yet taken by the socket, before the session's
    std::size_t lingered = 0;
    std::optional<RemoteBridge::ClientId> client;
    std::unique_ptr<WebSocketSession> session;  // from the 101 until the close frame is sent
};

bool nothingToSend(const Connection& c) { return c.out.empty() && (!c.session || c.session->outgoing().empty()); }

}  // namespace

class PageServer::Loop {
public:
    Loop(const PageServerOptions& options, RemoteBridge& bridge, ofLimitedLines& log);
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    int port() const { return port_; }
    void run();
    void requestStop();

private:
    void acceptSome(Clock::time_point now);
    void follow(const DoorPolicy::Verdicts& verdicts);
    void serve(Connection& c);
    void service(Connection& c, Clock::time_point now);
    void readAvailable(Connection& c, Clock::time_point now);
    void take(Connection& c, const char* data, std::size_t size, Clock::time_point now);
    void headArrived(Connection& c, Clock::time_point now);
    void route(Connection& c, std::string_view head, Clock::time_point now);
    void openWebSocket(Connection& c, std::string_view head, Clock::time_point now);
    void sessionMoved(Connection& c, Clock::time_point now);
    void answer(Connection& c, const std::string& response, Clock::time_point now);
    bool flush(Connection& c);
    void checkClocks(Connection& c, Clock::time_point now);
    std::optional<Clock::time_point> nextDue(const Connection& c) const;
    void close(Connection& c);

    const PageServerLimits limits_;
    const std::string token_;
    RemoteBridge& bridge_;
    ofLimitedLines& log_;
    DoorPolicy door_;
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::optional<Clock::time_point> acceptPausedUntil_;
    std::vector<std::unique_ptr<Connection>> connections_;
    std::unordered_map<DoorPolicy::Visitor, Connection*> byVisitor_;
    DoorPolicy::Visitor nextVisitor_ = 1;
};

PageServer::Loop::Loop(const PageServerOptions& options, RemoteBridge& bridge, ofLimitedLines& log)
    : limits_(options.limits), token_(options.token), bridge_(bridge), log_(log), door_(options.limits) {
    auto fail = [&](const std::string& what) {
        // The destructor does not run for a constructor that throws.
        if (context_ != nullptr) {
            SSL_CTX_free(context_);
        }
        for (int fd : {listener_, wakeRead_, wakeWrite_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        throw std::runtime_error(what);
    };
    context_ = SSL_CTX_new(TLS_server_method());
    if (context_ == nullptr) {
        fail("no TLS context");
    }
    SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
    // Renegotiation would let a peer make the server redo handshakes at will.
    SSL_CTX_set_options(context_, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
    SSL_CTX_set_mode(context_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_CTX_set_cipher_list(context_, "HIGH:!aNULL:!MD5") != 1 ||
        SSL_CTX_use_certificate_file(context_, options.certificateFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_, options.privateKeyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(context_) != 1) {
        ERR_clear_error();
        fail("cannot load the certificate " + options.certificateFile + " and its key");
    }

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(options.port));
    try {
        address.sin_addr.s_addr = htonl(static_cast<std::uint32_t>(resolveIpv4Host(options.bindAddress)));
    } catch (const UnknownHost& e) {
        fail(e.what());
    }
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // SO_REUSEADDR only: SO_REUSEPORT would let a second program of the same
    // user share the port and take half of the phones.
    const int on = 1;
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, limits_.listenBacklog) != 0) {
        fail(std::string(std::strerror(errno)));
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        fail("no pipe");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
}

PageServer::Loop::~Loop() {
    for (auto& c : connections_) {
        close(*c);
    }
    for (int fd : {listener_, wakeRead_, wakeWrite_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    SSL_CTX_free(context_);
}

void PageServer::Loop::requestStop() {
    stopping_ = true;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(wakeWrite_, &byte, 1);
}

void PageServer::Loop::run() {
    // A peer that vanishes mid-write raises SIGPIPE on this thread: blocked,
    // the write just fails.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);

    std::vector<pollfd> polled;
    while (!stopping_) {
        Clock::time_point now = Clock::now();
        DoorPolicy::Verdicts verdicts;
        door_.tick(now, verdicts);
        follow(verdicts);
        for (auto& c : connections_) {
            checkClocks(*c, now);
        }
        connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                                          [this](const std::unique_ptr<Connection>& c) {
                                              if (c->closed) {
                                                  byVisitor_.erase(c->visitor);
                                              }
                                              return c->closed;
                                          }),
                           connections_.end());

        std::optional<Clock::time_point> wakeAt = acceptPausedUntil_;
        const auto lower = [&](std::optional<Clock::time_point> t) {
            if (t) {
                wakeAt = wakeAt ? std::min(*wakeAt, *t) : *t;
            }
        };
        lower(door_.nextDue());
        polled.clear();
        polled.push_back({wakeRead_, POLLIN, 0});
        const bool accepting = !acceptPausedUntil_ || now >= *acceptPausedUntil_;
        if (accepting) {
            acceptPausedUntil_.reset();
        }
        polled.push_back({accepting ? listener_ : -1, POLLIN, 0});
        for (const auto& c : connections_) {
            // A waiting connection is not read: its bytes wait in the kernel.
            const bool waiting = c->stage == Stage::kWaiting;
            const bool write = !nothingToSend(*c) || c->wantsWrite;
            polled.push_back({waiting ? -1 : c->fd, static_cast<short>(POLLIN | (write ? POLLOUT : 0)), 0});
            lower(nextDue(*c));
        }
        int timeout = -1;
        if (wakeAt) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - now).count();
            timeout = static_cast<int>(std::clamp<long long>(wait, 0, INT_MAX));
        }
        if (poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) {
            break;
        }
        if (stopping_) {
            break;
        }
        now = Clock::now();
        if (polled[0].revents != 0) {
            char drain[64];
            while (read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        // Only the connections polled this turn: new ones come next turn.
        const std::size_t polledConnections = polled.size() - 2;
        for (std::size_t i = 0; i < polledConnections; ++i) {
            Connection& c = *connections_[i];
            if (!c.closed && polled[i + 2].revents != 0) {
                service(c, now);
            }
        }
        if (polled[1].revents != 0) {
            acceptSome(now);
        }
    }

    // Stopping: every phone gets a close frame if its socket takes it now.
    for (auto& c : connections_) {
        if (c->closed) {
            continue;
        }
        if (c->stage == Stage::kWebSocket) {
            c->session->closeGoingAway();
            flush(*c);
        }
        close(*c);
    }
    connections_.clear();
    byVisitor_.clear();
}

void PageServer::Loop::acceptSome(Clock::time_point now) {
    for (int i = 0; i < limits_.acceptsPerTurn; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const int fd = accept4(listener_, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                acceptPausedUntil_ = now + limits_.acceptPauseWhenFull;
            }
            return;
        }
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        // Answers go out in several small writes (the handshake's last
        // records, then the response): without this each waits for the
        // peer's delayed acknowledgement.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto c = std::make_unique<Connection>();
        c->visitor = nextVisitor_++;
        c->fd = fd;
        c->peer = text;
        byVisitor_[c->visitor] = c.get();
        connections_.push_back(std::move(c));
        DoorPolicy::Verdicts verdicts;
        door_.arrive(connections_.back()->visitor, text, now, verdicts);
        follow(verdicts);
    }
}

void PageServer::Loop::follow(const DoorPolicy::Verdicts& verdicts) {
    for (const DoorPolicy::Closing& closing : verdicts.close) {
        Connection& c = *byVisitor_.at(closing.visitor);
        if (closing.reason == DoorPolicy::CloseReason::kHeadDeadline) {
            note(log_, "closed " + c.peer + ": no whole request within " + seconds(limits_.headDeadline));
        }
        close(c);
    }
    for (const DoorPolicy::Visitor visitor : verdicts.serve) {
        serve(*byVisitor_.at(visitor));
    }
}

void PageServer::Loop::serve(Connection& c) {
    c.ssl.reset(SSL_new(context_));
    if (!c.ssl || SSL_set_fd(c.ssl.get(), c.fd) != 1) {
        close(c);
        return;
    }
    SSL_set_accept_state(c.ssl.get());
    c.stage = Stage::kHandshake;
}

void PageServer::Loop::service(Connection& c, Clock::time_point now) {
    c.wantsWrite = false;
    if (c.stage == Stage::kHandshake) {
        ERR_clear_error();
        const int r = SSL_accept(c.ssl.get());
        if (r != 1) {
            const int error = SSL_get_error(c.ssl.get(), r);
            if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
                c.wantsWrite = error == SSL_ERROR_WANT_WRITE;
            } else {
                close(c);  // not TLS, or a handshake we do not speak
            }
            return;
        }
        c.stage = Stage::kHead;
    }
    if (!flush(c)) {
        close(c);
        return;
    }
    if (c.stage == Stage::kAnswering && nothingToSend(c)) {
        // Answered: say so at the TLS and TCP level, then read and drop what
        // the peer still sends, so closing does not reset the answer away.
        SSL_shutdown(c.ssl.get());
        shutdown(c.fd, SHUT_WR);
        c.stage = Stage::kLingering;
        c.deadline = now + limits_.lingerTime;
    }
    readAvailable(c, now);
}

void PageServer::Loop::readAvailable(Connection& c, Clock::time_point now) {
    char buffer[kReadChunk];
    while (!c.closed) {
        ERR_clear_error();
        const int n = SSL_read(c.ssl.get(), buffer, sizeof buffer);
        if (n > 0) {
            take(c, buffer, static_cast<std::size_t>(n), now);
            continue;
        }
        const int error = SSL_get_error(c.ssl.get(), n);
        if (error == SSL_ERROR_WANT_READ) {
            return;
        }
        if (error == SSL_ERROR_WANT_WRITE) {
            c.wantsWrite = true;
            return;
        }
        close(c);  // the peer closed, or the connection broke
        return;
    }
}

void PageServer::Loop::take(Connection& c, const char* data, std::size_t size, Clock::time_point now) {
    switch (c.stage) {
        case Stage::kHead:
            c.in.append(data, size);
            headArrived(c, now);
            return;
        case Stage::kWebSocket:
            c.session->take(std::string_view(data, size), now);
            sessionMoved(c, now);
            return;
        default:
            c.lingered += size;
            if (c.lingered > limits_.maxLingerBytes) {
                close(c);
            }
            return;
    }
}

void PageServer::Loop::headArrived(Connection& c, Clock::time_point now) {
    // Each look starts where the last one stopped, so a head sent a byte a
    // record costs one pass over it, not one per byte.
    const std::size_t from = c.headSearched > kHeadEndOverlap ? c.headSearched - kHeadEndOverlap : 0;
    c.headSearched = c.in.size();
    if (!c.showedToken) {
        if (c.in.find('\n', from) == std::string::npos) {
            if (c.in.size() > limits_.maxHeadBytes) {
                answer(c, httpAnswer(431), now);
            }
            return;
        }
        // The request line is whole: read once.
        const std::optional<RequestLine> line = readRequestLine(c.in);
        if (!tokenMatches(token_, line->token)) {
            // The request line may carry a wrong guess of the token: not logged.
            note(log_, "refused " + c.peer + ": no valid token");
            answer(c, httpAnswer(403), now);
            return;
        }
        DoorPolicy::Verdicts verdicts;
        const bool placed = door_.showToken(c.visitor, now, verdicts);
        follow(verdicts);
        if (!placed) {
            note(log_, "turned away " + c.peer + ": " + std::to_string(limits_.maxWithToken) + " connections open");
            answer(c, httpAnswer(503), now);
            return;
        }
        c.showedToken = true;
    }
    const std::size_t end = headEnd(c.in, from);
    if (end == std::string::npos) {
        if (c.in.size() > limits_.maxHeadBytes) {
            answer(c, httpAnswer(431), now);
        }
        return;
    }
    route(c, std::string_view(c.in).substr(0, end), now);
}

void PageServer::Loop::route(Connection& c, std::string_view head, Clock::time_point now) {
    const RequestLine line = readRequestLine(head).value_or(RequestLine{});
    if (line.method != "GET") {
        answer(c, httpAnswer(405), now);
    } else if (line.path == "/") {
        answer(c,
               httpAnswer(200, std::string("Content-Security-Policy: ") + kPageContentSecurityPolicy + "\r\n",
                          phonePage(), "text/html; charset=utf-8"),
               now);
    } else if (line.path == "/ws") {
        openWebSocket(c, head, now);
    } else {
        answer(c, httpAnswer(404), now);
    }
}

void PageServer::Loop::openWebSocket(Connection& c, std::string_view head, Clock::time_point now) {
    const UpgradeHeaders h = readUpgradeHeaders(head);
    const std::string version = "Sec-WebSocket-Version: 13\r\n";
    if (!h.upgradeToWebSocket || !h.connectionUpgrade) {
        answer(c, httpAnswer(426, "Upgrade: websocket\r\nConnection: Upgrade\r\n" + version), now);
        return;
    }
    if (h.key.empty() || h.version != "13") {
        answer(c, httpAnswer(400, version), now);
        return;
    }
    const std::optional<RemoteBridge::ClientId> client = bridge_.open(c.peer);
    if (!client) {
        note(log_, "turned away " + c.peer + ": already " + std::to_string(PageServerLimits::kMaxPhones) + " phones");
        answer(c, httpAnswer(503), now);
        return;
    }
    door_.headOver(c.visitor);
    c.client = client;
    c.stage = Stage::kWebSocket;
    c.session = std::make_unique<WebSocketSession>(limits_, c.peer, now);
    c.out +=
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        ws::acceptKey(h.key) + "\r\n\r\n";
    // Frames the page sent right behind its request stay for the session.
    const std::string early = c.in.substr(head.size());
    c.in.clear();
    c.in.shrink_to_fit();
    c.session->take(early, now);
    sessionMoved(c, now);
}

// Hands the session's records to the bridge (before any close, so a clear
// asked for just before the page closes still goes out), its lines to the
// log, and follows its verdict.
void PageServer::Loop::sessionMoved(Connection& c, Clock::time_point now) {
    for (const std::string& line : c.session->takeNotes()) {
        note(log_, line);
    }
    for (const RemoteRecord& record : c.session->takeRecords()) {
        if (const auto* list = std::get_if<TouchList>(&record)) {
            bridge_.touches(*c.client, *list);
        } else if (const auto* reading = std::get_if<MotionReading>(&record)) {
            bridge_.motion(*c.client, *reading);
        } else if (std::holds_alternative<ClearRequest>(record)) {
            bridge_.clear(*c.client);
        }
    }
    switch (c.session->verdict()) {
        case WebSocketSession::Verdict::kKeepOpen: break;
        case WebSocketSession::Verdict::kCloseAfterFlush:
            if (c.client) {
                bridge_.close(*c.client);
                c.client.reset();
            }
            c.stage = Stage::kAnswering;
            c.deadline = now + limits_.lingerTime;
            break;
        case WebSocketSession::Verdict::kCloseNow: close(c); return;
    }
    if (!flush(c)) {
        close(c);
    }
}

void PageServer::Loop::answer(Connection& c, const std::string& response, Clock::time_point now) {
    door_.headOver(c.visitor);
    c.in.clear();
    c.in.shrink_to_fit();
    c.stage = Stage::kAnswering;
    // A stranger gets no more time to take its answer than to linger.
    c.deadline = now + (c.showedToken ? limits_.sendDeadline : limits_.lingerTime);
    c.out += response;
    if (!flush(c)) {
        close(c);
    }
}

// Writes what the socket takes at once: the server's own bytes first, then
// the session's. False when the connection broke.
bool PageServer::Loop::flush(Connection& c) {
    const auto writeSome = [&](std::string_view bytes) -> int {
        ERR_clear_error();
        const int n =
            SSL_write(c.ssl.get(), bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)));
        if (n > 0) {
            return n;
        }
        const int error = SSL_get_error(c.ssl.get(), n);
        if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
            c.wantsWrite = c.wantsWrite || error == SSL_ERROR_WANT_WRITE;
            return 0;
        }
        return -1;
    };
    while (!c.out.empty()) {
        const int n = writeSome(c.out);
        if (n <= 0) {
            return n == 0;
        }
        c.out.erase(0, static_cast<std::size_t>(n));
    }
    while (c.session && !c.session->outgoing().empty()) {
        const int n = writeSome(c.session->outgoing());
        if (n <= 0) {
            return n == 0;
        }
        c.session->sent(static_cast<std::size_t>(n));
    }
    return true;
}

void PageServer::Loop::checkClocks(Connection& c, Clock::time_point now) {
    if (c.closed) {
        return;
    }
    switch (c.stage) {
        case Stage::kWaiting:
        case Stage::kHandshake:
        case Stage::kHead: return;  // the door keeps these clocks
        case Stage::kWebSocket:
            c.session->tick(now);
            sessionMoved(c, now);
            return;
        case Stage::kAnswering:
        case Stage::kLingering:
            if (now >= c.deadline) {
                close(c);
            }
            return;
    }
}

std::optional<Clock::time_point> PageServer::Loop::nextDue(const Connection& c) const {
    switch (c.stage) {
        case Stage::kWebSocket: return c.session->nextDue();
        case Stage::kAnswering:
        case Stage::kLingering: return c.deadline;
        default: return std::nullopt;
    }
}

void PageServer::Loop::close(Connection& c) {
    if (c.closed) {
        return;
    }
    c.closed = true;
    if (c.client) {
        bridge_.close(*c.client);
        c.client.reset();
    }
    c.session.reset();
    c.ssl.reset();
    ::close(c.fd);
    c.fd = -1;
    DoorPolicy::Verdicts verdicts;
    door_.leave(c.visitor, Clock::now(), verdicts);
    follow(verdicts);
}

PageServer::PageServer(const PageServerOptions& options, RemoteBridge& bridge, ofLimitedLines& log)
    : loop_(std::make_unique<Loop>(options, bridge, log)), port_(loop_->port()) {
    thread_ = std::thread([this] { loop_->run(); });
}

PageServer::~PageServer() { stop(); }

void PageServer::stop() {
    if (stopped_) {
        return;
    }
    stopped_ = true;
    loop_->requestStop();
    thread_.join();
}
