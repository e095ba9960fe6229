// The recording reader: a recording reads back as it was written; a file cut
// anywhere is either refused in its header or plays its whole frames; every
// bad file of the table is refused with its fault and the byte it starts at.
#include <gtest/gtest.h>

#include <fcntl.h>     // Required for: open()
#include <sys/stat.h>  // Required for: mkfifo()
#include <unistd.h>    // Required for: write(), close(), unlink()

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>

#include "RecordingFixtures.h"
#include "ShowReader.h"
#include "ofParameter.h"
#include "ofxOscParameters.h"

using namespace show_fixture;
using show::Encoder;
using show::RecordKind;

namespace {

constexpr std::size_t kFirstBlock = 24;                   // magic 8, version 2, seed 4, size 8, count 2
constexpr std::size_t kFirstPayload = kFirstBlock + 5;    // kind 1, length 4
constexpr std::size_t kFirstRecords = kFirstPayload + 8;  // after the frame's time

std::vector<show::Frame> allFrames(const show::Recording& recording) {
    std::vector<show::Frame> frames;
    show::FrameReader reader(recording);
    while (!reader.atEnd()) {
        frames.emplace_back();
        reader.next(&frames.back());
    }
    return frames;
}

}  // namespace

TEST(RecordingReader, ReadsBackWhatWasWritten) {
    Bytes file = Encoder::fileStart(header(true));
    for (int i = 0; i < 3; ++i) {
        append(file, Encoder::frameBlock(kSampleFrameMicros[i], sampleFrameRecords(i)));
    }
    append(file, Encoder::endBlock(kSampleEndMicros));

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
    EXPECT_TRUE(recording.hasTimes());
    ASSERT_EQ(recording.frameCount(), 3u);
    EXPECT_EQ(recording.lastFrameMicros(), kSampleFrameMicros[2]);
    EXPECT_EQ(recording.endMicros(), kSampleEndMicros);
    // The resize to 800x600 in the second frame is the widest the window was.
    EXPECT_EQ(recording.widestWindow(), 800);
    EXPECT_EQ(recording.highestWindow(), 600);

    // Each frame's records re-encode to the bytes they were read from, and
    // each frame knows when the next one begins.
    show::FrameReader reader(recording);
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_FALSE(reader.atEnd());
        EXPECT_EQ(reader.nextMicros(), kSampleFrameMicros[i]);
        show::Frame frame;
        reader.next(&frame);
        EXPECT_EQ(frame.micros, kSampleFrameMicros[i]);
        Bytes again;
        for (const show::Event& e : frame.events) {
            Encoder::event(again, e);
        }
        EXPECT_EQ(again, sampleFrameRecords(static_cast<int>(i))) << "frame " << i;
    }
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(reader.nextMicros(), kSampleEndMicros);
    const std::vector<show::Event> second = allFrames(recording)[1].events;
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

// Files of the first version hold no times: they play frame after frame.
TEST(RecordingReader, AFileWithoutTimesStillPlays) {
    show::Recording recording;
    show::ReadFault fault;
    ASSERT_TRUE(recording.parse(untimedSample(), &fault)) << fault.offset << ": " << fault.what;
    EXPECT_FALSE(recording.hasTimes());
    EXPECT_TRUE(recording.endedCleanly());
    const std::vector<show::Frame> frames = allFrames(recording);
    ASSERT_EQ(frames.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i].micros, 0u);
        Bytes again;
        for (const show::Event& e : frames[i].events) {
            Encoder::event(again, e);
        }
        EXPECT_EQ(again, sampleFrameRecords(static_cast<int>(i)));
    }
}

// A replay keeps of each OSC message only the arguments the sketch reads,
// however many the file holds: memory follows what plays, not the file.
TEST(RecordingReader, KeepsTheFirstOscArgumentsOfALongMessage) {
    ofxOscMessage m;
    m.setAddress("/tuio/2Dcur");
    m.addStringArg("alive");
    for (int id = 0; id < 5000; ++id) {
        m.addIntArg(id);
    }
    Bytes records;
    Encoder::osc(records, m);
    Encoder::marker(records, RecordKind::Update);
    show::Recording recording;
    show::ReadFault fault;
    ASSERT_TRUE(recording.parse(oneFrame(records), &fault)) << fault.what;
    const std::vector<show::Frame> frames = allFrames(recording);
    const show::Event& kept = frames[0].events[0];
    ASSERT_EQ(kept.message.getNumArgs(), static_cast<int>(show::kOscArgumentsKept));
    EXPECT_EQ(kept.message.getArgAsString(0), "alive");
    EXPECT_EQ(kept.message.getArgAsInt32(7), 6);
}

