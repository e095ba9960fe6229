// One thread, one poll loop, every socket non-blocking, TLS through OpenSSL's
// non-blocking calls. Each connection moves through stages:
//
//   handshake -> head -> answering -> lingering -> closed
//                    \-> WebSocket -> answering (the close frame) -> ...
//
// The door says when a connection that has not shown the token must go;
// the desk reads the head and answers it; a WebSocket's rules are its
// session's; every other stage has a deadline, so no peer can keep a
// connection in one for longer than the limits say, and no peer is ever
// waited for. This file keeps the sockets: listening, accepting, polling
// and closing.
#include "PageServer.h"

#include <arpa/inet.h>    // Required for: inet_ntop
#include <fcntl.h>        // Required for: O_NONBLOCK, O_CLOEXEC
#include <netinet/in.h>   // Required for: sockaddr_in
#include <netinet/tcp.h>  // Required for: TCP_NODELAY
#include <poll.h>         // Required for: poll
#include <signal.h>       // Required for: pthread_sigmask
#include <sys/socket.h>   // Required for: accept4
#include <unistd.h>       // Required for: close, pipe2, read, write

#include <algorithm>
#include <cerrno>
#include <climits>
#include <stdexcept>

#include "PageServerLoop.h"
#include "SecondsText.h"

PageServer::Loop::Loop(const PageServerOptions& options, RemoteBridge& bridge, ofLimitedLines& log)
    : limits_(options.limits),
      bridge_(bridge),
      controls_(options.controls),
      log_(log),
      door_(options.limits),
      desk_(options.limits, options.token, door_, bridge),
      listener_(options.bindAddress, options.port, options.certificateFile, options.privateKeyFile,
                options.limits.listenBacklog) {
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipe");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    if (controls_ != nullptr) {
        controls_->onChange([fd = wakeWrite_] {
            const char byte = 1;
            [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
        });
    }
}

PageServer::Loop::~Loop() {
    for (auto& c : connections_) {
        close(*c);
    }
    ::close(wakeRead_);
    ::close(wakeWrite_);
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
        DoorPolicy::Closings closings;
        door_.tick(now, closings);
        follow(closings);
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
        polled.push_back({accepting ? listener_.fd() : -1, POLLIN, 0});
        for (const auto& c : connections_) {
            const bool write = !nothingToSend(*c) || c->tls->wantsWrite();
            polled.push_back({c->tls->fd(), static_cast<short>(POLLIN | (write ? POLLOUT : 0)), 0});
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
        const int fd =
            accept4(listener_.fd(), reinterpret_cast<sockaddr*>(&from), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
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
        c->tls = std::make_unique<TlsStream>(fd);
        c->request.visitor = c->visitor;
        c->request.peer = text;
        DoorPolicy::Closings displaced;
        door_.arrive(c->visitor, text, now, displaced);
        follow(displaced);
        const bool begun = c->tls->begin(listener_.context());
        byVisitor_[c->visitor] = c.get();
        connections_.push_back(std::move(c));
        if (!begun) {
            close(*connections_.back());
        }
    }
}

void PageServer::Loop::follow(const DoorPolicy::Closings& closings) {
    for (const DoorPolicy::Closing& closing : closings) {
        Connection& c = *byVisitor_.at(closing.visitor);
        if (closing.reason == DoorPolicy::CloseReason::kHeadDeadline) {
            note("closed " + c.request.peer + ": no whole request within " + secondsText(limits_.headDeadline));
        }
        close(c);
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
    c.tls->close();
    door_.leave(c.visitor);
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
