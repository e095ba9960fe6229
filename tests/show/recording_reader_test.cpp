// The recording reader: a recording reads back as it was written; a file cut
// anywhere is either refused in its header or plays its whole frames; every
// bad file of the table is refused with its fault and the byte it starts at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "RecordingFixtures.h"
#include "ShowReader.h"

using namespace show_fixture;
using show::Encoder;
using show::RecordKind;

namespace {

constexpr std::size_t kFirstBlock = 24;                 // magic 8, version 2, seed 4, size 8, count 2
constexpr std::size_t kFirstPayload = kFirstBlock + 5;  // kind 1, length 4

}  // namespace

TEST(RecordingReader, ReadsBackWhatWasWritten) {
    Bytes file = Encoder::fileStart(header(true));
    for (int i = 0; i < 3; ++i) {
        const Bytes block = Encoder::frameBlock(sampleFrameRecords(i));
        file.insert(file.end(), block.begin(), block.end());
    }
    const Bytes end = Encoder::endBlock();
    file.insert(file.end(), end.begin(), end.end());

    show::Recording recording;
    show::ReadFault fault;
    ASSERT_TRUE(recording.parse(file, &fault)) << fault.offset << ": " << fault.what;
    EXPECT_EQ(recording.header().seed, 7u);
    EXPECT_EQ(recording.header().width, 640);
    EXPECT_EQ(recording.header().height, 480);
    ASSERT_EQ(recording.header().settings.size(), 1u);
    EXPECT_EQ(recording.header().settings[0].first, "trail-limit");
    EXPECT_EQ(recording.header().settings[0].second, "500");
    EXPECT_TRUE(recording.endedCleanly());
    ASSERT_EQ(recording.frameCount(), 3u);

    // Each frame's records re-encode to the bytes they were read from.
    for (std::size_t i = 0; i < 3; ++i) {
        Bytes again;
        for (const show::Event& e : recording.frame(i)) {
            Encoder::event(again, e);
        }
        EXPECT_EQ(again, sampleFrameRecords(static_cast<int>(i))) << "frame " << i;
    }
    const std::vector<show::Event> second = recording.frame(1);
    ASSERT_EQ(second.size(), 7u);
    EXPECT_EQ(second[0].kind, RecordKind::MouseDragged);
    EXPECT_EQ(second[0].x, 11);
    EXPECT_EQ(second[1].message.getAddress(), "/tuio/2Dcur");
    EXPECT_EQ(second[1].message.getArgAsString(0), "set");
    EXPECT_EQ(second[1].message.getArgAsInt32(1), 3);
    EXPECT_EQ(second[1].message.getArgAsFloat(3), 0.5f);
    EXPECT_EQ(second[4].kind, RecordKind::MousePressed);
    EXPECT_EQ(second[4].x, -5);
    EXPECT_EQ(second[4].button, 2);
    EXPECT_EQ(second[5].kind, RecordKind::Resized);
    EXPECT_EQ(second[5].y, 600);
    EXPECT_EQ(second[6].kind, RecordKind::IdleClear);
}

// A recording killed at any byte: cut inside the header, it is refused at
// the cut; after it, the frames written whole before the cut play.
TEST(RecordingReader, AFileCutAnywhereIsRefusedInItsHeaderOrPlaysItsWholeFrames) {
    const Bytes whole = sample();
    std::vector<std::size_t> frameEnds;  // where each frame block ends
    std::size_t at = kFirstBlock;
    for (int i = 0; i < 3; ++i) {
        at += 5 + sampleFrameRecords(i).size() + 4;
        frameEnds.push_back(at);
    }
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        show::Recording recording;
        show::ReadFault fault;
        const bool ok = recording.parse(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)), &fault);
        std::size_t wholeFrames = 0;
        while (wholeFrames < frameEnds.size() && frameEnds[wholeFrames] <= cut) {
            ++wholeFrames;
        }
        if (wholeFrames == 0) {
            ASSERT_FALSE(ok) << "cut at " << cut;
            EXPECT_LE(fault.offset, cut) << fault.what;
            EXPECT_FALSE(fault.what.empty());
            continue;
        }
        ASSERT_TRUE(ok) << "cut at " << cut << ": " << fault.offset << ": " << fault.what;
        EXPECT_EQ(recording.frameCount(), wholeFrames) << "cut at " << cut;
        EXPECT_FALSE(recording.endedCleanly());
        EXPECT_EQ(recording.cutOffset(), frameEnds[wholeFrames - 1]);
    }
}

struct BadFile {
    const char* name;
    std::function<Bytes()> bytes;
    std::size_t offset;
    const char* says;
};

void PrintTo(const BadFile& row, std::ostream* os) { *os << row.name; }

class RecordingReaderBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(RecordingReaderBadFile, IsRefusedWithItsFaultAndWhereItLies) {
    show::Recording recording;
    show::ReadFault fault;
    ASSERT_FALSE(recording.parse(GetParam().bytes(), &fault));
    EXPECT_EQ(fault.offset, GetParam().offset) << fault.what;
    EXPECT_NE(fault.what.find(GetParam().says), std::string::npos) << fault.what;
}

Bytes prefix(std::size_t n) {
    const Bytes whole = sample();
    return Bytes(whole.begin(), whole.begin() + static_cast<long>(n));
}

