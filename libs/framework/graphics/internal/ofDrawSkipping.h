// ofDrawSkipping: recognises draws that cannot produce a fragment, so the
// drawing calls can leave them out and the frame is the same pixel for pixel.
// What the module keeps itself decides first and costs no GL call: a circle
// with a radius that lies inside the frame's drawing area is never a
// candidate. For a candidate the rest is taken from the GL state in force at
// the call (matrices, viewport, render and polygon modes, vertex programs),
// which a sketch may change with its own GL calls between framework calls and
// the module cannot see; so the sketch sees what it would have seen with every
// draw submitted. Those queries cost less than the draw they save, with
// llvmpipe threaded or not and behind Mesa's GL thread
// (bench/drawing/README.md). Private to the graphics module.
#pragma once

// A filled circle of radius 0 is a fan of triangles with no area: nothing to
// rasterise while polygons are filled, the GL renders (feedback and selection
// report even empty primitives) and the fixed-function stage places the
// vertices (a vertex program could move them apart).
bool ofFilledCircleIsEmpty(float x, float y, float radius);

// The circle, filled or outlined, lies wholly outside the viewport under the
// current model-view and projection matrices, by more than a wide line or
// point could reach: the GL clips all of it away. Cheap for circles inside the
// drawing area of the frame, which are never candidates.
bool ofCircleIsOutsideView(float x, float y, float radius);

// Called for each draw left out. The first of a frame flushes what was
// submitted before it: the draws left out would otherwise have kept a
// queueing driver's rasterizer fed, and without them it would sit idle until
// the end of the frame.
void ofDrawSkipped();

// Called when a frame's pixel projection is set up, with the drawing area's
// size in pixels.
void ofStartFrameSkipping(float width, float height);
