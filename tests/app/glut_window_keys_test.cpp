// What a sketch can ask about input and the window at any time: which keys
// are down and where the pointer is (fed through the GLUT window's own input
// callbacks), the named key codes against what the window delivers, and the
// window calls reaching the real GLUT window under Xvfb.
#include <GL/freeglut.h>
#include <stdio.h>  // Required for: popen(), pclose()

#include <string>

#include "GlutWindowFixture.h"
#include "ofAppRunner.h"
#include "ofInput.h"

using Entries = std::vector<std::string>;

namespace {

// Whether a window with exactly this title exists on the display, as a
// window list or task bar would see it.
bool windowTitled(const std::string& title) {
    for (int i = 0; i < 10; ++i) {
        glutMainLoopEvent();
    }
    const std::string command = "xdotool search --name '^" + title + "$' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    char line[64];
    const bool found = fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    return found;
}

// Asks, from inside its handlers, whether the key it was given is down.
class KeyProbe : public ofBaseApp {
public:
    void keyPressed(int key) override { downInPressed = ofGetKeyPressed(key); }
    void keyReleased(int key) override { downInReleased = ofGetKeyPressed(key); }
    bool downInPressed = false;
    bool downInReleased = true;
};

}  // namespace

TEST_F(GlutWindowTest, NamedKeysAreTheCodesTheWindowDelivers) {
    const struct {
        int glutSpecialKey;
        int named;
    } special[] = {
        {GLUT_KEY_LEFT, OF_KEY_LEFT},
        {GLUT_KEY_RIGHT, OF_KEY_RIGHT},
        {GLUT_KEY_UP, OF_KEY_UP},
        {GLUT_KEY_DOWN, OF_KEY_DOWN},
        {GLUT_KEY_F1, OF_KEY_F1},
        {GLUT_KEY_F5, OF_KEY_F5},
        {GLUT_KEY_F12, OF_KEY_F12},
        {GLUT_KEY_PAGE_UP, OF_KEY_PAGE_UP},
        {GLUT_KEY_PAGE_DOWN, OF_KEY_PAGE_DOWN},
        {GLUT_KEY_HOME, OF_KEY_HOME},
        {GLUT_KEY_END, OF_KEY_END},
        {GLUT_KEY_INSERT, OF_KEY_INSERT},
        {GLUT_KEY_SHIFT_L, OF_KEY_LEFT_SHIFT},
        {GLUT_KEY_SHIFT_R, OF_KEY_RIGHT_SHIFT},
        {GLUT_KEY_CTRL_L, OF_KEY_LEFT_CONTROL},
        {GLUT_KEY_CTRL_R, OF_KEY_RIGHT_CONTROL},
        {GLUT_KEY_ALT_L, OF_KEY_LEFT_ALT},
        {GLUT_KEY_ALT_R, OF_KEY_RIGHT_ALT},
    };
    for (const auto& k : special) {
        journal().clear();
        ofAppGlutWindow::special_key_cb(k.glutSpecialKey, 0, 0);
        EXPECT_EQ(journal().entries.front(), "keyPressed " + std::to_string(k.named))
            << "GLUT key " << k.glutSpecialKey;
    }
    // Keys with a character arrive as it; Escape is left out, since the window
    // ends the program on it.
    const struct {
        unsigned char character;
        int named;
    } plain[] = {{'\r', OF_KEY_RETURN}, {'\b', OF_KEY_BACKSPACE}, {'\t', OF_KEY_TAB}, {127, OF_KEY_DEL}};
    for (const auto& k : plain) {
        journal().clear();
        ofAppGlutWindow::keyboard_cb(k.character, 0, 0);
        EXPECT_EQ(journal().entries.front(), "keyPressed " + std::to_string(k.named)) << int{k.character};
    }
    EXPECT_EQ(OF_KEY_ESC, 27);
}

TEST_F(GlutWindowTest, KeysAreDownFromPressToRelease) {
    EXPECT_FALSE(ofGetKeyPressed());
    ofAppGlutWindow::keyboard_cb('a', 0, 0);
    ofAppGlutWindow::special_key_cb(GLUT_KEY_LEFT, 0, 0);
    EXPECT_TRUE(ofGetKeyPressed('a'));
    EXPECT_TRUE(ofGetKeyPressed(OF_KEY_LEFT));
    EXPECT_TRUE(ofGetKeyPressed(-1));
    EXPECT_FALSE(ofGetKeyPressed('b'));
    EXPECT_FALSE(ofGetKeyPressed(OF_KEY_RIGHT));
    // Special keys are offset: GLUT's LEFT (100) is not the character 'd'.
    EXPECT_FALSE(ofGetKeyPressed(GLUT_KEY_LEFT));

    ofAppGlutWindow::keyboard_up_cb('a', 0, 0);
    EXPECT_FALSE(ofGetKeyPressed('a'));
    EXPECT_TRUE(ofGetKeyPressed());  // the arrow is still held
    ofAppGlutWindow::special_key_up_cb(GLUT_KEY_LEFT, 0, 0);
    EXPECT_FALSE(ofGetKeyPressed(OF_KEY_LEFT));
    EXPECT_FALSE(ofGetKeyPressed());

    // Codes no key has are never down and never out of bounds.
    for (int code : {-2, 0x200 + 0x100, 1 << 30, -(1 << 30)}) {
        EXPECT_FALSE(ofGetKeyPressed(code)) << code;
    }
}

