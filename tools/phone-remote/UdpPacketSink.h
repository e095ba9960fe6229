// The bridge's packets as UDP datagrams to the sketch.
#pragma once

#include <ip/UdpSocket.h>

#include "RemoteBridge.h"

class UdpPacketSink : public PacketSink {
public:
    // address in host byte order, as resolveIpv4Host gives it.
    UdpPacketSink(unsigned long address, int port) : socket_(IpEndpointName(address, port)) {}
    // UDP: a sketch that is gone or stuck only loses datagrams, it cannot
    // hold the sender up. Send errors (nothing listening yet) are dropped
    // with the datagram; the next frame tries again.
    void send(const char* data, std::size_t size) override;

private:
    UdpTransmitSocket socket_;
};
