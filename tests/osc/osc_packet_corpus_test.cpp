// Malformed and borderline packets fed straight into the decoder (no socket,
// no thread). Each is placed so that its last byte is followed by a page with
// no access: Debian's oscpack is built without sanitizers, so AddressSanitizer
// cannot see its reads, but any read past the datagram faults at once. Also
// replays the checked-in corpus (seeds and anything the fuzzer found).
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

#include <map>

#include "CaptureStream.h"
#include "GuardedBytes.h"
#include "ofxOscDecoder.h"
#include "ofxOscPacketCheck.h"

namespace {

constexpr int kWordSize = 4;

// A packet written as 4-byte words, one string literal per word, so the
// table reads like a hex dump with a column per word.
std::string words(std::initializer_list<const char*> list) {
    std::string out;
    for (const char* w : list) {
        out.append(w, kWordSize);
    }
    return out;
}

std::string bigEndian(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// `levels` bundles, each holding the next, around one message "/a".
std::string nestedBundles(int levels) {
    std::string packet = words({"/a\0\0", ",\0\0\0"});
    for (int i = 0; i < levels; ++i) {
        packet = words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1"}) +
                 bigEndian(static_cast<std::uint32_t>(packet.size())) + packet;
    }
    return packet;
}

struct Outcome {
    ofxOscDecodeStatus status;
    std::vector<std::string> addresses;
    std::string stderrText;
};

// Decodes bytes as the receiver's listener thread would.
Outcome feed(const std::string& bytes) {
    GuardedBytes guarded(bytes);
    Outcome out;
    CaptureStream capture(CaptureStream::Stderr);
    ofxOscDecodedPacket packet = ofxOscDecodePacket(guarded.data(), guarded.size(), "127.0.0.1", 5000);
    out.stderrText = capture.text();
    out.status = packet.status;
    EXPECT_EQ(packet.fault == nullptr, packet.status == ofxOscDecodeStatus::Decoded);
    for (const auto& m : packet.messages) {
        EXPECT_EQ(m->getRemoteHost(), "127.0.0.1");
        EXPECT_EQ(m->getRemotePort(), 5000);
        out.addresses.push_back(m->getAddress());
    }
    return out;
}

struct PacketCase {
    const char* name;
    std::string bytes;
};

}  // namespace

TEST(OscPacketIntake, MalformedPacketsAreDroppedWholeWithoutAWord) {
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
        {"element size not a multiple of 4",
         words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1", "\0\0\0\x06", "/a\0\0", "\0\0\0\0"})},
        {"empty element", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1", "\0\0\0\0"})},
        {"good message beside a bad one", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1", "\0\0\0\x08", "/ok\0",
                                                 ",\0\0\0", "\0\0\0\x08", "/a\0\0", ",i\0\0"})},
        {"bad message in a nested bundle", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1", "\0\0\0\x18", "#bun",
                                                  "dle\0", "\0\0\0\0", "\0\0\0\1", "\0\0\0\x04", "/a\0x"})},
        {"bundles nested too deeply", nestedBundles(kOfxOscMaxBundleDepth + 2)},
    };
    for (const PacketCase& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out = feed(c.bytes);
        EXPECT_EQ(out.status, ofxOscDecodeStatus::Malformed);
        EXPECT_TRUE(out.addresses.empty());
        EXPECT_EQ(out.stderrText, "");  // reporting is the receiver's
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
        {{"blob message beside a good one", words({"#bun", "dle\0", "\0\0\0\0", "\0\0\0\1", "\0\0\0\x0C", "/b\0\0",
                                                   ",b\0\0", "\0\0\0\0", "\0\0\0\x08", "/ok\0", ",\0\0\0"})},
         1},
        {{"deepest nesting allowed", nestedBundles(kOfxOscMaxBundleDepth + 1)}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packet.name);
        Outcome out = feed(c.packet.bytes);
        EXPECT_EQ(out.status, ofxOscDecodeStatus::Decoded);
        EXPECT_EQ(out.addresses.size(), static_cast<size_t>(c.messages));
        EXPECT_EQ(out.stderrText, "");
    }
}

TEST(OscPacketIntake, CheckedInCorpusReplaysSafely) {
    // What each good packet must yield, in order (see corpus/README.md).
    const std::map<std::string, std::vector<std::string>> goodYields = {
        {"good-accelerometer.bin", {"/msaremote/accelerometer"}},
        {"good-tuio-frame.bin", {"/tuio/2Dcur", "/tuio/2Dcur", "/tuio/2Dcur", "/tuio/2Dcur"}},
        {"good-nested-bundle.bin", {"/a", "/b", "/c"}},
        {"good-blob-and-double.bin", {"/ok"}},
    };
    std::vector<std::string> files;
    if (DIR* dir = opendir(OSC_CORPUS_DIR)) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0) {
                files.push_back(name);
            }
        }
        closedir(dir);
    }
    ASSERT_FALSE(files.empty()) << "no corpus in " << OSC_CORPUS_DIR;
    size_t goodSeen = 0;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(OSC_CORPUS_DIR) + "/" + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Outcome out = feed(bytes);
        if (name.rfind("bad-", 0) == 0 || name.rfind("crash-", 0) == 0) {
            EXPECT_EQ(out.status, ofxOscDecodeStatus::Malformed);
            EXPECT_TRUE(out.addresses.empty());
        } else if (name.rfind("good-", 0) == 0) {
            auto expected = goodYields.find(name);
            ASSERT_NE(expected, goodYields.end()) << "say what this good packet yields";
            EXPECT_EQ(out.status, ofxOscDecodeStatus::Decoded);
            EXPECT_EQ(out.addresses, expected->second);
            ++goodSeen;
        } else {
            ADD_FAILURE() << "corpus files are named good-, bad- or crash-";
        }
    }
    EXPECT_EQ(goodSeen, goodYields.size()) << "a good packet is missing from the corpus";
}
