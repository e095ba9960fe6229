// An application that writes every call it receives, and every core event
// notified, into one shared journal, so tests can check the order of both.
#pragma once

#include <Poco/Delegate.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "ofBaseApp.h"
#include "ofEvents.h"

// Lets a test check in what order the window calls its application and notifies its core events.
// RecordingApp's overrides and EventRecorder's delegates both append text lines to the one Journal
// that journal() returns, so a single comparison of entries covers both sources. Lines stay there
// until clear(), so a test that compares the whole list has to start from an empty one.
struct Journal {
    std::vector<std::string> entries;
    void add(const std::string& s) { entries.push_back(s); }
    void clear() { entries.clear(); }
};

// Built on the first call and shared by every source file that includes this header. Code that
// reads it during process exit must call journal() before registering its exit handler, because
// statics and handlers are undone in reverse order.
inline Journal& journal() {
    static Journal j;
    return j;
}

class RecordingApp : public ofBaseApp {
public:
    // The destructor leaves a line too, so a test can see when the application is destroyed
    // relative to its exit call.
    ~RecordingApp() override { journal().add("~app"); }

    void setup() override { journal().add("setup"); }
    void update() override {
        journal().add("update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void draw() override {
        journal().add("draw");
        if (onDraw) {
            onDraw();
        }
    }
    void exit() override { journal().add("exit"); }
    void windowResized(int w, int h) override { add("windowResized", {w, h}); }
    void keyPressed(int key) override { add("keyPressed", {key}); }
    void keyReleased(int key) override { add("keyReleased", {key}); }
    void mouseMoved(int x, int y) override { add("mouseMoved", {x, y}); }
    void mouseDragged(int x, int y, int b) override { add("mouseDragged", {x, y, b}); }
    void mousePressed(int x, int y, int b) override { add("mousePressed", {x, y, b}); }
    void mouseReleased() override { journal().add("mouseReleased()"); }
    void mouseReleased(int x, int y, int b) override { add("mouseReleased", {x, y, b}); }

    std::function<void()> onUpdate;
    std::function<void()> onDraw;

private:
    // Every argument is written, whatever its value: a pointer past the
    // window's edge arrives as -1 and must show as -1.
    static void add(const char* name, std::initializer_list<int> args) {
        // Arguments follow the name, each after one space: a key press of 27 becomes "keyPressed
        // 27".
        std::string s = name;
        for (const int arg : args) {
            s += " " + std::to_string(arg);
        }
        journal().add(s);
    }
};

// Subscribes to every core event the window notifies and journals each
// notification as "event:<name>" with its arguments.
class EventRecorder {
public:
    EventRecorder() { subscribe(true); }
    ~EventRecorder() { subscribe(false); }
    // The delegates hold this object's address, so a copy would not be subscribed itself.
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

private:
    void onSetup(ofEventArgs&) { journal().add("event:setup"); }
    void onUpdate(ofEventArgs&) { journal().add("event:update"); }
    void onDraw(ofEventArgs&) { journal().add("event:draw"); }
    void onExit(ofEventArgs&) { journal().add("event:exit"); }
    void onResized(ofResizeEventArgs& a) {
        journal().add("event:windowResized " + std::to_string(a.width) + " " + std::to_string(a.height));
    }
    void onKeyPressed(ofKeyEventArgs& a) { journal().add("event:keyPressed " + std::to_string(a.key)); }
    void onKeyReleased(ofKeyEventArgs& a) { journal().add("event:keyReleased " + std::to_string(a.key)); }
    // The button is written for moves as well, so a move's event line has three numbers where the
    // application's own has two.
    static std::string mouse(const char* name, const ofMouseEventArgs& a) {
        return std::string("event:") + name + " " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
               std::to_string(a.button);
    }
    void onMouseMoved(ofMouseEventArgs& a) { journal().add(mouse("mouseMoved", a)); }
    void onMouseDragged(ofMouseEventArgs& a) { journal().add(mouse("mouseDragged", a)); }
    void onMousePressed(ofMouseEventArgs& a) { journal().add(mouse("mousePressed", a)); }
    void onMouseReleased(ofMouseEventArgs& a) { journal().add(mouse("mouseReleased", a)); }

    template <typename Args>
    void toggle(ofEvent<Args>& event, void (EventRecorder::*method)(Args&), bool on) {
        if (on) {
            event += Poco::delegate(this, method);
        } else {
            // A newly made delegate removes the earlier one because Poco compares the target
            // object and method, not the delegate's identity.
            event -= Poco::delegate(this, method);
        }
    }

    // One list serves both directions, so an event added here is also removed on destruction and
    // no delegate is left pointing at a dead recorder.
    void subscribe(bool on) {
        toggle(ofEvents.setup, &EventRecorder::onSetup, on);
        toggle(ofEvents.update, &EventRecorder::onUpdate, on);
        toggle(ofEvents.draw, &EventRecorder::onDraw, on);
        toggle(ofEvents.exit, &EventRecorder::onExit, on);
        toggle(ofEvents.windowResized, &EventRecorder::onResized, on);
        toggle(ofEvents.keyPressed, &EventRecorder::onKeyPressed, on);
        toggle(ofEvents.keyReleased, &EventRecorder::onKeyReleased, on);
        toggle(ofEvents.mouseMoved, &EventRecorder::onMouseMoved, on);
        toggle(ofEvents.mouseDragged, &EventRecorder::onMouseDragged, on);
        toggle(ofEvents.mousePressed, &EventRecorder::onMousePressed, on);
        toggle(ofEvents.mouseReleased, &EventRecorder::onMouseReleased, on);
    }
};
