// oscpack's transmit socket, connected once to the sketch's address.
#include "UdpPacketSink.h"

#include <exception>

void UdpPacketSink::send(const char* data, std::size_t size) {
    try {
        socket_.Send(data, size);
    } catch (const std::exception&) {
        // See the header: the datagram is lost, nothing else.
    }
}
