#include "ofxOscQueryListener.h"

#include <algorithm>  // Required for: std::min

ofxOscQueryListener::ofxOscQueryListener(const ofxOscQueryNamespace& tree, const ofxOscQueryLimits& limits)
    : tree_(tree), rate_(limits.framesPerSecond), burst_(limits.frameBurst), tokens_(limits.frameBurst) {}

ofxOscQueryCommandResult ofxOscQueryListener::command(const std::string& text) {
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) {
        return ofxOscQueryCommandResult::kRefused;
    }
    const auto name = parsed.find("COMMAND");
    const auto data = parsed.find("DATA");
    if (name == parsed.end() || data == parsed.end() || !name->is_string() || !data->is_string()) {
        return ofxOscQueryCommandResult::kRefused;
    }
    const std::string& path = data->get_ref<const std::string&>();
    std::lock_guard<std::mutex> lock(mutex_);
    if (*name == "LISTEN") {
        // Only the tree's own methods: what a client may ask to hear is
        // bounded by the tree, however many addresses it invents.
        if (tree_.find(path) == nullptr) {
            return ofxOscQueryCommandResult::kRefused;
        }
        listening_.insert(path);
        return ofxOscQueryCommandResult::kListen;
    }
    if (*name == "IGNORE") {
        listening_.erase(path);
        waiting_.erase(path);
        return ofxOscQueryCommandResult::kIgnore;
    }
    return ofxOscQueryCommandResult::kRefused;
}

bool ofxOscQueryListener::takeFrame(Clock::time_point now) {
    if (started_) {
        const double elapsed = std::chrono::duration<double>(now - lastTake_).count();
        if (elapsed > 0) {
            tokens_ = std::min(burst_, tokens_ + elapsed * rate_);
        }
    }
    started_ = true;
    lastTake_ = now;
    if (tokens_ < 1.0) {
        return false;
    }
    tokens_ -= 1.0;
    return true;
}

void ofxOscQueryListener::offer(const std::string& path, const std::string& packet) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (listening_.count(path) != 0) {
        waiting_[path] = packet;
    }
}

std::vector<std::string> ofxOscQueryListener::take() {
    std::map<std::string, std::string> taken;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        taken.swap(waiting_);
    }
    std::vector<std::string> packets;
    packets.reserve(taken.size());
    for (auto& [path, packet] : taken) {
        packets.push_back(std::move(packet));
    }
    return packets;
}

std::size_t ofxOscQueryListener::listening() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return listening_.size();
}
