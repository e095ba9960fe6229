/// @file ofPrimitives.h
/// Lines, rectangles, ellipses, triangles and curves, each one call. Filled or
/// outlined as ofFill/ofNoFill last said (lines and curves are always lines),
/// in the current colour, line width and blend mode; outlines are smoothed
/// when ofEnableSmoothing asked for it. Coordinates are drawing-space pixels
/// (origin top left, y down) under the current transform (ofTranslate,
/// ofRotate, ofScale).
///
/// These calls are batched: consecutive shapes drawn with the same state are
/// sent to the GL together, in the order they were called, when the state
/// changes, when a circle, shape or text is drawn, and at the end of the
/// frame. A sketch that mixes its own GL calls with them calls ofFlushDrawing
/// first so its GL calls see the shapes before them drawn.
#pragma once

/// Where ofRect and ofRectRounded place their (x, y).
enum ofRectMode {
    OF_RECTMODE_CORNER = 0,  ///< (x, y) is the top-left corner (the default)
    OF_RECTMODE_CENTER = 1   ///< (x, y) is the centre
};

/// How the rectangles that follow read their (x, y); OF_RECTMODE_CORNER by
/// default. Kept by ofPushStyle/ofPopStyle.
void ofSetRectMode(ofRectMode mode);
/// The rectangle mode in force.
ofRectMode ofGetRectMode();

/// A straight line from (x1, y1) to (x2, y2), in pixels, whatever the fill
/// mode. One pixel wide unless ofSetLineWidth said otherwise.
void ofLine(float x1, float y1, float x2, float y2);

/// A rectangle w pixels wide and h high; (x, y) is its top-left corner, or
/// its centre under OF_RECTMODE_CENTER. Filled, ofRect(10, 10, 100, 50)
/// covers exactly the pixels of columns 10-109 and rows 10-59. Outlined, the
/// line runs through the centres of that area's edge pixels, so at width 1
/// it covers exactly the area's border. A negative width or height extends
/// the rectangle the other way.
void ofRect(float x, float y, float w, float h);

/// A rectangle as ofRect with its corners rounded to quarter circles of the
/// given radius in pixels, limited to half the shorter side; 0 gives ofRect's
/// square corners. Each corner is 8 straight segments.
void ofRectRounded(float x, float y, float w, float h, float radius);

/// An ellipse centred on (cx, cy), w pixels wide and h high, with as many
/// points as a circle (ofSetCircleResolution, 22 unless set): the ellipse
/// ofEllipse(x, y, 2 * r, 2 * r) covers the pixels of ofCircle(x, y, r).
void ofEllipse(float cx, float cy, float w, float h);

/// A triangle with the three corners given in pixels, in either order.
void ofTriangle(float x1, float y1, float x2, float y2, float x3, float y3);

/// A cubic Bezier curve from (x0, y0) to (x3, y3), pulled toward the control
/// points (x1, y1) and (x2, y2), as 19 straight segments (curveResolution
/// points, both ends included). Always a line: a curve has no inside.
void ofBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

/// One Catmull-Rom segment from (x1, y1) to (x2, y2); (x0, y0) and (x3, y3)
/// only steer its ends. The same points that ofCurveVertex gives a shape for
/// four control points, drawn as a line.
void ofCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);

/// Draws at once the shapes of the calls above that are waiting for a state
/// change: needed only before a sketch's own GL calls or pixel reads.
void ofFlushDrawing();
