/// @file ofBaseApp.h
/// ofBaseApp: the class a sketch derives from. The window calls these
/// handlers on the main thread: setup once, then update and draw once a
/// frame, and the input handlers between frames. Every default body is empty.
#pragma once

/// A sketch: override the handlers it needs.
class ofBaseApp {
public:
    ofBaseApp() : mouseX(0), mouseY(0) {}
    virtual ~ofBaseApp() = default;

    /// Once, after the window opened and before the first frame.
    virtual void setup() {}
    /// Once a frame, before draw: change the sketch's state here.
    virtual void update() {}
    /// Once a frame, after update: draw here (the background is cleared first).
    virtual void draw() {}
    /// Once, as the program ends (Escape, or exit from main).
    virtual void exit() {}

    /// The window's new size in pixels, after the user or the sketch resized it.
    virtual void windowResized(int /*w*/, int /*h*/) {}

    /// A key went down: a character code 0-255, or a GLUT special key code
    /// (GLUT_KEY_LEFT and the like) plus 0x100. Escape ends the program.
    virtual void keyPressed(int /*key*/) {}
    /// A key came up; codes as for keyPressed.
    virtual void keyReleased(int /*key*/) {}

    /// The mouse moved with no button down, to (x, y) window pixels.
    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    /// The mouse moved with a button down (0 left, 1 middle, 2 right).
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    /// A button went down at (x, y).
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    /// A button came up; called right after the form with arguments.
    virtual void mouseReleased() {}
    /// A button came up at (x, y).
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}

    /// Never called: the framework has no sound input.
    virtual void audioReceived(float* /*input*/, int /*bufferSize*/, int /*nChannels*/) {}
    /// Never called: the framework has no sound output.
    virtual void audioRequested(float* /*output*/, int /*bufferSize*/, int /*nChannels*/) {}

    int mouseX;  ///< the pointer's x in window pixels, as last reported (0 at first)
    int mouseY;  ///< the pointer's y in window pixels, down from the top
};
