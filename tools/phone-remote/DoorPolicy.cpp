// The door's bookkeeping: per address, its connections without the token by
// age, and every head deadline by time. Each step costs time logarithmic in
// the connections the limits allow, and choosing whom to displace one step
// per address.
#include "DoorPolicy.h"

void DoorPolicy::arrive(Visitor visitor, const std::string& address, Clock::time_point now, Closings& out) {
    if (withoutTokenCount_ >= limits_.maxWithoutToken) {
        makeRoom(address, out);
    }
    Entry& entry = entries_[visitor];
    entry = Entry{address, false, now, now + limits_.headDeadline};
    withoutToken_[address].emplace(now, visitor);
    headDeadlines_.emplace(*entry.headDeadline, visitor);
    ++withoutTokenCount_;
}

bool DoorPolicy::showToken(Visitor visitor) {
    const auto found = entries_.find(visitor);
    if (found == entries_.end()) {
        return false;
    }
    Entry& entry = found->second;
    if (entry.withToken) {
        return true;
    }
    if (withTokenCount_ >= limits_.maxWithToken) {
        return false;
    }
    unplace(visitor, entry);
    entry.withToken = true;
    ++withTokenCount_;
    return true;
}

void DoorPolicy::headOver(Visitor visitor) {
    const auto found = entries_.find(visitor);
    if (found != entries_.end()) {
        endHeadDeadline(visitor, found->second);
    }
}

void DoorPolicy::leave(Visitor visitor) {
    const auto found = entries_.find(visitor);
    if (found == entries_.end()) {
        return;
    }
    Entry& entry = found->second;
    endHeadDeadline(visitor, entry);
    if (entry.withToken) {
        --withTokenCount_;
    } else {
        unplace(visitor, entry);
    }
    entries_.erase(found);
}

void DoorPolicy::tick(Clock::time_point now, Closings& out) {
    while (!headDeadlines_.empty() && headDeadlines_.begin()->first <= now) {
        shut(headDeadlines_.begin()->second, CloseReason::kHeadDeadline, out);
    }
}

std::optional<DoorPolicy::Clock::time_point> DoorPolicy::nextDue() const {
    if (headDeadlines_.empty()) {
        return std::nullopt;
    }
    return headDeadlines_.begin()->first;
}

// Every place is taken: the address holding the most, the newcomer counted
// in its own, gives up its oldest. Ties go to another address than the
// newcomer's, so a quiet address's phone is never the one displaced by a
// crowd's reconnections, and a crowd on the phone's own address displaces
// its own old connections, never the phone that just came.
void DoorPolicy::makeRoom(const std::string& address, Closings& out) {
    const ByTime* crowded = nullptr;
    std::size_t most = 0;
    bool crowdedIsOurs = false;
    for (const auto& [name, held] : withoutToken_) {
        const bool ours = name == address;
        const std::size_t count = held.size() + (ours ? 1 : 0);
        if (count > most || (count == most && crowdedIsOurs)) {
            crowded = &held;
            most = count;
            crowdedIsOurs = ours;
        }
    }
    if (crowded != nullptr) {
        shut(crowded->begin()->second, CloseReason::kMadeRoom, out);
    }
}

void DoorPolicy::shut(Visitor visitor, CloseReason reason, Closings& out) {
    out.push_back({visitor, reason});
    leave(visitor);
}

void DoorPolicy::endHeadDeadline(Visitor visitor, Entry& entry) {
    if (entry.headDeadline) {
        headDeadlines_.erase({*entry.headDeadline, visitor});
        entry.headDeadline.reset();
    }
}

void DoorPolicy::unplace(Visitor visitor, const Entry& entry) {
    const auto home = withoutToken_.find(entry.address);
    home->second.erase({entry.arrived, visitor});
    if (home->second.empty()) {
        withoutToken_.erase(home);
    }
    --withoutTokenCount_;
}
