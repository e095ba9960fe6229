// What the parameter benchmarks share: ports of their own, a controller's
// WebSocket to the sketch's parameter server, and percentiles.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/WebSocket.h>

namespace paramsbench {

// A TCP port nobody holds now.
inline int freeTcpPort() {
    Poco::Net::ServerSocket probe(Poco::Net::SocketAddress("127.0.0.1", 0));
    return probe.address().port();
}

// A controller's WebSocket to the parameter server on 127.0.0.1:port.
struct Controller {
    explicit Controller(int port) : session("127.0.0.1", static_cast<Poco::UInt16>(port)) {
        socket = std::make_unique<Poco::Net::WebSocket>(session, request, response);
    }
    void send(const std::string& packet) {
        socket->sendFrame(packet.data(), static_cast<int>(packet.size()), Poco::Net::WebSocket::FRAME_BINARY);
    }
    void command(const std::string& text) { socket->sendFrame(text.data(), static_cast<int>(text.size())); }
    Poco::Net::HTTPClientSession session;
    Poco::Net::HTTPRequest request{Poco::Net::HTTPRequest::HTTP_GET, "/", Poco::Net::HTTPMessage::HTTP_1_1};
    Poco::Net::HTTPResponse response;
    std::unique_ptr<Poco::Net::WebSocket> socket;
};

// The p-th fraction of the values (0: the least, 1: the most).
inline double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace paramsbench
