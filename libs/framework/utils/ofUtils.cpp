// The millisecond clock, the levelled log and number formatting.
#include "ofUtils.h"

#include <sys/time.h>  // Required for: gettimeofday()
#include <unistd.h>    // Required for: STDOUT_FILENO

#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <vector>

#include "ofWriteLine.h"

namespace {

// Taken during static initialisation; ofRunApp takes it again.
uint32_t startTime = ofGetSystemTime();

// The log threshold. Nothing changes it.
int currentLogLevel = OF_LOG_WARNING;

const char* logPrefix(int level) {
    switch (level) {
        case OF_LOG_VERBOSE: return "OF_VERBOSE: ";
        case OF_LOG_NOTICE: return "OF_NOTICE: ";
        case OF_LOG_WARNING: return "OF_WARNING: ";
        case OF_LOG_ERROR: return "OF_ERROR: ";
        case OF_LOG_FATAL_ERROR: return "OF_FATAL_ERROR: ";
        default: return "";
    }
}

}  // namespace

uint32_t ofGetSystemTime() {
    timeval now;
    gettimeofday(&now, nullptr);
    // 32-bit arithmetic on purpose: the counter wraps and only differences count.
    return static_cast<uint32_t>(now.tv_sec) * 1000u + static_cast<uint32_t>(now.tv_usec) / 1000u;
}

void ofResetElapsedTimeCounter() { startTime = ofGetSystemTime(); }

int ofGetElapsedTimeMillis() { return static_cast<int>(ofGetSystemTime() - startTime); }

float ofGetElapsedTimef() {
    const auto elapsed = static_cast<int32_t>(ofGetSystemTime() - startTime);
    return static_cast<float>(elapsed) / 1000.0f;
}

void ofLog(int level, const char* format, ...) {
    if (level < currentLogLevel) {
        return;
    }
    // One write per message, never waiting for standard output.
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string line = logPrefix(level);
    if (length > 0) {
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        line.append(text.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    line += '\n';
    ofWriteLine(STDOUT_FILENO, line);
}

std::string ofToString(int value) {
    std::stringstream out;
    out << value;
    return out.str();
}

std::string ofToString(double value, int precision) {
    std::stringstream out;
    out << std::fixed;
    out.precision(precision);
    out << value;
    return out.str();
}
