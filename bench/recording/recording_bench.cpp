// Plays one minute of frames (3,600 at 60 fps) of each kind of play into a
// real recording file, as the sketch's recorder does: each input encoded as
// it arrives, the frame handed to the writer thread at its end. Prints the
// frame loop's time per frame (median and slowest) and the file's bytes per
// minute and per hour.
//
// usage: recording_bench [DIR]   (the files go to DIR, /tmp by default)
#include <unistd.h>  // Required for: getpid()

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/stat.h>  // Required for: stat()
#include <vector>

#include "ShowFormat.h"
#include "ShowWriter.h"

namespace {

using Clock = std::chrono::steady_clock;
using show::Encoder;
using show::RecordKind;
constexpr int kFramesPerMinute = 60 * 60;

// A phone's TUIO frame as phone-remote sends it (source, alive, one set,
// fseq) and its accelerometer reading: what the sketch takes in a frame.
void phoneFrame(std::vector<std::uint8_t>& out, int phone, int frame) {
    ofxOscMessage m;
    m.setAddress("/tuio/2Dcur");
    m.addStringArg("source");
    m.addStringArg("phone-remote-" + std::to_string(phone) + "@192.168.1.20");
    Encoder::osc(out, m);
    m.clear();
    m.addStringArg("alive");
    m.addIntArg(phone + 1);
    Encoder::osc(out, m);
    m.clear();
    m.addStringArg("set");
    m.addIntArg(phone + 1);
    m.addFloatArg(0.5f + 0.001f * static_cast<float>(frame % 100));
    m.addFloatArg(0.25f);
    m.addFloatArg(0.01f);
    m.addFloatArg(-0.02f);
    m.addFloatArg(0.0f);
    Encoder::osc(out, m);
    m.clear();
    m.addStringArg("fseq");
    m.addIntArg(frame);
    Encoder::osc(out, m);
    ofxOscMessage tilt;
    tilt.setAddress("/msaremote/accelerometer");
    tilt.addFloatArg(0.01f);
    tilt.addFloatArg(-0.02f);
    tilt.addFloatArg(0.98f);
    Encoder::osc(out, tilt);
}

struct Play {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, int)> inputs;  // one frame's, before its update
};

void measure(const Play& play, const std::string& dir) {
    const std::string path = dir + "/recording-bench-" + std::to_string(getpid()) + ".rec";
    std::string error;
    auto writer = show::Writer::open(path, &error);
    if (!writer) {
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
        return;
    }
    show::Header header;
    header.width = 1024;
    header.height = 768;
    writer->start(header);
    std::vector<double> micros;
    micros.reserve(kFramesPerMinute);
    std::vector<std::uint8_t> records;
    for (int frame = 0; frame < kFramesPerMinute; ++frame) {
        const auto start = Clock::now();
        play.inputs(records, frame);
        Encoder::marker(records, RecordKind::Update);
        writer->addFrame(records);
        records.clear();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    writer->finish();
    struct stat info {};
    stat(path.c_str(), &info);
    std::remove(path.c_str());
    std::sort(micros.begin(), micros.end());
    const double perMinute = static_cast<double>(info.st_size);
    std::printf("%-28s %8.2f us median %8.2f us slowest %10.1f KiB/min %8.1f MiB/hour%s\n", play.name,
                micros[micros.size() / 2], micros.back(), perMinute / 1024.0, perMinute * 60.0 / (1024.0 * 1024.0),
                writer->stopped() ? "  (STOPPED)" : "");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "/tmp";
    const Play plays[] = {
        {"nothing played", [](std::vector<std::uint8_t>&, int) {}},
        {"mouse drag (1 event/frame)",
         [](std::vector<std::uint8_t>& r, int f) { Encoder::mouse(r, RecordKind::MouseDragged, f % 1024, 300, 0); }},
        {"one phone finger, 60 Hz", [](std::vector<std::uint8_t>& r, int f) { phoneFrame(r, 0, f); }},
        {"eight phones, 60 Hz",
         [](std::vector<std::uint8_t>& r, int f) {
             for (int p = 0; p < 8; ++p) {
                 phoneFrame(r, p, f);
             }
         }},
    };
    std::printf("one minute of play (3,600 frames at 60 fps), written to %s\n", dir.c_str());
    for (const Play& play : plays) {
        measure(play, dir);
    }
    return 0;
}
