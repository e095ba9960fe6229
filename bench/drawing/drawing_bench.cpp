// CPU time of the drawing module's hot calls, each beside a baseline that
// draws the same geometry with plain GL calls: a 22-gon circle (filled and
// outlined; on the window, of radius 0, and below the window, the last two
// being what the module leaves out), a Catmull-Rom curve per segment (the sketch's trail), and the
// sketch's two status lines. The ratios (see run.sh) are the module's
// overhead; the GL work itself is the same on both sides.
//
// And whole frames of the scene in DrawingScene.h (10,000 rectangles, lines
// and ellipses) drawn through the one-call shapes, which batch, against the
// fastest plain GL drawing the same pixels: one array per kind, rectangles as
// quads, ellipses as fans in one glMultiDrawArrays. drawing_sfml_bench draws
// the scene with SFML.
//
// Needs a display (run under xvfb-run); measure in a Release build without
// sanitizers.
#define GL_GLEXT_PROTOTYPES  // glMultiDrawArrays, in GL since 1.4
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DrawingScene.h"
#include "GlutTestWindow.h"
#include "SceneCheck.h"
#include "ofAppRunner.h"
#include "ofBitmapFont.h"
#include "ofBitmapFontGlyphs.h"
#include "ofGraphics.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kCircleResolution = 22;
constexpr int kCurveResolution = 20;
// A long trail: the sketch's curve has one control point per trail point.
constexpr int kTrailPoints = 400;

