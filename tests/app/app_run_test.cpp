// The whole run in a child process: start-up order, frames, and the way out
// through Escape and the exit callback. Each case opens its own window.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "CaptureStream.h"
#include "RecordingApp.h"
#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofUtils.h"

namespace {

constexpr int kEscape = 27;
constexpr unsigned kEscapeAfterMillis = 100;

// Runs after the exit callback (registered before it), so it sees the whole
// journal, the application's destruction included.
void printJournal() {
    std::string line;
    for (const std::string& e : journal().entries) {
        line += e + ";";
    }
    std::fprintf(stderr, "journal:%s\n", line.c_str());
}

void pressEscape(int) { ofAppGlutWindow::keyboard_cb(kEscape, 0, 0); }

[[noreturn]] void runSession(ofBaseApp* app) {
    journal();  // built before the exit callback is registered, so it outlives it
    static ofAppGlutWindow window;
    ofSetupOpenGL(&window, 320, 240, OF_WINDOW);
    static EventRecorder recorder;
    std::atexit(printJournal);
    glutTimerFunc(kEscapeAfterMillis, pressEscape, 0);
    ofRunApp(app);
    std::fprintf(stderr, "the frame loop returned\n");
    std::_Exit(3);
}

class StartupProbe : public RecordingApp {
public:
    void setup() override {
        RecordingApp::setup();
        journal().add("mouse " + std::to_string(mouseX) + "," + std::to_string(mouseY));
        if (ofGetElapsedTimef() < 0.5f) {
            journal().add("clock zeroed");
        }
    }
};

}  // namespace

class AppRunDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AppRunDeathTest, StartsInOrderRunsFramesAndEscapeShutsDownThroughTheExitCallback) {
    auto session = [] {
        auto* app = new StartupProbe;
        app->mouseX = 5;
        app->mouseY = 6;
        runSession(app);
    };
    const char* expected =
        "journal:setup;mouse 0,0;clock zeroed;update;event:setup;event:update;"
        "(windowResized 320 240;event:windowResized 320 240;)?"
        "(draw;event:draw;update;event:update;)+"
        "keyPressed 27;event:keyPressed 27;exit;event:exit;~app;\n";
    EXPECT_EXIT(session(), ::testing::ExitedWithCode(0), expected);
}

TEST_F(AppRunDeathTest, RunsWithoutAnApplication) {
    auto session = [] { runSession(nullptr); };
    const char* expected =
        "journal:event:setup;event:update;(event:windowResized 320 240;)?(event:draw;event:update;)+"
        "event:keyPressed 27;event:exit;\n";
    EXPECT_EXIT(session(), ::testing::ExitedWithCode(0), expected);
}

TEST_F(AppRunDeathTest, GameModeReportsAnUnavailableFormatEntersAnywayAndIgnoresSwitches) {
    auto session = [] {
        static ofAppGlutWindow window;
        std::string out;
        {
            CaptureStream capture(CaptureStream::Stdout);
            ofSetupOpenGL(&window, 1024, 768, OF_GAME_MODE);
            out = capture.text();
        }
        const int possible = glutGameModeGet(GLUT_GAME_MODE_POSSIBLE);
        window.toggleFullscreen();
        window.setFullscreen(false);
        std::fprintf(stderr, "possible %d, stdout [%s], mode %d\n", possible != 0, out.c_str(), window.getWindowMode());
        std::_Exit(0);
    };
    // A 24-bit X server (as under test.sh's Xvfb) cannot give 32 bits per pixel.
    const char* expected =
        "(possible 1, stdout \\[\\], mode 2|"
        "possible 0, stdout \\[OF_ERROR: game mode error: selected format \\(1024x768:32@60\\) not available \n\n\\], "
        "mode 2)\n";
    EXPECT_EXIT(session(), ::testing::ExitedWithCode(0), expected);
}
