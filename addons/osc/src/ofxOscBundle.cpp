// A bundle's contents: copies of what the sketch added.
#include "ofxOscBundle.h"

void ofxOscBundle::addMessage(const ofxOscMessage& message) { messages.push_back(message); }

void ofxOscBundle::addBundle(const ofxOscBundle& bundle) { bundles.push_back(bundle); }

void ofxOscBundle::clear() {
    messages.clear();
    bundles.clear();
}
