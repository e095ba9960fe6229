// The least a GLUT program can do per frame in the same window: clear to
// orange and swap.
#include <GL/freeglut.h>

#include "FrameMeter.h"

namespace {
constexpr int kWarmupFrames = 100;
constexpr int kDefaultFrames = 3000;
FrameMeter* meter = nullptr;
int width = 1024;
int height = 768;

// Asking GLUT for the size every frame would cost a round trip to the X
// server; the reshape callback tells us instead, as the framework does.
void reshape(int w, int h) {
    width = w;
    height = h;
}

void display() {
    glViewport(0, 0, width, height);
    glClearColor(1.0f, 100.0f / 255.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    meter->frameDone();
    glutSwapBuffers();
}

void idle() { glutPostRedisplay(); }
}  // namespace

int main(int argc, char** argv) {
    meter = new FrameMeter(kWarmupFrames, FrameMeter::parseFrames(argc, argv, kDefaultFrames));
    int glutArgc = 1;
    char name[] = "bare";
    char* glutArgv[] = {name, nullptr};
    glutInit(&glutArgc, glutArgv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(1024, 768);
    glutCreateWindow("");
    glutFullScreen();
    glutDisplayFunc(display);
    glutReshapeFunc(reshape);
    glutIdleFunc(idle);
    glutMainLoop();
    return 0;
}
