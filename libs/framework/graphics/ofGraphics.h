/// @file ofGraphics.h
/// ofGraphics: immediate-mode drawing over OpenGL. The drawing state (fill
/// mode, smoothing request, colour, background) is module state that each call
/// reads and changes; nothing is restored between frames. Coordinates are
/// pixels with the origin at the top-left corner and y growing downward, once
/// ofSetupScreen has run for the frame.
#pragma once

#include <string>

#include "ofColor.h"
#include "ofPrimitives.h"  // Required for: ofRectMode; and the shapes, for particles.h
#include "ofTransform.h"   // ofPushMatrix, ofTranslate, ofRotate, ofScale, for particles.h

/// How what is drawn combines with the pixels already there.
enum ofBlendMode {
    OF_BLENDMODE_DISABLED = 0,  ///< replaces them (the default)
    OF_BLENDMODE_ALPHA = 1,     ///< mixes by the colour's alpha: a 50% white over black gives mid-grey
    OF_BLENDMODE_ADD = 2,       ///< adds the colour times its alpha: brighter, up to white
    OF_BLENDMODE_SUBTRACT = 3,  ///< subtracts the colour times its alpha: darker, down to black
    OF_BLENDMODE_MULTIPLY = 4,  ///< multiplies by the colour (at full alpha): white leaves them, black blacks them
    OF_BLENDMODE_SCREEN = 5     ///< the inverse of multiplying the inverses: always lighter
};

/// Mirror of the drawing state, kept in step by the setters: what
/// ofPushStyle saves. Of the drawing decisions only the smoothing of outlines
/// reads it back (its blend mode).
class ofStyle {
public:
    ofStyle() = default;
    virtual ~ofStyle() = default;

    ofColor color;                                  ///< 255, 255, 255, 255
    int polyMode = 100130;                          ///< GLU_TESS_WINDING_ODD
    int spareInt = 0;                               ///< reserved
    bool bFill = true;                              ///< shapes are filled (true) or outlined
    bool bBlending = false;                         ///< blending is on (blendMode is not disabled)
    bool bSmoothing = false;                        ///< smoothing was asked for
    int circleResolution = 20;                      ///< circles set up their own 22 on first use
    float spareFloat = 1.0f;                        ///< reserved
    float lineWidth = 1.0f;                         ///< ofSetLineWidth, in pixels
    ofRectMode rectMode = OF_RECTMODE_CORNER;       ///< ofSetRectMode
    ofBlendMode blendMode = OF_BLENDMODE_DISABLED;  ///< ofEnableBlendMode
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
/// Outlines drawn from now on have hard edges again.
void ofDisableSmoothing();
/// Width of the lines and outlines drawn from now on, in pixels (1 by
/// default). The GL limits it to the widths it supports; 0 or less is
/// ignored.
void ofSetLineWidth(float width);

/// Colour for what is drawn next, components on the 0-255 scale, clamped;
/// opaque. White by default.
void ofSetColor(int r, int g, int b);
/// Colour with alpha (0 clear to 255 opaque). Alpha shows where the sketch
/// turns blending on (ofEnableAlphaBlending); smoothed outlines blend anyway.
void ofSetColor(int r, int g, int b, int a);

/// Colour for what is drawn next, with its alpha; each channel is clamped to
/// 0-255.
void ofSetColor(const ofColor& color);

/// Background for the next clear, 0-255, not clamped; 200, 200, 200 by default.
void ofBackground(int r, int g, int b);
/// Background for the next clear from a colour's red, green and blue (0-255,
/// not clamped); the background is always opaque, so its alpha is not used.
void ofBackground(const ofColor& color);

/// Blending from now on: how colours drawn combine with the pixels under
/// them, each by its colour's alpha (see ofBlendMode). Off by default.
/// Smoothed outlines blend by alpha while none is chosen, and by the chosen
/// mode otherwise.
void ofEnableBlendMode(ofBlendMode mode);
/// Blending off: what is drawn replaces the pixels under it (the default).
void ofDisableBlendMode();
/// ofEnableBlendMode(OF_BLENDMODE_ALPHA): translucent colours show through.
void ofEnableAlphaBlending();
/// Blending off, as ofDisableBlendMode.
void ofDisableAlphaBlending();

/// Saves the drawing style (colour, fill, line width, rectangle mode, circle
/// resolution, blend mode, smoothing) to be put back by ofPopStyle. At most
/// kMaxStyleDepth styles are kept; a push beyond is refused with a warning
/// line and its pop then does nothing. Pushes left unpopped at the end of a
/// frame are popped when the next frame begins, with a warning, so the next
/// frame starts in the style the first of them saved.
void ofPushStyle();
/// Puts back the style of the matching ofPushStyle. A pop without one writes
/// a warning line (at most a few a second) and changes nothing.
void ofPopStyle();
/// Most styles ofPushStyle keeps at once.
constexpr int kMaxStyleDepth = 256;

/// Pushes the colour-buffer and enable attributes, turns on line smoothing and
/// blending (by alpha, unless ofEnableBlendMode chose a mode). Paired with
/// glPopAttrib by its callers.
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
/// A cubic Bezier curve from the shape's last vertex to (x, y), pulled toward
/// (cx1, cy1) and (cx2, cy2): adds curveResolution - 1 vertices along it, the
/// last one (x, y). As the shape's first vertex it is just the vertex (x, y).
void ofBezierVertex(float cx1, float cy1, float cx2, float cy2, float x, float y);
/// Ends the shape's current outline and starts another: filled, the
/// outlines are combined by the odd winding rule, so one inside another is a
/// hole; outlined, each is its own line, closed back to its start when
/// bClose.
void ofNextContour(bool bClose = false);
/// Draws the shape: filled (concave and self-crossing shapes too, by the
/// odd winding rule) or as a line, closed back to its start when bClose.
void ofEndShape(bool bClose = false);

// --- bitmap text ----------------------------------------------------------
/// Draws text with its first baseline at (x, y); newlines start a new line
/// 13.6 pixels lower on average.
void ofDrawBitmapString(std::string textString, float x, float y);
