/// @file ofParameter.h
/// Live parameters: named values with a default, a range and a description,
/// which a sketch reads every frame and which a controller, a preset or a
/// replayed show may change while it runs.
///
/// A sketch holds its parameters as members and reads them on the main
/// thread as plain values (`float jitter = trailJitter;`): no lock, no copy.
/// They are changed on the main thread only: by set(), or by a request from
/// any thread (ofParameterGroup::requestChange) that the sketch applies at
/// the start of its next update (ofParameterGroup::applyRequestedChanges).
/// Each change that alters the value fires the parameter's `changed` event
/// and then the `changed` event of every group above it.
///
/// @code
/// ofParameter<float> radius{"radius", 10.0f, 1.0f, 100.0f, "disc radius in pixels"};
/// ofParameter<ofColor> ink{"ink", ofColor(255, 0, 0), "colour of the discs"};
/// @endcode
#pragma once

#include <limits>  // Required for: std::numeric_limits
#include <mutex>
#include <string>
#include <type_traits>  // Required for: std::is_same_v
#include <utility>      // Required for: std::move()

#include "ofEvents.h"
#include "ofParameterValue.h"

class ofParameterGroup;

/// A node of a parameter tree: a parameter or a group. Not copyable: a
/// group refers to its children by address.
class ofAbstractParameter {
public:
    /// Longest name, in bytes.
    static constexpr std::size_t kMaxNameBytes = 64;

    /// name becomes one segment of an OSC address, so it must be 1 to
    /// kMaxNameBytes printable ASCII characters without space or any of
    /// / # * , ? [ ] { }: otherwise std::invalid_argument (a mistake in the
    /// sketch, found when it starts).
    ofAbstractParameter(std::string name, std::string description);
    virtual ~ofAbstractParameter() = default;
    ofAbstractParameter(const ofAbstractParameter&) = delete;
    ofAbstractParameter& operator=(const ofAbstractParameter&) = delete;

    /// The name given at construction.
    const std::string& getName() const { return nodeName; }
    /// What the parameter does, for people (controllers show it); may be empty.
    const std::string& getDescription() const { return nodeDescription; }
    /// The address from the top of the tree, each name after a '/':
    /// "/param/trail/jitter" for "jitter" in group "trail" in group "param".
    std::string getPath() const;
    /// The group this was added to, or nullptr.
    ofParameterGroup* getParent() const { return parent; }
    /// The group itself when this is one, otherwise nullptr.
    virtual ofParameterGroup* asGroup() { return nullptr; }
    /// The group itself when this is one, otherwise nullptr.
    virtual const ofParameterGroup* asGroup() const { return nullptr; }

private:
    friend class ofParameterGroup;
    std::string nodeName;
    std::string nodeDescription;
    ofParameterGroup* parent = nullptr;
};

/// A parameter of any type, for code that walks a tree (a controller's
/// namespace, presets, recordings). The sketch itself uses ofParameter<T>.
class ofValueParameter : public ofAbstractParameter {
public:
    /// Longest string value, in bytes; a longer one is refused.
    static constexpr std::size_t kMaxStringBytes = 1024;

    /// See ofAbstractParameter.
    ofValueParameter(std::string name, std::string description)
        : ofAbstractParameter(std::move(name), std::move(description)) {}

    /// The type of the value.
    virtual ofParameterType getType() const = 0;
    /// The current value. Main thread only: see getValueFromAnyThread.
    virtual ofParameterValue getValue() const = 0;
    /// The current value as of the last change applied; safe on any thread
    /// (takes a small lock that the main thread holds only while applying).
    ofParameterValue getValueFromAnyThread() const;
    /// The value at construction.
    virtual ofParameterValue getDefault() const = 0;
    /// The smallest value (false for bool, "" for string).
    virtual ofParameterValue getMin() const = 0;
    /// The largest value (true for bool, "" for string).
    virtual ofParameterValue getMax() const = 0;

