// Poco's TCP server runs each connection on a thread of a pool of our own;
// a filter before its queue and a reaper thread hold the door
// (ofxOscQueryDoor); Poco's HTTP connection parses each request and hands it
// to our handlers; an upgraded connection stays on its thread as one
// WebSocket session.
#include "ofxOscQueryServer.h"

#include <algorithm>           // Required for: std::find, std::min
#include <chrono>              // Required for: deadlines and the session's turns
#include <condition_variable>  // Required for: waking the reaper to stop
#include <map>
#include <mutex>
#include <thread>

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServerConnection.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerRequestImpl.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/TCPServer.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/ThreadPool.h>

#include "ofLimitedLines.h"
#include "ofxOscQueryDoor.h"
#include "ofxOscQueryFrames.h"
#include "ofxOscQueryListener.h"
#include "ofxOscQueryPackets.h"
#include "ofxOscQueryRequest.h"

using Poco::Net::HTTPResponse;
using Clock = std::chrono::steady_clock;

namespace {

Poco::Timespan toTimespan(Clock::duration duration) {
    return Poco::Timespan(std::chrono::duration_cast<std::chrono::microseconds>(duration).count());
}

// How often a session looks for values to send and the reaper for late
// requests: the delay a listener's value may wait.
constexpr std::chrono::milliseconds kSessionTurn{5};
constexpr std::chrono::milliseconds kReaperTurn{50};

}  // namespace

struct ofxOscQueryServer::Impl {
    Impl(std::vector<ofxOscQueryMethod> methodList, ofxOscQueryHost hostInfo, SetHandler setHandler,
         ofxOscQueryLimits limitSet)
        : limits(limitSet),
          methods(std::move(methodList)),
          host(std::move(hostInfo)),
          onSet(std::move(setHandler)),
          door(limitSet),
          refusals("parameter server: %ld more refusals not shown\n", std::chrono::seconds(5), 10) {}

    // The door's side, called from Poco's accept thread, the connections'
    // threads and the reaper.
    bool admit(const Poco::Net::StreamSocket& socket);
    bool knows(const Poco::Net::Socket& socket);
    ofxOscQueryDoor::Visitor visitorOf(const Poco::Net::Socket& socket);
    void depart(const Poco::Net::Socket& socket);
    bool upgrade(const Poco::Net::Socket& socket);
    void shutDown(const std::vector<ofxOscQueryDoor::Visitor>& visitors);
    void reap();

    void answer(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response);
    void serveWebSocket(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response);

    const ofxOscQueryLimits limits;
    std::vector<ofxOscQueryMethod> methods;
    ofxOscQueryHost host;
    SetHandler onSet;
    std::unique_ptr<ofxOscQueryNamespace> tree;

    std::mutex doorMutex;
    ofxOscQueryDoor door;
    struct Guest {
        ofxOscQueryDoor::Visitor visitor;
        Poco::Net::StreamSocket socket;  // a handle, to shut it from the reaper
    };
    // Keyed by the socket's implementation, which Poco shares between the
    // copies of one connection's socket and keeps alive while we hold one.
    std::map<const Poco::Net::SocketImpl*, Guest> guests;
    std::map<ofxOscQueryDoor::Visitor, const Poco::Net::SocketImpl*> guestOf;
    ofxOscQueryDoor::Visitor nextVisitor = 1;

    std::mutex sessionsMutex;
    std::vector<std::shared_ptr<ofxOscQueryListener>> sessions;

    std::atomic<bool> stopping{false};
    std::mutex reaperMutex;
    std::condition_variable reaperWake;
    std::thread reaper;

    std::unique_ptr<Poco::ThreadPool> pool;
    std::unique_ptr<Poco::Net::TCPServer> server;
    Poco::Net::HTTPServerParams::Ptr params;
    ofLimitedLines refusals;
};

bool ofxOscQueryServer::Impl::admit(const Poco::Net::StreamSocket& socket) {
    if (stopping) {
        return false;
    }
    std::string address;
    try {
        address = socket.peerAddress().host().toString();
    } catch (const Poco::Exception&) {
        return false;  // gone before we looked
    }
    std::vector<ofxOscQueryDoor::Visitor> close;
    bool admitted = false;
    {
        std::lock_guard<std::mutex> lock(doorMutex);
        const ofxOscQueryDoor::Visitor visitor = nextVisitor++;
        admitted = door.arrive(visitor, address, Clock::now(), close);
        if (admitted) {
            guests[socket.impl()] = Guest{visitor, socket};
            guestOf[visitor] = socket.impl();
        }
    }
    shutDown(close);
    if (!admitted) {
        refusals.print("parameter server: refused a connection from %s (its share is taken)\n", address.c_str());
    }
    return admitted;
}

