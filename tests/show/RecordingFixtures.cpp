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

Bytes sample() {
    Bytes out = Encoder::fileStart(header());
    for (int i = 0; i < 3; ++i) {
        const Bytes block = Encoder::frameBlock(sampleFrameRecords(i));
        out.insert(out.end(), block.begin(), block.end());
    }
    const Bytes end = Encoder::endBlock();
    out.insert(out.end(), end.begin(), end.end());
    return out;
}

std::size_t sampleHeaderSize() { return Encoder::fileStart(header()).size(); }

Bytes oneFrame(const Bytes& records) {
    Bytes out = Encoder::fileStart(header());
    const Bytes block = Encoder::frameBlock(records);
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

void putU32(Bytes& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

}  // namespace show_fixture