void beginFrame() {
    glViewport(0, 0, kWidth, kHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    ofSetupScreen();
}

// Positions spread over the window, the same for both sides.
float circleX(int i) { return static_cast<float>(40 + (i * 37) % 940); }
float circleY(int i) { return static_cast<float>(40 + (i * 53) % 680); }

// --- circles ------------------------------------------------------------

// Where the circles go (the benchmarks' second argument): radius 10 on the
// window; radius 0 on the window (the sketch's trail under mouse play); radius
// 20 a little below the window (its old trail under phone play).
enum Placement { kOnWindow = 0, kRadiusZero = 1, kBelowWindow = 2 };

float circleRadius(int placement) {
    return placement == kRadiusZero ? 0.0f : (placement == kBelowWindow ? 20.0f : 10.0f);
}
float placedY(int placement, int i) {
    return placement == kBelowWindow ? static_cast<float>(kHeight + 100) + circleY(i) : circleY(i);
}

void BM_ofCircle(benchmark::State& state) {
    beginFrame();
    state.range(0) ? ofFill() : ofNoFill();
    const auto placement = static_cast<int>(state.range(1));
    const float r = circleRadius(placement);
    int i = 0;
    for (auto _ : state) {
        ofCircle(circleX(i), placedY(placement, i), r);
        ++i;
    }
    glFinish();
    ofFill();
}

void BM_glCircle(benchmark::State& state) {
    beginFrame();
    static float unit[kCircleResolution * 2];
    static float scaled[kCircleResolution * 2];
    const float step = static_cast<float>(6.283185307179586 / kCircleResolution);
    for (int k = 0; k < kCircleResolution; ++k) {
        unit[k * 2] = cosf(step * static_cast<float>(k));
        unit[k * 2 + 1] = sinf(step * static_cast<float>(k));
    }
    const GLenum mode = state.range(0) ? GL_TRIANGLE_FAN : GL_LINE_LOOP;
    const auto placement = static_cast<int>(state.range(1));
    const float r = circleRadius(placement);
    int i = 0;
    for (auto _ : state) {
        const float x = circleX(i), y = placedY(placement, i);
        for (int k = 0; k < kCircleResolution; ++k) {
            scaled[k * 2] = r * unit[k * 2] + x;
            scaled[k * 2 + 1] = r * unit[k * 2 + 1] + y;
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, scaled);
        glDrawArrays(mode, 0, kCircleResolution);
        ++i;
    }
    glFinish();
}

// --- curves ---------------------------------------------------------------

// A wobbling trail across the window, like the sketch's.
std::vector<float> trail() {
    std::vector<float> pts;
    for (int i = 0; i < kTrailPoints; ++i) {
        const auto f = static_cast<float>(i);
        pts.push_back(20.0f + 2.4f * f + 6.0f * std::sin(f * 0.7f));
        pts.push_back(384.0f + 200.0f * std::sin(f * 0.05f) + 5.0f * std::cos(f * 1.3f));
    }
    return pts;
}

constexpr int kSegments = kTrailPoints - 3;

// The trail as curve vertices in one open shape, as the sketch draws it. With
// drawTimed false only the shape layer's own work is timed (control points in,
// curve points stored); the draw in ofEndShape is left out.
void runTrailCurve(benchmark::State& state, bool drawTimed) {
    beginFrame();
    const std::vector<float> pts = trail();
    ofNoFill();
    for (auto _ : state) {
        ofBeginShape();
        for (int i = 0; i < kTrailPoints; ++i) {
            ofCurveVertex(pts[i * 2], pts[i * 2 + 1]);
        }
        if (!drawTimed) {
            state.PauseTiming();
        }
        ofEndShape(false);
        if (!drawTimed) {
            state.ResumeTiming();
        }
    }
    glFinish();
    ofFill();
    state.SetItemsProcessed(state.iterations() * kSegments);
}

void BM_ofCurveSegment(benchmark::State& state) { runTrailCurve(state, true); }
void BM_ofCurveVerticesOnly(benchmark::State& state) { runTrailCurve(state, false); }

// The trail's curve points computed straight into one float array.
void computeStrip(const std::vector<float>& pts, std::vector<float>& strip) {
    float* out = strip.data();
    for (int s = 0; s < kSegments; ++s) {
        const float* p = &pts[s * 2];
        const float x0 = p[0], y0 = p[1], x1 = p[2], y1 = p[3];
        const float x2 = p[4], y2 = p[5], x3 = p[6], y3 = p[7];
        for (int i = 0; i < kCurveResolution; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(kCurveResolution - 1);
            const float t2 = t * t, t3 = t2 * t;
            *out++ = 0.5f * ((x1 + x1) + (x2 - x0) * t + ((x0 + x0) - 5.0f * x1 + 4.0f * x2 - x3) * t2 +
                             (3.0f * x1 - x0 - 3.0f * x2 + x3) * t3);
            *out++ = 0.5f * ((y1 + y1) + (y2 - y0) * t + ((y0 + y0) - 5.0f * y1 + 4.0f * y2 - y3) * t2 +
                             (3.0f * y1 - y0 - 3.0f * y2 + y3) * t3);
        }
    }
}

void BM_curveMathOnly(benchmark::State& state) {
    const std::vector<float> pts = trail();
    std::vector<float> strip(static_cast<size_t>(kSegments) * kCurveResolution * 2);
    for (auto _ : state) {
        computeStrip(pts, strip);
        benchmark::DoNotOptimize(strip.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSegments);
}

// The same points computed straight into one float array, one strip draw.
void BM_glCurveSegment(benchmark::State& state) {
    beginFrame();
    const std::vector<float> pts = trail();
    std::vector<float> strip(static_cast<size_t>(kSegments) * kCurveResolution * 2);
    for (auto _ : state) {
        computeStrip(pts, strip);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, strip.data());
        glDrawArrays(GL_LINE_STRIP, 0, kSegments * kCurveResolution);
    }
    glFinish();
    state.SetItemsProcessed(state.iterations() * kSegments);
}

// --- status text ------------------------------------------------------------

const std::string kStatusPort = "listening for osc messages on port12345";
const std::string kStatusMouse = "mouse: 0.0000 0.0000";

void BM_ofDrawBitmapString(benchmark::State& state) {
    beginFrame();
    ofSetColor(240, 0, 0);
    for (auto _ : state) {
        ofDrawBitmapString(kStatusPort, 10, 20);
        ofDrawBitmapString(kStatusMouse, 430, 20);
    }
    glFinish();
}

void drawPlainBitmapText(const std::string& text, float x, float y) {
    glRasterPos2f(x, y);
    for (const char c : text) {
        const unsigned char* glyph = bmpChar_8x13_Map[static_cast<unsigned char>(c)];
        glBitmap(8, kBitmapGlyphHeight, 0.0f, 3.0f, 8.0f, 0.0f, glyph + 1);
    }
}

void BM_glBitmapString(benchmark::State& state) {
    beginFrame();
    ofSetColor(240, 0, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (auto _ : state) {
        drawPlainBitmapText(kStatusPort, 10, 20);
        drawPlainBitmapText(kStatusMouse, 430, 20);
    }
    glFinish();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// --- the scene: shapes a frame ------------------------------------------------

void drawSceneWithShapes(int kind) {
    if (kind == scene::kRects || kind == scene::kAll) {
        ofSetColor(scene::kRectColour[0], scene::kRectColour[1], scene::kRectColour[2]);
        for (const scene::Shape& r : scene::rects()) {
            ofRect(r.x, r.y, r.w, r.h);
        }
    }
    if (kind == scene::kLines || kind == scene::kAll) {
        ofSetColor(scene::kLineColour[0], scene::kLineColour[1], scene::kLineColour[2]);
        for (const scene::Shape& l : scene::lines()) {
            ofLine(l.x, l.y, l.x + l.w, l.y + l.h);
        }
    }
    if (kind == scene::kEllipses || kind == scene::kAll) {
        ofEnableAlphaBlending();
        ofSetColor(scene::kEllipseColour[0], scene::kEllipseColour[1], scene::kEllipseColour[2],
                   scene::kEllipseColour[3]);
        for (const scene::Shape& e : scene::ellipses()) {
            ofEllipse(e.x, e.y, e.w, e.h);
        }
        ofDisableAlphaBlending();
    }
    ofFlushDrawing();
}

// The fastest plain GL for the same pixels that this file's author could
// write: vertices computed each frame straight into one array per kind, one
// draw call per kind (rectangles as quads, 4 vertices instead of 6; ellipses
// as the triangles of their fans, 60 vertices, in one glDrawArrays). For the
// ellipses, 22-point fans in one glMultiDrawArrays and 22 vertices with 60
// indices in one glDrawElements drew the same pixels no faster on llvmpipe,
// which rasterises the blended fragments at the same cost whatever the draw.
struct PlainScene {
    std::vector<float> quads, segments, triangles;
    float unit[scene::kEllipsePoints * 2];

    PlainScene() {
        // The unit points as the framework's circle table makes them (the
        // angle summed in single precision), so the fans have its vertices.
        const float step =
            static_cast<float>(6.283185307179586 / static_cast<double>(static_cast<float>(scene::kEllipsePoints)));
        float angle = 0.0f;
        for (int i = 0; i < scene::kEllipsePoints; ++i) {
            unit[i * 2] = cosf(angle);
            unit[i * 2 + 1] = sinf(angle);
            angle += step;
        }
        quads.resize(scene::kShapesPerKind * 8);
        segments.resize(scene::kShapesPerKind * 4);
        triangles.resize(static_cast<size_t>(scene::kShapesPerKind) * (scene::kEllipsePoints - 2) * 6);
    }

    void draw(int kind) {
        glEnableClientState(GL_VERTEX_ARRAY);
        if (kind == scene::kRects || kind == scene::kAll) {
            float* q = quads.data();
            for (const scene::Shape& r : scene::rects()) {
                const float x1 = r.x + r.w, y1 = r.y + r.h;
                const float corners[8] = {r.x, r.y, x1, r.y, x1, y1, r.x, y1};
                std::copy(corners, corners + 8, q);
                q += 8;
            }
            glColor4f(scene::kRectColour[0] / 255.0f, scene::kRectColour[1] / 255.0f, scene::kRectColour[2] / 255.0f,
                      1.0f);
            glVertexPointer(2, GL_FLOAT, 0, quads.data());
            glDrawArrays(GL_QUADS, 0, scene::kShapesPerKind * 4);
        }
        if (kind == scene::kLines || kind == scene::kAll) {
            float* s = segments.data();
            for (const scene::Shape& l : scene::lines()) {
                const float ends[4] = {l.x, l.y, l.x + l.w, l.y + l.h};
                std::copy(ends, ends + 4, s);
                s += 4;
            }
            glColor4f(scene::kLineColour[0] / 255.0f, scene::kLineColour[1] / 255.0f, scene::kLineColour[2] / 255.0f,
                      1.0f);
            glVertexPointer(2, GL_FLOAT, 0, segments.data());
            glDrawArrays(GL_LINES, 0, scene::kShapesPerKind * 2);
        }
        if (kind == scene::kEllipses || kind == scene::kAll) {
            float* t = triangles.data();
            float pts[scene::kEllipsePoints * 2];
            for (const scene::Shape& e : scene::ellipses()) {
                const float rx = 0.5f * e.w, ry = 0.5f * e.h;
                for (int k = 0; k < scene::kEllipsePoints; ++k) {
                    pts[k * 2] = rx * unit[k * 2] + e.x;
                    pts[k * 2 + 1] = ry * unit[k * 2 + 1] + e.y;
                }
                for (int k = 1; k + 1 < scene::kEllipsePoints; ++k) {
                    const float tri[6] = {pts[0], pts[1], pts[k * 2], pts[k * 2 + 1], pts[k * 2 + 2], pts[k * 2 + 3]};
                    std::copy(tri, tri + 6, t);
                    t += 6;
                }
            }
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4f(scene::kEllipseColour[0] / 255.0f, scene::kEllipseColour[1] / 255.0f,
                      scene::kEllipseColour[2] / 255.0f, scene::kEllipseColour[3] / 255.0f);
            glVertexPointer(2, GL_FLOAT, 0, triangles.data());
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size() / 2));
            glDisable(GL_BLEND);
        }
    }
};

PlainScene& plainScene() {
    static PlainScene plain;
    return plain;
}

void BM_ofScene(benchmark::State& state) {
    const auto kind = static_cast<int>(state.range(0));
    ofFill();
    for (auto _ : state) {
        beginFrame();
        drawSceneWithShapes(kind);
        glFinish();
    }
}

void BM_glScene(benchmark::State& state) {
    const auto kind = static_cast<int>(state.range(0));
    for (auto _ : state) {
        beginFrame();
        plainScene().draw(kind);
        glFinish();
    }
}

std::vector<unsigned char> readBack() {
    std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// A frame of rectangles and lines only: SFML's drawing of these is compared
// with it (its ellipses have other vertices, see drawing_sfml_bench.cpp).
void writeReferenceFrame(const char* path) {
    ofFill();
    beginFrame();
    drawSceneWithShapes(scene::kRects);
    drawSceneWithShapes(scene::kLines);
    const std::vector<unsigned char> frame = readBack();
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr || std::fwrite(frame.data(), 1, frame.size(), out) != frame.size()) {
        std::fprintf(stderr, "drawing_bench: cannot write the reference frame %s\n", path);
        std::exit(1);
    }
    std::fclose(out);
}

// The comparison means something only if both sides draw the same picture:
// checked before the timing, and the figures are not taken if they differ.
bool scenePixelsAgree() {
    ofFill();
    beginFrame();
    drawSceneWithShapes(scene::kAll);
    const std::vector<unsigned char> ours = readBack();
    beginFrame();
    plainScene().draw(scene::kAll);
    const std::vector<unsigned char> plain = readBack();
    return scene::samePicture("drawing_bench", "scene pixels, shapes against plain GL", ours, plain, false);
}

void sceneCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"kind"});
    for (int kind : {scene::kRects, scene::kLines, scene::kEllipses, scene::kAll}) {
        b->Args({kind});
    }
    b->Unit(benchmark::kMicrosecond);
}

