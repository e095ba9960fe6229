/// @file ofGraphics.h
/// ofGraphics: immediate-mode drawing over OpenGL. The drawing state (fill
/// mode, smoothing request, colour, background) is module state that each call
/// reads and changes; nothing is restored between frames. Coordinates are
/// pixels with the origin at the top-left corner and y growing downward, once
/// ofSetupScreen has run for the frame.
#pragma once

#include <string>

/// A colour on the 0-255 scale.
class ofColor {
public:
    /// Opaque white unless given.
    ofColor(float red = 255.0f, float green = 255.0f, float blue = 255.0f, float alpha = 255.0f)
        : r(red), g(green), b(blue), a(alpha) {}
    virtual ~ofColor() = default;

    float r;  ///< red, 0-255
    float g;  ///< green, 0-255
    float b;  ///< blue, 0-255
    float a;  ///< alpha, 0 (clear) to 255 (opaque)
};

/// Mirror of the drawing state. Kept in step by the setters; no drawing
/// decision reads it back.
class ofStyle {
public:
    ofStyle() = default;
    virtual ~ofStyle() = default;

    ofColor color;              ///< 255, 255, 255, 255
    int polyMode = 100130;      ///< GLU_TESS_WINDING_ODD
    int spareInt = 0;           ///< reserved
    bool bFill = true;          ///< shapes are filled (true) or outlined
    bool bBlending = false;     ///< alpha blending is on
    bool bSmoothing = false;    ///< smoothing was asked for
    int circleResolution = 20;  ///< circles set up their own 22 on first use
    float spareFloat = 1.0f;    ///< reserved
};

// --- state and screen ---------------------------------------------------
/// True when the window clears the background before each draw (the default).
bool ofbClearBg();
/// The background colour: r, g, b, a on a 0-1 scale (4 floats).
float* ofBgColorPtr();

/// Shapes and circles drawn from now on are outlines.
void ofNoFill();
/// Shapes and circles drawn from now on are filled (the default).
void ofFill();
/// Outlines drawn from now on are anti-aliased (off by default).
void ofEnableSmoothing();

/// Colour for what is drawn next, components on the 0-255 scale, clamped;
/// opaque. White by default.
void ofSetColor(int r, int g, int b);
/// Colour with alpha (0 clear to 255 opaque). Alpha shows where the sketch
/// turns GL blending on (glEnable(GL_BLEND)); smoothed outlines blend anyway.
void ofSetColor(int r, int g, int b, int a);

/// Background for the next clear, 0-255, not clamped; 200, 200, 200 by default.
void ofBackground(int r, int g, int b);

/// Pushes the colour-buffer and enable attributes, turns on line smoothing and
/// alpha blending. Paired with glPopAttrib by its callers.
void startSmoothing();

/// Sets the drawing state to its defaults; the window calls it once when made.
void ofSetupGraphicDefaults();

/// One unit = one pixel, origin top left, y down, for the current window size.
void ofSetupScreen();

// --- circles --------------------------------------------------------------
/// Points per circle: clamped to 1024; values of 1 or less are ignored.
void ofSetCircleResolution(int res);
/// A circle centred on (x, y) with radius in pixels, filled or outlined as
/// ofFill/ofNoFill last said, in the current colour.
void ofCircle(float x, float y, float radius);

// --- shapes and curves ----------------------------------------------------
/// Starts a shape: the vertices that follow, up to ofEndShape, make it.
void ofBeginShape();
/// A corner of the shape at (x, y) pixels.
void ofVertex(float x, float y);
/// A point the shape's smooth curve passes through (Catmull-Rom); the first
/// and last of a run only steer the curve's ends.
void ofCurveVertex(float x, float y);
/// Draws the shape: filled (concave and self-crossing shapes too, by the
/// odd winding rule) or as a line, closed back to its start when bClose.
void ofEndShape(bool bClose = false);

// --- bitmap text ----------------------------------------------------------
/// Draws text with its first baseline at (x, y); newlines start a new line
/// 13.6 pixels lower on average.
void ofDrawBitmapString(std::string textString, float x, float y);
