// Typed access to a message's arguments with int32/float conversions, and
// deep copying. Diagnostics go to standard error, not the log, through a
// rate-limited channel that never waits: a peer decides when they happen.
#include "ofxOscMessage.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <memory>

#include "ofMath.h"  // Required for: ofTruncateToInt()
#include "ofLimitedLines.h"

namespace {

// Large enough for "%f" of any float (at most 39 integer digits).
constexpr std::size_t kFormatBufferSize = 1024;

// An empty accelerometer message costs nine lines; a sender repeating it
// still gets at most this many a second.
constexpr int kDiagnosticLinesPerSecond = 100;

// Never destroyed: a line may still be written from an exit handler.
ofLimitedLines& diagnostics() {
    static auto* channel = new ofLimitedLines("ofxOscMessage: %ld more lines held back\n", std::chrono::seconds(1),
                                              kDiagnosticLinesPerSecond);
    return *channel;
}

}  // namespace

ofxOscMessage::~ofxOscMessage() { clear(); }

ofxOscMessage::ofxOscMessage(const ofxOscMessage& other) { copy(other); }

ofxOscMessage& ofxOscMessage::operator=(const ofxOscMessage& other) {
    if (this != &other) {
        clear();
        copy(other);
    }
    return *this;
}

void ofxOscMessage::clear() {
    for (ofxOscArg* arg : args) {
        delete arg;
    }
    args.clear();
    address.clear();
}

void ofxOscMessage::setRemoteEndpoint(std::string host, int port) {
    remoteHost = std::move(host);
    remotePort = port;
}

int ofxOscMessage::getNumArgs() const { return static_cast<int>(args.size()); }

// The accessors below ask getArgType afresh for every comparison instead of
// once: for an index outside the list each call writes the bounds line, and
// how many of them precede the accessor's own error line is part of what
// callers see on standard error.
ofxOscTypeCode ofxOscMessage::getArgType(int index) const {
    if (index < 0 || index >= getNumArgs()) {
        diagnostics().print("ofxOscMessage::getArgType: index %d out of bounds\n", index);
        return ofxOscTypeOutOfRange;
    }
    return args[static_cast<std::size_t>(index)]->getType();
}

std::int32_t ofxOscMessage::getArgAsInt32(int index) const {
    if (getArgType(index) == ofxOscTypeInt32) {
        return argAt<ofxOscArgInt32>(index)->get();
    }
    if (getArgType(index) == ofxOscTypeFloat) {
        diagnostics().print("ofxOscMessage:getArgAsInt32: warning: converting float to int32 for argument %i\n", index);
        // Truncated toward zero; NaN gives 0 and out-of-range values saturate.
        return ofTruncateToInt(argAt<ofxOscArgFloat>(index)->get());
    }
    diagnostics().print("ofxOscMessage:getArgAsInt32: error: argument %i is not a number\n", index);
    return 0;
}

float ofxOscMessage::getArgAsFloat(int index) const {
    if (getArgType(index) == ofxOscTypeFloat) {
        return argAt<ofxOscArgFloat>(index)->get();
    }
    if (getArgType(index) == ofxOscTypeInt32) {
        diagnostics().print("ofxOscMessage:getArgAsFloat: warning: converting int32 to float for argument %i\n", index);
        return static_cast<float>(argAt<ofxOscArgInt32>(index)->get());
    }
    diagnostics().print("ofxOscMessage:getArgAsFloat: error: argument %i is not a number\n", index);
    return 0.0f;
}

std::string ofxOscMessage::getArgAsString(int index) const {
    if (getArgType(index) == ofxOscTypeString) {
        return argAt<ofxOscArgString>(index)->get();
    }
    char buffer[kFormatBufferSize];
    if (getArgType(index) == ofxOscTypeFloat) {
        float value = argAt<ofxOscArgFloat>(index)->get();
        std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
        diagnostics().print("ofxOscMessage:getArgAsString: warning: converting float to string for argument %i\n",
                            index);
        return buffer;
    }
    if (getArgType(index) == ofxOscTypeInt32) {
        std::int32_t value = argAt<ofxOscArgInt32>(index)->get();
        std::snprintf(buffer, sizeof buffer, "%i", value);
        diagnostics().print("ofxOscMessage:getArgAsString: warning: converting int32 to string for argument %i\n",
                            index);
        return buffer;
    }
    diagnostics().print("ofxOscMessage:getArgAsString: error: argument %i is not a string\n", index);
    return "";
}

void ofxOscMessage::addIntArg(std::int32_t value) { append(std::make_unique<ofxOscArgInt32>(value)); }

void ofxOscMessage::addFloatArg(float value) { append(std::make_unique<ofxOscArgFloat>(value)); }

void ofxOscMessage::addStringArg(std::string value) { append(std::make_unique<ofxOscArgString>(std::move(value))); }

void ofxOscMessage::append(std::unique_ptr<ofxOscArg> arg) {
    // Held by arg until the list has room: a failed allocation there frees it.
    args.push_back(arg.get());
    arg.release();
}

ofxOscMessage& ofxOscMessage::copy(const ofxOscMessage& other) {
    address = other.address;
    remoteHost = other.remoteHost;
    remotePort = other.remotePort;
    for (int i = 0; i < other.getNumArgs(); ++i) {
        ofxOscTypeCode type = other.getArgType(i);
        if (type == ofxOscTypeInt32) {
            addIntArg(other.getArgAsInt32(i));
        } else if (type == ofxOscTypeFloat) {
            addFloatArg(other.getArgAsFloat(i));
        } else if (type == ofxOscTypeString) {
            addStringArg(other.getArgAsString(i));
        } else {
            assert(false && "bad argument type");
        }
    }
    return *this;
}

ofxOscMessage& ofxOscMessage::takeFrom(ofxOscMessage& other) {
    if (&other == this) {
        return *this;
    }
    address = std::move(other.address);
    remoteHost = other.remoteHost;
    remotePort = other.remotePort;
    args.insert(args.end(), other.args.begin(), other.args.end());
    other.args.clear();
    other.address.clear();
    return *this;
}
