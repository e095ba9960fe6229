// The least a GLUT program can do per frame in the same window: clear to
// orange and swap.
#include <GL/freeglut.h>

#include "FrameCounter.h"

namespace {
FrameCounter counter;

void display() {
    glViewport(0, 0, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
    glClearColor(1.0f, 100.0f / 255.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    counter.frameShown();
    glutSwapBuffers();
}

void idle() { glutPostRedisplay(); }
}  // namespace

int main() {
    int argc = 1;
    char name[] = "bare";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(1024, 768);
    glutCreateWindow("");
    glutFullScreen();
    glutDisplayFunc(display);
    glutIdleFunc(idle);
    glutMainLoop();
    return 0;
}