TEST_F(GlutWindowTest, EitherModifierOfAPairCounts) {
    const struct {
        int left, right, either;
    } pairs[] = {{GLUT_KEY_SHIFT_L, GLUT_KEY_SHIFT_R, OF_KEY_SHIFT},
                 {GLUT_KEY_CTRL_L, GLUT_KEY_CTRL_R, OF_KEY_CONTROL},
                 {GLUT_KEY_ALT_L, GLUT_KEY_ALT_R, OF_KEY_ALT}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.either);
        for (int side : {p.left, p.right}) {
            EXPECT_FALSE(ofGetKeyPressed(p.either));
            ofAppGlutWindow::special_key_cb(side, 0, 0);
            EXPECT_TRUE(ofGetKeyPressed(p.either));
            ofAppGlutWindow::special_key_up_cb(side, 0, 0);
        }
        EXPECT_FALSE(ofGetKeyPressed(p.either));
    }
    ofAppGlutWindow::special_key_cb(GLUT_KEY_SHIFT_R, 0, 0);
    EXPECT_FALSE(ofGetKeyPressed(OF_KEY_CONTROL));
    EXPECT_FALSE(ofGetKeyPressed(OF_KEY_ALT));
}

TEST_F(GlutWindowTest, AHandlerSeesItsOwnKeyDownUntilReleased) {
    KeyProbe probe;
    ofAppPtr = &probe;
    ofAppGlutWindow::special_key_cb(GLUT_KEY_F3, 0, 0);
    EXPECT_TRUE(probe.downInPressed);
    ofAppGlutWindow::special_key_up_cb(GLUT_KEY_F3, 0, 0);
    EXPECT_FALSE(probe.downInReleased);
    ofAppPtr = &app;
}

TEST_F(GlutWindowTest, ThePointerIsWhereTheWindowLastSaidAfterTheFirstFrame) {
    ofAppGlutWindow::passive_motion_cb(40, 50);  // before the first frame: ignored
    EXPECT_EQ(ofGetMouseX(), 0);
    EXPECT_EQ(ofGetMouseY(), 0);
    nFrameCount = 1;
    ofAppGlutWindow::passive_motion_cb(40, 50);
    EXPECT_EQ(ofGetMouseX(), 40);
    EXPECT_EQ(ofGetMouseY(), 50);
    ofAppGlutWindow::mouse_cb(GLUT_LEFT_BUTTON, GLUT_DOWN, 41, 51);
    ofAppGlutWindow::motion_cb(-3, 900);  // dragged past the edges
    EXPECT_EQ(ofGetMouseX(), -3);
    EXPECT_EQ(ofGetMouseY(), 900);
    ofAppPtr = nullptr;  // no sketch attached: still tracked
    ofAppGlutWindow::passive_motion_cb(7, 8);
    EXPECT_EQ(ofGetMouseX(), 7);
    EXPECT_EQ(ofGetMouseY(), 8);
}

// One test, since the default title is only there until the first change.
TEST_F(GlutWindowTest, TheWindowIsNamedAfterTheProgramUntilGivenATitle) {
    EXPECT_TRUE(windowTitled("glut_window_test"));
    ofSetWindowTitle("a sketch of its own");
    EXPECT_TRUE(windowTitled("a sketch of its own"));
    EXPECT_FALSE(windowTitled("glut_window_test"));
    ofSetWindowTitle("glut_window_test");
}

TEST_F(GlutWindowTest, ScreenModeAndCursorCallsReachTheWindow) {
    ofSetFullscreen(true);
    EXPECT_EQ(sharedWindow().getWindowMode(), OF_FULLSCREEN);
    EXPECT_TRUE(bNewScreenMode);
    ofToggleFullscreen();
    EXPECT_EQ(sharedWindow().getWindowMode(), OF_WINDOW);
    bNewScreenMode = false;
    ofSetFullscreen(false);  // already windowed: nothing to switch
    EXPECT_FALSE(bNewScreenMode);

    ofHideCursor();
    glutMainLoopEvent();
    EXPECT_EQ(glutGet(GLUT_WINDOW_CURSOR), GLUT_CURSOR_NONE);
    ofShowCursor();
    glutMainLoopEvent();
    EXPECT_EQ(glutGet(GLUT_WINDOW_CURSOR), GLUT_CURSOR_LEFT_ARROW);
}
