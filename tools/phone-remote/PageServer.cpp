// One thread, one poll loop, every socket non-blocking, TLS through OpenSSL's
// non-blocking calls. Each connection moves through stages:
//
//   handshake -> head -> answering -> lingering -> closed
//                    \-> WebSocket -> answering (the close frame) -> ...
//
// and each stage has a deadline, so no peer can keep a connection in one for
// longer than the limits say, and no peer is ever waited for.
#include "PageServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "HttpRequestHead.h"
#include "IncomingFrameBudget.h"
#include "Ipv4Host.h"
#include "PairingToken.h"
#include "PhonePage.h"
#include "RemoteInput.h"
#include "WebSocketFrames.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListenBacklog = 64;
// Connections taken from the listener per turn of the loop, so a flood of
// new ones cannot starve those already open.
constexpr int kAcceptsPerTurn = 32;
// A full file table makes the listener readable for ever: look again later.
constexpr auto kAcceptPauseWhenFull = std::chrono::milliseconds(100);
constexpr std::size_t kReadChunk = 4096;
// What a refused or answered peer may still send while it lingers.
constexpr std::size_t kMaxLingerBytes = 64 * 1024;
// Control frames queued for a phone that does not read them.
constexpr std::size_t kMaxQueuedForPhone = 4096;
// Frames a page may send, control frames included: touch moves and motion
// events are each about 60 a second on phones, some report faster.
constexpr double kFramesPerSecond = 400;
constexpr double kFrameBurst = 200;
// Refused frames (bad, unknown, over budget) before the page is closed.
constexpr int kRefusalsBeforeClose = 50;

const char* const kContentSecurityPolicy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; connect-src 'self'; "
    "img-src data:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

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

enum class Stage { kHandshake, kHead, kWebSocket, kAnswering, kLingering };

struct Connection {
    int fd = -1;
    std::unique_ptr<SSL, SslFree> ssl;
    std::string peer;
    Stage stage = Stage::kHandshake;
    bool showedToken = false;
    bool closed = false;
    bool wantsWrite = false;  // OpenSSL needs the socket writable to go on
    Clock::time_point accepted;
    Clock::time_point deadline;  // of the handshake/head, answering or lingering stage
    std::string in;              // the head, or WebSocket bytes not yet a whole frame
    std::size_t headSearched = 0;  // bytes of the head searched so far for what it still lacks
    std::string out;             // bytes for the peer not yet taken by the socket
    std::optional<Clock::time_point> outSince;
    std::size_t lingered = 0;
    // WebSocket
    std::optional<RemoteBridge::ClientId> client;
    IncomingFrameBudget budget{kFramesPerSecond, kFrameBurst};
    int refusals = 0;
    Clock::time_point lastHeard;
    Clock::time_point lastPing;
    std::optional<Clock::time_point> frameStarted;
};

std::string statusLine(int code) {
    switch (code) {
        case 200: return "200 OK";
        case 400: return "400 Bad Request";
        case 403: return "403 Forbidden";
        case 404: return "404 Not Found";
        case 405: return "405 Method Not Allowed";
        case 426: return "426 Upgrade Required";
        case 431: return "431 Request Header Fields Too Large";
        default: return "503 Service Unavailable";
    }
}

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
    void makeRoomFor(const std::string& peer);
    void service(Connection& c, Clock::time_point now);
    void readAvailable(Connection& c, Clock::time_point now);
    void take(Connection& c, const char* data, std::size_t size, Clock::time_point now);
    void headArrived(Connection& c, Clock::time_point now);
    void route(Connection& c, std::string_view head, Clock::time_point now);
    void openWebSocket(Connection& c, std::string_view head, Clock::time_point now);
    void framesArrived(Connection& c, Clock::time_point now);
    void handleFrame(Connection& c, const ws::Frame& frame, Clock::time_point now);
    const char* deliver(Connection& c, std::string_view frame);
    void answer(Connection& c, int code, const std::string& extraHeaders, std::string_view body,
                const char* contentType, Clock::time_point now);
    void closeWebSocket(Connection& c, std::uint16_t code, Clock::time_point now);
    void queue(Connection& c, std::string_view bytes, Clock::time_point now);
    bool flush(Connection& c);
    void checkClocks(Connection& c, Clock::time_point now);
    Clock::time_point nextDue(const Connection& c) const;
    void close(Connection& c);
    std::size_t tokenless(const std::string* peer) const;
    std::size_t withToken() const;

    const PageServerLimits limits_;
    const std::string token_;
    RemoteBridge& bridge_;
    ofLimitedLines& log_;
    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::optional<Clock::time_point> acceptPausedUntil_;
    std::vector<std::unique_ptr<Connection>> connections_;
};

