// ShowApp: the sketch as a show that can be kept. It wraps the sketch and
// stands between it and the window, which knows nothing of recordings:
//  - recording: live input reaches the sketch as usual and is written down,
//    frame by frame, with the OSC messages each update took;
//  - replaying (in a window or a render): the recorded input reaches the
//    sketch at the same points of the same frames, and live input is
//    ignored (Escape still ends the program: the window handles it).
// Either way it can save every K-th finished frame as a PNG.
//
// A frame is one update and one draw. Input that arrives before the update
// is delivered before it, input between update and draw before the draw,
// so a replay sees each event between the same two random draws as the live
// run did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShowReader.h"
#include "ShowWriter.h"
#include "ofBaseApp.h"
#include "testApp.h"

class ShowApp : public ofBaseApp {
public:
    struct Options {
        std::unique_ptr<show::Writer> recorder;         // record to it, or
        std::shared_ptr<const show::Recording> replay;  // play it
        std::string saveFramesDir;                      // empty: save no frame
        int saveEvery = 1;
        // Replay: when set, called after the last recorded frame is drawn
        // (and saved); otherwise the last frame is held on screen.
        std::function<void()> endOfShow;
        // Replay: a recorded resize asks the window for the recorded size.
        std::function<void(int, int)> reshapeWindow;
    };

    ShowApp(std::unique_ptr<testApp> sketch, Options options);

    void setup() override;
    void update() override;
    void draw() override;
    void exit() override;

    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;

    const testApp& sketch() const { return *sketch_; }

private:
    bool replaying() const { return options_.replay != nullptr; }
    // Replay: delivers the current frame's records up to the update mark
    // (untilUpdate) or to the frame's end.
    void deliverRecorded(bool untilUpdate);
    void deliver(const show::Event& event);
    void takeLive(const show::Event& event);
    void saveFrameIfAsked();
    void holdLastFrame();
    void drawHeldFrame();

    std::unique_ptr<testApp> sketch_;
    Options options_;

    std::vector<std::uint8_t> frameRecords_;  // recording: the frame being played

    std::size_t replayFrame_ = 0;  // replay: the frame being played
    std::vector<show::Event> events_;
    std::size_t nextEvent_ = 0;
    bool showOver_ = false;
    std::vector<unsigned char> heldPixels_;
    int heldWidth_ = 0;
    int heldHeight_ = 0;
    bool saveFailed_ = false;
};
