// particle: one sprayed particle. It coasts by its velocity, which shrinks by a
// fixed factor every frame.
#pragma once

#include "ofTypes.h"

class particle {
public:
    // Velocity kept from one frame to the next.
    static constexpr double kDamping = 0.59;

    // One frame: move by the velocity, then slow down.
    void update();

    ofPoint pos;  // window pixels, y down
    ofPoint vel;  // pixels per frame
};
