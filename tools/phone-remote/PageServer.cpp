// Poco's HTTPServer over a SecureServerSocket; handlers per request.
#include "PageServer.h"

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/URI.h>

#include "FrameBudget.h"
#include "PairingToken.h"
#include "PhonePage.h"
#include "RemoteInput.h"

using Poco::Net::HTTPResponse;
using Poco::Net::HTTPServerRequest;
using Poco::Net::HTTPServerResponse;

namespace {

// A line about what a peer did, under the program's rate limit.
void note(ofLimitedLines& log, const std::string& line) { log.print("phone-remote: %s\n", line.c_str()); }

// Connections at once: every phone's WebSocket holds one, and page loads
// and refused requests need a few more.
constexpr int kMaxConnectionThreads = static_cast<int>(kMaxPhones) + 8;
constexpr int kMaxQueuedConnections = 16;
constexpr int kListenBacklog = 64;
// A page load or handshake that stalls this long is dropped.
const Poco::Timespan kHttpTimeout(3, 0);
// How often an idle WebSocket looks at the stop flag.
const Poco::Timespan kIdlePoll(0, 200 * 1000);
// A client that stops in the middle of a frame for this long is closed.
const Poco::Timespan kMidFrameTimeout(3, 0);
const Poco::Timespan kSendTimeout(1, 0);
// Frames a page may send: touch moves and motion events are each about 60
// a second on phones, some report faster.
constexpr double kFramesPerSecond = 400;
constexpr double kFrameBurst = 200;
// Refused frames (bad, unknown, over budget) before the client is closed.
constexpr int kRefusalsBeforeClose = 50;

const char* const kContentSecurityPolicy =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; connect-src 'self'; "
    "img-src data:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

void noStoreHeaders(HTTPServerResponse& response) {
    response.set("Cache-Control", "no-store");
    response.set("Referrer-Policy", "no-referrer");
    response.set("X-Content-Type-Options", "nosniff");
}

void plainResponse(HTTPServerResponse& response, HTTPResponse::HTTPStatus status) {
    noStoreHeaders(response);
    response.setStatusAndReason(status);
    response.setContentType("text/plain; charset=utf-8");
    response.setKeepAlive(false);
    const std::string body = response.getReason() + "\n";
    response.setContentLength(static_cast<std::streamsize>(body.size()));
    response.send() << body;
}

class PlainHandler : public Poco::Net::HTTPRequestHandler {
public:
    explicit PlainHandler(HTTPResponse::HTTPStatus status) : status_(status) {}
    void handleRequest(HTTPServerRequest&, HTTPServerResponse& response) override { plainResponse(response, status_); }

private:
    HTTPResponse::HTTPStatus status_;
};

class PageHandler : public Poco::Net::HTTPRequestHandler {
public:
    void handleRequest(HTTPServerRequest&, HTTPServerResponse& response) override {
        noStoreHeaders(response);
        response.set("Content-Security-Policy", kContentSecurityPolicy);
        response.setContentType("text/html; charset=utf-8");
        response.setKeepAlive(false);
        const std::string_view page = phonePage();
        response.setContentLength(static_cast<std::streamsize>(page.size()));
        response.send().write(page.data(), static_cast<std::streamsize>(page.size()));
    }
};

class WebSocketHandler : public Poco::Net::HTTPRequestHandler {
public:
    WebSocketHandler(RemoteBridge& bridge, ofLimitedLines& log, const std::atomic<bool>& stopping)
        : bridge_(bridge), log_(log), stopping_(stopping) {}

    void handleRequest(HTTPServerRequest& request, HTTPServerResponse& response) override {
        const std::string peer = request.clientAddress().host().toString();
        const std::optional<RemoteBridge::ClientId> client = bridge_.open(peer);
        if (!client) {
            note(log_, "turned away " + peer + ": already " + std::to_string(kMaxPhones) + " phones");
            plainResponse(response, HTTPResponse::HTTP_SERVICE_UNAVAILABLE);
            return;
        }
        try {
            Poco::Net::WebSocket socket(request, response);
            serve(socket, *client, peer);
        } catch (const Poco::Net::WebSocketException& e) {
            note(log_, "closed " + peer + ": " + closeReason(e.code()));
        } catch (const Poco::TimeoutException&) {
            note(log_, "closed " + peer + ": stalled in the middle of a frame");
        } catch (const Poco::Exception&) {
            // The connection broke; the page will say so on the phone.
        }
        bridge_.close(*client);
    }

private:
    static std::string closeReason(int code) {
        if (code == Poco::Net::WebSocket::WS_ERR_PAYLOAD_TOO_BIG) return "frame larger than " + std::to_string(kMaxRemoteFrameBytes) + " bytes";
        if (code == Poco::Net::WebSocket::WS_ERR_INCOMPLETE_FRAME) return "incomplete frame";
        return "not a WebSocket";
    }

