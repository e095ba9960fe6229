// Line width, blend modes and the style stack. A style is saved with the GL
// colour exactly as it was handed over and with the circle table's own
// resolution, so a pop puts back the very pixels the pushed style drew.
#include <GL/gl.h>

#include <vector>

#include "ofGraphics.h"
#include "ofGraphicsState.h"

namespace {

// Resolution a circle table is set up with on first use.
constexpr int kFirstCircleResolution = 22;

struct SavedStyle {
    ofStyle style;
    float glColor[4];
    bool smoothHinted;
    int circleTable;  // 0: no circle had set the table up
};

std::vector<SavedStyle> styleStack;
int refusedStylePushes = 0;  // pushes refused since the stack filled, each owed a pop

// The blend equation differs from the GL's default (add) only under
// subtraction; put back whenever another mode is chosen.
bool bReverseEquation = false;

void setBlendEquation(bool reverse) {
    if (reverse != bReverseEquation) {
        glBlendEquation(reverse ? GL_FUNC_REVERSE_SUBTRACT : GL_FUNC_ADD);
        bReverseEquation = reverse;
    }
}

}  // namespace

void ofSetLineWidth(float width) {
    // The GL refuses widths of 0 or less with an error the sketch would not see.
    if (!(width > 0.0f)) {
        return;
    }
    ofFlushDrawing();
    glLineWidth(width);
    currentStyle.lineWidth = width;
}

void ofEnableBlendMode(ofBlendMode mode) {
    ofFlushDrawing();
    switch (mode) {
        case OF_BLENDMODE_ALPHA:
            setBlendEquation(false);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case OF_BLENDMODE_ADD:
            setBlendEquation(false);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case OF_BLENDMODE_SUBTRACT:
            // Destination minus source: the colour drawn is taken away.
            setBlendEquation(true);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        case OF_BLENDMODE_MULTIPLY:
            // source * destination, faded toward the destination by alpha.
            setBlendEquation(false);
            glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case OF_BLENDMODE_SCREEN:
            // 1 - (1 - source)(1 - destination) = source (1 - destination) + destination.
            setBlendEquation(false);
            glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
            break;
        case OF_BLENDMODE_DISABLED:
        default: ofDisableBlendMode(); return;
    }
    glEnable(GL_BLEND);
    currentStyle.blendMode = mode;
    currentStyle.bBlending = true;
}

void ofDisableBlendMode() {
    ofFlushDrawing();
    // Smoothed outlines turn blending on for themselves and expect the adding
    // equation.
    setBlendEquation(false);
    glDisable(GL_BLEND);
    currentStyle.blendMode = OF_BLENDMODE_DISABLED;
    currentStyle.bBlending = false;
}

void ofEnableAlphaBlending() { ofEnableBlendMode(OF_BLENDMODE_ALPHA); }

void ofDisableAlphaBlending() { ofDisableBlendMode(); }

void ofPushStyle() {
    if (refusedStylePushes > 0 || styleStack.size() >= static_cast<std::size_t>(kMaxStyleDepth)) {
        ++refusedStylePushes;
        ofGraphicsWarning(ofDrawingWarning::StyleStackFull,
                          "ofPushStyle: too many styles pushed; this push and its pop do nothing");
        return;
    }
    SavedStyle saved{currentStyle,
                     {currentGlColor[0], currentGlColor[1], currentGlColor[2], currentGlColor[3]},
                     bSmoothHinted,
                     ofCircleTableResolution()};
    styleStack.push_back(saved);
}

void ofPopStyle() {
    if (refusedStylePushes > 0) {
        --refusedStylePushes;
        return;
    }
    if (styleStack.empty()) {
        ofGraphicsWarning(ofDrawingWarning::StylePopUnmatched, "ofPopStyle without a matching ofPushStyle: ignored");
        return;
    }
    const SavedStyle saved = styleStack.back();
    styleStack.pop_back();
    const ofStyle& style = saved.style;

    ofFlushDrawing();
    glColor4f(saved.glColor[0], saved.glColor[1], saved.glColor[2], saved.glColor[3]);
    for (int i = 0; i < 4; ++i) {
        currentGlColor[i] = saved.glColor[i];
    }
    currentStyle.color = style.color;

    if (style.bFill) {
        ofFill();
    } else {
        ofNoFill();
    }
    bSmoothHinted = saved.smoothHinted;
    currentStyle.bSmoothing = style.bSmoothing;
    if (style.lineWidth != currentStyle.lineWidth) {
        ofSetLineWidth(style.lineWidth);
    }
    ofSetRectMode(style.rectMode);
    if (style.blendMode != currentStyle.blendMode) {
        ofEnableBlendMode(style.blendMode);
    }
    // A table set up since the push is put back to what the first circle
    // would have made, so later circles keep their pixels.
    const int table = ofCircleTableResolution();
    if (saved.circleTable != table) {
        ofSetCircleResolution(saved.circleTable > 0 ? saved.circleTable : kFirstCircleResolution);
    }
    currentStyle.circleResolution = style.circleResolution;
}

void ofResetStyleStack() {
    if (styleStack.empty() && refusedStylePushes == 0) {
        return;
    }
    ofGraphicsWarning(ofDrawingWarning::StylePushesLeft,
                      "ofPushStyle without a matching ofPopStyle in the last frame: popped");
    refusedStylePushes = 0;
    // One pop at a time, so the style put back is the one under the first push
    // with everything a pop restores.
    while (!styleStack.empty()) {
        ofPopStyle();
    }
}
