/// @file ofxOscParameters.h
/// Live parameters over OSC: a message whose address is a parameter's path
/// ("/param/trail/jitter") sets it. The arguments a parameter takes:
///
/// | Parameter | Arguments |
/// |---|---|
/// | float | one float or one int32 |
/// | int | one int32 |
/// | bool | one int32: 0 false, anything else true |
/// | colour | three or four numbers (float or int32): red, green, blue, alpha, 0-255 |
/// | string | one string |
///
/// Anything else is refused as the wrong type; a number outside the range is
/// clamped, a non-finite one refused (ofValueParameter::check).
#pragma once

#include <string>

#include "ofParameterGroup.h"
#include "ofxOscMessage.h"

/// True when address is under group's path ("/param/..." for a top group
/// named "param"), so that a receiver can tell parameter messages from the
/// rest before looking one up.
bool ofxOscIsParameterAddress(const ofParameterGroup& group, const std::string& address);

/// Reads message's arguments into value, for a parameter of type type.
/// Returns "", or why ("wrong type: int expected, got float") when they do
/// not fit the table above.
std::string ofxOscParameterValue(const ofxOscMessage& message, ofParameterType type, ofParameterValue& value);

/// Sets the parameter at message's address beneath group (a full path) from
/// its arguments, at once: main thread only. Refused, with the reason naming
/// the address, when there is no such parameter or the arguments do not
/// fit; clamped when out of range.
ofParameterSetResult ofxOscSetParameter(ofParameterGroup& group, const ofxOscMessage& message);

/// The message that sets parameter to value (the arguments of the table
/// above: a bool as int32 0 or 1, a colour as four floats). value must be of
/// the parameter's type.
ofxOscMessage ofxOscParameterMessage(const ofValueParameter& parameter, const ofParameterValue& value);
