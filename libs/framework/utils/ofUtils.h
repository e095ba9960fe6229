/// @file ofUtils.h
/// ofUtils: the millisecond clock, the levelled console log and number
/// formatting.
#pragma once

#include <cstdint>
#include <string>

/// Log levels. Messages below the threshold (OF_LOG_WARNING) are dropped.
enum ofLogLevel { OF_LOG_VERBOSE = 0, OF_LOG_NOTICE = 1, OF_LOG_WARNING = 2, OF_LOG_ERROR = 3, OF_LOG_FATAL_ERROR = 4 };

/// Milliseconds from an arbitrary origin; wraps modulo 2^32. Only differences
/// of two readings mean anything.
uint32_t ofGetSystemTime();

/// Restarts elapsed time from now.
void ofResetElapsedTimeCounter();

/// Milliseconds since the last reset; correct across a wrap of the counter.
int ofGetElapsedTimeMillis();

/// Seconds since the last reset, with millisecond resolution.
float ofGetElapsedTimef();

/// printf-style message on standard output: a level prefix, the text, and a
/// newline, when level is at least the threshold. Written at once in one
/// write that never waits: lost and counted when standard output is full.
void ofLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Decimal text of an integer.
std::string ofToString(int value);

/// Fixed-point text with exactly `precision` decimals.
std::string ofToString(double value, int precision);
