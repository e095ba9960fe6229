/// @file ofxOscQueryParameters.h
/// A sketch's parameter tree served to controllers: every parameter under a
/// top group becomes an OSCQuery method at its path, with its type, range,
/// description and value. A value a controller sets is asked for with the
/// group's requestChange (applied at the start of the next update, clamped
/// or refused there as for any request); every change applied, whoever
/// made it, goes out to the controllers listening.
///
/// @code
/// ofParameterGroup param{"param"};
/// ofxOscQueryParameterServer controllers{param, "my sketch"};
/// controllers.start("0.0.0.0", kOfxOscQueryDefaultPort);
/// // update(): param.applyRequestedChanges();
/// @endcode
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ofParameterGroup.h"
#include "ofxOscQueryServer.h"

/// The tree's parameters as OSCQuery methods, with their current values.
/// Main thread only (it reads the values).
std::vector<ofxOscQueryMethod> ofxOscQueryMethodsOf(const ofParameterGroup& top);
/// The type tag of a parameter type: f, i, T, r or s.
char ofxOscQueryTypeTag(ofParameterType type);
/// A value as OSCQuery's VALUE array: [0.5], [3], [true], ["#RRGGBBAA"], ["text"].
nlohmann::json ofxOscQueryValueJson(const ofParameterValue& value);
/// A VALUE array back as a value of `type`; false when it is not one (a
/// colour's channels are rounded to whole steps of 0-255).
bool ofxOscQueryValueFromJson(const nlohmann::json& value, ofParameterType type, ofParameterValue& out);

/// The server of a top group's parameters. Build the tree first; the
/// server keeps a reference to it and must go before it.
class ofxOscQueryParameterServer {
public:
    /// Serves `top`'s parameters, named `name` to controllers; `oscPort` is
    /// where the program takes OSC over UDP (0: nowhere), told in HOST_INFO.
    ofxOscQueryParameterServer(ofParameterGroup& top, std::string name, int oscPort = 0, ofxOscQueryLimits limits = {});
    ~ofxOscQueryParameterServer();
    ofxOscQueryParameterServer(const ofxOscQueryParameterServer&) = delete;
    ofxOscQueryParameterServer& operator=(const ofxOscQueryParameterServer&) = delete;

    /// Listens on bindAddress:port (0: a port of the kernel's choosing);
    /// false with the reason in error() when the port cannot be had.
    bool start(const std::string& bindAddress, int port);
    /// The port listened on (0 before start()).
    int port() const { return server_.port(); }
    /// Why start() failed.
    const std::string& error() const { return server_.error(); }
    /// Closes every connection and stops serving.
    void stop() { server_.stop(); }
    /// The server itself, for its counts.
    ofxOscQueryServer& server() { return server_; }

private:
    void onChanged(const void* sender, ofParameterChangeArgs& args);

    ofParameterGroup& top_;
    ofxOscQueryServer server_;
};
