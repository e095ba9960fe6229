// Loopback UDP helpers for the receiver tests: free ports, a sender bound to
// a known port, and polling with a deadline instead of sleeping blindly.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <ip/UdpSocket.h>
#include <osc/OscOutboundPacketStream.h>

#include "ofxOscMessage.h"

class ofxOscReceiver;

// Generous: only a broken receiver ever gets near it.
constexpr std::chrono::seconds kArrivalDeadline{10};

// A UDP port that was free a moment ago (the kernel's choice for port 0).
int freeUdpPort();

// Polls until done() holds or the deadline passes; returns done().
bool pollUntil(const std::function<bool()>& done,
               std::chrono::steady_clock::duration deadline = kArrivalDeadline);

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

    void send(const osc::OutboundPacketStream& packet);
    void sendBytes(const std::string& bytes);
    int port() const { return localPort_; }

private:
    int localPort_;
    IpEndpointName destination_;
    UdpSocket socket_;
};
