// strtoll and strtod accept leading space and a sign; the checks in front of
// them keep to plain decimal, so "+80" or " 80" is refused everywhere alike.
#include "OptionValues.h"

#include <cerrno>   // Required for: errno, ERANGE
#include <cmath>    // Required for: std::isfinite()
#include <cstdlib>  // Required for: std::strtoll(), std::strtod()

bool parseWholeNumber(const std::string& text, long long low, long long high, long long& value) {
    if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0' || parsed < low || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

bool parsePositiveNumber(const std::string& text, double high, double& value) {
    if (text.empty() || text[0] == ' ' || text[0] == '\t') {
        return false;
    }
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(parsed) || parsed <= 0.0 || parsed > high) {
        return false;
    }
    value = parsed;
    return true;
}

std::string readPort(const std::string& text, const char* protocol, int lowest, int& port) {
    long long parsed = 0;
    if (!parseWholeNumber(text, lowest, kMaxPort, parsed)) {
        return std::string("takes a ") + protocol + " port from " + std::to_string(lowest) + " to " +
               std::to_string(kMaxPort);
    }
    port = static_cast<int>(parsed);
    return "";
}

std::string refusedValueLine(const std::string& option, const std::string& problem, const std::string& value) {
    return option + " " + problem + " (not \"" + value + "\")";
}
