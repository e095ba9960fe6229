// Drawing state, colour conversion, the smoothing bracket and the pixel
// projection. Circles, shapes and text live in their own files and read the
// fill mode and the smoothing request from here.
#include "ofGraphics.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>  // Required for: tanf(), std::isfinite()

#include "ofAppRunner.h"
#include "ofDrawSkipping.h"
#include "ofGraphicsState.h"

bool bSmoothHinted = false;
bool bBakgroundAuto = true;
int polyMode = GLU_TESS_WINDING_ODD;
int curveResolution = 20;
ofStyle currentStyle;
std::vector<ofStyle> styleHistory;

float drawMode = kDrawModeFilled;

namespace {

// The vertical field of view of the pixel projection; the eye stands where
// this angle sees exactly the window's height.
constexpr double kFieldOfViewDegrees = 60.0;
constexpr float kHalfFieldOfView = static_cast<float>(kFieldOfViewDegrees * 0.5 * 3.14159265358979323846 / 180.0);

float bgColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// A 0-255 component as a 0-1 value, clamped.
float unitComponent(int k) {
    float v = static_cast<float>(k) / 255.0f;
    if (!(v < 1.0f)) {
        v = 1.0f;
    } else if (v < 0.0f) {
        v = 0.0f;
    }
    return v;
}

}  // namespace

bool ofbClearBg() { return bBakgroundAuto; }

float* ofBgColorPtr() { return bgColor; }

void ofNoFill() {
    drawMode = kDrawModeOutline;
    currentStyle.bFill = false;
}

void ofFill() {
    drawMode = kDrawModeFilled;
    currentStyle.bFill = true;
}

void ofEnableSmoothing() {
    bSmoothHinted = true;
    currentStyle.bSmoothing = true;
}

void ofSetColor(int r, int g, int b, int a) {
    const float red = unitComponent(r);
    const float green = unitComponent(g);
    const float blue = unitComponent(b);
    const float alpha = unitComponent(a);
    currentStyle.color.r = red * 255.0f;
    currentStyle.color.g = green * 255.0f;
    currentStyle.color.b = blue * 255.0f;
    currentStyle.color.a = alpha * 255.0f;
    glColor4f(red, green, blue, alpha);
}

// Opaque: alpha 255 converts to exactly 1.0 and is stored as 255.
void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }

void ofBackground(int r, int g, int b) {
    bgColor[0] = static_cast<float>(r) / 255.0f;
    bgColor[1] = static_cast<float>(g) / 255.0f;
    bgColor[2] = static_cast<float>(b) / 255.0f;
    bgColor[3] = 1.0f;
}

void startSmoothing() {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void ofSetupGraphicDefaults() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);

    bSmoothHinted = false;
    currentStyle.bSmoothing = false;

    glDisable(GL_BLEND);
    currentStyle.bBlending = false;

    ofBackground(200, 200, 200);
    ofSetColor(255, 255, 255, 255);
}

void ofSetupScreen() {
    const int width = ofGetWidth();
    const int height = ofGetHeight();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);

    const float halfH = 0.5f * h;
    const float dist = halfH / tanf(kHalfFieldOfView);

    // A window of height 0 (minimised, or mid-reshape) would give an infinite
    // aspect; the projection is then degenerate anyway, so keep it finite.
    float aspect = w / h;
    if (!std::isfinite(aspect)) {
        aspect = 1.0f;
    }
    float nearDist = dist / 10.0f;
    float farDist = dist * 10.0f;
    if (!(nearDist > 0.0f)) {
        nearDist = 1.0f;
        farDist = 10.0f;
    }

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, aspect, nearDist, farDist);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.5f * w, halfH, dist, 0.5f * w, halfH, 0.0, 0.0, 1.0, 0.0);

    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, static_cast<float>(-height), 0.0f);
    ofStartFrameSkipping(w, h);
}