bool ofxOscQueryServer::Impl::knows(const Poco::Net::Socket& socket) {
    std::lock_guard<std::mutex> lock(doorMutex);
    return guests.count(socket.impl()) != 0;
}

void ofxOscQueryServer::Impl::depart(const Poco::Net::Socket& socket) {
    std::lock_guard<std::mutex> lock(doorMutex);
    const auto found = guests.find(socket.impl());
    if (found != guests.end()) {
        door.leave(found->second.visitor);
        guestOf.erase(found->second.visitor);
        guests.erase(found);
    }
}

bool ofxOscQueryServer::Impl::upgrade(const Poco::Net::Socket& socket) {
    std::lock_guard<std::mutex> lock(doorMutex);
    const auto found = guests.find(socket.impl());
    return found != guests.end() && door.upgrade(found->second.visitor);
}

// Shut, not closed: the connection's own thread still holds the socket and
// sees its reads and writes fail at once.
void ofxOscQueryServer::Impl::shutDown(const std::vector<ofxOscQueryDoor::Visitor>& visitors) {
    std::vector<Poco::Net::StreamSocket> sockets;
    {
        std::lock_guard<std::mutex> lock(doorMutex);
        for (ofxOscQueryDoor::Visitor visitor : visitors) {
            const auto found = guestOf.find(visitor);
            if (found != guestOf.end()) {
                sockets.push_back(guests.at(found->second).socket);
                guests.erase(found->second);
                guestOf.erase(found);
            }
        }
    }
    for (Poco::Net::StreamSocket& socket : sockets) {
        try {
            socket.shutdown();
        } catch (const Poco::Exception&) {
            // Already closed by its peer: nothing left to do.
        }
    }
}

void ofxOscQueryServer::Impl::reap() {
    std::unique_lock<std::mutex> lock(reaperMutex);
    while (!stopping) {
        reaperWake.wait_for(lock, kReaperTurn);
        std::vector<ofxOscQueryDoor::Visitor> late;
        {
            std::lock_guard<std::mutex> doorLock(doorMutex);
            door.tick(Clock::now(), late);
        }
        shutDown(late);
    }
}

namespace {

void sendEmpty(Poco::Net::HTTPServerResponse& response, HTTPResponse::HTTPStatus status) {
    response.setStatus(status);
    response.setContentLength(0);
    response.setKeepAlive(false);
    response.send();
}

class AnswerHandler : public Poco::Net::HTTPRequestHandler {
public:
    explicit AnswerHandler(ofxOscQueryServer::Impl& impl) : impl_(impl) {}
    void handleRequest(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) override {
        impl_.answer(request, response);
    }

private:
    ofxOscQueryServer::Impl& impl_;
};

class HandlerFactory : public Poco::Net::HTTPRequestHandlerFactory {
public:
    explicit HandlerFactory(ofxOscQueryServer::Impl& impl) : impl_(impl) {}
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override {
        return new AnswerHandler(impl_);
    }

private:
    ofxOscQueryServer::Impl& impl_;
};

// One accepted connection: Poco's HTTP connection, run only for those the
// door still knows, and the door told when it ends however it ends.
class DoorConnection : public Poco::Net::TCPServerConnection {
public:
    DoorConnection(const Poco::Net::StreamSocket& socket, ofxOscQueryServer::Impl& impl)
        : Poco::Net::TCPServerConnection(socket), impl_(impl) {}
    void run() override {
        struct Departure {
            ofxOscQueryServer::Impl& impl;
            const Poco::Net::Socket& socket;
            ~Departure() { impl.depart(socket); }
        } departure{impl_, socket()};
        if (!impl_.knows(socket())) {
            return;  // made room for another while it waited in the queue
        }
        Poco::Net::HTTPServerConnection http(socket(), impl_.params, new HandlerFactory(impl_));
        http.run();
    }

private:
    ofxOscQueryServer::Impl& impl_;
};

class DoorConnectionFactory : public Poco::Net::TCPServerConnectionFactory {
public:
    explicit DoorConnectionFactory(ofxOscQueryServer::Impl& impl) : impl_(impl) {}
    Poco::Net::TCPServerConnection* createConnection(const Poco::Net::StreamSocket& socket) override {
        return new DoorConnection(socket, impl_);
    }

private:
    ofxOscQueryServer::Impl& impl_;
};

class DoorFilter : public Poco::Net::TCPServerConnectionFilter {
public:
    explicit DoorFilter(ofxOscQueryServer::Impl& impl) : impl_(impl) {}
    bool accept(const Poco::Net::StreamSocket& socket) override { return impl_.admit(socket); }

private:
    ofxOscQueryServer::Impl& impl_;
};

}  // namespace

