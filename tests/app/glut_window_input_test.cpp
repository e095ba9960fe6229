// Input callbacks: what the application and the core events see, in order.
#include <GL/freeglut.h>

#include "GlutWindowFixture.h"

using Entries = std::vector<std::string>;

// The count of frames drawn gates the mouse: at 0 the three mouse callbacks leave no journal entry
// and change neither the pointer nor the button, while the key goes through to the app and the
// event.
TEST_F(GlutWindowTest, MouseInputIsIgnoredUntilTheFirstFrameButKeysAreNot) {
    ASSERT_EQ(nFrameCount, 0);
    // Differs from GLUT_RIGHT_BUTTON, which is 2, so a press that slipped past the gate would show
    // in the check below.
    buttonInUse = 1;
    ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_DOWN, 10, 20);
    ofAppGlutWindow::motion_cb(11, 21);
    ofAppGlutWindow::passive_motion_cb(12, 22);
    ofAppGlutWindow::keyboard_cb('a', 0, 0);

    EXPECT_EQ(journal().entries, (Entries{"keyPressed 97", "event:keyPressed 97"}));
    EXPECT_EQ(buttonInUse, 1);
    EXPECT_EQ(app.mouseX, 0);
    EXPECT_EQ(app.mouseY, 0);
}

TEST_F(GlutWindowTest, MouseCallbacksWritePointerCallTheAppThenNotify) {
    // Opens the gate that the test above finds closed at 0; without it the journal would stay
    // empty.
    nFrameCount = 1;
    ofAppGlutWindow::passive_motion_cb(5, 6);
    EXPECT_EQ(app.mouseX, 5);
    EXPECT_EQ(app.mouseY, 6);
    // The right button is number 2, the last figure in the entries that follow. A motion callback
    // has no button argument, so the drag has to take it from what this press stored.
    ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_DOWN, 7, 8);
    ofAppGlutWindow::motion_cb(9, 10);
    ofAppGlutWindow::mouse_cb(GLUT_RIGHT_BUTTON, GLUT_UP, 11, 12);
    ofAppGlutWindow::mouse_cb(GLUT_LEFT_BUTTON, 7, 13, 14);  // not a state GLUT knows

    // A release reaches the app twice, with its arguments and then without, before the event goes
    // out. The call with state 7 adds no entry at all.
    EXPECT_EQ(journal().entries, (Entries{
                                     "mouseMoved 5 6",
                                     "event:mouseMoved 5 6 0",
                                     "mousePressed 7 8 2",
                                     "event:mousePressed 7 8 2",
                                     "mouseDragged 9 10 2",  // drags carry the last button
                                     "event:mouseDragged 9 10 2",
                                     "mouseReleased 11 12 2",
                                     "mouseReleased()",
                                     "event:mouseReleased 11 12 2",
                                 }));
    // An unknown state still moves the pointer and the button in use.
    EXPECT_EQ(app.mouseX, 13);
    EXPECT_EQ(app.mouseY, 14);
    // The left button is 0 and the one before was 2, so this value can only come from the call
    // with the unknown state.
    EXPECT_EQ(buttonInUse, GLUT_LEFT_BUTTON);
}

// While a button is held GLUT keeps following the pointer past the window's
// left and top edges, as negative coordinates; -1 is one of them.
TEST_F(GlutWindowTest, DragsPastTheTopLeftEdgeArriveWithNegativeCoordinates) {
    nFrameCount = 1;
    ofAppGlutWindow::mouse_cb(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 3);
    ofAppGlutWindow::motion_cb(-1, -1);
    // The release lands outside the window too, and has to arrive unclamped, or the app would
    // never learn that the drag ended.
    ofAppGlutWindow::mouse_cb(GLUT_LEFT_BUTTON, GLUT_UP, -40, -1);

    EXPECT_EQ(journal().entries, (Entries{
                                     "mousePressed 0 3 0",
                                     "event:mousePressed 0 3 0",
                                     "mouseDragged -1 -1 0",
                                     "event:mouseDragged -1 -1 0",
                                     "mouseReleased -40 -1 0",
                                     "mouseReleased()",
                                     "event:mouseReleased -40 -1 0",
                                 }));
    EXPECT_EQ(app.mouseX, -40);
    EXPECT_EQ(app.mouseY, -1);
}

TEST_F(GlutWindowTest, KeysArriveWithSpecialKeysOffsetBy0x100) {
    // The expected code is the GLUT value plus 256: F1 is 1 and gives 257, the left arrow is 100
    // and gives 356. Without the offset the left arrow would be the same code as the letter d.
    struct Case {
        int glutKey;
        int code;
    } cases[] = {{GLUT_KEY_F1, 257}, {GLUT_KEY_F12, 268},     {GLUT_KEY_LEFT, 356},
                 {GLUT_KEY_UP, 357}, {GLUT_KEY_PAGE_UP, 360}, {GLUT_KEY_INSERT, 364}};
    for (const Case& c : cases) {
        // Starts each key with an empty journal, since the comparison covers the whole of it.
        journal().clear();
        ofAppGlutWindow::special_key_cb(c.glutKey, 0, 0);
        ofAppGlutWindow::special_key_up_cb(c.glutKey, 0, 0);
        const std::string code = std::to_string(c.code);
        EXPECT_EQ(journal().entries, (Entries{"keyPressed " + code, "event:keyPressed " + code, "keyReleased " + code,
                                              "event:keyReleased " + code}))
            << "GLUT key " << c.glutKey;
    }

    journal().clear();
    // Read as a signed char, 200 would come out as -56.
    ofAppGlutWindow::keyboard_cb(200, 0, 0);  // the full 8-bit range, not a negative char
    ofAppGlutWindow::keyboard_up_cb(200, 0, 0);
    EXPECT_EQ(journal().entries,
              (Entries{"keyPressed 200", "event:keyPressed 200", "keyReleased 200", "event:keyReleased 200"}));
}

TEST_F(GlutWindowTest, ReshapeStoresTheSizeTellsTheAppAndRestartsTheResizeCount) {
    // Starts away from 0 so that the reset made by the reshape can be seen.
    nFramesSinceWindowResized = 9;
    ofAppGlutWindow::resize_cb(800, 600);
    EXPECT_EQ(journal().entries, (Entries{"windowResized 800 600", "event:windowResized 800 600"}));
    EXPECT_EQ(ofGetWidth(), 800);
    EXPECT_EQ(ofGetHeight(), 600);
    EXPECT_EQ(nFramesSinceWindowResized, 0);
}

TEST_F(GlutWindowTest, WithoutAnApplicationCallbacksStillNotify) {
    // With no app the callbacks must skip the app call yet still send the event, so the journal
    // holds event entries alone; 'x' is code 120.
    ofAppPtr = nullptr;
    nFrameCount = 1;
    ofAppGlutWindow::keyboard_cb('x', 0, 0);
    ofAppGlutWindow::mouse_cb(GLUT_LEFT_BUTTON, GLUT_DOWN, 1, 2);
    ofAppGlutWindow::idle_cb();
    EXPECT_EQ(journal().entries, (Entries{"event:keyPressed 120", "event:mousePressed 1 2 0", "event:update"}));
}
