// What a phone page may say over its WebSocket, one text frame per record:
//
//   t ID X Y [ID X Y ...]   every finger now on the page (none: all lifted);
//                           ID the browser's touch identifier, X Y 0..1
//   m X Y Z ANGLE           one motion reading: acceleration including gravity
//                           in m/s² on the device's axes, and the screen's
//                           rotation in degrees (0, 90, 180 or 270)
//   c                       clear the scene, as a mouse press at the screen
//
// Fields are separated by one space. Anything else is refused whole.
#pragma once

#include <cstdint>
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

struct RefusedFrame {
    const char* reason;  // static text, safe to log: never holds client bytes
};

using RemoteRecord = std::variant<TouchList, MotionReading, ClearRequest, RefusedFrame>;

RemoteRecord parseRemoteFrame(std::string_view frame);