    void serve(Poco::Net::WebSocket& socket, RemoteBridge::ClientId client, const std::string& peer) {
        socket.setMaxPayloadSize(static_cast<int>(kMaxRemoteFrameBytes));
        socket.setReceiveTimeout(kMidFrameTimeout);
        socket.setSendTimeout(kSendTimeout);
        FrameBudget budget(kFramesPerSecond, kFrameBurst);
        int refusals = 0;
        char buffer[kMaxRemoteFrameBytes];
        while (!stopping_) {
            if (socket.available() <= 0 && !socket.poll(kIdlePoll, Poco::Net::Socket::SELECT_READ)) continue;
            int flags = 0;
            const int n = socket.receiveFrame(buffer, static_cast<int>(sizeof buffer), flags);
            const int opcode = flags & Poco::Net::WebSocket::FRAME_OP_BITMASK;
            if ((n == 0 && flags == 0) || opcode == Poco::Net::WebSocket::FRAME_OP_CLOSE) return;
            if (opcode == Poco::Net::WebSocket::FRAME_OP_PING || opcode == Poco::Net::WebSocket::FRAME_OP_PONG) continue;
            const char* refusal = nullptr;
            if (opcode != Poco::Net::WebSocket::FRAME_OP_TEXT || (flags & Poco::Net::WebSocket::FRAME_FLAG_FIN) == 0) {
                refusal = "not a single text frame";
            } else if (!budget.take(FrameBudget::Clock::now())) {
                refusal = "too many frames";
            } else {
                refusal = deliver(client, std::string_view(buffer, static_cast<std::size_t>(n)));
            }
            if (refusal == nullptr) continue;
            ++refusals;
            note(log_, "dropped a frame from " + peer + " (" + refusal + "), " + std::to_string(refusals) +
                       " so far");
            if (refusals >= kRefusalsBeforeClose) {
                note(log_, "closed " + peer + ": too many dropped frames");
                socket.shutdown(Poco::Net::WebSocket::WS_POLICY_VIOLATION);
                return;
            }
        }
        socket.shutdown(Poco::Net::WebSocket::WS_ENDPOINT_GOING_AWAY);
    }

    // Hands a valid record to the bridge; otherwise returns why not.
    const char* deliver(RemoteBridge::ClientId client, std::string_view frame) {
        const RemoteRecord record = parseRemoteFrame(frame);
        if (const auto* refused = std::get_if<RefusedFrame>(&record)) return refused->reason;
        if (const auto* list = std::get_if<TouchList>(&record)) bridge_.touches(client, *list);
        if (const auto* reading = std::get_if<MotionReading>(&record)) bridge_.motion(client, *reading);
        return nullptr;
    }

    RemoteBridge& bridge_;
    ofLimitedLines& log_;
    const std::atomic<bool>& stopping_;
};

class Router : public Poco::Net::HTTPRequestHandlerFactory {
public:
    Router(std::string token, RemoteBridge& bridge, ofLimitedLines& log, const std::atomic<bool>& stopping)
        : token_(std::move(token)), bridge_(bridge), log_(log), stopping_(stopping) {}

    Poco::Net::HTTPRequestHandler* createRequestHandler(const HTTPServerRequest& request) override {
        std::string path;
        std::string presented;
        try {
            const Poco::URI uri(request.getURI());
            path = uri.getPath();
            for (const auto& [name, value] : uri.getQueryParameters()) {
                if (name == "t") presented = value;
            }
        } catch (const Poco::Exception&) {
            path.clear();
        }
        if (!tokenMatches(token_, presented)) {
            // The request line may carry a wrong guess of the token: not logged.
            note(log_, "refused " + request.clientAddress().host().toString() + ": no valid token");
            return new PlainHandler(HTTPResponse::HTTP_FORBIDDEN);
        }
        if (request.getMethod() != Poco::Net::HTTPRequest::HTTP_GET) return new PlainHandler(HTTPResponse::HTTP_METHOD_NOT_ALLOWED);
        if (path == "/") return new PageHandler;
        if (path == "/ws") return new WebSocketHandler(bridge_, log_, stopping_);
        return new PlainHandler(HTTPResponse::HTTP_NOT_FOUND);
    }

private:
    std::string token_;
    RemoteBridge& bridge_;
    ofLimitedLines& log_;
    const std::atomic<bool>& stopping_;
};

}  // namespace

PageServer::PageServer(const PageServerOptions& options, RemoteBridge& bridge, ofLimitedLines& log)
    : threads_(2, kMaxConnectionThreads) {
    Poco::Net::Context::Ptr context = new Poco::Net::Context(
        Poco::Net::Context::TLS_SERVER_USE, options.privateKeyFile, options.certificateFile, "",
        Poco::Net::Context::VERIFY_NONE, 9, false, "HIGH:!aNULL:!MD5");
    context->requireMinimumProtocol(Poco::Net::Context::PROTO_TLSV1_2);
    // Poco's address-and-port constructor also sets SO_REUSEPORT, which lets
    // a second program of the same user share the port and take half of
    // the phones: bind without it.
    Poco::Net::SecureServerSocket socket(context);
    socket.bind(Poco::Net::SocketAddress(options.bindAddress, static_cast<Poco::UInt16>(options.port)), true, false);
    socket.listen(kListenBacklog);
    port_ = socket.address().port();

    Poco::Net::HTTPServerParams::Ptr params = new Poco::Net::HTTPServerParams;
    params->setMaxThreads(kMaxConnectionThreads);
    params->setMaxQueued(kMaxQueuedConnections);
    params->setTimeout(kHttpTimeout);
    params->setKeepAlive(false);
    server_ = std::make_unique<Poco::Net::HTTPServer>(new Router(options.token, bridge, log, stopping_), threads_,
                                                      socket, params);
    server_->start();
}

PageServer::~PageServer() { stop(); }

void PageServer::stop() {
    if (stopped_) return;
    stopped_ = true;
    stopping_ = true;
    server_->stopAll(false);
    threads_.joinAll();
}
