// A small parameter tree with one parameter of each kind, one of them in a
// nested group, for the tests of parameters, presets and OSC sets:
//   /param/trail/jitter  float 3, 0 to 50
//   /param/cap           int 600, 1 to 10,000
//   /param/on            bool true
//   /param/ink           colour 255 100 0
//   /param/title         string "hello"
#pragma once

#include <string>

#include "ofParameter.h"
#include "ofParameterGroup.h"

struct ParameterTree {
    ofParameterGroup root{"param"};
    ofParameterGroup trail{"trail", "the line the pointer leaves"};
    ofParameter<float> jitter{"jitter", 3.0f, 0.0f, 50.0f, "pixels per frame"};
    ofParameter<int> cap{"cap", 600, 1, 10000};
    ofParameter<bool> on{"on", true};
    ofParameter<ofColor> ink{"ink", ofColor(255, 100, 0), "colour"};
    ofParameter<std::string> title{"title", "hello"};

    ParameterTree() {
        trail.add(jitter);
        root.add(trail);
        root.add(cap);
        root.add(on);
        root.add(ink);
        root.add(title);
    }
    ParameterTree(const ParameterTree&) = delete;
    ParameterTree& operator=(const ParameterTree&) = delete;
};
