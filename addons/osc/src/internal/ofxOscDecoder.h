// Turns one datagram into messages: the structure check first, then
// oscpack's parser. Needs no socket and no thread; the receiver feeds it
// what its socket hands over, and tests and the fuzzer feed it bytes.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ofxOscMessage.h"

enum class ofxOscDecodeStatus {
    Decoded,      // every message of the packet is in `messages` (maybe none)
    Malformed,    // the structure check or oscpack refused the packet
    OutOfMemory,  // an allocation failed while building the messages
};

struct ofxOscDecodedPacket {
    ofxOscDecodeStatus status = ofxOscDecodeStatus::Decoded;
    // Unless Decoded: a short static text naming the fault.
    const char* fault = nullptr;
    // Only when Decoded: one message per OSC message whose arguments are all
    // int32, float or string, in packet order (bundles depth-first), each
    // carrying the sender given. A message with any other argument type is
    // left out whole, so no stored argument moves from the index its sender
    // gave it.
    std::vector<std::unique_ptr<ofxOscMessage>> messages;
};

// Decodes one datagram sent from senderHost (dotted-decimal IPv4 text) and
// senderPort. A packet that fails in any way yields no message at all: what
// it had decoded before the failure is freed. Never throws.
ofxOscDecodedPacket ofxOscDecodePacket(const char* data, std::size_t size, const std::string& senderHost,
                                       int senderPort) noexcept;
