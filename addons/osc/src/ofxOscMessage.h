// One decoded OSC message: address pattern, typed arguments and the sender.
// Accessors convert between int32 and float on request; every mismatch is
// reported as one line on standard error and answered with 0, 0.0 or "".
// Those lines are limited to 100 a second and never wait for standard
// error: a line that cannot go out at once is counted, and the count is
// written before the next line that does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ofxOscArg.h"

class ofxOscMessage {
public:
    ofxOscMessage() = default;
    ~ofxOscMessage();

    // Copies are deep: two messages never share an argument object.
    ofxOscMessage(const ofxOscMessage& other);
    ofxOscMessage& operator=(const ofxOscMessage& other);

    // Deletes the arguments and empties the address; the sender is kept.
    void clear();

    std::string getAddress() const { return address; }
    void setAddress(std::string newAddress) { address = std::move(newAddress); }
    void setRemoteEndpoint(std::string host, int port);
    // The sender as dotted-decimal IPv4 text and UDP port (0 until set).
    std::string getRemoteHost() const { return remoteHost; }
    int getRemotePort() const { return remotePort; }

    int getNumArgs() const;
    ofxOscTypeCode getArgType(int index) const;
    std::int32_t getArgAsInt32(int index) const;
    float getArgAsFloat(int index) const;
    std::string getArgAsString(int index) const;

    void addIntArg(std::int32_t value);
    void addFloatArg(float value);
    void addStringArg(std::string value);

    // Appends deep copies of other's arguments after any already held, and
    // takes over its address and sender.
    ofxOscMessage& copy(const ofxOscMessage& other);

    // Same result as copy(), but hands over other's argument objects instead
    // of duplicating them; other is left without arguments. For a message
    // that is about to be deleted anyway.
    ofxOscMessage& takeFrom(ofxOscMessage& other);

private:
    void append(std::unique_ptr<ofxOscArg> arg);

    // The argument at an index already checked to hold an Arg.
    template <typename Arg>
    const Arg* argAt(int index) const {
        return static_cast<const Arg*>(args[static_cast<std::size_t>(index)]);
    }

    std::string address;
    std::vector<ofxOscArg*> args;
    std::string remoteHost;
    int remotePort = 0;
};
