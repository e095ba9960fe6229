// OSC packets for tests, written by oscpack's own stream; LoopbackSender.h
// sends them over real UDP to a port on 127.0.0.1.
#pragma once

#include <string>

#include <osc/OscOutboundPacketStream.h>

// One packet built with oscpack's stream operators, e.g.
//   OscPacket() << osc::BeginBundleImmediate << osc::BeginMessage("/a") << 1
//               << osc::EndMessage << osc::EndBundle
class OscPacket {
public:
    OscPacket() : stream_(buffer_, sizeof buffer_) {}
    OscPacket(const OscPacket&) = delete;
    OscPacket& operator=(const OscPacket&) = delete;

    template <typename T>
    OscPacket& operator<<(const T& item) {
        stream_ << item;
        return *this;
    }

    std::string bytes() const { return std::string(stream_.Data(), stream_.Size()); }

private:
    // Room for a bundle of a hundred cursor messages.
    char buffer_[8192];
    osc::OutboundPacketStream stream_;
};

// The bytes of one message with the given arguments.
template <typename... Args>
std::string oscMessage(const char* address, const Args&... args) {
    OscPacket packet;
    packet << osc::BeginMessage(address);
    static_cast<void>((packet << ... << args));
    packet << osc::EndMessage;
    return packet.bytes();
}
