// Sending test packets over loopback UDP.
#include "OscPackets.h"

#include <ip/UdpSocket.h>

void sendToLoopback(int port, const std::string& bytes) {
    UdpTransmitSocket socket(IpEndpointName("127.0.0.1", port));
    socket.Send(bytes.data(), bytes.size());
}
