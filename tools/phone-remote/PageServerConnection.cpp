// One connection's turn: its TLS handshake, its head through the desk, its
// WebSocket through the session to the bridge, what is left to send, and
// the deadlines of answering and lingering.
#include <cstddef>

#include "PageServerLoop.h"

namespace {

constexpr std::size_t kReadChunk = 4096;

}  // namespace

void PageServer::Loop::service(Connection& c, Clock::time_point now) {
    c.tls->clearWants();
    if (c.stage == Stage::kHandshake) {
        const TlsStream::Progress progress = c.tls->handshake();
        if (progress != TlsStream::Progress::kDone) {
            if (progress == TlsStream::Progress::kBroken) {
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
        c.tls->finishSending();
        c.stage = Stage::kLingering;
        c.deadline = now + limits_.lingerTime;
    }
    readAvailable(c, now);
}

void PageServer::Loop::readAvailable(Connection& c, Clock::time_point now) {
    char buffer[kReadChunk];
    while (!c.closed) {
        std::size_t got = 0;
        const TlsStream::Progress progress = c.tls->read(buffer, sizeof buffer, got);
        if (progress == TlsStream::Progress::kLater) {
            return;
        }
        if (progress == TlsStream::Progress::kBroken) {
            close(c);  // the peer closed, or the connection broke
            return;
        }
        take(c, buffer, got, now);
    }
}

void PageServer::Loop::take(Connection& c, const char* data, std::size_t size, Clock::time_point now) {
    switch (c.stage) {
        case Stage::kHead: requestMoved(c, desk_.take(c.request, std::string_view(data, size), now), now); return;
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

// Hands the session's records to the bridge (before any close, so a clear
// asked for just before the page closes still goes out), its lines to the
// log, and follows its verdict.
void PageServer::Loop::sessionMoved(Connection& c, Clock::time_point now) {
    for (const std::string& line : c.session->takeNotes()) {
        note(line);
    }
    for (const RemoteRecord& record : c.session->takeRecords()) {
        bridge_.take(*c.client, record);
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

// Follows the desk's reply: the lines for the log, then the answer or the
// WebSocket.
void PageServer::Loop::requestMoved(Connection& c, RequestDesk::Reply reply, Clock::time_point now) {
    for (const std::string& line : reply.notes) {
        note(line);
    }
    if (reply.next == RequestDesk::Next::kReadMore) {
        return;
    }
    c.out += reply.bytes;
    if (reply.next == RequestDesk::Next::kWebSocket) {
        c.client = reply.client;
        c.session = std::move(reply.session);
        c.stage = Stage::kWebSocket;
        sessionMoved(c, now);
        return;
    }
    c.stage = Stage::kAnswering;
    // A stranger gets no more time to take its answer than to linger.
    c.deadline = now + (c.request.showedToken ? limits_.sendDeadline : limits_.lingerTime);
    if (!flush(c)) {
        close(c);
    }
}

// Writes what the socket takes at once: the server's own bytes first, then
// the session's. False when the connection broke.
bool PageServer::Loop::flush(Connection& c) {
    while (!c.out.empty()) {
        const long n = c.tls->write(c.out);
        if (n <= 0) {
            return n == 0;
        }
        c.out.erase(0, static_cast<std::size_t>(n));
    }
    while (c.session && !c.session->outgoing().empty()) {
        const long n = c.tls->write(c.session->outgoing());
        if (n <= 0) {
            return n == 0;
        }
        c.session->sent(static_cast<std::size_t>(n));
    }
    return true;
}

// The controls' news goes to a page only once it took everything sent
// before, so what waits for a slow page is the board's newest values, not a
// queue, and a page's unread bytes stay under one message.
void PageServer::Loop::feedControls(Connection& c, Clock::time_point now) {
    if (controls_ == nullptr || c.closed || c.stage != Stage::kWebSocket || !nothingToSend(c)) {
        return;
    }
    if (const std::optional<std::string> news = controls_->newsFor(c.controlsFeed)) {
        c.session->sendText(*news, now);
        if (!flush(c)) {
            close(c);
        }
    }
}

void PageServer::Loop::checkClocks(Connection& c, Clock::time_point now) {
    if (c.closed) {
        return;
    }
    switch (c.stage) {
        case Stage::kHandshake:
        case Stage::kHead: return;  // the door keeps these clocks
        case Stage::kWebSocket:
            c.session->tick(now);
            sessionMoved(c, now);
            feedControls(c, now);
            return;
        case Stage::kAnswering:
        case Stage::kLingering:
            if (now >= c.deadline) {
                close(c);
            }
            return;
    }
}

std::optional<PageServer::Loop::Clock::time_point> PageServer::Loop::nextDue(const Connection& c) const {
    switch (c.stage) {
        case Stage::kWebSocket: return c.session->nextDue();
        case Stage::kAnswering:
        case Stage::kLingering: return c.deadline;
        default: return std::nullopt;
    }
}