Bytes withByte(Bytes b, std::size_t at, std::uint8_t value) {
    b.at(at) = value;
    return b;
}

Bytes randomBytes() {
    srand(20261216);
    Bytes b(4096);
    for (auto& v : b) {
        v = static_cast<std::uint8_t>(rand());
    }
    return b;
}

// Frame records the checksum agrees with, wrong within.
Bytes recordsWith(std::function<void(Bytes&)> write) {
    Bytes r;
    write(r);
    return oneFrame(r);
}

const BadFile kBadFiles[] = {
    {"Empty", [] { return Bytes{}; }, 0, "the file is empty"},
    {"Random", randomBytes, 0, "not a particles recording"},
    {"Text", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }, 0, "not a particles recording"},
    {"CutInTheMagic", [] { return prefix(3); }, 3, "ends inside its header (the magic)"},
    {"CutBeforeTheVersion", [] { return prefix(9); }, 8, "(the version)"},
    {"NewerVersion", [] { return withByte(sample(), 8, 2); }, 8,
     "newer particles: format version 2, this one reads version 1"},
    {"MuchNewerVersion", [] { return withByte(sample(), 9, 1); }, 8, "format version 257"},
    {"VersionZero", [] { return withByte(sample(), 8, 0); }, 8, "format version 0 does not exist"},
    {"CutInTheSeed", [] { return prefix(12); }, 10, "(the seed)"},
    {"NoWidth", [] { return withByte(withByte(sample(), 14, 0), 15, 0); }, 14, "window size 0x480 is not a size"},
    {"NegativeHeight", [] { return withByte(sample(), 21, 0x80); }, 14, "is not a size"},
    {"SettingsPromisedNotThere", [] { return withByte(sample(), 22, 3); }, 24, "(setting 0)"},
    {"HeaderOnly", [] { return Encoder::fileStart(header()); }, kFirstBlock, "holds no frame"},
    {"EndedWithoutFrames",
     [] {
         Bytes b = Encoder::fileStart(header());
         const Bytes end = Encoder::endBlock();
         b.insert(b.end(), end.begin(), end.end());
         return b;
     },
     kFirstBlock + 9, "holds no frame"},
    {"FlippedByteInAFrame", [] { return withByte(sample(), kFirstPayload + 2, 0x55); }, kFirstBlock,
     "frame 0 does not match its checksum"},
    {"FlippedChecksum", [] { return withByte(sample(), kFirstPayload + sampleFrameRecords(0).size(), 0); }, kFirstBlock,
     "does not match its checksum"},
    {"UnknownBlockKind", [] { return withByte(sample(), kFirstBlock, 'X'); }, kFirstBlock,
     "unknown block kind 88 after frame 0"},
    {"BlockLongerThanAnyFrame",
     [] {
         Bytes b = Encoder::fileStart(header());
         b.push_back('F');
         putU32(b, 0xfffffff0u);
         b.resize(b.size() + 100);
         return b;
     },
     kFirstBlock + 1, "longer than any frame"},
    {"UnknownRecordKind", [] { return recordsWith([](Bytes& r) { r.push_back(200); }); }, kFirstPayload,
     "frame 0: unknown record kind 200"},
    {"RecordCutByItsFrame",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             Encoder::mouse(r, RecordKind::MouseDragged, 1, 2, 0);
             r.pop_back();
         });
     },
     kFirstPayload + 1, "frame 0: the frame ends inside a record (a mouse button event)"},
    {"OscStringLongerThanItsFrame",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             r.insert(r.end(), {8, 0xff, 0xff, '/', 'a'});
         });
     },
     kFirstPayload + 1, "ends inside a record (an OSC message)"},
    {"OscArgumentOfUnknownType",
     [] {
         return recordsWith([](Bytes& r) {
             r.insert(r.end(), {8, 2, 0, '/', 'a', 1, 0, 'b'});
             Encoder::marker(r, RecordKind::Update);
         });
     },
     kFirstPayload + 7, "unknown OSC argument type 98"},
    {"FrameWithoutUpdate", [] { return recordsWith([](Bytes& r) { Encoder::key(r, RecordKind::KeyPressed, 1); }); },
     kFirstPayload, "frame 0 has 0 update marks instead of one"},
    {"FrameWithTwoUpdates",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             Encoder::marker(r, RecordKind::Update);
         });
     },
     kFirstPayload, "has 2 update marks"},
    {"ResizedToNothingLike",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             Encoder::resized(r, 100000, 5);
         });
     },
     kFirstPayload + 1, "window size 100000x5 is not a size"},
    {"BytesAfterTheEnd",
     [] {
         Bytes b = sample();
         b.push_back(0);
         return b;
     },
     sample().size(), "bytes after the end of the recording"},
};

INSTANTIATE_TEST_SUITE_P(Table, RecordingReaderBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& row) { return row.param.name; });

TEST(RecordingReader, AFileThatCannotBeOpenedSaysWhy) {
    show::Recording recording;
    show::ReadFault fault;
    EXPECT_FALSE(show::readRecordingFile("/nonexistent/show.rec", &recording, &fault));
    EXPECT_NE(fault.what.find("cannot open it: No such file or directory"), std::string::npos) << fault.what;
    EXPECT_FALSE(show::readRecordingFile("/", &recording, &fault));
    EXPECT_NE(fault.what.find("cannot read it: Is a directory"), std::string::npos) << fault.what;
}
