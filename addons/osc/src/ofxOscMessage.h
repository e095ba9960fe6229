/// @file ofxOscMessage.h
/// One OSC message: address pattern, typed arguments and, for one received,
/// the sender. Build one with setAddress and the add...Arg calls to send it.
/// Accessors convert between int32 and float on request; every mismatch is
/// reported as one line on standard error and answered with 0, 0.0 or "".
/// Those lines are limited to 100 a second and never wait for standard
/// error: a line that cannot go out at once is counted, and the count is
/// written before the next line that does.
#pragma once

// The add-on is a library of its own: without it, the first sign would be a
// missing oscpack header or an undefined reference, neither naming the fix.
#ifndef PARTICLES_OSC_LINKED
#error \
    "The OSC add-on needs its library: link Particles::osc (target_link_libraries(yoursketch PRIVATE Particles::osc)), not only Particles::framework."
#endif

#include <memory>
#include <string>
#include <vector>

#include "ofxOscArg.h"

/// An OSC message, received (ofxOscReceiver) or to send (ofxOscSender).
class ofxOscMessage {
public:
    ofxOscMessage() = default;
    ~ofxOscMessage();

    /// Copies are deep: two messages never share an argument object.
    ofxOscMessage(const ofxOscMessage& other);
    /// Replaces this message with a deep copy of other.
    ofxOscMessage& operator=(const ofxOscMessage& other);

    /// Deletes the arguments and empties the address; the sender is kept.
    void clear();

    /// The address pattern, such as "/tuio/2Dcur" ("" until set).
    std::string getAddress() const { return address; }
    /// Sets the address pattern; one to send must start with '/'.
    void setAddress(std::string newAddress) { address = std::move(newAddress); }
    /// Records who sent the message (the receiver does this).
    void setRemoteEndpoint(std::string host, int port);
    /// The sender as dotted-decimal IPv4 text ("" until set).
    std::string getRemoteHost() const { return remoteHost; }
    /// The sender's UDP port (0 until set).
    int getRemotePort() const { return remotePort; }

    /// Arguments held, 0 or more.
    int getNumArgs() const;
    /// The type of the argument at index (from 0); ofxOscTypeOutOfRange, with
    /// a line, for an index outside the list.
    ofxOscTypeCode getArgType(int index) const;
    /// The argument at index as an int32: a float is truncated toward zero
    /// (with a warning line); a string, or an index outside the list, gives
    /// 0 and a line.
    std::int32_t getArgAsInt32(int index) const;
    /// The argument at index as a float: an int32 is converted (with a
    /// warning line); a string, or an index outside the list, gives 0.0 and a line.
    float getArgAsFloat(int index) const;
    /// The argument at index as a string: a number is written as text (with
    /// a warning line); an index outside the list gives "" and a line.
    std::string getArgAsString(int index) const;

    /// Appends an int32 argument ("i").
    void addIntArg(std::int32_t value);
    /// Appends a float argument ("f").
    void addFloatArg(float value);
    /// Appends a string argument ("s").
    void addStringArg(std::string value);

    /// Appends deep copies of other's arguments after any already held, and
    /// takes over its address and sender.
    ofxOscMessage& copy(const ofxOscMessage& other);

    /// Same result as copy(), but hands over other's argument objects instead
    /// of duplicating them; other is left without arguments. For a message
    /// that is about to be deleted anyway.
    ofxOscMessage& takeFrom(ofxOscMessage& other);

private:
    void append(std::unique_ptr<ofxOscArg> arg);

    /// The argument at an index already checked to hold an Arg.
    template <typename Arg>
    const Arg* argAt(int index) const {
        return static_cast<const Arg*>(args[static_cast<std::size_t>(index)]);
    }

    std::string address;
    std::vector<ofxOscArg*> args;
    std::string remoteHost;
    int remotePort = 0;
};
