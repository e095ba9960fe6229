// The headless window with no X server: DISPLAY is taken away before the
// first test. Its frame loop's order and fixed step, pictures read back at
// scale 1 and 2, the ends of the loop, a reshape, and saved PNGs.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <stdio.h>  // Required for: popen(), pclose()

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "RecordingApp.h"
#include "ofAppHeadlessWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofInput.h"
#include "ofScreenPixels.h"

namespace {

// Width and height differ, so a swap of the two would show in the sizes checked below.
constexpr int kW = 64;
constexpr int kH = 48;

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Four bytes per pixel with no padding between rows, the top row first.
struct Picture {
    std::vector<unsigned char> rgba;
    int width = 0;
    int height = 0;
    Rgba at(int x, int y) const;
};

Rgba Picture::at(int x, int y) const {
    // Pixel (5, 2) of a picture 64 wide starts at byte (2 * 64 + 5) * 4 = 532. Nothing checks the
    // range, so x and y must lie inside the picture.
    const unsigned char* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return Rgba{p[0], p[1], p[2], p[3]};
}

// A rectangle in drawing space, filled, with the current colour.
void fillRect(float x0, float y0, float x1, float y1) {
    // The corners go round the rectangle in order; swapping two neighbours would make the quad
    // cross itself.
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

// Runs app through a fresh headless window of kW x kH at the given scale for
// frames frames; the callback (if any) sees each frame as it ends.
void runHeadless(RecordingApp& app, int frames, int scale = 1, std::function<bool(int)> callback = nullptr,
                 float fps = 60.0f) {
    // The window lives as long as this call, so a test that wants pixels has to read them inside
    // the callback.
    ofAppHeadlessWindow window(frames, fps, scale);
    ofSetupOpenGL(&window, kW, kH, OF_FULLSCREEN);
    // A failed ASSERT returns from this helper, not from the test that called it, so the test
    // carries on with whatever its callbacks collected.
    ASSERT_TRUE(window.isOpen()) << window.openError();
    window.initializeWindow();
    if (callback) {
        window.setFrameCallback(std::move(callback));
    }
    window.runAppViaInfiniteLoop(&app);
}

Picture readBack() {
    Picture p;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller still gets a Picture, so tests check its size before they index
    // it.
    EXPECT_TRUE(ofReadScreenPixels(p.rgba, p.width, p.height));
    return p;
}

class HeadlessWindowTest : public ::testing::Test {
protected:
    // The journal is shared by the tests, and entries left by an earlier one would break the exact
    // comparisons.
    void SetUp() override { journal().clear(); }
};

TEST_F(HeadlessWindowTest, RunsTheFrameLoopInTheGlutWindowsOrderWithAFixedStep) {
    ASSERT_EQ(getenv("DISPLAY"), nullptr);
    RecordingApp app;
    EventRecorder events;
    std::vector<int> frameNums;
    std::vector<double> frameTimes;
    std::vector<float> frameRates;
    // Sampled inside draw, so the values are those the sketch itself sees during the frame.
    app.onDraw = [&] {
        frameNums.push_back(ofGetFrameNum());
        frameTimes.push_back(ofGetLastFrameTime());
        frameRates.push_back(ofGetFrameRate());
    };
    runHeadless(app, 3, 1, nullptr, 30.0f);

    const std::vector<std::string> frame = {"update", "event:update", "draw", "event:draw"};
    // One update belongs to the start-up, between setup and its event, and the size is announced
    // before the first frame. Three frames therefore make four updates and three draws.
    std::vector<std::string> expected = {
        "setup", "update", "event:setup", "event:update", "windowResized 64 48", "event:windowResized 64 48"};
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(journal().entries, expected);
    EXPECT_EQ(frameNums, (std::vector<int>{0, 1, 2}));
    // The first frame has no frame before it and reports 0. The later ones can be compared exactly
    // because the step is 1 / fps and not a measured time.
    EXPECT_EQ(frameTimes, (std::vector<double>{0.0, 1.0 / 30.0, 1.0 / 30.0}));
    EXPECT_EQ(frameRates, (std::vector<float>{30.0f, 30.0f, 30.0f}));
}

TEST_F(HeadlessWindowTest, DrawsWithNoDisplayAndReadsTheFrameBackTopRowFirst) {
    RecordingApp app;
    app.onUpdate = [] { ofBackground(0, 0, 255); };
    app.onDraw = [] {
        ofSetColor(255, 0, 0);
        fillRect(0, 0, kW, 8);  // a red band along the top
        // Asks for a filled disc; with an outline alone the centre pixel checked below would stay
        // blue.
        ofFill();
        ofSetColor(0, 255, 0);
        ofCircle(32, 30, 6);
    };
    std::vector<Picture> pictures;
    runHeadless(app, 2, 1, [&](int) {
        pictures.push_back(readBack());
        return true;
    });
    ASSERT_EQ(pictures.size(), 2u);
    const Picture& p = pictures.back();
    ASSERT_EQ(p.width, kW);
    ASSERT_EQ(p.height, kH);
    // Row 2 lies in the red band (rows 0 to 7) and row 46 in the blue background. A picture read
    // bottom row first would have the two swapped.
    EXPECT_EQ(p.at(5, 2), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(p.at(5, kH - 2), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(p.at(32, 30), (Rgba{0, 255, 0, 255}));
    // Both frames draw the same scene, so state carried over from the first must not change a byte
    // of the second.
    EXPECT_EQ(pictures[0].rgba, pictures[1].rgba);
}

TEST_F(HeadlessWindowTest, ScaleDrawsTheSameSceneLargerWhileTheSketchSeesItsOwnSize) {
    RecordingApp app;
    app.onUpdate = [] { ofBackground(0, 0, 0); };
    std::vector<int> seenSizes;
    app.onDraw = [&] {
        seenSizes = {ofGetWidth(), ofGetHeight()};
        ofSetColor(255, 255, 255);
        fillRect(8, 4, 24, 12);
        ofSetColor(255, 0, 0);
        // At y 30.5 the line runs through the middle of pixel row 30. At scale 2 its centre moves
        // to 61, and with a width of 2 it covers rows 60 and 61.
        glBegin(GL_LINES);  // one pixel wide at scale 1
        glVertex2f(8.0f, 30.5f);
        glVertex2f(24.0f, 30.5f);
        glEnd();
    };
    Picture p;
    runHeadless(app, 1, 2, [&](int) {
        p = readBack();
        return true;
    });
    EXPECT_EQ(seenSizes, (std::vector<int>{kW, kH}));
    ASSERT_EQ(p.width, 2 * kW);
    ASSERT_EQ(p.height, 2 * kH);
    // Only exact colours are counted, so a pixel blended at an edge would leave the count short.
    int white = 0;
    int red = 0;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.at(x, y) == (Rgba{255, 255, 255, 255})) {
                ++white;
                // The rectangle from (8, 4) to (24, 12) doubles to (16, 8) to (48, 24), the right
                // and bottom ends excluded.
                EXPECT_TRUE(x >= 16 && x < 48 && y >= 8 && y < 24) << x << "," << y;
            } else if (p.at(x, y) == (Rgba{255, 0, 0, 255})) {
                ++red;
                EXPECT_TRUE(x >= 16 && x < 48 && y >= 60 && y < 62) << x << "," << y;
            }
        }
    }
    // The bounds above catch pixels that stray and these totals catch holes; together they pin the
    // shapes exactly: 512 white pixels and 64 red.
    EXPECT_EQ(white, 32 * 16);
    EXPECT_EQ(red, 32 * 2);  // the line grew with the scene
}

TEST_F(HeadlessWindowTest, TheLoopEndsWhenTheCallbackSaysStopOrTheSketchAsks) {
    RecordingApp app;
    std::vector<int> seen;
    int updatesAfterStop = 0;
    app.onUpdate = [&] {
        // Five frames seen means that the callback has already returned false, so an update
        // counted here would have run after the stop.
        if (seen.size() == 5) {
            ++updatesAfterStop;
        }
    };
    // A frame count of 0 does not end the run by itself; the callback does. It returns true for
    // frames 0 to 3 and false for 4, which is still a complete frame.
    runHeadless(app, 0, 1, [&](int frameNum) {
        seen.push_back(frameNum);
        return frameNum < 4;
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(updatesAfterStop, 0);

    ofAppHeadlessWindow window;
    ofSetupOpenGL(&window, kW, kH, OF_WINDOW);
    ASSERT_TRUE(window.isOpen()) << window.openError();
    RecordingApp stopping;
    stopping.onDraw = [&] {
        if (ofGetFrameNum() == 2) {
            // Asked for in the middle of frame 2, the stop lets that frame finish and be counted,
            // hence 3 below.
            window.requestStop();
        }
    };
    window.runAppViaInfiniteLoop(&stopping);
    EXPECT_EQ(window.getFrameNum(), 3);
}

TEST_F(HeadlessWindowTest, ANewShapeTakesEffectBeforeTheNextFrame) {
    // Three frames: one at the old size and two after the change.
    ofAppHeadlessWindow window(3);
    ofSetupOpenGL(&window, kW, kH, OF_WINDOW);
    ASSERT_TRUE(window.isOpen()) << window.openError();
    RecordingApp app;
    EventRecorder events;
    std::vector<Picture> pictures;
    app.onDraw = [&] {
        if (ofGetFrameNum() == 0) {
            // The request comes during frame 0's draw, yet the picture read as that frame ends
            // must still be 64 wide; the new size waits for frame 1.
            window.setWindowShape(40, 30);
        }
    };
    window.setFrameCallback([&](int) {
        pictures.push_back(readBack());
        return true;
    });
    window.runAppViaInfiniteLoop(&app);
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].width, kW);
    EXPECT_EQ(pictures[1].width, 40);
    EXPECT_EQ(pictures[1].height, 30);
    const std::vector<std::string>& j = journal().entries;
    // The start-up's own windowResized entry comes before any draw, so searching from the first
    // draw event finds the reshape asked for in frame 0.
    const auto firstDraw = std::find(j.begin(), j.end(), "event:draw");
    ASSERT_NE(firstDraw, j.end());
    EXPECT_EQ(*(firstDraw + 1), "windowResized 40 30");
    EXPECT_EQ(*(firstDraw + 2), "event:windowResized 40 30");
    EXPECT_EQ(*(firstDraw + 3), "update");
}

// The PNG decoded by an independent reader (ffmpeg's command line) is the
// picture read back, byte for byte, alpha included.
TEST_F(HeadlessWindowTest, ASavedScreenDecodesToThePixelsReadBack) {
    const std::string path = ::testing::TempDir() + "headless_saved.png";
    // A file left by an earlier run must not stand in for the one this test saves.
    remove(path.c_str());
    RecordingApp app;
    app.onUpdate = [] { ofBackground(255, 100, 0); };
    app.onDraw = [] {
        // Blending applies to alpha too: 100 over an opaque background gives about 100 * 100 / 255
        // + 155 = 194, so the file has to carry alpha that is neither 0 nor 255.
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        ofSetColor(10, 200, 30, 100);
        fillRect(3, 5, 50, 40);
        // With blending on, the 7 below would be mixed with the background's alpha instead of
        // being stored.
        glDisable(GL_BLEND);
        ofSetColor(0, 0, 0, 7);
        fillRect(60, 0, 64, 48);  // alpha written as is: 7
    };
    Picture p;
    bool saved = false;
    // Starts true, so the check fails if the callback never runs.
    bool unwritable = true;
    std::string why;
    runHeadless(app, 1, 1, [&](int) {
        // The read and the save happen in the same callback, so both see the same frame.
        p = readBack();
        saved = ofSaveScreen(path);
        unwritable = ofSaveScreen("/nonexistent-folder/x.png");
        // Taken straight after the failed save, whose reason it must hold.
        why = ofSaveScreenError();
        return true;
    });
    ASSERT_TRUE(saved) << ofSaveScreenError();
    EXPECT_FALSE(unwritable);
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
    EXPECT_EQ(p.at(62, 10), (Rgba{0, 0, 0, 7}));

    // Error text is sent down the same pipe as the pixels, so when decoding fails the size check
    // below can print what ffmpeg said.
    const std::string command = "ffmpeg -v error -i '" + path + "' -f rawvideo -pix_fmt rgba - 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<unsigned char> decoded;
    unsigned char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        decoded.insert(decoded.end(), buffer, buffer + n);
    }
    // pclose waits for ffmpeg and returns its exit status; it comes after the pipe has been read
    // to its end, so ffmpeg is never cut off while writing.
    EXPECT_EQ(pclose(pipe), 0);
    // A 64 x 48 picture makes 64 * 48 * 4 = 12288 bytes.
    ASSERT_EQ(decoded.size(), p.rgba.size()) << std::string(decoded.begin(), decoded.end());
    EXPECT_TRUE(decoded == p.rgba);
}

