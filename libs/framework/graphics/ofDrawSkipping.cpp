// Which draws cannot produce a fragment, decided from the GL state in force,
// and the one flush a frame that keeps a queueing driver busy once draws are
// left out.
#include "ofDrawSkipping.h"

#include <GL/gl.h>
#include <GL/glext.h>  // Required for: GL_CURRENT_PROGRAM, GL_VERTEX_PROGRAM_ARB

#include <cmath>             // Required for: std::fabs(), std::isfinite()
#include <cstdlib>           // Required for: std::atoi()
#include <cstring>           // Required for: std::strlen(), std::strstr()
#include <initializer_list>  // Required for: the corner loops

namespace {

// Window pixels beyond the viewport that a circle must clear, on top of half
// the widest line or point: enough for the antialiased edge of a smoothed line.
constexpr double kViewMargin = 2.0;

// Relative rounding of a circle's vertices (radius * unit point + centre, in
// single precision) against its exact bounding square.
constexpr double kVertexRounding = 1e-6;

// The drawing area of the frame being drawn; until the first frame sets it,
// every circle with a radius goes on to the full outside test.
float frameWidth = 0.0f;
float frameHeight = 0.0f;
bool bFlushedThisFrame = false;

// What this context can be asked about its vertex stage, found on first use.
struct VertexStageQueries {
    bool known = false;
    bool currentProgram = false;    // GL 2.0: glUseProgram
    bool arbVertexProgram = false;  // GL_ARB_vertex_program: glEnable(GL_VERTEX_PROGRAM_ARB)
};
VertexStageQueries queries;

bool hasExtension(const char* name) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr) {
        return false;
    }
    const std::size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at != nullptr; at = std::strstr(at + length, name)) {
        const bool wholeWord = (at == all || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0');
        if (wholeWord) {
            return true;
        }
    }
    return false;
}

// Asking a context about a stage it does not have would raise a GL error the
// sketch could see, so each query is made only where the context offers it.
void learnVertexStageQueries() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    queries.currentProgram = version != nullptr && std::atoi(version) >= 2;
    queries.arbVertexProgram = hasExtension("GL_ARB_vertex_program");
    queries.known = true;
}

// The fixed-function stage places the vertices where the matrices say.
bool fixedFunctionVertices() {
    if (!queries.known) {
        learnVertexStageQueries();
    }
    if (queries.currentProgram) {
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        if (program != 0) {
            return false;
        }
    }
    return !(queries.arbVertexProgram && glIsEnabled(GL_VERTEX_PROGRAM_ARB));
}

// Column-major 4x4 matrix times (x, y, z, w).
void transform(const GLdouble m[16], const double in[4], double out[4]) {
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
    }
}

// Bounds of a set of window positions; only finite positions in front of the
// eye can be bounded by their corners.
struct WindowBox {
    double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
    bool bounded = true;

    void add(double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            bounded = false;
            return;
        }
        minX = x < minX ? x : minX;
        maxX = x > maxX ? x : maxX;
        minY = y < minY ? y : minY;
        maxY = y > maxY ? y : maxY;
    }
};

}  // namespace

bool ofFilledCircleIsEmpty(float x, float y, float radius) {
    // radius * c + x is x exactly when radius is 0, so every vertex is the centre.
    if (radius != 0.0f || !std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    GLint renderMode = 0;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    if (renderMode != GL_RENDER) {
        return false;
    }
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    if (polygonMode[0] != GL_FILL || polygonMode[1] != GL_FILL) {
        return false;
    }
    return fixedFunctionVertices();
}

bool ofCircleIsOutsideView(float x, float y, float radius) {
    // Inside the frame's drawing area under the frame's own projection: the
    // usual case, drawn without asking the GL anything.
    const float r = std::fabs(radius);
    const bool outsideDrawingArea = x + r < 0.0f || x - r > frameWidth || y + r < 0.0f || y - r > frameHeight;
    if (!outsideDrawingArea || !fixedFunctionVertices()) {
        return false;
    }

    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
    GLfloat lineWidth = 1.0f;
    GLfloat pointSize = 1.0f;
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_LINE_WIDTH, &lineWidth);
    glGetFloatv(GL_POINT_SIZE, &pointSize);

    // The circle's vertices lie in its bounding square (up to their rounding);
    // the projected corners bound the projected square while all are in front
    // of the eye.
    const double reach =
        static_cast<double>(r) + kVertexRounding * (std::fabs(x) + std::fabs(y) + static_cast<double>(r));
    WindowBox box;
    for (const double dx : {-reach, reach}) {
        for (const double dy : {-reach, reach}) {
            const double corner[4] = {static_cast<double>(x) + dx, static_cast<double>(y) + dy, 0.0, 1.0};
            double eye[4];
            double clip[4];
            transform(modelView, corner, eye);
            transform(projection, eye, clip);
            if (!(clip[3] > 0.0)) {
                return false;
            }
            box.add(viewport[0] + (clip[0] / clip[3] + 1.0) * 0.5 * viewport[2],
                    viewport[1] + (clip[1] / clip[3] + 1.0) * 0.5 * viewport[3]);
        }
    }
    if (!box.bounded) {
        return false;
    }
    const double wide = 0.5 * static_cast<double>(lineWidth > pointSize ? lineWidth : pointSize);
    const double margin = kViewMargin + wide;
    return box.maxX < viewport[0] - margin || box.minX > viewport[0] + viewport[2] + margin ||
           box.maxY < viewport[1] - margin || box.minY > viewport[1] + viewport[3] + margin;
}

void ofDrawSkipped() {
    if (!bFlushedThisFrame) {
        glFlush();
        bFlushedThisFrame = true;
    }
}

void ofStartFrameSkipping(float width, float height) {
    frameWidth = width;
    frameHeight = height;
    bFlushedThisFrame = false;
}
