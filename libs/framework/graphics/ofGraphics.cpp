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

float drawMode = kDrawModeFilled;
float currentGlColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};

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

// Neither needs the waiting shapes drawn: each shape in the run already
// holds whether it was smoothed.
void ofEnableSmoothing() {
    bSmoothHinted = true;
    currentStyle.bSmoothing = true;
}

void ofDisableSmoothing() {
    bSmoothHinted = false;
    currentStyle.bSmoothing = false;
}

namespace {

// Hands a 0-1 colour to the GL and mirrors it on the 0-255 scale.
void setGlColor(float red, float green, float blue, float alpha) {
    ofFlushDrawing();
    currentStyle.color.r = red * 255.0f;
    currentStyle.color.g = green * 255.0f;
    currentStyle.color.b = blue * 255.0f;
    currentStyle.color.a = alpha * 255.0f;
    currentGlColor[0] = red;
    currentGlColor[1] = green;
    currentGlColor[2] = blue;
    currentGlColor[3] = alpha;
    glColor4f(red, green, blue, alpha);
}

// A 0-255 float channel as a 0-1 value, clamped; not a number counts as 0.
float unitChannel(float k) {
    const float v = k / 255.0f;
    if (!(v < 1.0f)) {
        return v >= 1.0f ? 1.0f : 0.0f;
    }
    return v < 0.0f ? 0.0f : v;
}

}  // namespace

void ofSetColor(int r, int g, int b, int a) {
    setGlColor(unitComponent(r), unitComponent(g), unitComponent(b), unitComponent(a));
}

void ofSetColor(const ofColor& color) {
    setGlColor(unitChannel(color.r), unitChannel(color.g), unitChannel(color.b), unitChannel(color.a));
}

// Opaque: alpha 255 converts to exactly 1.0 and is stored as 255.
void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }

void ofBackground(int r, int g, int b) {
    bgColor[0] = static_cast<float>(r) / 255.0f;
    bgColor[1] = static_cast<float>(g) / 255.0f;
    bgColor[2] = static_cast<float>(b) / 255.0f;
    bgColor[3] = 1.0f;
}

void ofBackground(const ofColor& color) {
    bgColor[0] = color.r / 255.0f;
    bgColor[1] = color.g / 255.0f;
    bgColor[2] = color.b / 255.0f;
    bgColor[3] = 1.0f;
}

void startSmoothing() {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    // A blend mode the sketch chose stays in force for its smoothed lines.
    if (currentStyle.blendMode == OF_BLENDMODE_DISABLED) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void ofSetupGraphicDefaults() {
    ofFlushDrawing();
    glEnableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);

    bSmoothHinted = false;
    currentStyle.bSmoothing = false;

    if (currentStyle.blendMode != OF_BLENDMODE_DISABLED) {
        ofDisableBlendMode();  // also puts back the adding blend equation
    }
    glDisable(GL_BLEND);
    currentStyle.bBlending = false;

    ofBackground(200, 200, 200);
    ofSetColor(255, 255, 255, 255);
}

void ofSetupScreen() {
    // Whatever is still waiting belongs to the transform being replaced.
    ofFlushDrawing();
    ofResetMatrixStack();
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
