// What every page's controls view shows, shared between the thread that
// reads the sketch's namespace (publish) and the page server's loop (news
// for each page, and whether a page's ParameterSet names a parameter the
// sketch has). Each page keeps a Feed, two counters of what it was sent:
// the board keeps only the newest value of each parameter, so a page that
// reads slowly is sent the newest values when it is ready, never a queue.
// Every call takes one short lock; nothing here waits on a socket.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ControlsModel.h"

class ControlsBoard {
public:
    struct Feed {
        std::uint64_t layoutSeen = 0;
        std::uint64_t valuesSeen = 0;
    };

    // Called, without the lock, after each publish that changed anything
    // (the server wakes its loop with it). Set before the threads start.
    void onChange(std::function<void()> wake) { wake_ = std::move(wake); }

    // A new reading of the namespace (or why there is none).
    void publish(ControlsNamespace reading);

    // The message `feed` has not had yet: the whole view when the controls
    // (or the sketch's absence) changed since, else the values that changed
    // since, else nothing. Marks it had.
    std::optional<std::string> newsFor(Feed& feed) const;

    // Whether the sketch has a parameter at `set.address` of `set.kind`.
    bool accepts(const ParameterSet& set) const;

private:
    mutable std::mutex mutex_;
    ControlsNamespace current_;
    std::vector<std::uint64_t> changedAt_;  // per control, the value generation of its last change
    std::uint64_t layout_ = 0;              // 0: nothing read yet
    std::uint64_t generation_ = 0;
    std::function<void()> wake_;
};