// A parameter's change is recorded as the message that sets it, whatever
// its type: it reads back as a Parameter record (not an OSC message the
// replay would hand to the receiver) with the same address and arguments.
TEST(RecordingReader, ParameterChangesReadBackAsTheyWereRecorded) {
    const ofParameter<float> jitter{"jitter", 7.5f, 0.0f, 20.0f};
    const ofParameter<int> perDrag{"per-drag", 12, 0, 50};
    const ofParameter<bool> shake{"shake", true};
    const ofParameter<ofColor> background{"background", ofColor(30, 90, 60, 255)};
    const ofParameter<std::string> title{"title", "tonight"};
    const std::vector<ofxOscMessage> sent = {
        ofxOscParameterMessage(jitter, jitter.getValue()), ofxOscParameterMessage(perDrag, perDrag.getValue()),
        ofxOscParameterMessage(shake, shake.getValue()),   ofxOscParameterMessage(background, background.getValue()),
        ofxOscParameterMessage(title, title.getValue()),
    };
    Bytes records;
    Encoder::marker(records, RecordKind::Update);
    for (const ofxOscMessage& m : sent) {
        Encoder::parameter(records, m);
    }
    show::Recording recording;
    show::ReadFault fault;
    ASSERT_TRUE(recording.parse(oneFrame(records), &fault)) << fault.offset << ": " << fault.what;
    const std::vector<show::Event> events = allFrames(recording)[0].events;
    ASSERT_EQ(events.size(), sent.size() + 1);
    Bytes again;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        const show::Event& read = events[i + 1];
        EXPECT_EQ(read.kind, RecordKind::Parameter) << i;
        EXPECT_EQ(read.message.getAddress(), sent[i].getAddress()) << i;
        ASSERT_EQ(read.message.getNumArgs(), sent[i].getNumArgs()) << i;
        for (int a = 0; a < sent[i].getNumArgs(); ++a) {
            EXPECT_EQ(read.message.getArgType(a), sent[i].getArgType(a)) << i << " argument " << a;
            EXPECT_EQ(read.message.getArgAsString(a), sent[i].getArgAsString(a)) << i << " argument " << a;
        }
    }
    for (const show::Event& e : events) {
        Encoder::event(again, e);
    }
    EXPECT_EQ(again, records);
}

