// Typed access to a message's arguments with int32/float conversions, and
// deep copying. Diagnostics go straight to standard error, not the log.
#include "ofxOscMessage.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Large enough for "%f" of any float (at most 39 integer digits).
constexpr std::size_t kFormatBufferSize = 1024;

// Truncates toward zero; NaN gives 0 and values beyond the int32 range
// saturate, where a plain cast would be undefined.
std::int32_t saturatingFloatToInt32(float value) {
    constexpr float kTwoPow31 = 2147483648.0f;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kTwoPow31) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < -kTwoPow31) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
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

ofxOscTypeCode ofxOscMessage::getArgType(int index) const {
    if (index < 0 || index >= getNumArgs()) {
        std::fprintf(stderr, "ofxOscMessage::getArgType: index %d out of bounds\n", index);
        return ofxOscTypeOutOfRange;
    }
    return args[static_cast<std::size_t>(index)]->getType();
}

std::int32_t ofxOscMessage::getArgAsInt32(int index) const {
    if (getArgType(index) == ofxOscTypeInt32) {
        return static_cast<const ofxOscArgInt32*>(args[static_cast<std::size_t>(index)])->get();
    }
    if (getArgType(index) == ofxOscTypeFloat) {
        std::fprintf(stderr,
                     "ofxOscMessage:getArgAsInt32: warning: converting float to int32 for argument %i\n",
                     index);
        float value = static_cast<const ofxOscArgFloat*>(args[static_cast<std::size_t>(index)])->get();
        return saturatingFloatToInt32(value);
    }
    std::fprintf(stderr, "ofxOscMessage:getArgAsInt32: error: argument %i is not a number\n", index);
    return 0;
}

float ofxOscMessage::getArgAsFloat(int index) const {
    if (getArgType(index) == ofxOscTypeFloat) {
        return static_cast<const ofxOscArgFloat*>(args[static_cast<std::size_t>(index)])->get();
    }
    if (getArgType(index) == ofxOscTypeInt32) {
        std::fprintf(stderr,
                     "ofxOscMessage:getArgAsFloat: warning: converting int32 to float for argument %i\n",
                     index);
        return static_cast<float>(
            static_cast<const ofxOscArgInt32*>(args[static_cast<std::size_t>(index)])->get());
    }
    std::fprintf(stderr, "ofxOscMessage:getArgAsFloat: error: argument %i is not a number\n", index);
    return 0.0f;
}

std::string ofxOscMessage::getArgAsString(int index) const {
    if (getArgType(index) == ofxOscTypeString) {
        return static_cast<const ofxOscArgString*>(args[static_cast<std::size_t>(index)])->get();
    }
    char buffer[kFormatBufferSize];
    if (getArgType(index) == ofxOscTypeFloat) {
        float value = static_cast<const ofxOscArgFloat*>(args[static_cast<std::size_t>(index)])->get();
        std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
        std::fprintf(stderr,
                     "ofxOscMessage:getArgAsString: warning: converting float to string for argument %i\n",
                     index);
        return buffer;
    }
    if (getArgType(index) == ofxOscTypeInt32) {
        std::int32_t value = static_cast<const ofxOscArgInt32*>(args[static_cast<std::size_t>(index)])->get();
        std::snprintf(buffer, sizeof buffer, "%i", value);
        std::fprintf(stderr,
                     "ofxOscMessage:getArgAsString: warning: converting int32 to string for argument %i\n",
                     index);
        return buffer;
    }
    std::fprintf(stderr, "ofxOscMessage:getArgAsString: error: argument %i is not a string\n", index);
    return "";
}

void ofxOscMessage::addIntArg(std::int32_t value) { args.push_back(new ofxOscArgInt32(value)); }

void ofxOscMessage::addFloatArg(float value) { args.push_back(new ofxOscArgFloat(value)); }

void ofxOscMessage::addStringArg(std::string value) {
    args.push_back(new ofxOscArgString(std::move(value)));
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