PageServer::Loop::Loop(const PageServerOptions& options, RemoteBridge& bridge, ofLimitedLines& log)
    : limits_(options.limits), token_(options.token), bridge_(bridge), log_(log) {
    auto fail = [&](const std::string& what) {
        // The destructor does not run for a constructor that throws.
        if (context_ != nullptr) SSL_CTX_free(context_);
        for (int fd : {listener_, wakeRead_, wakeWrite_}) {
            if (fd >= 0) ::close(fd);
        }
        throw std::runtime_error(what);
    };
    context_ = SSL_CTX_new(TLS_server_method());
    if (context_ == nullptr) fail("no TLS context");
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
        listen(listener_, kListenBacklog) != 0) {
        fail(std::string(std::strerror(errno)));
    }
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) fail("no pipe");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
}

PageServer::Loop::~Loop() {
    for (auto& c : connections_) close(*c);
    for (int fd : {listener_, wakeRead_, wakeWrite_}) {
        if (fd >= 0) ::close(fd);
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
        for (auto& c : connections_) checkClocks(*c, now);
        connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                                          [](const std::unique_ptr<Connection>& c) { return c->closed; }),
                           connections_.end());

        std::optional<Clock::time_point> wakeAt = acceptPausedUntil_;
        polled.clear();
        polled.push_back({wakeRead_, POLLIN, 0});
        const bool accepting = !acceptPausedUntil_ || now >= *acceptPausedUntil_;
        if (accepting) acceptPausedUntil_.reset();
        polled.push_back({accepting ? listener_ : -1, POLLIN, 0});
        for (const auto& c : connections_) {
            const bool write = !c->out.empty() || c->wantsWrite;
            polled.push_back({c->fd, static_cast<short>(POLLIN | (write ? POLLOUT : 0)), 0});
            const Clock::time_point due = nextDue(*c);
            wakeAt = wakeAt ? std::min(*wakeAt, due) : due;
        }
        int timeout = -1;
        if (wakeAt) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*wakeAt - now).count();
            timeout = static_cast<int>(std::clamp<long long>(wait, 0, INT_MAX));
        }
        if (poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) break;
        if (stopping_) break;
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
            if (!c.closed && polled[i + 2].revents != 0) service(c, now);
        }
        if (polled[1].revents != 0) acceptSome(now);
    }

    // Stopping: every phone gets a close frame if its socket takes it now.
    for (auto& c : connections_) {
        if (c->closed) continue;
        if (c->stage == Stage::kWebSocket) {
            c->out += ws::closeFrame(ws::kCloseGoingAway);
            flush(*c);
        }
        close(*c);
    }
    connections_.clear();
}

std::size_t PageServer::Loop::tokenless(const std::string* peer) const {
    return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(), [&](const auto& c) {
        return !c->closed && !c->showedToken && (peer == nullptr || c->peer == *peer);
    }));
}

std::size_t PageServer::Loop::withToken() const {
    return static_cast<std::size_t>(std::count_if(connections_.begin(), connections_.end(),
                                                  [](const auto& c) { return !c->closed && c->showedToken; }));
}

void PageServer::Loop::acceptSome(Clock::time_point now) {
    const int on = 1;
    for (int k = 0; k < kAcceptsPerTurn; ++k) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const int fd = accept4(listener_, reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                acceptPausedUntil_ = now + kAcceptPauseWhenFull;
            }
            return;
        }
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        const std::string peer = text;
        // Every connection is a stranger's until it shows the token.
        if (tokenless(&peer) >= limits_.maxTokenlessPerAddress) {
            ::close(fd);
            continue;
        }
        if (tokenless(nullptr) >= limits_.maxTokenless) makeRoomFor(peer);
        // Answers go out in several small writes (the handshake's last
        // records, then the response): without this each waits for the
        // peer's delayed acknowledgement.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        c->ssl.reset(SSL_new(context_));
        if (!c->ssl || SSL_set_fd(c->ssl.get(), fd) != 1) {
            ::close(fd);
            continue;
        }
        SSL_set_accept_state(c->ssl.get());
        c->peer = peer;
        c->accepted = now;
        c->deadline = now + limits_.headDeadline;
        connections_.push_back(std::move(c));
    }
}

