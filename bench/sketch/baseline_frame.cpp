// The sketch's frame with plain GLUT and GL, no framework: the same scene, the
// same random numbers in the same order and the same GL calls in the same
// order (smoothing bracket around the curve and the first trail circle, one
// glDrawArrays per circle from a scaled 22-point unit table, one line strip
// for the curve and one for the particles, one glBitmap per character). The
// yardstick the sketch's frame cost and memory are compared against. With
// "keep-heap" it takes the sketch's heap policy (ofKeepFreedHeapMemory, the
// one function of the framework it calls), so that a ratio against it shows
// what the framework's drawing saves and not what the allocator saves.
// usage: bench_baseline_frame <trail points> [frames] [warm-up frames] [mouse|phone] [keep-heap]
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>
#include <string>
#include <vector>

#include "FrameMeter.h"
#include "SketchScene.h"
#include "ofHeapPolicy.h"        // Required for: ofKeepFreedHeapMemory()
#include "ofBitmapFontGlyphs.h"  // the glyph table only, linked as data

float accel[3] = {0.0f, 0.0f, 0.0f};  // the tilt; external, so nothing folds it away

namespace {

constexpr int kCirclePoints = 22;
constexpr int kCurveResolution = 20;

FrameMeter* meter = nullptr;
sketchscene::Scene scene;
std::vector<float> curve;  // x, y pairs, kept from frame to frame
std::vector<float> particleLine;
float unitCircle[kCirclePoints * 2];
float circle[kCirclePoints * 2];
int width = 0, height = 0;
bool smoothing = false;  // asked for by the first frame's particle line, kept after

void beginSmoothing() {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

float unit(double v) {  // a 0-255 value as a clamped 0-1 component
    const float c = static_cast<float>(static_cast<int>(v)) / 255.0f;
    return c < 0.0f ? 0.0f : (c < 1.0f ? c : 1.0f);
}

void drawCircle(float x, float y, float r, GLenum mode) {
    for (int i = 0; i < kCirclePoints * 2; i += 2) {
        circle[i] = r * unitCircle[i] + x;
        circle[i + 1] = r * unitCircle[i + 1] + y;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, circle);
    glDrawArrays(mode, 0, kCirclePoints);
}

void drawText(const char* text, float x, float y) {
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2f(x, y);
    for (const char* c = text; *c != '\0'; ++c) {
        const unsigned char* g = bmpChar_8x13_Map[static_cast<unsigned char>(*c)];
        glBitmap(g[0], kBitmapGlyphHeight, 0.0f, kBitmapGlyphBaselineRow, g[0], 0.0f, g + 1);
    }
    glPopClientAttrib();
}

void update() {
    for (sketchscene::Point& p : scene.trail) {
        p.x += sketchscene::uniform(-3.0f, 3.0f);
        p.y += sketchscene::uniform(-3.0f, 3.0f);
        p.y += sketchscene::pushPerFrame(accel[0]);
        p.x += sketchscene::pushPerFrame(accel[1]);
    }
    for (size_t i = 0; i < scene.particlePos.size(); ++i) {
        sketchscene::Point& p = scene.particlePos[i];
        sketchscene::Point& v = scene.particleVel[i];
        p.x += v.x;
        p.y += v.y;
        v.x = static_cast<float>(v.x * 0.59);
        v.y = static_cast<float>(v.y * 0.59);
        p.y += sketchscene::pushPerFrame(accel[0]);
        p.x += sketchscene::pushPerFrame(accel[1]);
    }
}

void drawScene() {
    // The trail curve: uniform Catmull-Rom through every four points, 20
    // points a segment with both ends, in the colour the last frame left.
    const std::vector<sketchscene::Point>& t = scene.trail;
    curve.clear();
    for (size_t k = 3; k < t.size(); ++k) {
        const float x0 = t[k - 3].x, y0 = t[k - 3].y, x1 = t[k - 2].x, y1 = t[k - 2].y;
        const float x2 = t[k - 1].x, y2 = t[k - 1].y, x3 = t[k].x, y3 = t[k].y;
        for (int i = 0; i < kCurveResolution; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(kCurveResolution - 1);
            const float s2 = s * s, s3 = s2 * s;
            curve.push_back(0.5f * ((x1 + x1) + (x2 - x0) * s + ((x0 + x0) - 5.0f * x1 + 4.0f * x2 - x3) * s2 +
                                    (3.0f * x1 - x0 - 3.0f * x2 + x3) * s3));
            curve.push_back(0.5f * ((y1 + y1) + (y2 - y0) * s + ((y0 + y0) - 5.0f * y1 + 4.0f * y2 - y3) * s2 +
                                    (3.0f * y1 - y0 - 3.0f * y2 + y3) * s3));
        }
    }
    if (smoothing) {
        beginSmoothing();
    }
    if (!curve.empty()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, curve.data());
        glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(curve.size() / 2));
    }
    if (smoothing) {
        glPopAttrib();
    }

