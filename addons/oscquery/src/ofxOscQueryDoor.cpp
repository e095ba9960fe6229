// Every step costs time linear in the connections the limits allow.
#include "ofxOscQueryDoor.h"

#include <algorithm>  // Required for: std::find

bool ofxOscQueryDoor::arrive(Visitor visitor, const std::string& address, Clock::time_point now,
                             std::vector<Visitor>& close) {
    Address& home = addresses_[address];
    if (home.requests.size() >= limits_.maxRequestsPerAddress) {
        if (home.requests.empty() || now - entries_.at(home.requests.front()).arrived < kGrace) {
            if (home.requests.empty() && home.webSockets == 0) {
                addresses_.erase(address);
            }
            return false;
        }
        evict(home.requests.front(), close);
    } else if (requestCount_ >= limits_.maxRequests) {
        // The address holding the most, counting the newcomer; ties go to
        // another address, so the newcomer's own is spared.
        const std::string* crowded = nullptr;
        std::size_t most = 0;
        for (const auto& [name, held] : addresses_) {
            const std::size_t count = held.requests.size() + (name == address ? 1 : 0);
            if (count > most || (count == most && crowded != nullptr && *crowded == address)) {
                crowded = &name;
                most = count;
            }
        }
        if (crowded == nullptr || *crowded == address || addresses_.at(*crowded).requests.empty()) {
            if (home.requests.empty() && home.webSockets == 0) {
                addresses_.erase(address);
            }
            return false;
        }
        evict(addresses_.at(*crowded).requests.front(), close);
    }
    entries_[visitor] = Entry{address, now, false};
    addresses_[address].requests.push_back(visitor);
    ++requestCount_;
    return true;
}

bool ofxOscQueryDoor::upgrade(Visitor visitor) {
    const auto found = entries_.find(visitor);
    if (found == entries_.end() || found->second.webSocket) {
        return found != entries_.end();
    }
    Address& home = addresses_.at(found->second.address);
    if (home.webSockets >= limits_.maxWebSocketsPerAddress || webSocketCount_ >= limits_.maxWebSockets) {
        return false;
    }
    home.requests.erase(std::find(home.requests.begin(), home.requests.end(), visitor));
    --requestCount_;
    ++home.webSockets;
    ++webSocketCount_;
    found->second.webSocket = true;
    return true;
}

void ofxOscQueryDoor::leave(Visitor visitor) {
    if (entries_.count(visitor) != 0) {
        forget(visitor);
    }
}

void ofxOscQueryDoor::tick(Clock::time_point now, std::vector<Visitor>& close) {
    std::vector<Visitor> late;
    for (const auto& [visitor, entry] : entries_) {
        if (!entry.webSocket && now - entry.arrived >= limits_.requestDeadline) {
            late.push_back(visitor);
        }
    }
    for (Visitor visitor : late) {
        evict(visitor, close);
    }
}

void ofxOscQueryDoor::evict(Visitor visitor, std::vector<Visitor>& close) {
    close.push_back(visitor);
    forget(visitor);
}

void ofxOscQueryDoor::forget(Visitor visitor) {
    const auto found = entries_.find(visitor);
    const auto home = addresses_.find(found->second.address);
    if (found->second.webSocket) {
        --home->second.webSockets;
        --webSocketCount_;
    } else {
        std::deque<Visitor>& requests = home->second.requests;
        requests.erase(std::find(requests.begin(), requests.end(), visitor));
        --requestCount_;
    }
    entries_.erase(found);
    if (home->second.requests.empty() && home->second.webSockets == 0) {
        addresses_.erase(home);
    }
}
