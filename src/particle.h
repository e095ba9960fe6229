// particle: one sprayed particle, moved once per frame.
#pragma once

#include "ofTypes.h"

class particle {
public:
    // Steps the particle by its velocity, then slows it down.
    void update();

    ofPoint pos;  // window pixels, y down
    ofPoint vel;  // pixels per frame
};
