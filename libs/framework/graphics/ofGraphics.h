// ofGraphics: immediate-mode drawing over OpenGL. The drawing state (fill
// mode, smoothing request, colour, background) is module state that each call
// reads and changes; nothing is restored between frames. Coordinates are
// pixels with the origin at the top-left corner and y growing downward, once
// ofSetupScreen has run for the frame.
#pragma once

#include <string>

// A colour on the 0-255 scale.
class ofColor {
public:
    ofColor(float red = 255.0f, float green = 255.0f, float blue = 255.0f, float alpha = 255.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    virtual ~ofColor() = default;

    float r;
    float g;
    float b;
    float a;
};

// Mirror of the drawing state. Kept in step by the setters; no drawing
// decision reads it back.
class ofStyle {
public:
    ofStyle() = default;
    virtual ~ofStyle() = default;

    ofColor color;                 // 255, 255, 255, 255
    int polyMode = 100130;         // GLU_TESS_WINDING_ODD
    int spareInt = 0;              // reserved
    bool bFill = true;
    bool bBlending = false;
    bool bSmoothing = false;
    int circleResolution = 20;     // circles set up their own 22 on first use
    float spareFloat = 1.0f;       // reserved
};

// Module state shared with the window and tests.
extern bool bSmoothHinted;        // smoothing asked for; applies to outlines only
extern bool bBakgroundAuto;       // the window clears every frame
extern int polyMode;              // tessellator winding rule
extern int curveResolution;       // points per curve segment (20)
extern ofStyle currentStyle;

// --- state and screen ---------------------------------------------------
bool ofbClearBg();
float* ofBgColorPtr();            // r, g, b, a on a 0-1 scale

void ofNoFill();
void ofFill();
void ofEnableSmoothing();

// Components on the 0-255 scale, clamped.
void ofSetColor(int r, int g, int b);
void ofSetColor(int r, int g, int b, int a);

// Background for the next clear, 0-255, not clamped.
void ofBackground(int r, int g, int b);

// Pushes the colour-buffer and enable attributes, turns on line smoothing and
// alpha blending. Paired with glPopAttrib by its callers.
void startSmoothing();

// Called once when the window is made.
void ofSetupGraphicDefaults();

// One unit = one pixel, origin top left, y down, for the current window size.
void ofSetupScreen();

// --- circles --------------------------------------------------------------
// Points per circle: clamped to 1024; values of 1 or less are ignored.
void ofSetCircleResolution(int res);
void ofCircle(float x, float y, float radius);

// --- shapes and curves ----------------------------------------------------
void ofBeginShape();
void ofVertex(float x, float y);
void ofCurveVertex(float x, float y);
void ofEndShape(bool bClose = false);

// --- bitmap text ----------------------------------------------------------
// Draws text with its first baseline at (x, y); newlines start a new line
// 13.6 pixels lower on average.
void ofDrawBitmapString(std::string textString, float x, float y);
