// The parameter tree: lookup by path, and the requests other threads leave
// for the main thread.
#include "ofParameterGroup.h"

#include <stdexcept>  // Required for: std::invalid_argument

ofParameterGroup::ofParameterGroup(std::string name, std::string description)
    : ofAbstractParameter(std::move(name), std::move(description)) {}

void ofParameterGroup::add(ofAbstractParameter& child) {
    if (child.parent != nullptr) {
        throw std::invalid_argument(child.getName() + " is already in " + child.parent->getPath());
    }
    for (const ofParameterGroup* g = this; g != nullptr; g = g->getParent()) {
        if (g == &child) {
            throw std::invalid_argument(child.getName() + " cannot be added beneath itself");
        }
    }
    for (const ofAbstractParameter* c : children) {
        if (c->getName() == child.getName()) {
            throw std::invalid_argument(getPath() + " already has a " + child.getName());
        }
    }
    child.parent = this;
    children.push_back(&child);
}

ofAbstractParameter* ofParameterGroup::find(const std::string& path) const {
    std::string rest = path;
    if (!rest.empty() && rest.front() == '/') {
        const std::string own = getPath() + "/";
        if (rest.compare(0, own.size(), own) != 0) {
            return nullptr;
        }
        rest.erase(0, own.size());
    }
    const ofParameterGroup* group = this;
    while (group != nullptr) {
        const std::size_t slash = rest.find('/');
        const std::string segment = rest.substr(0, slash);
        ofAbstractParameter* found = nullptr;
        for (ofAbstractParameter* c : group->children) {
            if (c->getName() == segment) {
                found = c;
                break;
            }
        }
        if (found == nullptr || slash == std::string::npos) {
            return found;
        }
        rest.erase(0, slash + 1);
        group = found->asGroup();
    }
    return nullptr;
}

ofValueParameter* ofParameterGroup::findParameter(const std::string& path) const {
    ofAbstractParameter* node = find(path);
    return node != nullptr && node->asGroup() == nullptr ? static_cast<ofValueParameter*>(node) : nullptr;
}

void ofParameterGroup::forEachParameter(const std::function<void(ofValueParameter&)>& visit) const {
    for (ofAbstractParameter* c : children) {
        if (const ofParameterGroup* g = c->asGroup()) {
            g->forEachParameter(visit);
        } else {
            visit(*static_cast<ofValueParameter*>(c));
        }
    }
}

ofParameterGroup& ofParameterGroup::top() {
    ofParameterGroup* g = this;
    while (g->getParent() != nullptr) {
        g = g->getParent();
    }
    return *g;
}

ofParameterSetResult ofParameterGroup::requestChange(const std::string& path, const ofParameterValue& value) {
    ofValueParameter* parameter = findParameter(path);
    if (parameter == nullptr) {
        return ofParameterSetResult::refused(path + ": no such parameter");
    }
    ofParameterValue taken;
    ofParameterSetResult result = parameter->check(value, &taken);
    if (!result.accepted) {
        return result;
    }
    ofParameterGroup& root = top();
    std::lock_guard<std::mutex> lock(root.requestsMutex);
    for (auto& waiting : root.requests) {
        if (waiting.first == parameter) {
            waiting.second = std::move(taken);
            return result;
        }
    }
    root.requests.emplace_back(parameter, std::move(taken));
    return result;
}

std::size_t ofParameterGroup::applyRequestedChanges() {
    ofParameterGroup& root = top();
    std::vector<std::pair<ofValueParameter*, ofParameterValue>> taken;
    {
        std::lock_guard<std::mutex> lock(root.requestsMutex);
        taken.swap(root.requests);
    }
    // Outside the lock: a listener may itself ask for a change, which then
    // waits for the next update.
    for (auto& request : taken) {
        request.first->setValue(request.second);
    }
    return taken.size();
}

std::size_t ofParameterGroup::waitingChanges() {
    ofParameterGroup& root = top();
    std::lock_guard<std::mutex> lock(root.requestsMutex);
    return root.requests.size();
}

void ofParameterGroup::notifyChanged(ofValueParameter& parameter) {
    ofParameterChangeArgs args;
    args.parameter = &parameter;
    for (ofParameterGroup* g = this; g != nullptr; g = g->getParent()) {
        g->changed.notify(g, args);
    }
}