    /// Checks value for this parameter without changing anything, on any
    /// thread: refused for another type (an int is taken for a float), a
    /// non-finite number or an over-long string; clamped into the range.
    /// When accepted, *taken (if given) receives the value to apply.
    ofParameterSetResult check(const ofParameterValue& value, ofParameterValue* taken) const;

    /// Checks value and applies it. Main thread only. Fires the events when
    /// the value changes.
    ofParameterSetResult setValue(const ofParameterValue& value);
    /// Back to the default. Main thread only.
    void reset() { setValue(getDefault()); }

protected:
    /// Stores an already checked value of the parameter's own type; true
    /// when it differed. Main thread only.
    virtual bool store(const ofParameterValue& value) = 0;
    /// Notifies the parameter's own event with its new value.
    virtual void notifyOwnEvent() = 0;
    /// Publishes the value for getValueFromAnyThread; the constructor of
    /// each typed parameter calls it once.
    void publish(ofParameterValue value);

private:
    mutable std::mutex publishedMutex;
    ofParameterValue published;
};

/// A live value of type T: float, int, bool, ofColor or std::string.
template <typename T>
class ofParameter : public ofValueParameter {
public:
    /// A parameter with the whole range of its type (0-255 per channel for
    /// a colour; false to true for a bool; any string up to kMaxStringBytes).
    ofParameter(std::string name, T defaultValue, std::string description = "")
        : ofParameter(std::move(name), defaultValue, naturalMin(), naturalMax(), std::move(description)) {}
    /// A parameter that takes values from min to max (per channel for a
    /// colour). The default is clamped into them.
    ofParameter(std::string name, T defaultValue, T min, T max, std::string description = "")
        : ofValueParameter(std::move(name), std::move(description)), minimum(min), maximum(max) {
        ofParameterValue start;
        check(defaultValue, &start);
        value = std::get<T>(start);
        initial = value;
        publish(value);
    }

    /// The current value. Main thread only; costs nothing.
    const T& get() const { return value; }
    /// The current value. Main thread only; costs nothing.
    operator const T&() const { return value; }
    /// Clamps and applies v. Main thread only.
    ofParameterSetResult set(const T& v) { return setValue(ofParameterValue(v)); }

    /// Fires on the main thread after the value changed, with the new value.
    ofEvent<T> changed;

    ofParameterType getType() const override { return ofParameterValueType(ofParameterValue(T{})); }
    ofParameterValue getValue() const override { return value; }
    ofParameterValue getDefault() const override { return initial; }
    ofParameterValue getMin() const override { return minimum; }
    ofParameterValue getMax() const override { return maximum; }

protected:
    bool store(const ofParameterValue& v) override {
        if (ofParameterValuesEqual(v, ofParameterValue(value))) {
            return false;
        }
        value = std::get<T>(v);
        publish(value);
        return true;
    }
    void notifyOwnEvent() override {
        T args = value;
        changed.notify(this, args);
    }

private:
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, ofColor> || std::is_same_v<T, std::string>,
                  "a parameter holds a float, an int, a bool, an ofColor or a std::string");

    // The whole range of the type: any finite float, any int, false to
    // true, every colour; a string's length has its own bound instead.
    static T naturalMin() {
        if constexpr (std::is_same_v<T, float>) {
            return std::numeric_limits<float>::lowest();
        } else if constexpr (std::is_same_v<T, int>) {
            return std::numeric_limits<int>::min();
        } else if constexpr (std::is_same_v<T, ofColor>) {
            return ofColor(0.0f, 0.0f, 0.0f, 0.0f);
        } else {
            return T{};  // false, ""
        }
    }
    static T naturalMax() {
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, int>) {
            return std::numeric_limits<T>::max();
        } else if constexpr (std::is_same_v<T, bool>) {
            return true;
        } else if constexpr (std::is_same_v<T, ofColor>) {
            return ofColor(255.0f, 255.0f, 255.0f, 255.0f);
        } else {
            return T{};
        }
    }

    T value{};
    T initial{};
    const T minimum;
    const T maximum;
};
