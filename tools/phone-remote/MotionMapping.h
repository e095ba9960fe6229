// From a phone's motion reading to the sketch's accelerometer message.
//
// The browser reports acceleration including gravity on the device's axes
// (x to the right of the screen held upright, y to its top, z out of the
// glass), in m/s²: a phone lying face up reads (0, 0, +9.81). The sketch
// pushes everything down by its first value and to the right by its second.
// So that the scene slides the way the phone leans, as the screen is seen:
//
//   sketch x = screen y / g   (top edge lifted, bottom lowered: slides down)
//   sketch y = -screen x / g  (right edge lowered: slides right)
//   sketch z = z / g          (1 when lying flat, face up)
//
// where the screen axes are the device axes turned back by the screen's
// rotation, so a phone held in landscape leans the same way as in portrait.
#pragma once

#include "RemoteInput.h"

constexpr double kStandardGravity = 9.80665;  // m/s² per g

struct SketchTilt {
    float x;
    float y;
    float z;
};

SketchTilt sketchTiltFrom(const MotionReading& reading);
