// Sketch: what the window shows and how it answers the mouse and the keys.
// Every handler runs on the main thread, between frames; the framework calls
// setup once, then update and draw once per frame, for as long as it runs.
#pragma once

#include "particles.h"  // the whole framework; particles-osc.h adds OSC

class Sketch : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;

    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;  // the form without arguments stays too
    void windowResized(int w, int h) override;

private:
    float centreX = 512.0f;  // the point the ball circles, in window pixels
    float centreY = 384.0f;
    float angle = 0.0f;  // radians round the centre
    bool filled = true;
};