// Bytes that cannot start a recording are refused as they arrive: a pipe
// that never ends (a device, a fed fifo) is not read to its end first.
TEST(RecordingReader, AStreamThatIsNotARecordingIsRefusedBeforeItEnds) {
    const std::string path = std::string(::testing::TempDir()) + "/endless-" + std::to_string(getpid());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    auto refused = std::async(std::launch::async, [&] {
        show::Recording recording;
        show::ReadFault fault;
        const bool ok = recording.readFile(path, &fault);
        return std::make_pair(ok, fault);
    });
    const int writer = open(path.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    // A good start, then a block of an unknown kind: the writer keeps the
    // pipe open, so only checking as the bytes arrive can end the read.
    Bytes start = Encoder::fileStart(header());
    start.push_back('Z');
    ASSERT_EQ(write(writer, start.data(), start.size()), static_cast<ssize_t>(start.size()));
    const bool ended = refused.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    close(writer);
    unlink(path.c_str());
    ASSERT_TRUE(ended) << "the reader waited for the end of an endless stream";
    const auto [ok, fault] = refused.get();
    EXPECT_FALSE(ok);
    EXPECT_EQ(fault.offset, kFirstBlock);
    EXPECT_NE(fault.what.find("unknown block kind 90"), std::string::npos) << fault.what;
}

// A recording killed at any byte: cut inside the header, it is refused at
// the cut; after it, the frames written whole before the cut play.
TEST(RecordingReader, AFileCutAnywhereIsRefusedInItsHeaderOrPlaysItsWholeFrames) {
    const Bytes whole = sample();
    std::vector<std::size_t> frameEnds;  // where each frame block ends
    std::size_t at = kFirstBlock;
    for (int i = 0; i < 3; ++i) {
        at += 5 + 8 + sampleFrameRecords(i).size() + 4;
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
    {"NewerVersion", [] { return withByte(sample(), 8, 3); }, 8,
     "newer particles: format version 3, this one reads version 2"},
    {"MuchNewerVersion", [] { return withByte(sample(), 9, 1); }, 8, "format version 258"},
    {"VersionZero", [] { return withByte(sample(), 8, 0); }, 8, "format version 0 does not exist"},
    {"CutInTheSeed", [] { return prefix(12); }, 10, "(the seed)"},
    {"NoWidth", [] { return withByte(withByte(sample(), 14, 0), 15, 0); }, 14, "window size 0x480 is not a size"},
    {"NegativeHeight", [] { return withByte(sample(), 21, 0x80); }, 14, "is not a size"},
    {"SettingsPromisedNotThere", [] { return withByte(sample(), 22, 3); }, 24, "(setting 0)"},
    {"HeaderOnly", [] { return Encoder::fileStart(header()); }, kFirstBlock, "holds no frame"},
    {"EndedWithoutFrames",
     [] {
         Bytes b = Encoder::fileStart(header());
         append(b, Encoder::endBlock(0));
         return b;
     },
     kFirstBlock + 17, "holds no frame"},
    {"FlippedByteInAFrame", [] { return withByte(sample(), kFirstPayload + 2, 0x55); }, kFirstBlock,
     "frame 0 does not match its checksum"},
    {"FlippedChecksum", [] { return withByte(sample(), kFirstRecords + sampleFrameRecords(0).size(), 0); }, kFirstBlock,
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
    {"UnknownRecordKind", [] { return recordsWith([](Bytes& r) { r.push_back(200); }); }, kFirstRecords,
     "frame 0: unknown record kind 200"},
    {"RecordCutByItsFrame",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             Encoder::mouse(r, RecordKind::MouseDragged, 1, 2, 0);
             r.pop_back();
         });
     },
     kFirstRecords + 1, "frame 0: the frame ends inside a record (a mouse button event)"},
    {"OscStringLongerThanItsFrame",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             r.insert(r.end(), {8, 0xff, 0xff, '/', 'a'});
         });
     },
     kFirstRecords + 1, "ends inside a record (an OSC message)"},
    {"OscArgumentOfUnknownType",
     [] {
         return recordsWith([](Bytes& r) {
             r.insert(r.end(), {8, 2, 0, '/', 'a', 1, 0, 'b'});
             Encoder::marker(r, RecordKind::Update);
         });
     },
     kFirstRecords + 7, "unknown OSC argument type 98"},
    {"ParameterCutInItsAddress",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             r.insert(r.end(), {11, 0xff, 0xff, '/', 'p'});
         });
     },
     kFirstRecords + 1, "frame 0: the frame ends inside a record (an OSC message)"},
    {"ParameterCutInItsArgument",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             r.insert(r.end(), {11, 2, 0, '/', 'p', 1, 0, 'f', 0, 0});
         });
     },
     kFirstRecords + 1, "frame 0: the frame ends inside a record (an OSC argument)"},
    {"ParameterArgumentOfUnknownType",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             r.insert(r.end(), {11, 2, 0, '/', 'p', 2, 0, 'i', 1, 0, 0, 0, 'r'});
         });
     },
     kFirstRecords + 13, "unknown OSC argument type 114"},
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
     kFirstRecords + 1, "window size 100000x5 is not a size"},
    // A window of no pixels one way: a windowed replay would end in an X error.
    {"ResizedToNoWidth",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             Encoder::resized(r, 0, 300);
         });
     },
     kFirstRecords + 1, "window size 0x300 is not a size"},
    {"ResizedToNothing",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             Encoder::resized(r, 0, 0);
         });
     },
     kFirstRecords + 1, "window size 0x0 is not a size"},
    // More in one frame than one live frame takes.
    {"MoreOscMessagesThanAnUpdateTakes",
     [] {
         return recordsWith([](Bytes& r) {
             ofxOscMessage m;
             m.setAddress("/tuio/2Dcur");
             for (int i = 0; i < 257; ++i) {
                 Encoder::osc(r, m);
             }
             Encoder::marker(r, RecordKind::Update);
         });
     },
     kFirstRecords + 256 * 16, "frame 0 holds more than 256 OSC messages"},
    {"MoreWindowEventsThanAFrameTakes",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::Update);
             for (int i = 0; i < 1025; ++i) {
                 Encoder::mouse(r, RecordKind::MouseMoved, i, i, 0);
             }
         });
     },
     kFirstRecords + 1 + 1024 * 9, "holds more than 1024 mouse, key and window events"},
    {"TwoIdleClearsInAFrame",
     [] {
         return recordsWith([](Bytes& r) {
             Encoder::marker(r, RecordKind::IdleClear);
             Encoder::marker(r, RecordKind::IdleClear);
             Encoder::marker(r, RecordKind::Update);
         });
     },
     kFirstRecords + 1, "holds more than one idle clear"},
    // Times: never back, never a longer pause than a recording keeps.
    {"FrameTooShortForItsTime",
     [] {
         Bytes b = Encoder::fileStart(header());
         append(b, Encoder::untimedFrameBlock(Bytes{9}));
         return b;
     },
     kFirstPayload, "frame 0 is too short to hold its time"},
    {"TimeGoingBack",
     [] {
         return framesAt({0, 20000, 10000}, 30000);
     },
     kFirstPayload + 2 * 18, "frame 2 begins at 0.010000 s, before the frame ahead of it"},
    {"FirstFrameAfterTooLong", [] { return framesAt({show::kMaxFrameGapMicros + 1}, show::kMaxFrameGapMicros + 2); },
     kFirstPayload, "frame 0 begins 10.000001 s after the frame ahead of it"},
    {"PauseLongerThanARecordingKeeps",
     [] {
         return framesAt({0, 5, show::kMaxFrameGapMicros + 6}, 0);
     },
     kFirstPayload + 2 * 18, "frame 2 begins 10.000001 s after"},
    {"EndBeforeTheLastFrame",
     [] {
         return framesAt({0, 5000}, 4999);
     },
     kFirstPayload + 2 * 18, "the recording ends at 0.004999 s, which does not follow its last frame at 0.005000 s"},
    {"EndLongAfterTheLastFrame", [] { return framesAt({0}, show::kMaxFrameGapMicros + 1); }, kFirstPayload + 18,
     "does not follow its last frame"},
    {"EndWithoutItsTime",
     [] {
         Bytes b = framesAt({0}, 0);
         b.resize(b.size() - 17);
         append(b, Encoder::untimedEndBlock());
         return b;
     },
     kFirstPayload + 18, "the end is too short to hold its time"},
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
