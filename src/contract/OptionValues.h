// OptionValues: the values the command lines of the sketch and of its
// senders take, each with one check and one wording, so that a port refused
// by one program is refused in the same words by the others.
#pragma once

#include <string>

constexpr int kMaxPort = 65535;

// A whole number from low to high, written in decimal and nothing else (no
// space, no plus sign). False, with `value` left alone, when it is not one.
bool parseWholeNumber(const std::string& text, long long low, long long high, long long& value);

// A finite decimal number greater than zero and at most high.
bool parsePositiveNumber(const std::string& text, double high, double& value);

// A port from `lowest` (1, or 0 where 0 has a meaning of its own) to
// kMaxPort. Returns "" with `port` set, or what an option taking it says of
// a value that is not one: "takes a UDP port from 1 to 65535". `protocol` is
// "UDP" or "TCP".
std::string readPort(const std::string& text, const char* protocol, int lowest, int& port);

// The line that refuses an option's value, the same for every option and
// every program: `--port takes a UDP port from 1 to 65535 (not "x")`.
std::string refusedValueLine(const std::string& option, const std::string& problem, const std::string& value);
