// ShowApp: the sketch as a show that can be kept. It wraps the sketch and
// stands between it and the window, which knows nothing of recordings:
//  - recording: live input reaches the sketch as usual and is written down,
//    frame by frame, with the OSC messages each update took;
//  - replaying (in a window or a render): the recorded input reaches the
//    sketch at the same points of the same frames, and live input is
//    ignored (Escape still ends the program: the window handles it).
// Either way it can save every K-th finished frame as a PNG.
//
// Time: a recording keeps when each frame began. A replay in a window
// delivers each frame at its time (a machine that falls behind draws the
// frames it is late for without showing them: it drops pictures, never
// frames); a render tells which video frames show each recorded frame.
//
// A frame is one update and one draw. Input that arrives before the update
// is delivered before it, input between update and draw before the draw,
// so a replay sees each event between the same two random draws as the live
// run did.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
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
        // Replay in a window: deliver each frame at its recorded time.
        bool paced = false;
        // Render: the video's frames per second, against the show's clock;
        // 0: one video frame per recorded frame.
        int videoFps = 0;
        // Render of a part: the first video frame it shows. The frames
        // before are played in full but drawn without their pixels.
        std::uint64_t firstVideoFrameShown = 0;
        // Called after every frame is drawn (and recorded): the place to end
        // a run between two frames.
        std::function<void()> afterFrame;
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

    // Render: how many video frames show the frame just drawn (0: none;
    // always 1 without videoFps), and how many the whole video has.
    std::uint64_t videoFramesOfLastFrame() const { return videoCopies_; }
    std::uint64_t videoFrames() const { return videoFrames_; }

private:
    bool replaying() const { return options_.replay != nullptr; }
    // Replay: delivers the current frame's records up to the update mark
    // (untilUpdate) or to the frame's end.
    void deliverRecorded(bool untilUpdate);
    void deliver(const show::Event& event);
    void takeLive(const show::Event& event);
    void saveFrameIfAsked(int frame);
    // The sketch's draw; unseen: its state changes without its pixels.
    void drawSketch(bool unseen);
    // Recording: the frame's records to the file, and a fresh frame.
    void endLiveFrame();
    bool saves(int frame) const;
    // Render: whether a video frame of the span shows the current frame.
    bool shownOnVideo() const;
    // Replay: takes the next recorded frame and delivers it up to its update.
    void startRecordedFrame();
    // Replay: the rest of the frame, the sketch's draw (unseen when
    // `unseen`), the frame's picture saved, and on to the next frame.
    void finishRecordedFrame(bool unseen);
    // Replay in a window: waits for the frame's time, then plays unseen the
    // frames it is late for.
    void keepToTheShowsTime();
    std::uint64_t microsSince(std::chrono::steady_clock::time_point start) const;
    // Recording: the show's clock for the frame beginning now.
    std::uint64_t recordedMicrosNow();
    void holdLastFrame();
    void drawHeldFrame();

    std::unique_ptr<testApp> sketch_;
    Options options_;

    std::vector<std::uint8_t> frameRecords_;       // recording: the frame being played
    std::chrono::steady_clock::time_point start_;  // recording and replay: when the show began
    std::uint64_t lastRealMicros_ = 0;             // recording: the clock at the last frame
    std::uint64_t frameMicros_ = 0;                // recording: when the frame being played began
    std::size_t windowEvents_ = 0;                 // recording: taken in the frame being played
    std::deque<show::Event> deferred_;             // recording: for the next frames
    bool deferralFull_ = false;
    bool frameAwaitsDraw_ = false;  // an update ran, its draw has not

    std::unique_ptr<show::FrameReader> reader_;  // replay
    std::size_t replayFrame_ = 0;                // replay: the frame being played
    show::Frame frame_;
    std::size_t nextEvent_ = 0;
    std::uint64_t videoFrames_ = 0;
    std::uint64_t videoCopies_ = 0;
    std::uint64_t videoFramesBefore_ = 0;  // of the frames before the current one
    bool showOver_ = false;
    std::vector<unsigned char> heldPixels_;
    int heldWidth_ = 0;
    int heldHeight_ = 0;
    bool saveFailed_ = false;
};
