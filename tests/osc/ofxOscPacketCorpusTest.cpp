// Malformed and borderline packets fed straight into the receiver's packet
// path (no socket), each in a heap buffer of its exact size so that
// AddressSanitizer sees any read past the datagram. Also replays the
// checked-in corpus (seeds and anything the fuzzer found).
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CaptureStream.h"
#include "ofxOscPacketCheck.h"
#include "ofxOscReceiver.h"

namespace {

constexpr int kWordSize = 4;
const IpEndpointName kSender(0x7F000001, 5000);

// A packet written as 4-byte words, one string literal per word, so the
// table reads like a hex dump with a column per word.
std::string words(std::initializer_list<const char*> list) {
    std::string out;
    for (const char* w : list) out.append(w, kWordSize);
    return out;
}

std::string bigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// `levels` bundles, each holding the next, around one message "/a".
std::string nestedBundles(int levels) {
    // Built from the inside out. The message takes 8 bytes, and each level adds a 16-byte bundle
    // header and a 4-byte size, so one level gives 28 bytes and two give 48. With zero levels the
    // bare message is returned.
    std::string packet = words({"/a\0\0", ",\0\0\0"});
    for (int i = 0; i < levels; ++i) {
        // The size field must hold the length of the packet as it was before this level wraps it;
        // the right side is evaluated in full before the assignment.
        packet = words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1"}) +
                 bigEndian(static_cast<std::uint32_t>(packet.size())) + packet;
    }
    return packet;
}

struct Outcome {
    int messages = 0;
    int stderrLines = 0;
    std::string stderrText;
};

// Feeds bytes to the receiver exactly as its listener thread would.
Outcome feed(const std::string& bytes) {
    ofxOscReceiver receiver;
    std::unique_ptr<char[]> exact(new char[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    Outcome out;
    {
        CaptureStream capture(CaptureStream::Stderr);
        receiver.ProcessPacket(exact.get(), static_cast<int>(bytes.size()), kSender);
        out.stderrText = capture.text();
    }
    out.stderrLines = static_cast<int>(std::count(out.stderrText.begin(), out.stderrText.end(), '\n'));
    ofxOscMessage m;
    while (receiver.getNextMessage(&m)) {
        ++out.messages;
        m.clear();
    }
    return out;
}

// The bytes are a std::string because packets contain zeros and need an explicit length.
struct PacketCase {
    const char* name;
    std::string bytes;
};

}  // namespace

TEST(OscPacketIntake, MalformedPacketsAreDroppedWholeWithOneLine) {
    const PacketCase cases[] = {
        // word:                    0        4        8        12       16       20
        {"empty datagram", ""},
        {"size not a multiple of 4", std::string("/ab", 3)},
        {"unterminated address", words({"/abc", "defg"})},
        {"address padding not zero", words({"/a\0x"})},
        {"type tags without comma", words({"/a\0\0", "xi\0\0"})},
        {"unterminated type tags", words({"/a\0\0", ",iii"})},
        {"int32 argument missing", words({"/a\0\0", ",i\0\0"})},
        {"int64 argument cut short", words({"/a\0\0", ",h\0\0", "\0\0\0\1"})},
        {"unterminated string argument", words({"/a\0\0", ",s\0\0", "abcd"})},
        {"blob size 2^32-1", words({"/a\0\0", ",b\0\0", "\xFF\xFF\xFF\xFF"})},
        {"blob size wrapping to 0 when rounded", words({"/a\0\0", ",b\0\0", "\xFF\xFF\xFF\xFD", "abcd"})},
        {"blob longer than the packet", words({"/a\0\0", ",b\0\0", "\0\0\0\x08", "abcd"})},
        {"unknown type tag", words({"/a\0\0", ",x\0\0"})},
        {"array never closed", words({"/a\0\0", ",[i\0", "\0\0\0\1"})},
        {"array closed first", words({"/a\0\0", ",]\0\0"})},
        {"bundle shorter than header", words({"#bun", "dle\0", "\0\0\0\0"})},
        {"bad bundle tag", words({"#bun", "dlX\0", "\0\0\0\0", "\0\0\0\1"})},
        {"element size 2^32-4", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1", "\xFF\xFF\xFF\xFC", "/a\0\0"})},
        {"element past the end", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1", "\0\0\0\x10", "/a\0\0"})},
        {"element size not a multiple of 4", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1", "\0\0\0\x06", "/a\0\0", "\0\0\0\0"})},
        {"empty element", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1", "\0\0\0\0"})},
        {"good message beside a bad one", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1",
                                                 "\0\0\0\x08", "/ok\0", ",\0\0\0",
                                                 "\0\0\0\x08", "/a\0\0", ",i\0\0"})},
        {"bad message in a nested bundle", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1",
                                                  "\0\0\0\x18", "#bun", "dle\0", "\0\0\0\0", "\0\0\0\1",
                                                  "\0\0\0\x04", "/a\0x"})},
        {"bundles nested too deeply", nestedBundles(kOfxOscMaxBundleDepth + 2)},
    };
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out = feed(c.bytes);
        EXPECT_EQ(out.messages, 0);
        EXPECT_EQ(out.stderrLines, 1) << out.stderrText;
        EXPECT_EQ(out.stderrText.rfind("ofxOscReceiver: dropped malformed packet from 127.0.0.1:5000: ", 0), 0u)
            << out.stderrText;
    }
}

TEST(OscPacketIntake, WellFormedBorderlinePacketsAreKeptSilently) {
    const struct {
        PacketCase packet;
        int messages;
    } cases[] = {
        // word:                                 0        4        8        12       16
        {{"address only", words({"/a\0\0"})}, 1},
        {{"empty type tags", words({"/a\0\0", ",\0\0\0"})}, 1},
        {{"bytes after the last argument", words({"/a\0\0", ",i\0\0", "\0\0\0\1", "\0\0\0\0"})}, 1},
        {{"empty bundle", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1"})}, 0},
        {{"blob argument: message not stored", words({"/a\0\0", ",ib\0", "\0\0\0\1", "\0\0\0\x03", "xyz\0"})}, 0},
        {{"true/nil/array: message not stored", words({"/a\0\0", ",TN[", "i]\0\0", "\0\0\0\1"})}, 0},
        {{"blob message beside a good one", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1",
                                                   "\0\0\0\x0C", "/b\0\0", ",b\0\0", "\0\0\0\0",
                                                   "\0\0\0\x08", "/ok\0", ",\0\0\0"})}, 1},
        {{"deepest nesting allowed", nestedBundles(kOfxOscMaxBundleDepth + 1)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packet.name);
        Outcome out = feed(c.packet.bytes);
        EXPECT_EQ(out.messages, c.messages);
        EXPECT_EQ(out.stderrText, "");
    }
}

TEST(OscPacketIntake, NegativeSizeIsDropped) {
    ofxOscReceiver receiver;
    char byte = 0;
    CaptureStream capture(CaptureStream::Stderr);
    receiver.ProcessPacket(&byte, -4, kSender);
    const std::string err = capture.text();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(receiver.hasWaitingMessages());
}

TEST(OscPacketIntake, CheckedInCorpusReplaysSafely) {
    std::vector<std::string> files;
    if (DIR* dir = opendir(OSC_CORPUS_DIR)) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0) files.push_back(name);
        }
        closedir(dir);
    }
    ASSERT_FALSE(files.empty()) << "no corpus in " << OSC_CORPUS_DIR;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(OSC_CORPUS_DIR) + "/" + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Outcome out = feed(bytes);
        // Either dropped with its one line, or kept without a word.
        if (out.stderrLines > 0) {
            EXPECT_EQ(out.stderrLines, 1) << out.stderrText;
            EXPECT_EQ(out.messages, 0);
        }
        const bool expectDropped = name.rfind("bad-", 0) == 0 || name.rfind("crash-", 0) == 0;
        EXPECT_EQ(out.stderrLines == 1, expectDropped) << out.stderrText;
    }
}
