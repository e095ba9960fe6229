// Values cross between the tree and JSON here and nowhere else.
#include "ofxOscQueryParameters.h"

#include <cmath>  // Required for: std::lround, std::isfinite

#include <Poco/Delegate.h>

#include "ofxOscQueryPackets.h"

namespace {

unsigned channel(float value) {
    const long rounded = std::lround(value);
    return static_cast<unsigned>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

nlohmann::json rangeOf(const ofValueParameter& parameter) {
    const ofParameterType type = parameter.getType();
    if (type != ofParameterType::Float && type != ofParameterType::Int) {
        return nullptr;
    }
    nlohmann::json range = nlohmann::json::object();
    range["MIN"] = ofxOscQueryValueJson(parameter.getMin())[0];
    range["MAX"] = ofxOscQueryValueJson(parameter.getMax())[0];
    return nlohmann::json::array({range});
}

}  // namespace

char ofxOscQueryTypeTag(ofParameterType type) {
    switch (type) {
        case ofParameterType::Float: return 'f';
        case ofParameterType::Int: return 'i';
        case ofParameterType::Boolean: return 'T';
        case ofParameterType::Color: return 'r';
        case ofParameterType::String: break;
    }
    return 's';
}

nlohmann::json ofxOscQueryValueJson(const ofParameterValue& value) {
    if (const auto* f = std::get_if<float>(&value)) {
        return nlohmann::json::array({*f});
    }
    if (const auto* i = std::get_if<int>(&value)) {
        return nlohmann::json::array({*i});
    }
    if (const auto* b = std::get_if<bool>(&value)) {
        return nlohmann::json::array({*b});
    }
    if (const auto* c = std::get_if<ofColor>(&value)) {
        return nlohmann::json::array(
            {ofxOscQueryColourText(channel(c->r), channel(c->g), channel(c->b), channel(c->a))});
    }
    return nlohmann::json::array({std::get<std::string>(value)});
}

bool ofxOscQueryValueFromJson(const nlohmann::json& value, ofParameterType type, ofParameterValue& out) {
    if (!value.is_array() || value.size() != 1) {
        return false;
    }
    const nlohmann::json& item = value[0];
    switch (type) {
        case ofParameterType::Float:
            if (!item.is_number() || !std::isfinite(item.get<double>())) {
                return false;
            }
            out = item.get<float>();
            return true;
        case ofParameterType::Int:
            if (!item.is_number_integer()) {
                return false;
            }
            out = item.get<int>();
            return true;
        case ofParameterType::Boolean:
            if (!item.is_boolean()) {
                return false;
            }
            out = item.get<bool>();
            return true;
        case ofParameterType::Color: {
            unsigned r = 0, g = 0, b = 0, a = 0;
            if (!item.is_string() || !ofxOscQueryParseColour(item.get<std::string>(), r, g, b, a)) {
                return false;
            }
            out = ofColor(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
            return true;
        }
        case ofParameterType::String:
            if (!item.is_string()) {
                return false;
            }
            out = item.get<std::string>();
            return true;
    }
    return false;
}

std::vector<ofxOscQueryMethod> ofxOscQueryMethodsOf(const ofParameterGroup& top) {
    std::vector<ofxOscQueryMethod> methods;
    top.forEachParameter([&methods](ofValueParameter& parameter) {
        ofxOscQueryMethod method;
        method.path = parameter.getPath();
        method.typeTags = std::string(1, ofxOscQueryTypeTag(parameter.getType()));
        method.range = rangeOf(parameter);
        method.description = parameter.getDescription();
        method.value = ofxOscQueryValueJson(parameter.getValue());
        methods.push_back(std::move(method));
    });
    return methods;
}

ofxOscQueryParameterServer::ofxOscQueryParameterServer(ofParameterGroup& top, std::string name, int oscPort,
                                                       ofxOscQueryLimits limits)
    : top_(top),
      server_(
          ofxOscQueryMethodsOf(top),
          [&] {
              ofxOscQueryHost host;
              host.name = std::move(name);
              host.oscPort = oscPort;
              return host;
          }(),
          [&top](const std::string& path, const nlohmann::json& value) {
              // Runs on a server thread: the request is checked there and
              // applied at the next update; a refusal is the request's own.
              const ofValueParameter* parameter = top.findParameter(path);
              ofParameterValue typed;
              if (parameter != nullptr && ofxOscQueryValueFromJson(value, parameter->getType(), typed)) {
                  top.requestChange(path, typed);
              }
          },
          limits) {
    top_.changed += Poco::delegate(this, &ofxOscQueryParameterServer::onChanged);
}

ofxOscQueryParameterServer::~ofxOscQueryParameterServer() {
    top_.changed -= Poco::delegate(this, &ofxOscQueryParameterServer::onChanged);
    server_.stop();
}

bool ofxOscQueryParameterServer::start(const std::string& bindAddress, int port) {
    return server_.start(bindAddress, port);
}

void ofxOscQueryParameterServer::onChanged(const void*, ofParameterChangeArgs& args) {
    server_.publish(args.parameter->getPath(), ofxOscQueryValueJson(args.parameter->getValue()));
}
