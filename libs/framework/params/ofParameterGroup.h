/// @file ofParameterGroup.h
/// A named group of parameters and of other groups: the tree a controller
/// sees, each parameter at its path ("/param/trail/jitter").
///
/// A group refers to its children; it does not own them. Build the tree
/// before anything else sees it (in the sketch's constructor or setup) and
/// keep it as it is after: other threads then find parameters by path and
/// ask for changes without a lock on the tree itself.
///
/// Changes from other threads wait in the top group until the main thread
/// calls applyRequestedChanges, which a sketch does first thing in update():
/// so a value never changes halfway through a frame.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <utility>  // Required for: std::pair
#include <vector>

#include "ofEvents.h"
#include "ofParameter.h"

/// The argument of a group's `changed` event.
class ofParameterChangeArgs : public ofEventArgs {
public:
    /// The parameter whose value changed; read its new value with getValue().
    ofValueParameter* parameter = nullptr;
};

/// A named, ordered, nestable set of parameters.
class ofParameterGroup : public ofAbstractParameter {
public:
    /// The children of a group, in the order they were added.
    using Children = std::vector<ofAbstractParameter*>;

    /// An empty group; the name follows ofAbstractParameter's rules.
    explicit ofParameterGroup(std::string name, std::string description = "");

    /// Adds a parameter or a group at the end. Throws std::invalid_argument
    /// when child already belongs to a group, when this group already has a
    /// child of the same name, or when child is this group or one above it.
    void add(ofAbstractParameter& child);

    /// Number of direct children.
    std::size_t size() const { return children.size(); }
    /// First direct child.
    Children::const_iterator begin() const { return children.begin(); }
    /// Past the last direct child.
    Children::const_iterator end() const { return children.end(); }

    /// The node at path: a full path from the top of the tree
    /// ("/param/trail/jitter"), or one relative to this group
    /// ("trail/jitter"). nullptr when there is none. Safe on any thread once
    /// the tree is built.
    ofAbstractParameter* find(const std::string& path) const;
    /// The parameter (not group) at path, or nullptr.
    ofValueParameter* findParameter(const std::string& path) const;

    /// Calls visit for every parameter beneath this group, depth first, in
    /// the order added.
    void forEachParameter(const std::function<void(ofValueParameter&)>& visit) const;

    /// Asks from any thread for the parameter at path (as for find) to take
    /// value at the start of the next update. Checked now (see
    /// ofValueParameter::check), so the answer says at once whether it was
    /// refused or clamped; an unknown path is refused. A newer request for
    /// the same parameter replaces one still waiting: at most one request
    /// per parameter waits, so memory is bounded by the tree's size.
    ofParameterSetResult requestChange(const std::string& path, const ofParameterValue& value);

    /// Applies the waiting requests in the order their parameters were first
    /// asked for, firing the events. Main thread only; call it at the start
    /// of update. Returns how many were applied.
    std::size_t applyRequestedChanges();
    /// Requests waiting for the next update, from any thread: whether a
    /// change asked for elsewhere (a controller's thread) has arrived yet.
    std::size_t waitingChanges();

    /// Fires on the main thread after any parameter beneath this group
    /// changed value, whoever changed it: the parameter's own event first,
    /// then its group's, then upward to the top.
    ofEvent<ofParameterChangeArgs> changed;

    ofParameterGroup* asGroup() override { return this; }
    const ofParameterGroup* asGroup() const override { return this; }

private:
    friend class ofValueParameter;
    ofParameterGroup& top();
    void notifyChanged(ofValueParameter& parameter);

    Children children;
    std::mutex requestsMutex;  // guards requests; only ever held briefly
    std::vector<std::pair<ofValueParameter*, ofParameterValue>> requests;
};
