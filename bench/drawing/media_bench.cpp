// Frames of type and pictures: 1,000 strings of TrueType text a frame, and
// 100 draws of one image a frame, each beside the fastest plain GL that puts
// the same pixels up (every glyph or picture quad of the frame laid out
// beforehand in one array, drawn with one call: the limit the module can
// approach), and the strings also beside the bitmap text the framework had.
// A frame ends with glFinish, so the GL's rasterising is counted on both
// sides.
//
// Needs a display (run under xvfb-run) and DejaVu Sans (fonts-dejavu-core);
// measure in a Release build without sanitizers.
#include <GL/freeglut.h>
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "GlutTestWindow.h"
#include "ofAppRunner.h"
#include "ofBitmapFont.h"
#include "ofGlyphAtlas.h"
#include "ofGraphics.h"
#include "ofImage.h"
#include "ofMediaFile.h"
#include "ofTrueTypeFont.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kStrings = 1000;
constexpr int kTypeSizePx = 14;
constexpr int kImageDraws = 100;
constexpr int kImageSide = 128;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void beginFrame() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ofSetupScreen();
}

// A thousand different labels spread over the window, like a sketch's.
struct Label {
    std::string text;
    float x, y;
};
const std::vector<Label>& labels() {
    static const std::vector<Label> all = [] {
        std::vector<Label> out;
        for (int i = 0; i < kStrings; ++i) {
            out.push_back({"particle " + std::to_string(i) + " at " + std::to_string((i * 37) % 1000),
                           static_cast<float>((i * 97) % 880), static_cast<float>(20 + (i * 53) % 740)});
        }
        return out;
    }();
    return all;
}

void BM_ofTrueTypeFont(benchmark::State& state) {
    ofTrueTypeFont font;
    if (!font.load(kFont, kTypeSizePx)) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    ofSetColor(255, 255, 255);
    for (auto _ : state) {
        beginFrame();
        for (const Label& l : labels()) {
            font.drawString(l.text, l.x, l.y);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
}

// The same glyph quads from the same atlas, laid out once, one draw a frame.
void BM_glTypeLimit(benchmark::State& state) {
    std::vector<unsigned char> bytes;
    ofGlyphAtlas atlas;
    if (!ofReadMediaFile(kFont, ofTrueTypeFont::kMaxFileBytes, bytes).empty() ||
        !atlas.load(std::move(bytes), kTypeSizePx).empty()) {
        state.SkipWithError("no DejaVu Sans");
        return;
    }
    std::vector<float> vertices;
    std::vector<float> texCoords;
    std::vector<ofGlyphQuad> quads;
    for (const Label& l : labels()) {
        atlas.layout(l.text, l.x, l.y, quads);
        for (const ofGlyphQuad& q : quads) {
            const float s0 = static_cast<float>(q.atlasX) / ofGlyphAtlas::kAtlasWidth;
            const float s1 = static_cast<float>(q.atlasX + q.width) / ofGlyphAtlas::kAtlasWidth;
            const float t0 = static_cast<float>(q.atlasY) / static_cast<float>(atlas.height());
            const float t1 = static_cast<float>(q.atlasY + q.height) / static_cast<float>(atlas.height());
            vertices.insert(vertices.end(), {q.x0, q.y0, q.x1, q.y0, q.x1, q.y1, q.x0, q.y1});
            texCoords.insert(texCoords.end(), {s0, t0, s1, t0, s1, t1, s0, t1});
        }
    }
    ofTexture texture;
    texture.loadCoverage(atlas.coverage().data(), ofGlyphAtlas::kAtlasWidth, atlas.height());
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (auto _ : state) {
        beginFrame();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        texture.bind(false);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, vertices.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size() / 2));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        texture.unbind();
        glDisable(GL_BLEND);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
}

void BM_ofDrawBitmapString(benchmark::State& state) {
    ofSetColor(255, 255, 255);
    for (auto _ : state) {
        beginFrame();
        for (const Label& l : labels()) {
            ofDrawBitmapString(l.text, l.x, l.y);
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kStrings);
}

ofImage testImage() {
    ofImage image;
    image.allocate(kImageSide, kImageSide);
    for (int y = 0; y < kImageSide; ++y) {
        for (int x = 0; x < kImageSide; ++x) {
            image.setColor(x, y, ofColor(static_cast<float>(x * 2), static_cast<float>(y * 2), 128.0f));
        }
    }
    image.update();
    return image;
}

float imageX(int i) { return static_cast<float>((i * 89) % (kWidth - kImageSide)); }
float imageY(int i) { return static_cast<float>((i * 61) % (kHeight - kImageSide)); }

void BM_ofImage(benchmark::State& state) {
    ofImage image = testImage();
    ofSetColor(255, 255, 255);
    for (auto _ : state) {
        beginFrame();
        for (int i = 0; i < kImageDraws; ++i) {
            image.draw(imageX(i), imageY(i));
        }
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kImageDraws);
}

// The same hundred quads of the same texture, one draw a frame.
void BM_glImageLimit(benchmark::State& state) {
    ofImage image = testImage();
    image.draw(-1000, -1000);  // makes the texture
    const ofTexture& texture = image.getTexture();
    std::vector<float> vertices;
    std::vector<float> texCoords;
    const float side = static_cast<float>(kImageSide);
    for (int i = 0; i < kImageDraws; ++i) {
        const float x = imageX(i);
        const float y = imageY(i);
        vertices.insert(vertices.end(), {x, y, x + side, y, x + side, y + side, x, y + side});
        texCoords.insert(texCoords.end(), {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f});
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (auto _ : state) {
        beginFrame();
        texture.bind(false);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, vertices.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords.data());
        glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size() / 2));
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        texture.unbind();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * kImageDraws);
}

BENCHMARK(BM_ofTrueTypeFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_glTypeLimit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ofDrawBitmapString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ofImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_glImageLimit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    static GlutTestWindow window;
    ofSetupOpenGL(&window, kWidth, kHeight, OF_WINDOW);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
