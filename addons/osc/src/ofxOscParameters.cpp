// OSC messages to and from parameter values. Arguments are read by their
// own type, never through the message's converting getters, so that a
// wrong type is refused here instead of turning into a logged zero.
#include "ofxOscParameters.h"

namespace {

std::string typeList(const ofxOscMessage& m) {
    if (m.getNumArgs() == 0) {
        return "no arguments";
    }
    std::string list;
    for (int i = 0; i < m.getNumArgs(); ++i) {
        const ofxOscTypeCode t = m.getArgType(i);
        list += t == ofxOscTypeInt32 ? 'i' : t == ofxOscTypeFloat ? 'f' : 's';
    }
    return "\"" + list + "\"";
}

bool isNumber(const ofxOscMessage& m, int i) {
    const ofxOscTypeCode t = m.getArgType(i);
    return t == ofxOscTypeInt32 || t == ofxOscTypeFloat;
}

// A number argument as a float, read by its own type.
float numberAt(const ofxOscMessage& m, int i) {
    return m.getArgType(i) == ofxOscTypeInt32 ? static_cast<float>(m.getArgAsInt32(i)) : m.getArgAsFloat(i);
}

}  // namespace

bool ofxOscIsParameterAddress(const ofParameterGroup& group, const std::string& address) {
    const std::string prefix = group.getPath() + "/";
    return address.compare(0, prefix.size(), prefix) == 0;
}

std::string ofxOscParameterValue(const ofxOscMessage& m, ofParameterType type, ofParameterValue& value) {
    const int count = m.getNumArgs();
    const bool one = count == 1;
    switch (type) {
        case ofParameterType::Float:
            if (one && m.getArgType(0) == ofxOscTypeFloat) {
                value = m.getArgAsFloat(0);
                return "";
            }
            if (one && m.getArgType(0) == ofxOscTypeInt32) {
                value = m.getArgAsInt32(0);  // the parameter takes an int for a float
                return "";
            }
            break;
        case ofParameterType::Int:
            if (one && m.getArgType(0) == ofxOscTypeInt32) {
                value = static_cast<int>(m.getArgAsInt32(0));
                return "";
            }
            break;
        case ofParameterType::Boolean:
            if (one && m.getArgType(0) == ofxOscTypeInt32) {
                value = m.getArgAsInt32(0) != 0;
                return "";
            }
            break;
        case ofParameterType::Color:
            if ((count == 3 || count == 4) && isNumber(m, 0) && isNumber(m, 1) && isNumber(m, 2) &&
                (count == 3 || isNumber(m, 3))) {
                value = ofColor(numberAt(m, 0), numberAt(m, 1), numberAt(m, 2), count == 4 ? numberAt(m, 3) : 255.0f);
                return "";
            }
            break;
        case ofParameterType::String:
            if (one && m.getArgType(0) == ofxOscTypeString) {
                value = m.getArgAsString(0);
                return "";
            }
            break;
    }
    static const char* const kExpected[] = {"one float", "one int32", "one int32 (0 or 1)", "three or four numbers",
                                            "one string"};
    return std::string("wrong type: ") + kExpected[static_cast<int>(type)] + " expected, got " + typeList(m);
}

ofParameterSetResult ofxOscSetParameter(ofParameterGroup& group, const ofxOscMessage& message) {
    const std::string address = message.getAddress();
    ofValueParameter* parameter = group.findParameter(address);
    if (parameter == nullptr) {
        return ofParameterSetResult::refused(address + ": no such parameter");
    }
    ofParameterValue value;
    const std::string why = ofxOscParameterValue(message, parameter->getType(), value);
    if (!why.empty()) {
        return ofParameterSetResult::refused(address + ": " + why);
    }
    return parameter->setValue(value);
}

ofxOscMessage ofxOscParameterMessage(const ofValueParameter& parameter, const ofParameterValue& value) {
    ofxOscMessage m;
    m.setAddress(parameter.getPath());
    if (const auto* f = std::get_if<float>(&value)) {
        m.addFloatArg(*f);
    } else if (const auto* i = std::get_if<int>(&value)) {
        m.addIntArg(*i);
    } else if (const auto* b = std::get_if<bool>(&value)) {
        m.addIntArg(*b ? 1 : 0);
    } else if (const auto* c = std::get_if<ofColor>(&value)) {
        for (float channel : {c->r, c->g, c->b, c->a}) {
            m.addFloatArg(channel);
        }
    } else {
        m.addStringArg(std::get<std::string>(value));
    }
    return m;
}
