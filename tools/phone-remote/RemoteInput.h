// What a phone page may say over its WebSocket, one text frame per record:
//
//   t ID X Y [ID X Y ...]   every finger now on the page (none: all lifted);
//                           ID the browser's touch identifier, X Y 0..1
//   m X Y Z ANGLE           one motion reading: acceleration including gravity
//                           in m/s² on the device's axes, and the screen's
//                           rotation in degrees (0, 90, 180 or 270)
//   c                       clear the scene, as a mouse press at the screen
//   p ADDRESS KIND VALUE... set one of the sketch's parameters (the controls
//                           view): KIND f one number, i one integer, b 0 or
//                           1, r four integers 0..255 (red green blue
//                           alpha), s the rest of the record after one
//                           space, printable ASCII (may be empty)
//
// Fields are separated by one space. Anything else is refused whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "PageServerLimits.h"

struct Touch {
    std::uint32_t id;
    float x;
    float y;
};

struct TouchList {
    std::vector<Touch> touches;
};

struct MotionReading {
    float x;
    float y;
    float z;
    int screenAngle;
};

struct ClearRequest {};

enum class ParameterKind : char { kFloat = 'f', kInt = 'i', kBool = 'b', kColour = 'r', kText = 's' };

struct ParameterSet {
    std::string address;  // an OSC address of at most kMaxAddressBytes, no pattern characters
    ParameterKind kind = ParameterKind::kFloat;
    std::array<double, 4> numbers{};  // f, i, b: the first; r: all four
    std::string text;                 // s
};

struct RefusedFrame {
    const char* reason;  // static text, safe to log: never holds client bytes
};

using RemoteRecord = std::variant<TouchList, MotionReading, ClearRequest, ParameterSet, RefusedFrame>;

RemoteRecord parseRemoteFrame(std::string_view frame);

// An OSC address a page may set: a leading slash, at most kMaxAddressBytes,
// printable ASCII with no space, no quote or backslash (it goes into JSON
// unescaped) and none of the characters OSC reads as a pattern.
bool isParameterAddress(std::string_view address);