// All token-less places are taken: the address holding the most gives up its
// oldest, so one crowded address cannot lock the others out.
void PageServer::Loop::makeRoomFor(const std::string& peer) {
    std::map<std::string, std::size_t> held;
    for (const auto& c : connections_) {
        if (!c->closed && !c->showedToken) ++held[c->peer];
    }
    ++held[peer];
    const auto crowded = std::max_element(held.begin(), held.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    Connection* oldest = nullptr;
    for (const auto& c : connections_) {
        if (c->closed || c->showedToken || c->peer != crowded->first) continue;
        if (oldest == nullptr || c->accepted < oldest->accepted) oldest = c.get();
    }
    if (oldest != nullptr) close(*oldest);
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
    if (c.stage == Stage::kAnswering && c.out.empty()) {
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
        if (error == SSL_ERROR_WANT_READ) return;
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
            c.in.append(data, size);
            framesArrived(c, now);
            return;
        default:
            c.lingered += size;
            if (c.lingered > kMaxLingerBytes) close(c);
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
            if (c.in.size() > limits_.maxHeadBytes) answer(c, 431, "", "", nullptr, now);
            return;
        }
        // The request line is whole: read once.
        const std::optional<RequestLine> line = readRequestLine(c.in);
        if (!tokenMatches(token_, line->token)) {
            // The request line may carry a wrong guess of the token: not logged.
            note(log_, "refused " + c.peer + ": no valid token");
            answer(c, 403, "", "", nullptr, now);
            return;
        }
        if (withToken() >= limits_.maxWithToken) {
            note(log_, "turned away " + c.peer + ": " + std::to_string(limits_.maxWithToken) + " connections open");
            answer(c, 503, "", "", nullptr, now);
            return;
        }
        c.showedToken = true;
    }
    const std::size_t end = headEnd(c.in, from);
    if (end == std::string::npos) {
        if (c.in.size() > limits_.maxHeadBytes) answer(c, 431, "", "", nullptr, now);
        return;
    }
    route(c, std::string_view(c.in).substr(0, end), now);
}

void PageServer::Loop::route(Connection& c, std::string_view head, Clock::time_point now) {
    const RequestLine line = readRequestLine(head).value_or(RequestLine{});
    if (line.method != "GET") {
        answer(c, 405, "", "", nullptr, now);
    } else if (line.path == "/") {
        answer(c, 200, std::string("Content-Security-Policy: ") + kContentSecurityPolicy + "\r\n", phonePage(),
               "text/html; charset=utf-8", now);
    } else if (line.path == "/ws") {
        openWebSocket(c, head, now);
    } else {
        answer(c, 404, "", "", nullptr, now);
    }
}

void PageServer::Loop::openWebSocket(Connection& c, std::string_view head, Clock::time_point now) {
    const UpgradeHeaders h = readUpgradeHeaders(head);
    const std::string version = "Sec-WebSocket-Version: 13\r\n";
    if (!h.upgradeToWebSocket || !h.connectionUpgrade) {
        answer(c, 426, "Upgrade: websocket\r\nConnection: Upgrade\r\n" + version, "", nullptr, now);
        return;
    }
    if (h.key.empty() || h.version != "13") {
        answer(c, 400, version, "", nullptr, now);
        return;
    }
    const std::optional<RemoteBridge::ClientId> client = bridge_.open(c.peer);
    if (!client) {
        note(log_, "turned away " + c.peer + ": already " + std::to_string(kMaxPhones) + " phones");
        answer(c, 503, "", "", nullptr, now);
        return;
    }
    c.client = client;
    c.stage = Stage::kWebSocket;
    c.lastHeard = now;
    c.lastPing = now;
    // Frames the page sent right behind its request stay for the reader.
    c.in.erase(0, head.size());
    queue(c,
          "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
          "Sec-WebSocket-Accept: " + ws::acceptKey(h.key) + "\r\n\r\n",
          now);
    framesArrived(c, now);
}

