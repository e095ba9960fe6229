// A TUIO cursor's "set" message read the way the sketch reads it, for the
// tests that check what a sender made of a finger. Header only: the tests
// that include it link the OSC add-on; the rest of the support does not.
#pragma once

#include <optional>

#include "SketchContract.h"
#include "ofxOscMessage.h"

struct TuioSet {
    int session;
    float x;  // 0-1 across
    float y;  // 0-1 down
};

// The cursor that `m` sets, or nothing when `m` is not a /tuio/2Dcur "set".
inline std::optional<TuioSet> tuioSetOf(const ofxOscMessage& m) {
    if (m.getAddress() != kTuioCursorAddress || m.getNumArgs() <= 3 || m.getArgType(0) != ofxOscTypeString ||
        m.getArgAsString(0) != kTuioSetCommand) {
        return std::nullopt;
    }
    return TuioSet{m.getArgAsInt32(1), m.getArgAsFloat(2), m.getArgAsFloat(3)};
}
