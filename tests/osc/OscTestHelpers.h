// Loopback UDP helpers for the receiver tests: free ports, a sender bound to
// a known port, and taking messages with a deadline.
#pragma once

#include <string>
#include <vector>

#include <ip/UdpSocket.h>

#include "FreeUdpPort.h"
#include "OscPackets.h"
#include "Poll.h"
#include "ofxOscMessage.h"

class ofxOscReceiver;

// Takes messages until count have arrived or the deadline passes.
std::vector<ofxOscMessage> takeMessages(ofxOscReceiver& receiver, std::size_t count);

// Number of threads in this process, from /proc.
int threadCount();

// Sends datagrams to 127.0.0.1 from a socket bound to its own known port.
class LoopbackSender {
public:
    explicit LoopbackSender(int destinationPort);
    LoopbackSender(const LoopbackSender&) = delete;
    LoopbackSender& operator=(const LoopbackSender&) = delete;

    void send(const std::string& bytes);
    int port() const { return localPort_; }

private:
    int localPort_;
    IpEndpointName destination_;
    UdpSocket socket_;
};
