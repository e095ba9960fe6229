// Checking a value against a parameter's type and range, and applying it.
// Refusals and clamps are answered, never logged here: the caller knows
// where the value came from and how loudly to say so.
#include "ofParameter.h"

#include <algorithm>  // Required for: std::min(), std::max()
#include <cmath>      // Required for: std::isfinite()
#include <cstring>    // Required for: std::strchr()
#include <sstream>
#include <stdexcept>    // Required for: std::invalid_argument
#include <type_traits>  // Required for: std::decay_t, std::is_same_v

#include "ofParameterGroup.h"

namespace {
bool isNameCharacter(char c) {
    // Printable ASCII that OSC does not reserve in an address.
    return c > ' ' && c < 0x7f && std::strchr("/#*,?[]{}", c) == nullptr;
}

std::string describe(const ofParameterValue& value) {
    std::ostringstream text;
    std::visit(
        [&text](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, ofColor>) {
                text << v.r << ' ' << v.g << ' ' << v.b << ' ' << v.a;
            } else if constexpr (std::is_same_v<V, bool>) {
                text << (v ? "true" : "false");
            } else {
                text << v;
            }
        },
        value);
    return text.str();
}

template <typename N>
N clampTo(N v, N lo, N hi) {
    return std::min(std::max(v, lo), hi);
}
}  // namespace

ofAbstractParameter::ofAbstractParameter(std::string name, std::string description)
    : nodeName(std::move(name)), nodeDescription(std::move(description)) {
    if (nodeName.empty() || nodeName.size() > kMaxNameBytes ||
        !std::all_of(nodeName.begin(), nodeName.end(), isNameCharacter)) {
        throw std::invalid_argument("parameter name \"" + nodeName +
                                    "\": 1 to 64 printable characters, none of space / # * , ? [ ] { }");
    }
}

std::string ofAbstractParameter::getPath() const {
    std::string path = "/" + nodeName;
    for (const ofParameterGroup* g = parent; g != nullptr; g = g->getParent()) {
        path.insert(0, "/" + g->getName());
    }
    return path;
}

ofParameterValue ofValueParameter::getValueFromAnyThread() const {
    std::lock_guard<std::mutex> lock(publishedMutex);
    return published;
}

void ofValueParameter::publish(ofParameterValue value) {
    std::lock_guard<std::mutex> lock(publishedMutex);
    published = std::move(value);
}

ofParameterSetResult ofValueParameter::check(const ofParameterValue& value, ofParameterValue* taken) const {
    const ofParameterType type = getType();
    ofParameterValue v = value;
    if (type == ofParameterType::Float && std::holds_alternative<int>(v)) {
        v = static_cast<float>(std::get<int>(v));
    }
    if (ofParameterValueType(v) != type) {
        return ofParameterSetResult::refused(getPath() + ": wrong type: " + ofParameterTypeName(type) +
                                             " expected, got " + ofParameterTypeName(ofParameterValueType(value)));
    }
    ofParameterValue clamped = v;
    switch (type) {
        case ofParameterType::Float: {
            const float f = std::get<float>(v);
            if (!std::isfinite(f)) {
                return ofParameterSetResult::refused(getPath() + ": not a finite number");
            }
            clamped = clampTo(f, std::get<float>(getMin()), std::get<float>(getMax()));
            break;
        }
        case ofParameterType::Int:
            clamped = clampTo(std::get<int>(v), std::get<int>(getMin()), std::get<int>(getMax()));
            break;
        case ofParameterType::Boolean: break;
        case ofParameterType::Color: {
            const ofColor c = std::get<ofColor>(v);
            if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) {
                return ofParameterSetResult::refused(getPath() + ": not a finite colour");
            }
            const ofColor lo = std::get<ofColor>(getMin());
            const ofColor hi = std::get<ofColor>(getMax());
            clamped = ofColor(clampTo(c.r, lo.r, hi.r), clampTo(c.g, lo.g, hi.g), clampTo(c.b, lo.b, hi.b),
                              clampTo(c.a, lo.a, hi.a));
            break;
        }
        case ofParameterType::String: {
            const std::size_t bytes = std::get<std::string>(v).size();
            if (bytes > kMaxStringBytes) {
                return ofParameterSetResult::refused(getPath() + ": too long: " + std::to_string(bytes) +
                                                     " bytes, at most " + std::to_string(kMaxStringBytes));
            }
            break;
        }
    }
    const bool wasClamped = !ofParameterValuesEqual(clamped, v);
    if (taken != nullptr) {
        *taken = clamped;
    }
    if (wasClamped) {
        return ofParameterSetResult::takenClamped(getPath() + ": " + describe(v) + " is outside " + describe(getMin()) +
                                                  " to " + describe(getMax()) + ": clamped to " + describe(clamped));
    }
    return ofParameterSetResult::taken();
}

ofParameterSetResult ofValueParameter::setValue(const ofParameterValue& value) {
    ofParameterValue taken;
    ofParameterSetResult result = check(value, &taken);
    if (result.accepted && store(taken)) {
        notifyOwnEvent();
        if (ofParameterGroup* group = getParent()) {
            group->notifyChanged(*this);
        }
    }
    return result;
}
