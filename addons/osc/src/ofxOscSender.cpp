// Encodes messages and bundles with oscpack's packet stream and writes each
// as one datagram on a connected UDP socket of our own. oscpack's transmit
// socket would do the writing too, but it drops send()'s result, so a port
// nobody listens on could never be told apart from a delivered packet, and it
// turns a host it cannot find into 0.0.0.0, which Linux delivers locally.
#include "ofxOscSender.h"

#include <netdb.h>       // Required for: getaddrinfo(), gai_strerror()
#include <netinet/in.h>  // Required for: sockaddr_in
#include <sys/socket.h>  // Required for: socket(), connect(), send()
#include <unistd.h>      // Required for: close()

#include <cerrno>
#include <chrono>
#include <cstring>  // Required for: std::strerror()

#include <osc/OscException.h>
#include <osc/OscOutboundPacketStream.h>

namespace {

// A sketch sending every frame to a closed port fails 60 times a second;
// the reason is the same each time.
constexpr int kErrorLinesPerSecond = 5;

void writeMessage(osc::OutboundPacketStream& stream, const ofxOscMessage& message) {
    stream << osc::BeginMessage(message.getAddress().c_str());
    for (int i = 0; i < message.getNumArgs(); ++i) {
        switch (message.getArgType(i)) {
            case ofxOscTypeInt32: stream << static_cast<osc::int32>(message.getArgAsInt32(i)); break;
            case ofxOscTypeFloat: stream << message.getArgAsFloat(i); break;
            case ofxOscTypeString: stream << message.getArgAsString(i).c_str(); break;
            default: break;
        }
    }
    stream << osc::EndMessage;
}

// The first message, depth-first, whose address a receiver would refuse.
const ofxOscMessage* findUnaddressed(const ofxOscBundle& bundle) {
    for (int i = 0; i < bundle.getMessageCount(); ++i) {
        const std::string address = bundle.getMessageAt(i).getAddress();
        if (address.empty() || address[0] != '/') {
            return &bundle.getMessageAt(i);
        }
    }
    for (int i = 0; i < bundle.getBundleCount(); ++i) {
        if (const ofxOscMessage* found = findUnaddressed(bundle.getBundleAt(i))) {
            return found;
        }
    }
    return nullptr;
}

void writeBundle(osc::OutboundPacketStream& stream, const ofxOscBundle& bundle) {
    stream << osc::BeginBundleImmediate;
    for (int i = 0; i < bundle.getMessageCount(); ++i) {
        writeMessage(stream, bundle.getMessageAt(i));
    }
    for (int i = 0; i < bundle.getBundleCount(); ++i) {
        writeBundle(stream, bundle.getBundleAt(i));
    }
    stream << osc::EndBundle;
}

std::string tooLarge() {
    return "packet larger than " + std::to_string(ofxOscSender::kMaxPacketBytes) + " bytes, not sent";
}

}  // namespace

ofxOscSender::ofxOscSender()
    : packet(kMaxPacketBytes),
      errorLines("ofxOscSender: %ld more errors not reported\n", std::chrono::seconds(1), kErrorLinesPerSecond) {}

ofxOscSender::~ofxOscSender() { closeSocket(); }

void ofxOscSender::closeSocket() {
    if (socketFd >= 0) {
        close(socketFd);
        socketFd = -1;
    }
}

bool ofxOscSender::fail(std::string reason) {
    lastError = std::move(reason);
    errorLines.print("ofxOscSender: %s\n", lastError.c_str());
    return false;
}

bool ofxOscSender::setup(const std::string& newHost, int newPort) {
    closeSocket();
    host.clear();
    port = 0;
    if (newPort < 1 || newPort > 65535) {
        return fail("port " + std::to_string(newPort) + " is not between 1 and 65535");
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int lookup = getaddrinfo(newHost.c_str(), nullptr, &hints, &found);
    if (lookup != 0 || found == nullptr) {
        return fail("cannot find host \"" + newHost + "\": " + gai_strerror(lookup));
    }
    sockaddr_in address{};
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    address.sin_port = htons(static_cast<std::uint16_t>(newPort));

    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return fail(std::string("cannot open a UDP socket: ") + std::strerror(errno));
    }
    // Connected, so the kernel hands this socket the peer's "port
    // unreachable" answers, which the next send reports.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close(fd);
        return fail("cannot send to " + newHost + ":" + std::to_string(newPort) + ": " + std::strerror(error));
    }
    socketFd = fd;
    host = newHost;
    port = newPort;
    lastError.clear();
    return true;
}

bool ofxOscSender::sendMessage(const ofxOscMessage& message) {
    if (socketFd < 0) {
        return fail("send before a successful setup(), not sent");
    }
    const std::string address = message.getAddress();
    if (address.empty() || address[0] != '/') {
        return fail("message address \"" + address + "\" does not start with '/', not sent");
    }
    osc::OutboundPacketStream stream(packet.data(), packet.size());
    try {
        writeMessage(stream, message);
    } catch (const osc::OutOfBufferMemoryException&) {
        return fail("message to " + address + ": " + tooLarge());
    }
    return sendPacket(stream.Size());
}

bool ofxOscSender::sendBundle(const ofxOscBundle& bundle) {
    if (socketFd < 0) {
        return fail("send before a successful setup(), not sent");
    }
    if (const ofxOscMessage* unaddressed = findUnaddressed(bundle)) {
        return fail("bundle holds a message whose address \"" + unaddressed->getAddress() +
                    "\" does not start with '/', not sent");
    }
    osc::OutboundPacketStream stream(packet.data(), packet.size());
    try {
        writeBundle(stream, bundle);
    } catch (const osc::OutOfBufferMemoryException&) {
        return fail("bundle: " + tooLarge());
    }
    return sendPacket(stream.Size());
}

bool ofxOscSender::sendPacket(std::size_t size) {
    // Never waits: a full send buffer loses this packet rather than a frame.
    const ssize_t sent = send(socketFd, packet.data(), size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(size)) {
        lastError.clear();
        return true;
    }
    const int error = errno;
    const std::string peer = host + ":" + std::to_string(port);
    if (sent >= 0) {
        return fail("only part of a packet went to " + peer);
    }
    if (error == ECONNREFUSED) {
        return fail(peer + " refused a packet: nothing listens on that port; this packet was not sent");
    }
    if (error == EAGAIN || error == EWOULDBLOCK) {
        return fail("the send buffer is full, packet to " + peer + " not sent");
    }
    return fail("packet to " + peer + " not sent: " + std::strerror(error));
}
