// testApp: the particle sketch.
#pragma once

#include <vector>

#include "ofBaseApp.h"
#include "ofTypes.h"
#include "particle.h"

class testApp : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;

    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;

    std::vector<ofPoint> trailPoints;
    std::vector<particle> particles;
};
