// The fixtures' recordings, written with the encoder the sketch uses.
#include "RecordingFixtures.h"

#include "ofxOscMessage.h"

namespace show_fixture {

using show::Encoder;
using show::RecordKind;

show::Header header(bool withSetting) {
    show::Header h;
    h.seed = 7;
    h.width = 640;
    h.height = 480;
    if (withSetting) {
        h.settings.emplace_back("trail-limit", "500");
    }
    return h;
}

Bytes sampleFrameRecords(int i) {
    Bytes r;
    Encoder::mouse(r, RecordKind::MouseDragged, 10 + i, 20, 0);
    ofxOscMessage m;
    m.setAddress("/tuio/2Dcur");
    m.addStringArg("set");
    m.addIntArg(3);
    m.addFloatArg(0.25f);
    m.addFloatArg(0.5f);
    Encoder::osc(r, m);
    Encoder::marker(r, RecordKind::Update);
    Encoder::key(r, RecordKind::KeyPressed, 'a' + i);
    if (i == 1) {
        Encoder::mouse(r, RecordKind::MousePressed, -5, 7, 2);
        Encoder::resized(r, 800, 600);
        Encoder::marker(r, RecordKind::IdleClear);
    }
    return r;
}

void append(Bytes& file, const Bytes& block) { file.insert(file.end(), block.begin(), block.end()); }

Bytes sample() {
    Bytes out = Encoder::fileStart(header());
    for (int i = 0; i < 3; ++i) {
        append(out, Encoder::frameBlock(kSampleFrameMicros[i], sampleFrameRecords(i)));
    }
    append(out, Encoder::endBlock(kSampleEndMicros));
    return out;
}

Bytes untimedSample() {
    Bytes out = Encoder::fileStart(header(), 1);
    for (int i = 0; i < 3; ++i) {
        append(out, Encoder::untimedFrameBlock(sampleFrameRecords(i)));
    }
    append(out, Encoder::untimedEndBlock());
    return out;
}

Bytes framesAt(const std::vector<std::uint64_t>& micros, std::uint64_t endMicros) {
    Bytes out = Encoder::fileStart(header());
    Bytes update;
    Encoder::marker(update, RecordKind::Update);
    for (const std::uint64_t t : micros) {
        append(out, Encoder::frameBlock(t, update));
    }
    append(out, Encoder::endBlock(endMicros));
    return out;
}

std::size_t sampleHeaderSize() { return Encoder::fileStart(header()).size(); }

Bytes oneFrame(const Bytes& records) {
    Bytes out = Encoder::fileStart(header());
    append(out, Encoder::frameBlock(0, records));
    return out;
}

void putU32(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

}  // namespace show_fixture
