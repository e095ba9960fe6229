/// @file ofxOscQueryServer.h
/// The parameter server: answers OSCQuery's HTTP questions about a tree of
/// parameters and takes WebSockets on the same port, streaming the values
/// a client LISTENs to as binary OSC and taking values from it the same
/// way. Every bound on a peer is in ofxOscQueryLimits.
///
/// Values set by a client are handed to the set handler on the server's
/// threads (the handler must be thread-safe: it queues the change for the
/// main thread). The program says what changed with publish(), which only
/// records the value and queues it for listeners, and never waits on a socket.
#pragma once

#include <atomic>      // Required for: the stop flag the sessions read
#include <functional>  // Required for: the set handler
#include <memory>      // Required for: the Poco objects the server owns
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ofxOscQueryLimits.h"
#include "ofxOscQueryNamespace.h"

/// The port the sketch serves its parameters on unless told otherwise.
constexpr int kOfxOscQueryDefaultPort = 12346;

/// An OSCQuery server over Poco's HTTP server and WebSocket.
class ofxOscQueryServer {
public:
    /// Called with a method's address and the VALUE array a client sent, its
    /// types already checked against the method's type tags. Runs on a
    /// server thread.
    using SetHandler = std::function<void(const std::string& path, const nlohmann::json& value)>;

    /// A server for `methods`, described to clients with `host` (its wsPort
    /// is filled in by start()).
    ofxOscQueryServer(std::vector<ofxOscQueryMethod> methods, ofxOscQueryHost host, SetHandler onSet,
                      ofxOscQueryLimits limits = {});
    ~ofxOscQueryServer();
    ofxOscQueryServer(const ofxOscQueryServer&) = delete;
    ofxOscQueryServer& operator=(const ofxOscQueryServer&) = delete;

    /// Listens on `bindAddress`:`port` (0: a port of the kernel's choosing)
    /// and starts serving. False, with the reason in error(), when the port
    /// cannot be had.
    bool start(const std::string& bindAddress, int port);
    /// The port listened on (0 before start()).
    int port() const;
    /// Why start() failed.
    const std::string& error() const { return error_; }

    /// The value of the method at `path` is now `value` (its VALUE array):
    /// recorded for HTTP answers and sent to every client listening to it.
    /// Unknown paths are ignored. Never waits on a socket.
    void publish(const std::string& path, const nlohmann::json& value);

    /// Closes every connection and stops; returns within about a second.
    /// The destructor does it too.
    void stop();

    /// The tree as served (built by start()); nullptr before.
    const ofxOscQueryNamespace* tree() const;

    /// Connections as the door counts them: plain requests and WebSockets.
    std::size_t openRequests() const;
    std::size_t openWebSockets() const;

    /// The server's moving parts (sockets, threads, sessions), out of sight.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::string error_;
};
