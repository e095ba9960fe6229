// The render progress line, drawn over itself with a carriage return.
#include "ofRenderProgress.h"

#include <unistd.h>  // Required for: isatty()

#include <cstdio>  // Required for: snprintf()

#include "ofWriteLine.h"

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

std::string ofFormatRenderProgress(int done, int total, double seconds) {
    // Zero or negative seconds give a speed of 0, which also leaves out the time left below.
    const double fps = seconds > 0.0 ? done / seconds : 0.0;
    char text[128];
    int length = total > 0 ? snprintf(text, sizeof text, "frame %d/%d  %.1f fps", done, total, fps)
                           : snprintf(text, sizeof text, "frame %d  %.1f fps", done, fps);
    // A zero speed would divide by zero, and snprintf returns the length it wanted, so a cut text
    // must not be appended to.
    if (total > 0 && fps > 0.0 && length > 0 && static_cast<size_t>(length) < sizeof text) {
        // Rounds to the nearest second: 480 frames left at 58.4 fps take 8.22, and adding 0.5
        // truncates to 8, shown as 0:08.
        const int left = done < total ? static_cast<int>((total - done) / fps + 0.5) : 0;
        snprintf(text + length, sizeof text - static_cast<size_t>(length), "  %d:%02d left", left / 60, left % 60);
    }
    return text;
}

ofRenderProgress::ofRenderProgress(int totalFrames, int outputFd)
    : total(totalFrames), fd(outputFd), bTerminal(isatty(outputFd) == 1), start(Clock::now()), lastDrawn(start) {}

void ofRenderProgress::frameDone() {
    ++done;
    // lastDrawn begins at the start time, so a render shorter than the interval draws nothing
    // before finish().
    if (bTerminal && Clock::now() - lastDrawn >= kRedrawInterval) {
        draw();
    }
}

void ofRenderProgress::finish() {
    if (!bTerminal) {
        return;
    }
    // Bypasses the interval check, so frames counted since the previous redraw still show.
    draw();
    ofWriteWithoutWaiting(fd, "\n", 1);
}

void ofRenderProgress::draw() {
    lastDrawn = Clock::now();
    const double seconds = std::chrono::duration<double>(lastDrawn - start).count();
    // Erases what a longer line left to the right.
    const std::string line = "\r" + ofFormatRenderProgress(done, total, seconds) + "\x1b[K";
    // A dropped line needs no retry, since each redraw carries the full counts.
    ofWriteWithoutWaiting(fd, line.data(), line.size());
}
