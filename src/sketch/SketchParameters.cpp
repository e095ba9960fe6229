// The sketch's parameter tree, in the order a controller lists it.
#include "SketchParameters.h"

SketchParameters::SketchParameters() {
    trail.add(trailJitter);
    particles.add(perDrag);
    particles.add(cap);
    tilt.add(tiltPush);
    circles.add(circleResolution);
    colour.add(background);
    colour.add(trailColour);
    colour.add(line);
    installation.add(trailLimit);
    installation.add(clearAfterIdle);
    for (ofParameterGroup* group : {&trail, &particles, &tilt, &circles, &colour, &installation}) {
        root.add(*group);
    }
}
