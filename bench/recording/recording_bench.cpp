// Plays one minute of frames (3,600 at 60 fps) of each kind of play into a
// real recording file, as the sketch's recorder does: each input encoded as
// it arrives, the frame handed to the writer thread at its end. Prints the
// frame loop's time per frame (median and 99th percentile; the slowest is
// the machine's scheduling, not the recording) and the file's bytes per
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
// Built once: the sketch has its messages already, only their encoding is
// the recording's cost.
std::vector<ofxOscMessage> phoneMessages(int phone) {
    std::vector<ofxOscMessage> out(5);
    for (int i = 0; i < 4; ++i) {
        out[static_cast<std::size_t>(i)].setAddress("/tuio/2Dcur");
    }
    out[0].addStringArg("source");
    out[0].addStringArg("phone-remote-" + std::to_string(phone) + "@192.168.1.20");
    out[1].addStringArg("alive");
    out[1].addIntArg(phone + 1);
    out[2].addStringArg("set");
    out[2].addIntArg(phone + 1);
    for (float v : {0.5f, 0.25f, 0.01f, -0.02f, 0.0f}) {
        out[2].addFloatArg(v);
    }
    out[3].addStringArg("fseq");
    out[3].addIntArg(12345);
    out[4].setAddress("/msaremote/accelerometer");
    for (float v : {0.01f, -0.02f, 0.98f}) {
        out[4].addFloatArg(v);
    }
    return out;
}

void phoneFrame(std::vector<std::uint8_t>& out, int phone) {
    static const std::vector<std::vector<ofxOscMessage>> phones = [] {
        std::vector<std::vector<ofxOscMessage>> all;
        for (int p = 0; p < 8; ++p) {
            all.push_back(phoneMessages(p));
        }
        return all;
    }();
    for (const ofxOscMessage& m : phones[static_cast<std::size_t>(phone)]) {
        Encoder::osc(out, m);
    }
}

struct Play {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&, int)> inputs;  // one frame's, before its update
};

void measure(const Play& play, const std::string& dir) {
    const std::string path = dir + "/recording-bench-" + std::to_string(getpid()) + ".rec";
    std::unique_ptr<show::Writer> writer;
    const std::string error = show::Writer::open(path, writer);
    if (!error.empty()) {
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
        // Times as a 60 Hz show keeps them.
        writer->addFrame(static_cast<std::uint64_t>(frame) * 1'000'000 / 60, records);
        records.clear();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    writer->finish();
    struct stat info {};
    stat(path.c_str(), &info);
    std::remove(path.c_str());
    std::sort(micros.begin(), micros.end());
    const double perMinute = static_cast<double>(info.st_size);
    std::printf("%-28s %6.2f us median %6.2f us 99th %9.1f KiB/min %7.1f MiB/hour%s\n", play.name,
                micros[micros.size() / 2], micros[micros.size() * 99 / 100], perMinute / 1024.0,
                perMinute * 60.0 / (1024.0 * 1024.0), writer->stopped() ? "  (STOPPED)" : "");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "/tmp";
    const Play plays[] = {
        {"nothing played", [](std::vector<std::uint8_t>&, int) {}},
        {"mouse drag (1 event/frame)",
         [](std::vector<std::uint8_t>& r, int f) { Encoder::mouse(r, RecordKind::MouseDragged, f % 1024, 300, 0); }},
        {"one phone finger, 60 Hz", [](std::vector<std::uint8_t>& r, int) { phoneFrame(r, 0); }},
        {"eight phones, 60 Hz",
         [](std::vector<std::uint8_t>& r, int) {
             for (int p = 0; p < 8; ++p) {
                 phoneFrame(r, p);
             }
         }},
    };
    std::printf("one minute of play (3,600 frames at 60 fps), written to %s\n", dir.c_str());
    for (const Play& play : plays) {
        measure(play, dir);
    }
    return 0;
}
