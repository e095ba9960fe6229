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

// Largest circle resolution the tables hold, and so the most points of an
// ellipse.
constexpr int kMaxCirclePoints = 1024;

// The unit-circle table circles and ellipses are made from, set up as the
// first circle would set it up; *count is its number of points.
const float* ofCircleUnitPoints(int* count);

// Most points a single curve call samples, whatever curveResolution says.
constexpr int kMaxCurvePoints = 1024;

// Points in the circle table now; 0 before the first circle set it up.
int ofCircleTableResolution();

// The kinds of warning line the drawing module writes, each with a rate
// limit of its own.
enum class ofDrawingWarning {
    MatrixPopUnmatched,
    MatrixStackFull,
    MatrixPushesLeft,
    StylePopUnmatched,
    StylePushesLeft,
    StyleStackFull  // last: the count of kinds is taken from it
};

// Writes "OF_WARNING: " and the text on standard error, at most a few lines
// of each kind a second, so a sketch that pops once too often every frame
// cannot flood the console; the lines held back are counted in the next.
void ofGraphicsWarning(ofDrawingWarning kind, const char* text);

// Pops what ofPushMatrix left pushed, with a warning: called as a frame's
// projection is set up, so one unbalanced frame cannot fill the GL's stack.
void ofResetMatrixStack();

// Pops what ofPushStyle left pushed, with a warning, back to the style of the
// first push: called as each frame begins, so a style a frame pushed and
// never popped does not colour the next one, as with the matrix.
void ofResetStyleStack();

// The colour last handed to the GL by the colour setters, 0-1: what a style
// pop hands back, exactly.
extern float currentGlColor[4];
