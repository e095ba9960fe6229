// Loopback UDP helpers for the receiver tests: free ports, a sender bound to
// a known port, and taking messages with a deadline.
#pragma once

#include <string>
#include <vector>

#include <ip/UdpSocket.h>

#include "OscPackets.h"
#include "Poll.h"
#include "ofxOscMessage.h"

class ofxOscReceiver;

// A UDP port that was free a moment ago (the kernel's choice for port 0).
int freeUdpPort();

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

// Points standard error at a pipe of the test's own while it lives.
class StderrPipe {
public:
    StderrPipe();
    ~StderrPipe();
    StderrPipe(const StderrPipe&) = delete;
    StderrPipe& operator=(const StderrPipe&) = delete;

    // Fills the pipe to the brim, as a reader that stopped reading leaves it;
    // a blocking write to standard error would then wait for ever.
    void fill();

    // Everything written so far and not yet read.
    std::string read();

private:
    int fds_[2];
    int saved_;
};
