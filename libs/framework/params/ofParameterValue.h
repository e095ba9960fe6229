/// @file ofParameterValue.h
/// The values a live parameter can hold, and the answer to a request to
/// change one. A value that comes from outside (the network, a preset file)
/// travels as an ofParameterValue until the parameter it is meant for has
/// checked it: the type must be the parameter's own (an int is taken for a
/// float), a number must be finite, a string no longer than the parameter
/// allows; a number outside the range is clamped into it.
#pragma once

#include <string>
#include <utility>  // Required for: std::move()
#include <variant>

#include "ofColor.h"

/// The kinds of value a parameter holds.
enum class ofParameterType {
    Float,    ///< a finite float
    Int,      ///< a 32-bit int
    Boolean,  ///< false or true (not "Bool": X11 defines that as a macro)
    Color,    ///< an ofColor, each channel 0-255 (red, green, blue, alpha)
    String,   ///< UTF-8 text, bounded in length
};

/// The type's name as documents and presets write it: "float", "int",
/// "bool", "color" or "string".
const char* ofParameterTypeName(ofParameterType type);

/// A value of any parameter type, as it arrives from outside. The order of
/// the alternatives follows ofParameterType.
using ofParameterValue = std::variant<float, int, bool, ofColor, std::string>;

/// The type an ofParameterValue holds.
ofParameterType ofParameterValueType(const ofParameterValue& value);

/// True when the two values have the same type and are equal (a colour
/// channel by channel).
bool ofParameterValuesEqual(const ofParameterValue& a, const ofParameterValue& b);

/// What became of a request to change a parameter.
struct ofParameterSetResult {
    /// The value was taken (perhaps clamped): it is applied, or will be at
    /// the start of the next update for a request from another thread.
    bool accepted = false;
    /// The value was outside the range and was clamped into it.
    bool clamped = false;
    /// Empty when the value was taken as given. Otherwise one line without a
    /// line end, naming the parameter: why it was refused ("wrong type: int
    /// expected, got string"), or how it was clamped.
    std::string reason;

    /// A taken value.
    static ofParameterSetResult taken() { return {true, false, {}}; }
    /// A taken value that was clamped; why says how.
    static ofParameterSetResult takenClamped(std::string why) { return {true, true, std::move(why)}; }
    /// A refused value; why says why.
    static ofParameterSetResult refused(std::string why) { return {false, false, std::move(why)}; }
};
