// ofEvents: the core events the window notifies beside every call into the
// application, and their argument records. Subscribing is Poco's own
// operation (`event += Poco::delegate(...)`); delegates run in the order they
// were added.
#pragma once

#include <Poco/FIFOEvent.h>

class ofEventArgs {};

class ofKeyEventArgs : public ofEventArgs {
public:
    int key = 0;  // key code: 0-255, or a GLUT special key OR 0x100
};

class ofMouseEventArgs : public ofEventArgs {
public:
    int x = 0;       // pixels
    int y = 0;
    int button = 0;  // 0 left, 1 middle, 2 right
};

class ofResizeEventArgs : public ofEventArgs {
public:
    int width = 0;  // pixels
    int height = 0;
};

// Nothing in this system produces audio; the record is kept so the two audio
// events have a type.
class ofAudioEventArgs : public ofEventArgs {
public:
    float* buffer = nullptr;
    int bufferSize = 0;
    int nChannels = 0;
};

template <typename ArgumentsType>
class ofEvent : public Poco::FIFOEvent<ArgumentsType> {
public:
    virtual ~ofEvent() = default;
};

class ofCoreEvents {
public:
    ofEvent<ofEventArgs> setup;
    ofEvent<ofEventArgs> update;
    ofEvent<ofEventArgs> draw;
    ofEvent<ofEventArgs> exit;

    ofEvent<ofResizeEventArgs> windowResized;

    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;

    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseReleased;

    ofEvent<ofAudioEventArgs> audioReceived;
    ofEvent<ofAudioEventArgs> audioRequested;
};

// The one set of core events of the process, built before main().
extern ofCoreEvents ofEvents;

// Notifies with the null sender this framework always passes.
template <typename ArgumentsType>
void ofNotifyEvent(ofEvent<ArgumentsType>& event, ArgumentsType& args) {
    event.notify(nullptr, args);
}