void PageServer::Loop::framesArrived(Connection& c, Clock::time_point now) {
    std::size_t at = 0;
    ws::Frame frame;
    while (!c.closed && c.stage == Stage::kWebSocket) {
        std::size_t used = 0;
        const ws::ReadStatus status =
            ws::readClientFrame(std::string_view(c.in).substr(at), kMaxRemoteFrameBytes, frame, used);
        if (status == ws::ReadStatus::kIncomplete) break;
        if (status == ws::ReadStatus::kTooBig) {
            note(log_, "closed " + c.peer + ": frame larger than " + std::to_string(kMaxRemoteFrameBytes) + " bytes");
            closeWebSocket(c, ws::kCloseTooBig, now);
            return;
        }
        if (status == ws::ReadStatus::kProtocolError) {
            note(log_, "closed " + c.peer + ": not a WebSocket frame");
            closeWebSocket(c, ws::kCloseProtocolError, now);
            return;
        }
        at += used;
        c.lastHeard = now;
        handleFrame(c, frame, now);
    }
    if (c.stage != Stage::kWebSocket) return;
    const bool progressed = at > 0;
    c.in.erase(0, at);
    if (c.in.empty()) {
        c.frameStarted.reset();
    } else if (progressed || !c.frameStarted) {
        c.frameStarted = now;
    }
}

void PageServer::Loop::handleFrame(Connection& c, const ws::Frame& frame, Clock::time_point now) {
    const char* refusal = nullptr;
    if (!c.budget.take(now)) {
        refusal = "too many frames";
    } else if (frame.opcode == ws::kClose) {
        // The page ends: answer with its own code, as the protocol asks.
        const std::uint16_t code = frame.payload.size() >= 2
                                       ? static_cast<std::uint16_t>((static_cast<std::uint8_t>(frame.payload[0]) << 8) |
                                                                    static_cast<std::uint8_t>(frame.payload[1]))
                                       : ws::kCloseNormal;
        closeWebSocket(c, code, now);
        return;
    } else if (frame.opcode == ws::kPing) {
        queue(c, ws::serverFrame(ws::kPong, frame.payload), now);
        return;
    } else if (frame.opcode == ws::kPong) {
        return;  // hearing it was the point
    } else if (frame.opcode != ws::kText || !frame.final) {
        refusal = "not a single text frame";
    } else {
        refusal = deliver(c, frame.payload);
    }
    if (refusal == nullptr) return;
    ++c.refusals;
    note(log_, "dropped a frame from " + c.peer + " (" + refusal + "), " + std::to_string(c.refusals) + " so far");
    if (c.refusals >= kRefusalsBeforeClose) {
        note(log_, "closed " + c.peer + ": too many dropped frames");
        closeWebSocket(c, ws::kClosePolicyViolation, now);
    }
}

// Hands a valid record to the bridge; otherwise returns why not.
const char* PageServer::Loop::deliver(Connection& c, std::string_view frame) {
    const RemoteRecord record = parseRemoteFrame(frame);
    if (const auto* refused = std::get_if<RefusedFrame>(&record)) return refused->reason;
    if (const auto* list = std::get_if<TouchList>(&record)) bridge_.touches(*c.client, *list);
    if (const auto* reading = std::get_if<MotionReading>(&record)) bridge_.motion(*c.client, *reading);
    if (std::holds_alternative<ClearRequest>(record)) bridge_.clear(*c.client);
    return nullptr;
}

void PageServer::Loop::answer(Connection& c, int code, const std::string& extraHeaders, std::string_view body,
                              const char* contentType, Clock::time_point now) {
    const std::string status = statusLine(code);
    const std::string text = body.empty() ? status.substr(4) + "\n" : std::string();
    const std::string_view content = body.empty() ? std::string_view(text) : body;
    std::string response = "HTTP/1.1 " + status +
                           "\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\n"
                           "X-Content-Type-Options: nosniff\r\nConnection: close\r\nContent-Type: " +
                           (contentType != nullptr ? contentType : "text/plain; charset=utf-8") +
                           "\r\nContent-Length: " + std::to_string(content.size()) + "\r\n" + extraHeaders + "\r\n";
    response.append(content.data(), content.size());
    c.in.clear();
    c.in.shrink_to_fit();
    c.stage = Stage::kAnswering;
    // A stranger gets no more time to take its answer than to linger.
    c.deadline = now + (c.showedToken ? limits_.sendDeadline : limits_.lingerTime);
    queue(c, response, now);
    if (!flush(c)) close(c);
}

