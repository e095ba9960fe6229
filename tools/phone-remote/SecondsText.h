// A duration as the log lines say it: "%g s" ("3 s", "0.5 s").
#pragma once

#include <chrono>
#include <cstdio>  // Required for: std::snprintf
#include <string>

inline std::string secondsText(std::chrono::steady_clock::duration d) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", std::chrono::duration<double>(d).count());
    return text;
}