void ofxOscQueryServer::Impl::answer(Poco::Net::HTTPServerRequest& request, Poco::Net::HTTPServerResponse& response) {
    const ofxOscQueryDecision decision = ofxOscQueryDecide(ofxOscQueryRequestOf(request), *tree, limits);
    if (decision.webSocket) {
        serveWebSocket(request, response);
        return;
    }
    const ofxOscQueryAnswer& answer = decision.answer;
    if (answer.status != 200) {
        sendEmpty(response, static_cast<HTTPResponse::HTTPStatus>(answer.status));
        return;
    }
    response.setStatus(HTTPResponse::HTTP_OK);
    response.setContentType("application/json");
    response.setKeepAlive(false);
    response.sendBuffer(answer.body.data(), answer.body.size());
}

void ofxOscQueryServer::Impl::serveWebSocket(Poco::Net::HTTPServerRequest& request,
                                             Poco::Net::HTTPServerResponse& response) {
    auto& requestImpl = dynamic_cast<Poco::Net::HTTPServerRequestImpl&>(request);
    if (!upgrade(requestImpl.socket())) {
        sendEmpty(response, HTTPResponse::HTTP_SERVICE_UNAVAILABLE);
        return;
    }
    std::unique_ptr<Poco::Net::WebSocket> socket;
    try {
        socket = std::make_unique<Poco::Net::WebSocket>(request, response);
    } catch (const Poco::Net::WebSocketException&) {
        sendEmpty(response, HTTPResponse::HTTP_BAD_REQUEST);
        return;
    }
    Poco::Net::WebSocket& ws = *socket;
    ws.setReceiveTimeout(toTimespan(limits.midFrameDeadline));
    ws.setSendTimeout(toTimespan(limits.sendDeadline));
    auto listener = std::make_shared<ofxOscQueryListener>(*tree, limits);
    {
        std::lock_guard<std::mutex> lock(sessionsMutex);
        sessions.push_back(listener);
    }
    std::vector<char> frame(static_cast<std::size_t>(limits.maxFrameBytes));
    ofxOscQueryFrames frames(*tree, *listener, onSet, refusals);
    Clock::time_point lastHeard = Clock::now();
    bool pinged = false;
    try {
        while (!stopping && frames.refused() < limits.refusalsBeforeClose) {
            const Clock::time_point now = Clock::now();
            if (now - lastHeard >= limits.silenceLimit) {
                break;
            }
            if (!pinged && now - lastHeard >= limits.pingAfter) {
                ws.sendFrame(nullptr, 0, Poco::Net::WebSocket::FRAME_FLAG_FIN | Poco::Net::WebSocket::FRAME_OP_PING);
                pinged = true;
            }
            for (const std::string& packet : listener->take()) {
                ws.sendFrame(packet.data(), static_cast<int>(packet.size()), Poco::Net::WebSocket::FRAME_BINARY);
            }
            if (!ws.poll(toTimespan(kSessionTurn), Poco::Net::Socket::SELECT_READ | Poco::Net::Socket::SELECT_ERROR)) {
                continue;
            }
            int flags = 0;
            const int received = ws.receiveFrame(frame.data(), static_cast<int>(frame.size()), flags);
            if (received == 0 && flags == 0) {
                break;  // the peer closed the connection
            }
            lastHeard = Clock::now();
            pinged = false;
            const ofxOscQueryFrames::Reply reply =
                frames.take(flags, frame.data(), static_cast<std::size_t>(received), lastHeard);
            if (reply == ofxOscQueryFrames::Reply::kClose) {
                ws.sendFrame(frame.data(), std::min(received, 2),
                             Poco::Net::WebSocket::FRAME_FLAG_FIN | Poco::Net::WebSocket::FRAME_OP_CLOSE);
                break;
            }
            if (reply == ofxOscQueryFrames::Reply::kPong) {
                ws.sendFrame(frame.data(), received,
                             Poco::Net::WebSocket::FRAME_FLAG_FIN | Poco::Net::WebSocket::FRAME_OP_PONG);
            }
        }
        if (frames.refused() >= limits.refusalsBeforeClose) {
            refusals.print("parameter server: closed a WebSocket after %d refused frames\n", frames.refused());
        }
    } catch (const Poco::Exception&) {
        // Too big a frame, a stall inside one, an answer not taken in time or
        // a reset: each ends this client alone.
    }
    {
        std::lock_guard<std::mutex> lock(sessionsMutex);
        sessions.erase(std::find(sessions.begin(), sessions.end(), listener));
    }
}

