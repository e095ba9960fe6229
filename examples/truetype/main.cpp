// truetype: type in a TrueType font. One font loaded at three sizes;
// drawString puts the left end of the baseline at (x, y), stringWidth says
// how far the text reaches, getLineHeight how far apart lines go. Text is
// UTF-8, so accents and other scripts the font has are drawn too.
#include <string>

#include "particles.h"

namespace {
// Debian's fonts-dejavu-core.
const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}  // namespace

class Truetype : public ofBaseApp {
public:
    void setup() override {
        ofBackground(ofColor(250.0f, 247.0f, 240.0f));
        // false, with one line saying why, when the file is missing or no font.
        loaded = title.load(kFontPath, 48) && body.load(kFontPath, 20) && small.load(kFontPath, 12);
    }

    void draw() override {
        if (!loaded) {
            ofSetColor(ofColor::black);
            ofDrawBitmapString(std::string("cannot load ") + kFontPath, 20, 30);
            return;
        }
        const float x = 30.0f;
        const float baseline = 80.0f;
        const std::string heading = "Type, measured";
        ofSetColor(ofColor(30.0f));
        title.drawString(heading, x, baseline);

        // The baseline and the text's width, drawn under it.
        ofSetColor(ofColor::orange);
        ofLine(x, baseline, x + title.stringWidth(heading), baseline);
        ofFill();
        ofCircle(x, baseline, 3);

        ofSetColor(ofColor(60.0f));
        body.drawString("Crème brûlée, naïve café — Ελληνικά, Кириллица\nLines step down by getLineHeight().", x,
                        baseline + 50);
        ofSetColor(ofColor::fromHsb(150.0f, 200.0f, 160.0f));
        small.drawString("width " + ofToString(title.stringWidth(heading), 1) + " px, line height " +
                             ofToString(title.getLineHeight(), 1) + " px at 48 px",
                         x, baseline + 130);
    }

private:
    ofTrueTypeFont title;
    ofTrueTypeFont body;
    ofTrueTypeFont small;
    bool loaded = false;
};

int main(int argc, char** argv) {
    // --picture FILE.png: one frame with no screen, saved.
    if (argc == 3 && std::string(argv[1]) == "--picture") {
        return ofRenderPicture(new Truetype, 640, 240, 1, argv[2]) ? 0 : 1;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 640, 240, OF_WINDOW);
    ofRunApp(new Truetype);
    return 0;
}
