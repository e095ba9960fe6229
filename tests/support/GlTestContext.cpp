// The shared test window and the ways tests read back what the GL drew.
#include "GlTestContext.h"

#include <cmath>  // Required for: std::fabs()

#include "GlutTestWindow.h"
#include "ofAppRunner.h"
#include "ofGraphics.h"

namespace gltest {
namespace {

// Keeps one window for the whole process and reads drawings back from it in two ways: as
// back-buffer pixels, or as the primitives GL reports in feedback mode. beginFrame and
// setReportedWindowSize open the window on demand through ensureContext; the reading functions
// expect a current context. Callers count rows from the top and GL counts from the bottom, so
// readPixel, countPixels and captureFeedback flip y against kHeight, while readFrame keeps GL's
// order.
GlutTestWindow* window = nullptr;

}  // namespace

void ensureContext() {
    if (window == nullptr) {
        window = new GlutTestWindow;
        ofSetupOpenGL(window, kWidth, kHeight, OF_WINDOW);
    }
}

void setReportedWindowSize(int w, int h) {
    ensureContext();
    window->setReportedSize(w, h);
}

void beginFrame(float r, float g, float b) {
    ensureContext();
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofSetupScreen();
}

Rgb readPixel(int x, int y) {
    unsigned char px[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Row 0 at the top is GL row 767, and row 767 is GL row 0.
    glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return Rgb{px[0], px[1], px[2]};
}

std::vector<unsigned char> readFrame() {
    std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

int countPixels(int x0, int y0, int x1, int y1, Rgb colour) {
    const int w = x1 - x0;
    const int h = y1 - y0;
    // An empty or reversed rectangle counts as zero, and a negative side never reaches the size_t
    // cast below.
    if (w <= 0 || h <= 0) {
        return 0;
    }
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    // With an alignment of 8 left set, rows of an odd width would be padded and no longer fit w *
    // h * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL wants the lowest row, and y1 is exclusive: y0 = 10, y1 = 20 reads the ten GL rows 748 to
    // 757.
    glReadPixels(x0, kHeight - y1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        if (px[i] == colour.r && px[i + 1] == colour.g && px[i + 2] == colour.b) {
            ++n;
        }
    }
    return n;
}

std::vector<FeedbackPrimitive> captureFeedback(const std::function<void()>& draw) {
    std::vector<GLfloat> buffer(1 << 20);
    // GL refuses to enter feedback mode until a buffer has been given, so this call comes first.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative number if the
    // buffer overflowed; the loop below then never runs and the result is empty.
    const GLint used = glRenderMode(GL_RENDER);

    std::vector<FeedbackPrimitive> out;
    // GL_3D writes x, y and z for each vertex; z is skipped. These are continuous coordinates, not
    // pixel rows, so the flip has no -1.
    auto vertex = [&](FeedbackPrimitive& p, GLint& i) {
        p.xs.push_back(buffer[i]);
        p.ys.push_back(static_cast<float>(kHeight) - buffer[i + 1]);
        i += 3;
    };
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLint>(buffer[i++]);
        FeedbackPrimitive p{FeedbackPrimitive::Other, {}, {}};
        switch (token) {
            case GL_POINT_TOKEN:
                p.kind = FeedbackPrimitive::Point;
                vertex(p, i);
                break;
            case GL_LINE_TOKEN:
            case GL_LINE_RESET_TOKEN:
                p.kind = token == GL_LINE_TOKEN ? FeedbackPrimitive::Line : FeedbackPrimitive::LineReset;
                vertex(p, i);
                vertex(p, i);
                break;
            case GL_POLYGON_TOKEN: {
                p.kind = FeedbackPrimitive::Polygon;
                // A polygon's token is followed by its vertex count, then the vertices.
                const auto n = static_cast<GLint>(buffer[i++]);
                for (GLint k = 0; k < n; ++k) {
                    vertex(p, i);
                }
                break;
            }
            case GL_BITMAP_TOKEN:
                p.kind = FeedbackPrimitive::Bitmap;
                vertex(p, i);
                break;
            case GL_DRAW_PIXEL_TOKEN:
            case GL_COPY_PIXEL_TOKEN: vertex(p, i); break;
            // A pass-through marker carries one value; it is skipped and the entry stays Other,
            // without vertices.
            case GL_PASS_THROUGH_TOKEN: ++i; break;
            default:
                i = used;  // unknown token: stop rather than misread
                break;
        }
        out.push_back(std::move(p));
    }
    return out;
}

bool isPartOfRectangle(const FeedbackPrimitive& p, float x0, float y0, float x1, float y1) {
    if (p.kind != FeedbackPrimitive::Polygon || p.xs.empty()) {
        return false;
    }
    const auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    for (std::size_t i = 0; i < p.xs.size(); ++i) {
        if (!(near(p.xs[i], x0) || near(p.xs[i], x1)) || !(near(p.ys[i], y0) || near(p.ys[i], y1))) {
            return false;
        }
    }
    return true;
}

GLenum takeGlError() {
    // Each glGetError call clears one recorded error, so the loop drains the others and the next
    // test starts from none.
    GLenum first = glGetError();
    while (glGetError() != GL_NO_ERROR) {
    }
    return first;
}

}  // namespace gltest