ofxOscQueryServer::ofxOscQueryServer(std::vector<ofxOscQueryMethod> methods, ofxOscQueryHost host, SetHandler onSet,
                                     ofxOscQueryLimits limits)
    : impl_(std::make_unique<Impl>(std::move(methods), std::move(host), std::move(onSet), limits)) {}

ofxOscQueryServer::~ofxOscQueryServer() { stop(); }

bool ofxOscQueryServer::start(const std::string& bindAddress, int port) {
    Impl& impl = *impl_;
    Poco::Net::ServerSocket listener;
    try {
        // SO_REUSEADDR for a restart over connections still in TIME_WAIT, but
        // not SO_REUSEPORT (Poco sets both by default): a second program on
        // the port would silently take half of the controllers.
        listener.bind(Poco::Net::SocketAddress(bindAddress, static_cast<Poco::UInt16>(port)), true, false);
        listener.listen(64);
    } catch (const Poco::Exception& e) {
        error_ = e.displayText();
        return false;
    }
    impl.host.wsPort = listener.address().port();
    impl.tree = std::make_unique<ofxOscQueryNamespace>(impl.methods, impl.host);

    const ofxOscQueryLimits& limits = impl.limits;
    const int threads = std::max(limits.maxThreads, static_cast<int>(limits.maxRequests + limits.maxWebSockets));
    impl.params = new Poco::Net::HTTPServerParams;
    impl.params->setMaxThreads(threads);
    impl.params->setMaxQueued(limits.maxQueued);
    impl.params->setThreadIdleTime(Poco::Timespan(10, 0));
    // Per read; the door's deadline bounds the whole request.
    impl.params->setTimeout(toTimespan(limits.requestDeadline));
    impl.params->setKeepAlive(false);
    impl.params->setKeepAliveTimeout(Poco::Timespan(1, 0));
    impl.params->setMaxKeepAliveRequests(1);
    impl.params->setServerName(impl.host.name);
    impl.params->setSoftwareVersion("");

    impl.pool = std::make_unique<Poco::ThreadPool>(2, threads + 2);
    impl.server =
        std::make_unique<Poco::Net::TCPServer>(new DoorConnectionFactory(impl), *impl.pool, listener, impl.params);
    impl.server->setConnectionFilter(new DoorFilter(impl));
    impl.server->start();
    impl.reaper = std::thread([&impl] { impl.reap(); });
    return true;
}

int ofxOscQueryServer::port() const { return impl_->server ? impl_->server->port() : 0; }

const ofxOscQueryNamespace* ofxOscQueryServer::tree() const { return impl_->tree.get(); }

void ofxOscQueryServer::publish(const std::string& path, const nlohmann::json& value) {
    Impl& impl = *impl_;
    if (!impl.tree) {
        // Not serving yet: the tree start() builds will hold it.
        for (ofxOscQueryMethod& method : impl.methods) {
            if (method.path == path) {
                method.value = value;
            }
        }
        return;
    }
    const ofxOscQueryMethod* method = impl.tree->find(path);
    if (method == nullptr || !impl.tree->setValue(path, value)) {
        return;
    }
    const std::string packet = ofxOscQueryEncode(path, method->typeTags, value);
    if (packet.empty()) {
        return;
    }
    std::lock_guard<std::mutex> lock(impl.sessionsMutex);
    for (const auto& session : impl.sessions) {
        session->offer(path, packet);
    }
}

void ofxOscQueryServer::stop() {
    Impl& impl = *impl_;
    if (!impl.server) {
        return;
    }
    impl.stopping = true;
    impl.reaperWake.notify_all();
    impl.reaper.join();
    impl.server->stop();
    std::vector<ofxOscQueryDoor::Visitor> everyone;
    {
        std::lock_guard<std::mutex> lock(impl.doorMutex);
        for (const auto& [visitor, socket] : impl.guestOf) {
            everyone.push_back(visitor);
        }
    }
    impl.shutDown(everyone);
    impl.pool->joinAll();
    impl.server.reset();
    impl.pool.reset();
}

std::size_t ofxOscQueryServer::openRequests() const {
    std::lock_guard<std::mutex> lock(impl_->doorMutex);
    return impl_->door.requests();
}

std::size_t ofxOscQueryServer::openWebSockets() const {
    std::lock_guard<std::mutex> lock(impl_->doorMutex);
    return impl_->door.webSockets();
}
