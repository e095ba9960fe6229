// Circles as regular polygons from a unit-circle table. The sines and cosines
// are computed only when the resolution changes; each circle just scales the
// table into static scratch storage and draws it with one array call, so a
// circle allocates nothing. A circle that cannot reach a pixel is not drawn.
#include <GL/gl.h>

#include <cmath>  // Required for: cosf(), sinf()

#include "ofDrawSkipping.h"
#include "ofGraphics.h"
#include "ofGraphicsState.h"
#include "ofPrimitives.h"

namespace {

// Resolution of the first circle when none was set: a 22-gon.
constexpr int kDefaultCircleResolution = 22;

constexpr double kTwoPi = 6.283185307179586;

// Interleaved x, y. circlePts holds unit points (cos, sin); circlePtsScaled
// the last circle drawn, in drawing space.
float circlePts[kMaxCirclePoints * 2];
float circlePtsScaled[kMaxCirclePoints * 2];
int numCirclePts = 0;
bool bSetupCircle = false;

}  // namespace

void ofSetCircleResolution(int res) {
    int n = res;
    if (res > kMaxCirclePoints - 1) {
        n = kMaxCirclePoints;
    } else if (res <= 0) {
        n = 1;
    }
    // A one-point circle is refused, and an unchanged count needs no new table.
    if (n == 1 || n == numCirclePts) {
        return;
    }
    numCirclePts = n;
    currentStyle.circleResolution = n;

    const float step = static_cast<float>(kTwoPi / static_cast<double>(static_cast<float>(n)));
    // The angle accumulates rather than being recomputed as i * step, so the
    // last point carries the summed rounding of the steps before it.
    float angle = 0.0f;
    for (int i = 0; i < n; ++i) {
        circlePts[i * 2] = cosf(angle);
        circlePts[i * 2 + 1] = sinf(angle);
        angle += step;
    }
    bSetupCircle = true;
}

int ofCircleTableResolution() { return bSetupCircle ? numCirclePts : 0; }

const float* ofCircleUnitPoints(int* count) {
    if (!bSetupCircle) {
        ofSetCircleResolution(kDefaultCircleResolution);
    }
    *count = numCirclePts;
    return circlePts;
}

void ofCircle(float x, float y, float radius) {
    // Drawn in call order: the shapes waiting in the run go first.
    ofFlushDrawing();
    if (!bSetupCircle) {
        ofSetCircleResolution(kDefaultCircleResolution);
    }
    // Tested before and after the draw; nothing in between changes the fill
    // mode or the smoothing request, so the push and the pop always pair.
    if (ofSmoothingApplies()) {
        startSmoothing();
    }
    for (int i = 0; i < numCirclePts; ++i) {
        circlePtsScaled[i * 2] = radius * circlePts[i * 2] + x;
        circlePtsScaled[i * 2 + 1] = radius * circlePts[i * 2 + 1] + y;
    }
    // The client state is left as a drawn circle leaves it, drawn or not, so
    // the GL state a sketch sees afterwards does not depend on the shortcut.
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, circlePtsScaled);
    const bool filled = drawMode == kDrawModeFilled;
    if ((filled && ofFilledCircleIsEmpty(x, y, radius)) || ofCircleIsOutsideView(x, y, radius)) {
        ofDrawSkipped();
    } else {
        // The fan starts on the rim, with no centre vertex: the polygon is convex.
        glDrawArrays(filled ? GL_TRIANGLE_FAN : GL_LINE_LOOP, 0, numCirclePts);
    }
    if (ofSmoothingApplies()) {
        glPopAttrib();
    }
}