// A sketch written for a screen runs headless unchanged: the window calls
// change nothing there, and no key is ever down.
TEST_F(HeadlessWindowTest, WindowCallsAreAcceptedAndChangeNoPixel) {
    const auto scene = [](bool withWindowCalls) {
        RecordingApp app;
        app.onUpdate = [withWindowCalls] {
            if (withWindowCalls) {
                ofSetWindowTitle("headless");
                ofSetFullscreen(true);
                ofToggleFullscreen();
                ofHideCursor();
                ofShowCursor();
            }
            ofBackground(20, 40, 60);
        };
        app.onDraw = [] {
            ofSetColor(200, 100, 0);
            ofCircle(20, 20, 10);
        };
        std::vector<Picture> pictures;
        runHeadless(app, 2, 1, [&](int) {
            pictures.push_back(readBack());
            return true;
        });
        return pictures;
    };
    const std::vector<Picture> plain = scene(false);
    const std::vector<Picture> called = scene(true);
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(called.size(), 2u);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_TRUE(plain[i].rgba == called[i].rgba) << "frame " << i;
    }
    EXPECT_EQ(called[1].at(20, 20), (Rgba{200, 100, 0, 255}));
    EXPECT_FALSE(ofGetKeyPressed());
    EXPECT_EQ(ofGetMouseX(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    // No X server may be used: a window that reached for one would fail here.
    unsetenv("DISPLAY");
    // Both variables go before any test runs, as the first test asserts for DISPLAY.
    unsetenv("WAYLAND_DISPLAY");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
