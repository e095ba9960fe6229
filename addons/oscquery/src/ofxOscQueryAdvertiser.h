/// @file ofxOscQueryAdvertiser.h
/// Tells controllers on the local network where the parameter server is:
/// DNS-SD services `_oscjson._tcp` (the HTTP port) and `_osc._udp` (the OSC
/// port), through the Avahi daemon. Avahi's client library is opened by the
/// first advertiser, not linked. Without the library, a daemon or a system
/// bus it says so in one line and does nothing else; the server works the
/// same, and controllers are pointed at it by address.
#pragma once

#include <memory>
#include <string>

/// The services, advertised from construction until destruction. Avahi's
/// own thread answers the daemon; nothing here waits on the network.
class ofxOscQueryAdvertiser {
public:
    /// Advertises `name` (a collision gets Avahi's alternative name) with
    /// the HTTP port and, unless 0, the OSC port. `log` receives the one line
    /// about a missing library or daemon or a failure, without its line end.
    ofxOscQueryAdvertiser(const std::string& name, int httpPort, int oscPort, void (*log)(const std::string&));
    ~ofxOscQueryAdvertiser();
    ofxOscQueryAdvertiser(const ofxOscQueryAdvertiser&) = delete;
    ofxOscQueryAdvertiser& operator=(const ofxOscQueryAdvertiser&) = delete;

    /// True once the daemon was reached (the services may still be in flight).
    bool connected() const;

    /// Avahi's objects, out of sight.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
