// The door's bookkeeping: per address, who waits and who is served, and the
// totals across addresses. Every step costs time linear in the connections
// the limits allow, never more.
#include "DoorPolicy.h"

#include <algorithm>  // Required for: std::find, std::min, std::max, std::sort, std::partition_point

void DoorPolicy::arrive(Visitor visitor, const std::string& address, Clock::time_point now, Verdicts& out) {
    entries_[visitor] = Entry{address, State::kWaiting, now, now, std::nullopt};
    Address& home = addresses_[address];
    home.waiting.push_back(visitor);
    ++waitingCount_;
    if (home.waiting.size() > limits_.maxWaitingPerAddress) {
        shut(home.waiting.front(), CloseReason::kMadeRoom, out);
    } else if (waitingCount_ > limits_.maxWaiting) {
        const std::string crowded = mostCrowded(&Address::waiting, address, 0);
        shut(addresses_[crowded].waiting.front(), CloseReason::kMadeRoom, out);
    }
    letIn(address, now, out);
}

bool DoorPolicy::showToken(Visitor visitor, Clock::time_point now, Verdicts& out) {
    const auto found = entries_.find(visitor);
    if (found == entries_.end() || found->second.state != State::kServedWithoutToken) {
        return found != entries_.end() && found->second.state == State::kWithToken;
    }
    if (withTokenCount_ >= limits_.maxWithToken) {
        return false;
    }
    dequeue(visitor, found->second.address, &Address::served);
    --servedCount_;
    found->second.state = State::kWithToken;
    ++withTokenCount_;
    letInEverywhere(now, out);
    return true;
}

void DoorPolicy::headOver(Visitor visitor) {
    const auto found = entries_.find(visitor);
    if (found != entries_.end()) {
        found->second.headDeadline.reset();
    }
}

void DoorPolicy::leave(Visitor visitor, Clock::time_point now, Verdicts& out) {
    if (entries_.count(visitor) == 0) {
        return;
    }
    forget(visitor);
    letInEverywhere(now, out);
}

void DoorPolicy::tick(Clock::time_point now, Verdicts& out) {
    std::vector<Visitor> late;
    for (const auto& [visitor, entry] : entries_) {
        if (entry.headDeadline && now >= *entry.headDeadline) {
            late.push_back(visitor);
        }
    }
    for (Visitor visitor : late) {
        shut(visitor, CloseReason::kHeadDeadline, out);
    }
    letInEverywhere(now, out);
}

std::optional<DoorPolicy::Clock::time_point> DoorPolicy::nextDue() const {
    std::optional<Clock::time_point> due;
    const auto lower = [&](Clock::time_point t) { due = due ? std::min(*due, t) : t; };
    for (const auto& [visitor, entry] : entries_) {
        if (entry.headDeadline) {
            lower(*entry.headDeadline);
        }
    }
    for (const auto& [name, address] : addresses_) {
        if (!address.waiting.empty() && !address.served.empty()) {
            lower(turnoverAt(address));
        }
    }
    return due;
}

DoorPolicy::Clock::time_point DoorPolicy::turnoverAt(const Address& address) const {
    const Clock::time_point graceOver = entries_.at(address.served.front()).servedAt + limits_.tokenlessGrace;
    if (!address.lastTurnover || limits_.maxTokenlessPerAddress == 0) {
        return graceOver;
    }
    const auto spacing = limits_.tokenlessGrace / static_cast<long>(limits_.maxTokenlessPerAddress);
    return std::max(graceOver, *address.lastTurnover + spacing);
}

