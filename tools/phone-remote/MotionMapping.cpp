// Axis mapping of motion readings; see the header for the directions.
#include "MotionMapping.h"

SketchTilt sketchTiltFrom(const MotionReading& reading) {
    // Device axes to screen axes: the screen turned by `screenAngle`
    // counter-clockwise (as screen.orientation.angle counts it) shows the
    // device's axes turned the other way.
    double screenX = reading.x;
    double screenY = reading.y;
    switch (reading.screenAngle) {
        case 90:
            screenX = -reading.y;
            screenY = reading.x;
            break;
        case 180:
            screenX = -reading.x;
            screenY = -reading.y;
            break;
        case 270:
            screenX = reading.y;
            screenY = -reading.x;
            break;
        default: break;
    }
    return {static_cast<float>(screenY / kStandardGravity), static_cast<float>(-screenX / kStandardGravity),
            static_cast<float>(reading.z / kStandardGravity)};
}
