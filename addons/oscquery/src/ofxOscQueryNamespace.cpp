// The tree's structure is fixed at construction, so lookups need no lock;
// only the values map is shared with the thread that publishes.
#include "ofxOscQueryNamespace.h"

#include <utility>  // Required for: std::move

namespace {

// Characters an OSC address may not hold in a name: the pattern characters,
// space and controls. A name with them could never be matched literally.
bool isNameCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) {
        return false;
    }
    switch (c) {
        case '#':
        case '*':
        case ',':
        case '/':
        case '?':
        case '[':
        case ']':
        case '{':
        case '}': return false;
        default: return true;
    }
}

// "/a/b" -> {"a", "b"}; false for "", "a", "//", "/a/", "/a b".
bool splitPath(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    if (path.size() < 2 || path[0] != '/') {
        return false;
    }
    std::string name;
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (name.empty()) {
                return false;
            }
            names.push_back(std::move(name));
            name.clear();
        } else if (isNameCharacter(path[i])) {
            name.push_back(path[i]);
        } else {
            return false;
        }
    }
    return true;
}

constexpr int kAccessNone = 0;
constexpr int kAccessReadWrite = 3;

}  // namespace

std::string ofxOscQueryJsonText(const nlohmann::json& json) {
    // A string set from the network may hold bytes that are not UTF-8: they
    // become U+FFFD rather than an exception in the middle of an answer.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

ofxOscQueryNamespace::ofxOscQueryNamespace(const std::vector<ofxOscQueryMethod>& methods, ofxOscQueryHost host)
    : host_(std::move(host)) {
    root_.fullPath = "/";
    std::vector<std::string> names;
    for (const ofxOscQueryMethod& method : methods) {
        if (!splitPath(method.path, names)) {
            rejected_.push_back(method.path + ": not an OSC address");
            continue;
        }
        Node* node = &root_;
        bool blocked = false;
        for (const std::string& name : names) {
            if (node->method != nullptr) {
                blocked = true;  // a parameter cannot also be a group
                break;
            }
            std::unique_ptr<Node>& child = node->contents[name];
            if (!child) {
                child = std::make_unique<Node>();
                child->fullPath = (node == &root_ ? "" : node->fullPath) + "/" + name;
            }
            node = child.get();
        }
        if (blocked || node->method != nullptr || !node->contents.empty()) {
            rejected_.push_back(method.path + ": taken by another parameter or group");
            continue;
        }
        methods_.push_back(std::make_unique<ofxOscQueryMethod>(method));
        node->method = methods_.back().get();
        values_[method.path] = method.value;
    }
}

const ofxOscQueryNamespace::Node* ofxOscQueryNamespace::findNode(const std::string& path) const {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    if (trimmed == "/") {
        return &root_;
    }
    std::vector<std::string> names;
    if (!splitPath(trimmed, names)) {
        return nullptr;
    }
    const Node* node = &root_;
    for (const std::string& name : names) {
        const auto child = node->contents.find(name);
        if (child == node->contents.end()) {
            return nullptr;
        }
        node = child->second.get();
    }
    return node;
}

const ofxOscQueryMethod* ofxOscQueryNamespace::find(const std::string& path) const {
    const Node* node = findNode(path);
    return node != nullptr ? node->method : nullptr;
}

nlohmann::json ofxOscQueryNamespace::value(const std::string& path) const {
    std::lock_guard<std::mutex> lock(valuesMutex_);
    const auto found = values_.find(path);
    return found != values_.end() ? found->second : nlohmann::json();
}

bool ofxOscQueryNamespace::setValue(const std::string& path, nlohmann::json value) {
    std::lock_guard<std::mutex> lock(valuesMutex_);
    const auto found = values_.find(path);
    if (found == values_.end()) {
        return false;
    }
    found->second = std::move(value);
    return true;
}

nlohmann::json ofxOscQueryNamespace::describe(const Node& node) const {
    nlohmann::json out = nlohmann::json::object();
    out["FULL_PATH"] = node.fullPath;
    if (node.method == nullptr) {
        out["ACCESS"] = kAccessNone;
        nlohmann::json contents = nlohmann::json::object();
        for (const auto& [name, child] : node.contents) {
            contents[name] = describe(*child);
        }
        out["CONTENTS"] = std::move(contents);
        return out;
    }
    const ofxOscQueryMethod& method = *node.method;
    out["TYPE"] = method.typeTags;
    out["ACCESS"] = kAccessReadWrite;
    out["VALUE"] = value(method.path);
    if (!method.range.is_null()) {
        out["RANGE"] = method.range;
    }
    if (!method.description.empty()) {
        out["DESCRIPTION"] = method.description;
    }
    return out;
}

nlohmann::json ofxOscQueryNamespace::hostInfo() const {
    nlohmann::json info = nlohmann::json::object();
    info["NAME"] = host_.name;
    info["EXTENSIONS"] = {{"ACCESS", true},      {"VALUE", true},         {"RANGE", true},
                          {"DESCRIPTION", true}, {"LISTEN", true},        {"TAGS", false},
                          {"UNIT", false},       {"CLIPMODE", false},     {"PATH_CHANGED", false},
                          {"PATH_ADDED", false}, {"PATH_REMOVED", false}, {"PATH_RENAMED", false}};
    if (host_.oscPort > 0) {
        info["OSC_IP"] = host_.oscIp;
        info["OSC_PORT"] = host_.oscPort;
        info["OSC_TRANSPORT"] = "UDP";
    }
    info["WS_IP"] = host_.wsIp;
    info["WS_PORT"] = host_.wsPort;
    return info;
}

ofxOscQueryAnswer ofxOscQueryNamespace::answer(const std::string& path, const std::string& query) const {
    // A query may carry more after its name ("VALUE&x", "VALUE=1"): only the
    // attribute's name counts.
    const std::string attribute = query.substr(0, query.find_first_of("&="));
    if (attribute == "HOST_INFO") {
        return {200, ofxOscQueryJsonText(hostInfo())};
    }
    const Node* node = findNode(path);
    if (node == nullptr) {
        return {404, ""};
    }
    nlohmann::json whole = describe(*node);
    if (attribute.empty()) {
        return {200, ofxOscQueryJsonText(whole)};
    }
    static const char* const kAttributes[] = {"FULL_PATH",     "CONTENTS",    "TYPE",    "ACCESS", "VALUE",
                                              "RANGE",         "DESCRIPTION", "TAGS",    "UNIT",   "CLIPMODE",
                                              "EXTENDED_TYPE", "OVERLOADS",   "CRITICAL"};
    bool known = false;
    for (const char* name : kAttributes) {
        known = known || attribute == name;
    }
    if (!known) {
        return {400, ""};
    }
    const auto found = whole.find(attribute);
    if (found == whole.end()) {
        return {204, ""};
    }
    nlohmann::json only = nlohmann::json::object();
    only[attribute] = *found;
    return {200, ofxOscQueryJsonText(only)};
}
