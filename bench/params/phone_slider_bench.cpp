// Latency from a phone's control to the sketch's screen: a phone (Poco's TLS
// WebSocket client) on a running phone-remote sends the controls view's
// record for the background colour, and the X screen the sketch draws on is
// read back (XGetImage) until a corner shows that colour. Frames are counted
// on the same screen: a trail laid by a finger first wanders every frame,
// so each change of a patch of it is one frame presented.
//
// usage: phone_slider_bench <page url with token> [trials]   (default 200)
// The sketch and phone-remote run already on $DISPLAY (phone_slider_bench.sh).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NetSSL.h>
#include <Poco/Net/WebSocket.h>
#include <Poco/URI.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUp = std::chrono::seconds(2);
// Where the trail is laid (the screen's middle) and where the bare
// background is read (a corner the trail never reaches).
constexpr int kPatchX = 432, kPatchY = 304, kPatchSize = 160;
constexpr int kCornerX = 8, kCornerY = 740;

struct ScreenReader {
    Display* display;
    Window root;

    unsigned long pixel(int x, int y) const {
        XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFFUL;
        XDestroyImage(image);
        return p;
    }
    std::size_t patchHash() const {
        XImage* image = XGetImage(display, root, kPatchX, kPatchY, kPatchSize, kPatchSize, AllPlanes, ZPixmap);
        const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * kPatchSize;
        const std::size_t h = std::hash<std::string_view>{}(std::string_view(image->data, bytes));
        XDestroyImage(image);
        return h;
    }
};

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

void sendText(Poco::Net::WebSocket& socket, const std::string& text) {
    socket.sendFrame(text.data(), static_cast<int>(text.size()), Poco::Net::WebSocket::FRAME_TEXT);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: phone_slider_bench <page url with token> [trials]\n");
        return 2;
    }
    const Poco::URI url(argv[1]);
    const int trials = argc > 2 ? std::atoi(argv[2]) : 200;
    ScreenReader screen{XOpenDisplay(nullptr), 0};
    if (screen.display == nullptr) {
        std::fprintf(stderr, "phone_slider_bench: no X display\n");
        return 1;
    }
    screen.root = DefaultRootWindow(screen.display);

    Poco::Net::initializeSSL();
    Poco::Net::Context::Ptr context =
        new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, "", "", "", Poco::Net::Context::VERIFY_NONE);
    Poco::Net::HTTPSClientSession session(url.getHost(), url.getPort(), context);
    Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/ws?" + url.getRawQuery(),
                                   Poco::Net::HTTPRequest::HTTP_1_1);
    Poco::Net::HTTPResponse response;
    Poco::Net::WebSocket socket(session, request, response);
    socket.setReceiveTimeout(Poco::Timespan(5, 0));

    // The view first: phone-remote takes a set only for a parameter it has read.
    char frame[4096];
    int flags = 0;
    const int got = socket.receiveFrame(frame, sizeof frame, flags);
    if (got <= 0 ||
        std::string(frame, static_cast<std::size_t>(got)).find("/param/colour/background") == std::string::npos) {
        std::fprintf(stderr, "phone_slider_bench: no controls view from phone-remote\n");
        return 1;
    }
    // A trail to count frames by.
    for (int k = 0; k <= 20; ++k) {
        sendText(socket, "t 1 " + std::to_string(0.45 + k * 0.005).substr(0, 6) + " 0.5");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    sendText(socket, "t");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    // The sketch's frame rate, as the same patch shows it.
    int changes = 0;
    {
        std::size_t last = screen.patchHash();
        const auto start = Clock::now();
        while (Clock::now() - start < std::chrono::seconds(1)) {
            const std::size_t patch = screen.patchHash();
            changes += patch != last ? 1 : 0;
            last = patch;
        }
    }

    std::mt19937 random(7);
    std::uniform_int_distribution<int> phase(0, 16);
    std::vector<double> millis;
    std::vector<double> frames;
    int lost = 0;
    for (int k = 0; k < trials; ++k) {
        // Two blues in turn, far from the trail's reds.
        const int blue = k % 2 == 0 ? 200 : 120;
        const unsigned long wanted = (10UL << 16) | (20UL << 8) | static_cast<unsigned long>(blue);
        std::size_t lastPatch = screen.patchHash();
        int presented = 0;
        const auto sent = Clock::now();
        sendText(socket, "p /param/colour/background r 10 20 " + std::to_string(blue) + " 255");
        bool seen = false;
        while (Clock::now() - sent < kGiveUp) {
            // The corner before the patch: the frame that shows the colour
            // is then always counted.
            const bool shows = screen.pixel(kCornerX, kCornerY) == wanted;
            const std::size_t patch = screen.patchHash();
            if (patch != lastPatch) {
                ++presented;
                lastPatch = patch;
            }
            if (shows) {
                seen = true;
                break;
            }
        }
        if (seen) {
            millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            frames.push_back(presented);
        } else {
            ++lost;
        }
        // The views phone-remote sends back are read, so it never counts this
        // phone as one that does not read.
        socket.setReceiveTimeout(Poco::Timespan(0, 1000));
        try {
            while (socket.available() > 0 && socket.receiveFrame(frame, sizeof frame, flags) > 0) {
            }
        } catch (const Poco::Exception&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100 + phase(random)));
    }
    socket.shutdown();
    Poco::Net::uninitializeSSL();
    XCloseDisplay(screen.display);
    if (millis.empty()) {
        std::printf("the colour never showed\n");
        return 1;
    }
    std::printf("frames presented in 1 s before the trials: %d\n", changes);
    std::printf("trials %d, seen %zu, lost %d\n", trials, millis.size(), lost);
    std::printf("phone control to screen, ms: median %.1f  p90 %.1f  p99 %.1f  max %.1f\n", percentile(millis, 0.5),
                percentile(millis, 0.9), percentile(millis, 0.99), percentile(millis, 1.0));
    std::printf("frames presented until it showed (the first showing it included): median %.0f  p90 %.0f  max %.0f\n",
                percentile(frames, 0.5), percentile(frames, 0.9), percentile(frames, 1.0));
    return 0;
}
