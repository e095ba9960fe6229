// Reading a picture or font file whole, as input from a stranger: a bounded
// number of bytes, never waiting on a fifo or device, and one shared,
// rate-limited channel for the lines that say why a load failed.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// Reads the regular file at path into bytes, at most maxBytes of it. Returns
// an empty string on success, otherwise what went wrong ("no such file", "a
// directory, not a file", "larger than ... bytes"). The file is opened without
// blocking and refused unless it is a regular file, so a fifo or a device
// never holds the caller.
std::string ofReadMediaFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes);

// Writes bytes to the regular file at path, creating or replacing it. Refuses
// a fifo, device or directory there without waiting on it.
std::string ofWriteMediaFile(const std::string& path, const std::vector<unsigned char>& bytes);

// One "OF_ERROR: <what> '<path>': <why>" line on standard output, rate
// limited across every loader, with the path's control characters shown as
// '?' so that a file name cannot make more than one line.
void ofLogMediaFailure(const char* what, const std::string& path, const std::string& why);

// The failure lines' limit: kMediaFailureBurst lines every
// kMediaFailureInterval, the rest counted and said later.
constexpr std::chrono::seconds kMediaFailureInterval{5};
constexpr int kMediaFailureBurst = 10;

// Starts the failure lines afresh with another limit (tests that provoke
// many failures, or check the limit itself).
void ofResetMediaFailureLimit(std::chrono::steady_clock::duration interval, int burst);
