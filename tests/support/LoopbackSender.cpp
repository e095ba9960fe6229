// Plain POSIX UDP: the same socket for a single test datagram and for a
// benchmark's flood.
#include "LoopbackSender.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>  // Required for: std::uint16_t
#include <cstring>  // Required for: std::strerror()
#include <stdexcept>

namespace {

// Sends datagrams over IPv4 loopback from a socket that the constructor opens, binds and keeps
// until destruction. Binding to port 0 lets the kernel choose the sending port, which getsockname
// then reads back for port(). Each send builds the destination address anew from the stored port.
sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

}  // namespace

LoopbackSender::LoopbackSender(int destinationPort)
    : fd_(socket(AF_INET, SOCK_DGRAM, 0)), destinationPort_(destinationPort) {
    if (fd_ < 0) {
        throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    }
    sockaddr_in bound = loopback(0);
    socklen_t length = sizeof bound;
    if (bind(fd_, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
        // close may overwrite errno, so it is saved first. The destructor does not run when a
        // constructor throws, hence the close by hand.
        const int error = errno;
        close(fd_);
        throw std::runtime_error(std::string("bind to 127.0.0.1: ") + std::strerror(error));
    }
    localPort_ = ntohs(bound.sin_port);
}

LoopbackSender::~LoopbackSender() { close(fd_); }

bool LoopbackSender::send(const char* data, std::size_t size) {
    const sockaddr_in to = loopback(destinationPort_);
    // A failed sendto returns -1, which matches no ordinary size, so it comes out as false.
    return sendto(fd_, data, size, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) == static_cast<ssize_t>(size);
}

void sendToLoopback(int port, const std::string& bytes) { LoopbackSender(port).send(bytes); }
