/// @file ofxOscQueryNamespace.h
/// The tree a controller asks about: every parameter as an OSC method with
/// its type tags, range, description and current value, and the containers
/// above it. Answers the HTTP questions (the whole tree, one node, one
/// attribute, the host) as JSON text, and keeps each value as last
/// published. Safe to use from several threads: the main thread publishes
/// values while the server's threads answer.
#pragma once

#include <map>     // Required for: the containers' children, ordered by name
#include <memory>  // Required for: the nodes the tree owns
#include <mutex>   // Required for: values published while others read them
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

/// One parameter as the tree shows it.
struct ofxOscQueryMethod {
    /// Its OSC address, such as "/sketch/background": '/' and then names
    /// separated by '/', none of them empty.
    std::string path;
    /// The OSC type tags it takes: "f" float, "i" int, "T" bool (T and F are
    /// taken alike), "s" string, "r" RGBA colour.
    std::string typeTags;
    /// One item per type tag: {"MIN": m, "MAX": M}, or null where none.
    nlohmann::json range = nullptr;
    /// One line for a person, or "".
    std::string description;
    /// One item per type tag, in OSCQuery's JSON form (numbers, strings,
    /// "#RRGGBBAA" for colours, booleans).
    nlohmann::json value = nlohmann::json::array();
};

/// What HOST_INFO says besides the extensions.
struct ofxOscQueryHost {
    /// The program's name as a controller lists it.
    std::string name = "particles";
    /// Where the program takes OSC over UDP; 0 when it does not.
    std::string oscIp = "127.0.0.1";
    int oscPort = 0;
    /// The HTTP server's own address, where WebSockets are taken too.
    std::string wsIp = "127.0.0.1";
    int wsPort = 0;
};

/// An answer to one request: the HTTP status and, for 200, JSON text.
struct ofxOscQueryAnswer {
    int status = 200;
    std::string body;
};

/// JSON as text, with any byte that is not UTF-8 replaced (never throws).
std::string ofxOscQueryJsonText(const nlohmann::json& json);

/// The tree, built once; only values change afterwards.
class ofxOscQueryNamespace {
public:
    /// Builds the tree. Methods whose path is malformed or already taken, or
    /// whose path is a container of another, are left out; rejected() names them.
    explicit ofxOscQueryNamespace(const std::vector<ofxOscQueryMethod>& methods, ofxOscQueryHost host = {});
    ofxOscQueryNamespace(const ofxOscQueryNamespace&) = delete;
    ofxOscQueryNamespace& operator=(const ofxOscQueryNamespace&) = delete;

    /// Answers a GET of `path` (the URL's path, already percent-decoded) with
    /// `query` (what follows '?', "" for none): 200 with the node, the one
    /// attribute or HOST_INFO; 404 for no such node; 400 for an unknown
    /// attribute; 204 for an attribute the node does not have.
    ofxOscQueryAnswer answer(const std::string& path, const std::string& query) const;

    /// The method at `path`, or nullptr. The pointer lives as long as the
    /// tree; its value is not kept up to date (ask value()).
    const ofxOscQueryMethod* find(const std::string& path) const;
    /// The method's current value (its VALUE array), or null for no method.
    nlohmann::json value(const std::string& path) const;
    /// Records a new value for the method at `path`; false for no method.
    bool setValue(const std::string& path, nlohmann::json value);

    /// Paths of the methods left out, each with the reason.
    const std::vector<std::string>& rejected() const { return rejected_; }
    /// The number of methods in the tree.
    std::size_t size() const { return methods_.size(); }

private:
    struct Node {
        std::string fullPath;
        std::map<std::string, std::unique_ptr<Node>> contents;
        const ofxOscQueryMethod* method = nullptr;
    };
    const Node* findNode(const std::string& path) const;
    // Writes the node (and everything under it) with values read under the lock.
    nlohmann::json describe(const Node& node) const;
    nlohmann::json hostInfo() const;

    ofxOscQueryHost host_;
    std::vector<std::unique_ptr<ofxOscQueryMethod>> methods_;
    std::map<std::string, nlohmann::json> values_;
    Node root_;
    std::vector<std::string> rejected_;
    mutable std::mutex valuesMutex_;
};
