/// @file ofEvents.h
/// ofEvents: the core events, notified beside every call into the sketch, so
/// that any object can follow the frame and the input without being the
/// sketch. Subscribing is Poco's own operation
/// (`ofEvents.update += Poco::delegate(this, &Listener::onUpdate)`);
/// delegates run on the main thread in the order they were added.
#pragma once

#include <Poco/FIFOEvent.h>

/// The argument of the events that carry nothing (setup, update, draw, exit).
class ofEventArgs {};

/// A key event's argument.
class ofKeyEventArgs : public ofEventArgs {
public:
    int key = 0;  ///< key code: 0-255, or a GLUT special key plus 0x100
};

/// A mouse event's argument.
class ofMouseEventArgs : public ofEventArgs {
public:
    int x = 0;       ///< window pixels from the left
    int y = 0;       ///< window pixels down from the top
    int button = 0;  ///< 0 left, 1 middle, 2 right (0 for moves)
};

/// The window-resized event's argument.
class ofResizeEventArgs : public ofEventArgs {
public:
    int width = 0;   ///< pixels
    int height = 0;  ///< pixels
};

/// The audio events' argument. The framework produces no audio; the record
/// is there so that the two audio events have a type.
class ofAudioEventArgs : public ofEventArgs {
public:
    float* buffer = nullptr;  ///< samples, interleaved
    int bufferSize = 0;       ///< frames in buffer
    int nChannels = 0;        ///< channels per frame
};

/// One event: a Poco FIFO event whose delegates run in the order added.
template <typename ArgumentsType>
class ofEvent : public Poco::FIFOEvent<ArgumentsType> {
public:
    virtual ~ofEvent() = default;
};

/// The events of the frame loop and of the window's input.
class ofCoreEvents {
public:
    ofEvent<ofEventArgs> setup;   ///< after the sketch's setup()
    ofEvent<ofEventArgs> update;  ///< after the sketch's update(), every frame
    ofEvent<ofEventArgs> draw;    ///< after the sketch's draw(), every frame
    ofEvent<ofEventArgs> exit;    ///< as the program ends, after the sketch's exit()

    ofEvent<ofResizeEventArgs> windowResized;  ///< the window's new size

    ofEvent<ofKeyEventArgs> keyPressed;   ///< a key went down
    ofEvent<ofKeyEventArgs> keyReleased;  ///< a key came up

    ofEvent<ofMouseEventArgs> mouseMoved;     ///< the pointer moved, no button down
    ofEvent<ofMouseEventArgs> mouseDragged;   ///< the pointer moved with a button down
    ofEvent<ofMouseEventArgs> mousePressed;   ///< a button went down
    ofEvent<ofMouseEventArgs> mouseReleased;  ///< a button came up

    ofEvent<ofAudioEventArgs> audioReceived;   ///< never notified (no sound input)
    ofEvent<ofAudioEventArgs> audioRequested;  ///< never notified (no sound output)
};

/// The one set of core events of the process, built before main().
extern ofCoreEvents ofEvents;

/// Notifies event's delegates with args, from a null sender.
template <typename ArgumentsType>
void ofNotifyEvent(ofEvent<ArgumentsType>& event, ArgumentsType& args) {
    event.notify(nullptr, args);
}
