// main() for the window tests: opens the real GLUT window once.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include "GlutWindowFixture.h"

ofAppGlutWindow& sharedWindow() {
    static ofAppGlutWindow window;
    return window;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ofSetupOpenGL(&sharedWindow(), kWindowWidth, kWindowHeight, OF_WINDOW);
    // Let the window get mapped before anything reads the front buffer.
    glutDisplayFunc([] {});
    for (int i = 0; i < 20; ++i) {
        glutMainLoopEvent();
    }
    return RUN_ALL_TESTS();
}
