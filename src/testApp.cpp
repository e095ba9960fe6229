#include "testApp.h"

#include "ofGraphics.h"

void testApp::setup() { ofBackground(255, 100, 0); }

void testApp::update() {}

void testApp::draw() {}

void testApp::windowResized(int /*w*/, int /*h*/) {}
void testApp::keyPressed(int /*key*/) {}
void testApp::keyReleased(int /*key*/) {}
void testApp::mouseMoved(int /*x*/, int /*y*/) {}
void testApp::mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
void testApp::mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
void testApp::mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
