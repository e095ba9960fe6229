// Datagrams to a port on 127.0.0.1, as the tests and benchmarks send them to
// a receiver of their own: from a socket bound to a port the kernel picks,
// so a receiver can be checked for the sender it saw.
#pragma once

#include <cstddef>  // Required for: std::size_t
#include <string>

class LoopbackSender {
public:
    explicit LoopbackSender(int destinationPort);
    ~LoopbackSender();
    LoopbackSender(const LoopbackSender&) = delete;
    LoopbackSender& operator=(const LoopbackSender&) = delete;

    // One datagram. True when the kernel took all of it; what the receiving
    // socket has no room for is dropped on its side, so a flood never waits
    // for the reader.
    bool send(const char* data, std::size_t size);
    bool send(const std::string& bytes) { return send(bytes.data(), bytes.size()); }

    // The port it sends from.
    int port() const { return localPort_; }

private:
    int fd_;
    int localPort_ = 0;
    int destinationPort_;
};

// Sends one datagram to 127.0.0.1:port from a port the system picks.
void sendToLoopback(int port, const std::string& bytes);
