// The real sketch started on the benchmark scene (SketchScene.h) instead of
// an empty one: the trail, the particles and the tilt a way of playing holds.
// For the benchmarks that run testApp itself (bench/sketch, bench/render).
#pragma once

#include "SketchScene.h"
#include "ofGraphics.h"
#include "testApp.h"

class SceneSketch : public testApp {
protected:
    // Call from setup(), after ofRunApp's own seeding: from there on the
    // sketch draws the same random numbers as the plain GL baseline.
    void loadScene(int trailLength, sketchscene::Play play) {
        ofBackground(255, 100, 0);  // what testApp::setup() does besides listening
        const sketchscene::Tilt tilt = sketchscene::tiltFor(play);
        accel[0] = tilt.down;
        accel[1] = tilt.sideways;
        const sketchscene::Scene scene = sketchscene::makeScene(trailLength, play);
        for (const sketchscene::Point& p : scene.trail) {
            trailPoints.push_back(ofPoint(p.x, p.y, 0.0f));
        }
        for (size_t i = 0; i < scene.particlePos.size(); ++i) {
            particle p;
            p.pos.set(scene.particlePos[i].x, scene.particlePos[i].y, 0.0f);
            p.vel.set(scene.particleVel[i].x, scene.particleVel[i].y, 0.0f);
            particles.push_back(p);
        }
    }
};
