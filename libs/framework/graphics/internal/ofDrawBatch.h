// The run of same-state primitives waiting to be drawn. Shapes append their
// triangles or line segments here instead of drawing one by one; the run is
// drawn with one glDrawArrays when something would change what it looks like
// (colour, fill, line width, smoothing, blending, the matrix), when a call
// that draws by itself comes (circles, shapes, text), when it is full, and
// at the end of the frame. Private to the graphics module; ofFlushDrawing is
// the public way to draw the run now.
#pragma once

#include <GL/gl.h>

// What a run holds: filled triangles, or line segments. Lines remember
// whether smoothing applied when they were added, since that decides the
// attribute bracket around their draw.
enum class ofBatchKind { Triangles, Lines, SmoothLines };

// Room for n more vertices of the given kind: draws the run first when it
// holds another kind or would overflow. Returns where to write 2 * n floats
// (x, y pairs in drawing space), which then belong to the run.
float* ofBatchReserve(ofBatchKind kind, int n);

// Vertices a run holds at most before it is drawn on its own: a bound on the
// memory a frame's shapes can take, whatever a sketch draws.
constexpr int kBatchMaxVertices = 1 << 16;

// True while vertices are waiting.
bool ofBatchPending();
