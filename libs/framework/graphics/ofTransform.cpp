// The transform calls over the GL's own model-view stack. The pushes made
// here are counted, so that a pop without a push is refused instead of
// popping a level that the projection (or a sketch's own GL calls) pushed,
// and a push beyond the GL's depth is refused instead of raising a GL error
// and losing the level. Every call first draws the shapes waiting in the run:
// they were given under the transform in force before it.
#include "ofTransform.h"

#include <GL/gl.h>

#include "ofGraphicsState.h"
#include "ofLimitedLines.h"
#include "ofPrimitives.h"

namespace {

// Warning lines of one kind let through each second.
constexpr int kWarningBurst = 5;

int pushedMatrices = 0;       // ofPushMatrix levels on the GL stack
int refusedMatrixPushes = 0;  // pushes refused since, each owed a pop
GLint maxModelViewDepth = 0;  // the GL's limit, asked once

}  // namespace

void ofGraphicsWarning(ofDrawingWarning kind, const char* text) {
    constexpr int kKinds = static_cast<int>(ofDrawingWarning::StyleStackFull) + 1;
    // Made on first use and never destroyed: a warning may come from a
    // destructor that runs after static destruction has begun.
    static ofLimitedLines* channels[kKinds] = {};
    ofLimitedLines*& lines = channels[static_cast<int>(kind)];
    if (lines == nullptr) {
        lines = new ofLimitedLines("OF_WARNING: %ld more such drawing warnings held back\n", std::chrono::seconds(1),
                                   kWarningBurst);
    }
    lines->print("OF_WARNING: %s\n", text);
}

void ofPushMatrix() {
    ofFlushDrawing();
    if (maxModelViewDepth == 0) {
        glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &maxModelViewDepth);
    }
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    if (refusedMatrixPushes > 0 || depth >= maxModelViewDepth) {
        ++refusedMatrixPushes;
        ofGraphicsWarning(ofDrawingWarning::MatrixStackFull,
                          "ofPushMatrix: the GL's matrix stack is full; this push and its pop do nothing");
        return;
    }
    glPushMatrix();
    ++pushedMatrices;
}

void ofPopMatrix() {
    if (refusedMatrixPushes > 0) {
        --refusedMatrixPushes;
        return;
    }
    if (pushedMatrices == 0) {
        ofGraphicsWarning(ofDrawingWarning::MatrixPopUnmatched, "ofPopMatrix without a matching ofPushMatrix: ignored");
        return;
    }
    ofFlushDrawing();
    glPopMatrix();
    --pushedMatrices;
}

void ofResetMatrixStack() {
    if (pushedMatrices == 0 && refusedMatrixPushes == 0) {
        return;
    }
    ofGraphicsWarning(ofDrawingWarning::MatrixPushesLeft,
                      "ofPushMatrix without a matching ofPopMatrix in the last frame: popped");
    glMatrixMode(GL_MODELVIEW);
    for (; pushedMatrices > 0; --pushedMatrices) {
        glPopMatrix();
    }
    refusedMatrixPushes = 0;
}

void ofTranslate(float x, float y, float z) {
    ofFlushDrawing();
    glTranslatef(x, y, z);
}

void ofRotate(float degrees) { ofRotate(degrees, 0.0f, 0.0f, 1.0f); }

void ofRotate(float degrees, float ax, float ay, float az) {
    // No axis, no direction to turn about: the GL's result would be undefined.
    if (ax == 0.0f && ay == 0.0f && az == 0.0f) {
        return;
    }
    ofFlushDrawing();
    glRotatef(degrees, ax, ay, az);
}

void ofScale(float sx, float sy, float sz) {
    ofFlushDrawing();
    glScalef(sx, sy, sz);
}
