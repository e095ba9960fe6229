// Drawing state private to the graphics module: shared by its source files,
// not part of the public interface.
#pragma once

#include <vector>

#include "ofGraphics.h"  // Required for: ofStyle

// Smoothing asked for (ofEnableSmoothing); applies to outlines only.
extern bool bSmoothHinted;
// The window clears to the background colour before every draw (true).
extern bool bBakgroundAuto;
// The winding rule filled shapes are tessellated with (GLU_TESS_WINDING_ODD).
extern int polyMode;
// Points per curve segment between two ofCurveVertex points (20).
extern int curveResolution;
// The drawing state as the setters left it.
extern ofStyle currentStyle;

// A history list of styles; nothing adds to it or reads it yet.
extern std::vector<ofStyle> styleHistory;

// Vertex lists of the shape being built: pointers to triples of doubles
// (x, y, 0) owned by the shape layer, valid until the shape ends.
extern std::vector<double*> polyVertices;   // straight and computed curve vertices
extern std::vector<double*> curveVertices;  // control points of the curve in progress
extern std::vector<double*> newVectrices;   // intersection points made by the tessellator
extern std::vector<float> tessVertices;     // x, y, z of the primitive being emitted

// Fill mode: 1 filled, 2 outline. Compared by exact equality.
extern float drawMode;

constexpr float kDrawModeFilled = 1.0f;
constexpr float kDrawModeOutline = 2.0f;

// Smoothing applies to outline drawing when it has been asked for.
inline bool ofSmoothingApplies() { return bSmoothHinted && drawMode == kDrawModeOutline; }
