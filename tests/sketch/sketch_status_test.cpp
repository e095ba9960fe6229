// The first status line tells the truth about OSC: the port it listens on,
// or that it could not open it. Read back from the screen against the same
// text drawn on its own.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "CaptureStream.h"
#include "FreeUdpPort.h"
#include "SketchFixture.h"

namespace {

// Rows 0-29, columns 0-424: the first status line and nothing of the second.
std::vector<gltest::Rgb> firstStatusLine() {
    std::vector<gltest::Rgb> pixels;
    for (int y = 0; y < 30; y++) {
        for (int x = 0; x < 425; x++) {
            pixels.push_back(gltest::readPixel(x, y));
        }
    }
    return pixels;
}

std::vector<gltest::Rgb> lineOfText(const std::string& text) {
    gltest::beginFrame(1.0f, 100.0f / 255.0f, 0.0f);
    ofSetColor(240, 0, 0);
    ofDrawBitmapString(text, 10, 20);
    return firstStatusLine();
}

// A UDP socket holding `port` on every address, as another program would.
int holdPort(int port) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return fd;
}

}  // namespace

TEST(SketchStatusTest, TheFirstLineSaysWhetherOscIsListeningAndOnWhichPort) {
    struct Case {
        bool taken;
        std::string (*expected)(int port);
    } cases[] = {
        {false, [](int port) { return "listening for osc messages on port" + std::to_string(port); }},
        {true, [](int port) { return "not listening: cannot open osc port " + std::to_string(port); }},
    };
    for (const Case& c : cases) {
        ofSetupGraphicDefaults();
        const int port = freeUdpPort();
        const int holder = c.taken ? holdPort(port) : -1;
        testApp app;
        app.settings.oscPort = port;
        {
            CaptureStream quietOut(CaptureStream::Stdout);
            CaptureStream quietErr(CaptureStream::Stderr);
            app.setup();
        }
        EXPECT_EQ(app.isListening(), !c.taken);
        gltest::beginFrame(1.0f, 100.0f / 255.0f, 0.0f);
        app.draw();
        const std::vector<gltest::Rgb> shown = firstStatusLine();
        EXPECT_TRUE(shown == lineOfText(c.expected(port))) << "port " << port << (c.taken ? " taken" : " free");
        if (holder >= 0) {
            close(holder);
        }
    }
}
