/// @file ofxOscSender.h
/// Sends OSC messages and bundles over UDP to one host and port: a sound
/// engine, a light desk, another sketch. Each send is one datagram, written
/// without waiting. Nothing here throws or ends the sketch: every call that
/// can fail returns false, keeps the reason for getLastError(), and writes it
/// as a line on standard error (at most 5 such lines a second; the line never
/// waits for standard error).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ofxOscBundle.h"
#include "ofxOscMessage.h"
#include "ofLimitedLines.h"

/// A sender to one host and port; make one per destination.
class ofxOscSender {
public:
    /// The largest packet a send can carry, in bytes: what one UDP datagram
    /// over IPv4 holds. A larger message or bundle is refused, not cut.
    static constexpr std::size_t kMaxPacketBytes = 65507;

    ofxOscSender();
    ~ofxOscSender();
    ofxOscSender(const ofxOscSender&) = delete;
    ofxOscSender& operator=(const ofxOscSender&) = delete;

    /// Sends from now on to host (an IPv4 address such as "127.0.0.1", or a
    /// name such as "localhost", looked up here once: a name may wait for
    /// DNS, so call this in setup()) and UDP port (1 to 65535). False, and
    /// nothing is sent until a setup succeeds, when the host is unknown or
    /// the port out of range. Calling it again points the sender elsewhere.
    bool setup(const std::string& host, int port);

    /// Sends one message as its own packet. Arguments go out as added, as
    /// int32 ("i"), float ("f") and string ("s"). False when the sender is
    /// not set up, the address does not start with '/', the packet would
    /// exceed kMaxPacketBytes, or the system refused it. Nothing listening
    /// on the port shows as a refusal on a send shortly after the packet that
    /// found the port closed (the peer's answer takes a moment to come back).
    bool sendMessage(const ofxOscMessage& message);

    /// Sends a bundle and everything in it as one packet, for a receiver to
    /// act on together. Fails as sendMessage() does, for any message in it.
    bool sendBundle(const ofxOscBundle& bundle);

    /// Why the last setup() or send failed, in one line; empty after one that
    /// succeeded.
    std::string getLastError() const { return lastError; }

    /// The host given to the last setup() that succeeded ("" before any).
    std::string getHost() const { return host; }
    /// The port given to the last setup() that succeeded (0 before any).
    int getPort() const { return port; }

private:
    bool sendPacket(std::size_t size);
    bool fail(std::string reason);
    void closeSocket();

    int socketFd = -1;
    std::string host;
    int port = 0;
    std::string lastError;
    std::vector<char> packet;  // kMaxPacketBytes, allocated once
    ofLimitedLines errorLines;
};
