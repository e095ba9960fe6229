// The scene of DrawingScene.h drawn with SFML, as an SFML sketch would draw
// it: one sf::RectangleShape, sf::CircleShape (22 points, scaled into the
// ellipse) or two-vertex line per draw call, into a 1024x768 RenderWindow,
// each frame cleared and finished (glFinish) like the framework's frames in
// drawing_bench. SFML makes its own window and GL context, so it runs as a
// program of its own; run.sh sets its figures beside the framework's.
//
// Needs a display (run under xvfb-run); measure in a Release build.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <SFML/Graphics.hpp>
#include <cstdio>
#include <vector>

#include "DrawingScene.h"
#include "SceneCheck.h"

namespace {

sf::RenderWindow* window = nullptr;

sf::Color colour(const int c[4]) {
    return sf::Color(static_cast<sf::Uint8>(c[0]), static_cast<sf::Uint8>(c[1]), static_cast<sf::Uint8>(c[2]),
                     static_cast<sf::Uint8>(c[3]));
}

void drawScene(int kind) {
    if (kind == scene::kRects || kind == scene::kAll) {
        sf::RectangleShape rect;
        rect.setFillColor(colour(scene::kRectColour));
        for (const scene::Shape& r : scene::rects()) {
            rect.setPosition(r.x, r.y);
            rect.setSize(sf::Vector2f(r.w, r.h));
            window->draw(rect);
        }
    }
    if (kind == scene::kLines || kind == scene::kAll) {
        const sf::Color c = colour(scene::kLineColour);
        for (const scene::Shape& l : scene::lines()) {
            const sf::Vertex line[2] = {sf::Vertex(sf::Vector2f(l.x, l.y), c),
                                        sf::Vertex(sf::Vector2f(l.x + l.w, l.y + l.h), c)};
            window->draw(line, 2, sf::Lines);
        }
    }
    if (kind == scene::kEllipses || kind == scene::kAll) {
        // Radius 1, scaled to the ellipse's half axes, centred on its point.
        sf::CircleShape ellipse(1.0f, scene::kEllipsePoints);
        ellipse.setOrigin(1.0f, 1.0f);
        ellipse.setFillColor(colour(scene::kEllipseColour));
        for (const scene::Shape& e : scene::ellipses()) {
            ellipse.setPosition(e.x, e.y);
            ellipse.setScale(0.5f * e.w, 0.5f * e.h);
            window->draw(ellipse);  // alpha blending is SFML's default
        }
    }
}

void BM_sfmlScene(benchmark::State& state) {
    const auto kind = static_cast<int>(state.range(0));
    for (auto _ : state) {
        window->clear(sf::Color::Black);
        drawScene(kind);
        glFinish();
    }
}

BENCHMARK(BM_sfmlScene)
    ->ArgNames({"kind"})
    ->Arg(scene::kRects)
    ->Arg(scene::kLines)
    ->Arg(scene::kEllipses)
    ->Arg(scene::kAll)
    ->Unit(benchmark::kMicrosecond);

// Whether SFML's rectangles and lines are the framework's pixels: the frame
// drawing_bench wrote (--reference-frame) against SFML's own, colour bytes
// only (the two clear to different alphas). Its ellipses are left out: an
// sf::CircleShape starts its points at the top and spaces them by its own
// angle formula, so they are other polygons, not the same pixels drawn
// another way.
bool agreesWithReference(const char* path) {
    const size_t size = static_cast<size_t>(scene::kWidth) * scene::kHeight * 4;
    std::vector<unsigned char> reference(size);
    FILE* in = std::fopen(path, "rb");
    const bool read = in != nullptr && std::fread(reference.data(), 1, size, in) == size;
    if (in != nullptr) {
        std::fclose(in);
    }
    if (!read) {
        std::fprintf(stderr, "drawing_sfml_bench: cannot read the reference frame %s\n", path);
        return false;
    }
    window->clear(sf::Color::Black);
    drawScene(scene::kRects);
    drawScene(scene::kLines);
    std::vector<unsigned char> ours(size);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, scene::kWidth, scene::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, ours.data());
    return scene::samePicture("drawing_sfml_bench", "rectangles and lines, SFML against the shapes", ours, reference,
                              true);
}

}  // namespace

int main(int argc, char** argv) {
    sf::RenderWindow sfmlWindow(sf::VideoMode(scene::kWidth, scene::kHeight), "drawing_sfml_bench",
                                sf::Style::Titlebar);
    sfmlWindow.setVerticalSyncEnabled(false);
    window = &sfmlWindow;
    // --compare-with=PATH: drawing_bench's --reference-frame, checked first.
    if (const char* path = scene::takeFlag(argc, argv, "--compare-with=")) {
        if (!agreesWithReference(path)) {
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