    // A circle per trail point: the first an outline, the rest filled, each
    // in the colour the point before it set.
    const float radius = accel[0] * 200.0f;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool outline = i == 0;
        if (outline && smoothing) {
            beginSmoothing();
        }
        drawCircle(t[i].x, t[i].y, radius, outline ? GL_LINE_LOOP : GL_TRIANGLE_FAN);
        if (outline && smoothing) {
            glPopAttrib();
        }
        glColor4f(unit(t[i].y), unit(0.25 * t[i].y), 0.0f, 1.0f);
    }

    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    for (const sketchscene::Point& p : scene.particlePos) {
        drawCircle(p.x, p.y, 10.0f, GL_TRIANGLE_FAN);
    }
    glColor4f(240.0f / 255.0f, 0.0f, 0.0f, 1.0f);
    smoothing = true;
    particleLine.clear();
    for (const sketchscene::Point& p : scene.particlePos) {
        particleLine.push_back(p.x);
        particleLine.push_back(p.y);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, particleLine.data());
    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(particleLine.size() / 2));

    for (sketchscene::Point& p : scene.particlePos) {
        p.x += sketchscene::uniform(-2.25f, 2.25f);
        p.y += sketchscene::uniform(-2.25f, 2.25f);
    }
    drawText("listening for osc messages on port12345", 10.0f, 20.0f);
    drawText("mouse: 0.0000 0.0000", 430.0f, 20.0f);
}

void display() {
    glViewport(0, 0, width, height);
    glClearColor(1.0f, 100.0f / 255.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Pixel coordinates, y down, under a 60 degree perspective.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float dist = 0.5f * h / tanf(0.5235988f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0, w / h, dist / 10.0f, dist * 10.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.5f * w, 0.5f * h, dist, 0.5f * w, 0.5f * h, 0.0, 0.0, 1.0, 0.0);
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, -h, 0.0f);

    drawScene();
    meter->frameDone();
    glutSwapBuffers();
}

void idle() {
    update();
    glutPostRedisplay();
}

void reshape(int w, int h) {
    width = w;
    height = h;
}

}  // namespace

int main(int argc, char** argv) {
    int trail = 0, frames = 0, warmup = 0;
    FrameMeter::parseArgs(argc, argv, &trail, &frames, &warmup);
    const sketchscene::Play play = sketchscene::playFromArgs(argc, argv);
    if (sketchscene::keepHeapFromArgs(argc, argv)) {
        ofKeepFreedHeapMemory();
    }
    const sketchscene::Tilt tilt = sketchscene::tiltFor(play);
    accel[0] = tilt.down;
    accel[1] = tilt.sideways;
    meter = new FrameMeter(warmup, frames);

    int glutArgc = 1;
    char name[] = "baseline";
    char* glutArgv[] = {name, nullptr};
    glutInit(&glutArgc, glutArgv);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(sketchscene::kWidth, sketchscene::kHeight);
    glutCreateWindow("");
    glutFullScreen();
    glEnableClientState(GL_VERTEX_ARRAY);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    float angle = 0.0f;  // accumulated, as the sketch's table is
    for (int i = 0; i < kCirclePoints; ++i) {
        unitCircle[i * 2] = cosf(angle);
        unitCircle[i * 2 + 1] = sinf(angle);
        angle += static_cast<float>(6.283185307179586 / kCirclePoints);
    }
    scene = sketchscene::makeScene(trail, play);
    update();  // the frame loop's start: one update before the first frame

    glutDisplayFunc(display);
    glutIdleFunc(idle);
    glutReshapeFunc(reshape);
    glutMainLoop();
    return 0;
}
