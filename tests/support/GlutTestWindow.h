// A plain GLUT window behind the framework's window interface: a GL context
// and a size for ofGetWidth/ofGetHeight, without the frame loop. The one
// window of the GL tests and of the drawing benchmark.
#pragma once

#include <GL/freeglut.h>

#include "ofAppBaseWindow.h"
#include "ofGraphics.h"

class GlutTestWindow : public ofAppBaseWindow {
public:
    void setupOpenGL(int w, int h, int /*screenMode*/) override {
        int argc = 1;
        char name[] = "gltest";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
        glutInitWindowSize(w, h);
        glutCreateWindow("");
        ofSetupGraphicDefaults();
        setReportedSize(w, h);
    }
    ofPoint getWindowSize() override { return ofPoint(static_cast<float>(width_), static_cast<float>(height_), 0.0f); }
    // What getWindowSize reports from now on; the real window keeps its size.
    void setReportedSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

private:
    int width_ = 0;
    int height_ = 0;
};