// Filled or not, and where.
void circleCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"filled", "at"});
    const std::pair<int, int> cases[] = {
        {1, kOnWindow}, {0, kOnWindow}, {1, kRadiusZero}, {1, kBelowWindow}, {0, kBelowWindow}};
    for (const auto& c : cases) {
        b->Args({c.first, c.second});
    }
}
BENCHMARK(BM_ofCircle)->Apply(circleCases);
BENCHMARK(BM_glCircle)->Apply(circleCases);
BENCHMARK(BM_ofCurveSegment);
BENCHMARK(BM_glCurveSegment);
BENCHMARK(BM_ofCurveVerticesOnly);
BENCHMARK(BM_curveMathOnly);
BENCHMARK(BM_ofDrawBitmapString);
BENCHMARK(BM_glBitmapString);
BENCHMARK(BM_ofScene)->Apply(sceneCases);
BENCHMARK(BM_glScene)->Apply(sceneCases);

}  // namespace

int main(int argc, char** argv) {
    static GlutTestWindow window;
    ofSetupOpenGL(&window, kWidth, kHeight, OF_WINDOW);
    // --reference-frame=PATH: also write the rectangles-and-lines frame for
    // drawing_sfml_bench to compare its own with.
    if (const char* path = scene::takeFlag(argc, argv, "--reference-frame=")) {
        writeReferenceFrame(path);
    }
    benchmark::Initialize(&argc, argv);
    if (!scenePixelsAgree()) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
