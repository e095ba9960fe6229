// CPU time of the drawing module's hot calls, each beside a baseline that
// draws the same geometry with plain GL calls: a 22-gon circle (filled and
// outlined; on the window, of radius 0, and below the window, the last two
// being what the module leaves out), a Catmull-Rom curve per segment (the sketch's trail), and the
// sketch's two status lines. The ratios (see run.sh) are the module's
// overhead; the GL work itself is the same on both sides.
//
// Needs a display (run under xvfb-run); measure in a Release build without
// sanitizers.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "GlutTestWindow.h"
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

}  // namespace

int main(int argc, char** argv) {
    static GlutTestWindow window;
    ofSetupOpenGL(&window, kWidth, kHeight, OF_WINDOW);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
