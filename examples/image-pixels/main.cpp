// image-pixels: a picture's pixels read, rearranged and shown again. The
// left copy is the picture as loaded; on the right, each row's pixels are
// sorted by brightness, a few more rows every frame: the colours stay, their
// order changes. getColor and setColor read and write one pixel; update()
// sends the changed pixels to the texture before the next draw.
#include <algorithm>
#include <string>
#include <vector>

#include "particles.h"

namespace {
constexpr int kRowsPerFrame = 2;
constexpr float kZoom = 2.0f;  // screen pixels per picture pixel
}  // namespace

class ImagePixels : public ofBaseApp {
public:
    explicit ImagePixels(std::string picturePath) : path(std::move(picturePath)) {}

    void setup() override {
        ofBackground(ofColor(20.0f));
        // false with one line saying why (missing, not an image, too large).
        loaded = original.load(path) && sorted.load(path);
    }

    void update() override {
        if (!loaded || row >= static_cast<int>(sorted.getHeight())) {
            return;
        }
        for (int i = 0; i < kRowsPerFrame && row < static_cast<int>(sorted.getHeight()); ++i, ++row) {
            sortRow(row);
        }
        sorted.update();
    }

    void draw() override {
        if (!loaded) {
            ofDrawBitmapString("cannot load " + path, 20, 30);
            return;
        }
        ofSetColor(ofColor::white);  // images are tinted by the colour: white leaves them
        original.draw(20, 40, original.getWidth() * kZoom, original.getHeight() * kZoom);
        sorted.draw(360, 40, sorted.getWidth() * kZoom, sorted.getHeight() * kZoom);
        ofDrawBitmapString("as loaded", 20, 30);
        ofDrawBitmapString("rows sorted by brightness", 360, 30);
    }

private:
    void sortRow(int y) {
        const int width = static_cast<int>(sorted.getWidth());
        std::vector<ofColor> pixels;
        for (int x = 0; x < width; ++x) {
            pixels.push_back(sorted.getColor(x, y));
        }
        std::stable_sort(pixels.begin(), pixels.end(),
                         [](const ofColor& a, const ofColor& b) { return a.getBrightness() < b.getBrightness(); });
        for (int x = 0; x < width; ++x) {
            sorted.setColor(x, y, pixels[static_cast<size_t>(x)]);
        }
    }

    std::string path;
    ofImage original;
    ofImage sorted;
    bool loaded = false;
    int row = 0;
};

int main(int argc, char** argv) {
    // The picture beside the code unless another is named: image-pixels FILE.
    const std::string option = argc >= 2 ? argv[1] : "";
    // --picture FILE.png: every row sorted with no screen, the last frame saved.
    if (argc == 3 && option == "--picture") {
        return ofRenderPicture(new ImagePixels(PICTURE_PATH), 700, 290, 70, argv[2]) ? 0 : 1;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 700, 290, OF_WINDOW);
    ofRunApp(new ImagePixels(option.empty() ? PICTURE_PATH : option));
    return 0;
}
