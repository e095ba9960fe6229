// Drawing state private to the graphics module: shared by its source files,
// not part of the public interface.
#pragma once

#include "ofGraphics.h"  // Required for: bSmoothHinted

// Fill mode: 1 filled, 2 outline. Compared by exact equality.
extern float drawMode;

constexpr float OF_DRAW_MODE_FILLED = 1.0f;
constexpr float OF_DRAW_MODE_OUTLINE = 2.0f;

// Smoothing applies to outline drawing when it has been asked for.
inline bool ofSmoothingApplies() {
    return bSmoothHinted && drawMode == OF_DRAW_MODE_OUTLINE;
}
