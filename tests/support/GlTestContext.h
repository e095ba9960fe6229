// A real GL context for tests (Mesa under Xvfb in CI), and the ways a test
// asks the GL what was drawn: pixels read back, and feedback mode.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <vector>

namespace gltest {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Opens the shared 1024x768 window once per process (through ofSetupOpenGL
// with a small test window, so ofGetWidth/ofGetHeight work) and makes its
// context current. Safe to call more than once.
void ensureContext();

// Makes ofGetWidth/ofGetHeight report the given size while the real window
// stays 1024x768, for code that must cope with odd sizes (a height of 0 while
// minimised). Put back with setReportedWindowSize(kWidth, kHeight).
void setReportedWindowSize(int w, int h);

// Clears the back buffer to the given colour (0-1) and sets up the pixel
// projection, so drawing-space coordinates are window pixels.
void beginFrame(float r = 0.0f, float g = 0.0f, float b = 0.0f);

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// The back-buffer pixel at drawing-space column x, row y (row 0 at the top).
Rgb readPixel(int x, int y);

// The whole back buffer, RGBA rows from the bottom: for comparing two
// pictures byte for byte.
std::vector<unsigned char> readFrame();

// Number of pixels in the rectangle [x0, x1) x [y0, y1) (drawing space) that
// are exactly the given colour.
int countPixels(int x0, int y0, int x1, int y1, Rgb colour);

// One primitive reported by feedback mode. Vertices are in drawing space
// (y down), converted from the GL's window coordinates.
struct FeedbackPrimitive {
    enum Kind { Point, Line, LineReset, Polygon, Bitmap, Other } kind;
    std::vector<float> xs;
    std::vector<float> ys;
};

// Runs `draw` in GL_FEEDBACK mode (GL_3D) and returns what it emitted.
std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw);

// Whether `p` is a polygon with every vertex on a corner of the rectangle
// from (x0, y0) to (x1, y1): one of the triangles a filled ofRect is made of.
bool isPartOfRectangle(const FeedbackPrimitive& p, float x0, float y0, float x1, float y1);

// Current GL error, cleared.
GLenum takeGlError();

}  // namespace gltest
