// generative-clock: the time of day as three rings of dots. The outer ring
// counts seconds, the middle one minutes, the inner one hours; dots light up
// as the count passes them, each coloured by its place on the colour wheel,
// and the newest dot of each ring breathes with a little noise.
#include <time.h>  // Required for: time(), localtime_r()

#include <cstdio>
#include <string>

#include "particles.h"

namespace {

struct Ring {
    int dots;       // dots round the ring
    float radius;   // pixels from the centre
    float dotSize;  // radius of a dot, pixels
};
constexpr Ring kSeconds{60, 190.0f, 6.0f};
constexpr Ring kMinutes{60, 140.0f, 5.0f};
constexpr Ring kHours{12, 80.0f, 12.0f};

}  // namespace

// A time of day shown on the clock.
struct ClockTime {
    int hour, minute, second;
};

// The picture shows one time, whenever it is drawn, so that it is the same
// picture on every run: 10:08:30, the time watches are shown at in shops.
constexpr ClockTime kPictureTime{10, 8, 30};

class GenerativeClock : public ofBaseApp {
public:
    // shown: the time to show on every frame; none, the time of day.
    explicit GenerativeClock(const ClockTime* shown = nullptr) : fixed(shown) {}

    void setup() override {
        ofBackground(15, 15, 25);
        ofSetCircleResolution(24);
        ofSetFrameRate(30);
    }

    void draw() override {
        const ClockTime t = fixed != nullptr ? *fixed : timeOfDay();
        const ofVec2f centre(static_cast<float>(ofGetWidth()) / 2.0f, static_cast<float>(ofGetHeight()) / 2.0f);
        const float breath = ofNoise(static_cast<float>(ofGetFrameNum()) * 0.05f);

        ofFill();
        drawRing(kSeconds, t.second, centre, breath);
        drawRing(kMinutes, t.minute, centre, breath);
        drawRing(kHours, t.hour % 12, centre, breath);

        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
        ofSetColor(230, 230, 230);
        ofDrawBitmapString(text, centre.x - 32.0f, centre.y + 4.0f);
    }

private:
    static ClockTime timeOfDay() {
        const time_t now = time(nullptr);
        tm local{};
        localtime_r(&now, &local);
        return ClockTime{local.tm_hour, local.tm_min, local.tm_sec};
    }

    // Dots from twelve o'clock clockwise; those up to `count` lit, the rest dim.
    static void drawRing(const Ring& ring, int count, const ofVec2f& centre, float breath) {
        for (int i = 0; i < ring.dots; ++i) {
            const float place = static_cast<float>(i) / static_cast<float>(ring.dots);
            const ofVec2f at = centre + ofVec2f(0.0f, -ring.radius).getRotated(place * 360.0f);
            const bool lit = i <= count;
            ofSetColor(ofColor::fromHsb(place * 255.0f, lit ? 200.0f : 60.0f, lit ? 255.0f : 70.0f));
            const float size = i == count ? ring.dotSize * ofMap(breath, 0.0f, 1.0f, 1.0f, 1.8f) : ring.dotSize;
            ofCircle(at.x, at.y, lit ? size : ring.dotSize * 0.5f);
        }
    }

    const ClockTime* fixed;
};

int main(int argc, char** argv) {
    // --picture FILE.png: 30 frames with no screen at kPictureTime, the last one saved.
    if (argc == 3 && std::string(argv[1]) == "--picture") {
        return ofRenderPicture(new GenerativeClock(&kPictureTime), 480, 480, 30, argv[2]) ? 0 : 1;
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 480, 480, OF_WINDOW);
    ofRunApp(new GenerativeClock);
    return 0;
}