void PageServer::Loop::closeWebSocket(Connection& c, std::uint16_t code, Clock::time_point now) {
    if (c.client) {
        bridge_.close(*c.client);
        c.client.reset();
    }
    c.in.clear();
    c.frameStarted.reset();
    c.stage = Stage::kAnswering;
    c.deadline = now + limits_.lingerTime;
    queue(c, ws::closeFrame(code), now);
}

void PageServer::Loop::queue(Connection& c, std::string_view bytes, Clock::time_point now) {
    if (c.out.empty()) c.outSince = now;
    c.out.append(bytes.data(), bytes.size());
}

bool PageServer::Loop::flush(Connection& c) {
    while (!c.out.empty()) {
        ERR_clear_error();
        const int n = SSL_write(c.ssl.get(), c.out.data(), static_cast<int>(std::min<std::size_t>(c.out.size(), INT_MAX)));
        if (n > 0) {
            c.out.erase(0, static_cast<std::size_t>(n));
            continue;
        }
        const int error = SSL_get_error(c.ssl.get(), n);
        if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
            c.wantsWrite = c.wantsWrite || error == SSL_ERROR_WANT_WRITE;
            return true;
        }
        return false;
    }
    c.outSince.reset();
    return true;
}

void PageServer::Loop::checkClocks(Connection& c, Clock::time_point now) {
    if (c.closed) return;
    if (c.stage != Stage::kWebSocket) {
        if (now < c.deadline) return;
        if (c.stage == Stage::kHead || c.stage == Stage::kHandshake) {
            note(log_, "closed " + c.peer + ": no whole request within " + seconds(limits_.headDeadline));
        }
        close(c);
        return;
    }
    if (c.outSince && now - *c.outSince >= limits_.sendDeadline) {
        note(log_, "closed " + c.peer + ": does not take what is sent");
        close(c);
    } else if (c.out.size() > kMaxQueuedForPhone) {
        note(log_, "closed " + c.peer + ": does not read");
        close(c);
    } else if (c.frameStarted && now - *c.frameStarted >= limits_.midFrameDeadline) {
        note(log_, "closed " + c.peer + ": stalled in the middle of a frame");
        closeWebSocket(c, ws::kClosePolicyViolation, now);
    } else if (now - c.lastHeard >= limits_.silenceLimit) {
        note(log_, "closed " + c.peer + ": silent for " + seconds(limits_.silenceLimit));
        closeWebSocket(c, ws::kCloseGoingAway, now);
    } else if (now - std::max(c.lastHeard, c.lastPing) >= limits_.pingAfter) {
        queue(c, ws::serverFrame(ws::kPing, ""), now);
        c.lastPing = now;
    } else {
        return;
    }
    if (!c.closed && !flush(c)) close(c);
}

Clock::time_point PageServer::Loop::nextDue(const Connection& c) const {
    if (c.stage != Stage::kWebSocket) return c.deadline;
    Clock::time_point due = std::min(c.lastHeard + limits_.silenceLimit,
                                     std::max(c.lastHeard, c.lastPing) + limits_.pingAfter);
    if (c.outSince) due = std::min(due, *c.outSince + limits_.sendDeadline);
    if (c.frameStarted) due = std::min(due, *c.frameStarted + limits_.midFrameDeadline);
    return due;
}

void PageServer::Loop::close(Connection& c) {
    if (c.closed) return;
    c.closed = true;
    if (c.client) {
        bridge_.close(*c.client);
        c.client.reset();
    }
    c.ssl.reset();
    ::close(c.fd);
    c.fd = -1;
}

PageServer::PageServer(const PageServerOptions& options, RemoteBridge& bridge, ofLimitedLines& log)
    : loop_(std::make_unique<Loop>(options, bridge, log)), port_(loop_->port()) {
    thread_ = std::thread([this] { loop_->run(); });
}

PageServer::~PageServer() { stop(); }

void PageServer::stop() {
    if (stopped_) return;
    stopped_ = true;
    loop_->requestStop();
    thread_.join();
}
