// The render progress line: its text, and that only a terminal gets it.
#include <gtest/gtest.h>

#include <fcntl.h>   // Required for: fcntl()
#include <pty.h>     // Required for: openpty()
#include <unistd.h>  // Required for: pipe(), read(), close()

#include <string>

#include "ofRenderProgress.h"

namespace {

// Compares the formatted progress text with exact strings, then runs the live display against a
// pipe and a pseudo-terminal. For those, drain collects what ofRenderProgress wrote, without
// waiting for more.
TEST(RenderProgress, SaysFramesRateAndTimeLeft) {
    struct Case {
        int done, total;
        double seconds;
        const char* text;
    } cases[] = {
        {120, 600, 2.0, "frame 120/600  60.0 fps  0:08 left"},
        {1, 7200, 0.5, "frame 1/7200  2.0 fps  60:00 left"},
        {600, 600, 10.0, "frame 600/600  60.0 fps  0:00 left"},
        {0, 600, 0.0, "frame 0/600  0.0 fps"},
        {50, 0, 2.0, "frame 50  25.0 fps"},
    };
    // 120 frames in 2 s make 60 fps, so the other 480 need 8 s. At 2 fps, 7199 frames need 3599.5
    // s, shown as 60:00. Without a finished frame or a total there is no time left to show.
    for (const Case& c : cases) {
        EXPECT_EQ(ofFormatRenderProgress(c.done, c.total, c.seconds), c.text);
    }
}

std::string drain(int fd) {
    // The writing end may still be open, as the terminal is below; a blocking read would then hang
    // once the data ran out.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::string out;
    char buffer[512];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

TEST(RenderProgress, ATerminalGetsOneLineRedrawnInPlaceAndAPipeGetsNothing) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    {
        ofRenderProgress progress(3, fds[1]);
        EXPECT_FALSE(progress.isShown());
        progress.frameDone();
        progress.finish();
    }
    close(fds[1]);
    EXPECT_EQ(drain(fds[0]), "");
    close(fds[0]);

    int master = -1;
    int terminal = -1;
    // What is written to terminal can be read from master.
    ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    {
        ofRenderProgress progress(3, terminal);
        EXPECT_TRUE(progress.isShown());
        for (int i = 0; i < 3; ++i) {
            progress.frameDone();
        }
        progress.finish();
    }
    const std::string shown = drain(master);
    // rfind from position 0 matches only at the very start, so this also shows that frames 1 and 2
    // of the quick loop were not drawn.
    EXPECT_EQ(shown.rfind("\rframe 3/3  ", 0), 0u) << shown;
    // The escape sequence erases to the end of the line, removing what a longer earlier text would
    // leave behind.
    EXPECT_NE(shown.find("0:00 left\x1b[K"), std::string::npos) << shown;
    // The terminal turns the closing newline into CR LF.
    EXPECT_EQ(shown.substr(shown.size() - 2), "\r\n") << shown;
    close(terminal);
    close(master);
}

}  // namespace