// Serves the address's waiting connections while it has places, taking a
// place back from its oldest once that one had its grace.
void DoorPolicy::letIn(const std::string& address, Clock::time_point now, Verdicts& out) {
    Address& home = addresses_[address];
    while (!home.waiting.empty()) {
        if (home.served.size() >= limits_.maxTokenlessPerAddress) {
            if (now < turnoverAt(home)) {
                return;
            }
            home.lastTurnover = now;
            shut(home.served.front(), CloseReason::kMadeRoom, out);
            continue;
        }
        if (servedCount_ >= limits_.maxTokenless && !makeRoomElsewhere(address, now, out)) {
            return;
        }
        // The oldest that came within the grace, else the newest.
        const auto recent = std::partition_point(home.waiting.begin(), home.waiting.end(), [&](Visitor v) {
            return now - entries_.at(v).arrived >= limits_.tokenlessGrace;
        });
        const auto chosen = recent != home.waiting.end() ? recent : std::prev(home.waiting.end());
        const Visitor next = *chosen;
        home.waiting.erase(chosen);
        --waitingCount_;
        Entry& entry = entries_.at(next);
        entry.state = State::kServedWithoutToken;
        entry.servedAt = now;
        entry.headDeadline = now + limits_.headDeadline;
        home.served.push_back(next);
        ++servedCount_;
        out.serve.push_back(next);
    }
}

// A place freed anywhere goes first to the address served least, so a
// crowd on other addresses cannot keep a quiet address waiting.
void DoorPolicy::letInEverywhere(Clock::time_point now, Verdicts& out) {
    std::vector<std::pair<std::size_t, std::string>> waitingAddresses;
    for (const auto& [name, address] : addresses_) {
        if (!address.waiting.empty()) {
            waitingAddresses.emplace_back(address.served.size(), name);
        }
    }
    std::sort(waitingAddresses.begin(), waitingAddresses.end());
    for (const auto& [served, name] : waitingAddresses) {
        if (addresses_.count(name) != 0) {
            letIn(name, now, out);
        }
    }
}

// Every place is taken: the address serving the most (counting the
// newcomer) gives up its oldest. At once when it serves more than the
// newcomer's address would, so a crowd elsewhere costs a quiet address no
// time; among equals only once that one had its grace, so crowds cannot
// turn places over faster than the grace allows.
bool DoorPolicy::makeRoomElsewhere(const std::string& address, Clock::time_point now, Verdicts& out) {
    const std::string crowded = mostCrowded(&Address::served, address, 1);
    const std::deque<Visitor>& served = addresses_[crowded].served;
    if (served.empty()) {
        return false;
    }
    const bool moreThanOurs = served.size() > addresses_[address].served.size() + 1;
    if (!moreThanOurs && now - entries_.at(served.front()).servedAt < limits_.tokenlessGrace) {
        return false;
    }
    shut(served.front(), CloseReason::kMadeRoom, out);
    return true;
}

void DoorPolicy::shut(Visitor visitor, CloseReason reason, Verdicts& out) {
    out.close.push_back({visitor, reason});
    forget(visitor);
}

void DoorPolicy::forget(Visitor visitor) {
    const auto found = entries_.find(visitor);
    const State state = found->second.state;
    const std::string address = found->second.address;
    entries_.erase(found);
    if (state == State::kWithToken) {
        --withTokenCount_;
    } else if (state == State::kWaiting) {
        dequeue(visitor, address, &Address::waiting);
        --waitingCount_;
    } else {
        dequeue(visitor, address, &Address::served);
        --servedCount_;
    }
}

void DoorPolicy::dequeue(Visitor visitor, const std::string& address, std::deque<Visitor> Address::*queue) {
    const auto home = addresses_.find(address);
    std::deque<Visitor>& held = home->second.*queue;
    held.erase(std::find(held.begin(), held.end(), visitor));
    if (home->second.waiting.empty() && home->second.served.empty()) {
        addresses_.erase(home);
    }
}

// Ties go to another address than `address`, so a newcomer's own is spared.
std::string DoorPolicy::mostCrowded(std::deque<Visitor> Address::*queue, const std::string& address,
                                    std::size_t extra) const {
    std::string crowded = address;
    std::size_t most = 0;
    for (const auto& [name, held] : addresses_) {
        const std::size_t count = (held.*queue).size() + (name == address ? extra : 0);
        if (count > most || (count == most && crowded == address)) {
            crowded = name;
            most = count;
        }
    }
    return crowded;
}
