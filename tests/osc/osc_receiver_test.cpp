// The receiver over real UDP on 127.0.0.1: delivery, order, bundles, set-up
// and shut-down in every state, and intake of malformed datagrams.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>

#include "CaptureStream.h"
#include "OscTestHelpers.h"
#include "StderrPipe.h"
#include "ofxOscReceiver.h"

namespace {

// A bundle element that claims 0xFFFFFFFC bytes.
const std::string kHugeBundleElement("#bundle\0\0\0\0\0\0\0\0\1\xFF\xFF\xFF\xFC/a\0\0", 24);
// A liveness bound, not a speed figure: a lost wake-up would hang for ever.
constexpr std::chrono::seconds kPromptly{2};
constexpr int kBindAttempts = 5;

// Binds a port that was free a moment ago, retrying if another test took it.
int setupOnFreePort(ofxOscReceiver& receiver) {
    for (int attempt = 1;; ++attempt) {
        int port = freeUdpPort();
        try {
            receiver.setup(port);
            return port;
        } catch (const std::runtime_error&) {
            if (attempt == kBindAttempts) {
                throw;
            }
        }
    }
}

template <typename F>
std::chrono::steady_clock::duration timed(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::steady_clock::now() - start;
}

std::set<int> openDescriptors() {
    std::set<int> fds;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir)) {
            int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd != dirfd(dir)) {
                fds.insert(fd);
            }
        }
        closedir(dir);
    }
    return fds;
}

long lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

}  // namespace

TEST(OscReceiver, ThreeFloatsArriveWithTheSender) {
    ofxOscReceiver receiver;
    LoopbackSender sender(setupOnFreePort(receiver));
    sender.send(oscMessage("/msaremote/accelerometer", 0.1f, -0.2f, 0.98f));

    ASSERT_TRUE(pollUntil([&] { return receiver.hasWaitingMessages(); }));
    ofxOscMessage m;
    ASSERT_TRUE(receiver.getNextMessage(&m));
    EXPECT_EQ(m.getAddress(), "/msaremote/accelerometer");
    ASSERT_EQ(m.getNumArgs(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.getArgType(i), ofxOscTypeFloat);
    }
    EXPECT_EQ(m.getArgAsFloat(0), 0.1f);
    EXPECT_EQ(m.getArgAsFloat(1), -0.2f);
    EXPECT_EQ(m.getArgAsFloat(2), 0.98f);
    EXPECT_EQ(m.getRemoteHost(), "127.0.0.1");
    EXPECT_EQ(m.getRemotePort(), sender.port());
    EXPECT_FALSE(receiver.hasWaitingMessages());
}

TEST(OscReceiver, NestedBundlesArriveDepthFirstWithThePacketsSender) {
    ofxOscReceiver receiver;
    LoopbackSender sender(setupOnFreePort(receiver));
    sender.send((OscPacket() << osc::BeginBundle(1234) << osc::BeginMessage("/a") << 1 << osc::EndMessage
                             << osc::BeginBundle() << osc::BeginMessage("/b") << 2 << osc::EndMessage << osc::EndBundle
                             << osc::BeginMessage("/c") << 3 << osc::EndMessage << osc::EndBundle)
                    .bytes());

    auto got = takeMessages(receiver, 3);
    ASSERT_EQ(got.size(), 3u);
    const char* addresses[] = {"/a", "/b", "/c"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].getAddress(), addresses[i]);
        EXPECT_EQ(got[i].getArgAsInt32(0), i + 1);
        EXPECT_EQ(got[i].getRemoteHost(), "127.0.0.1");
        EXPECT_EQ(got[i].getRemotePort(), sender.port());
    }
}

TEST(OscReceiver, DatagramsComeOutInArrivalOrderWithTheirTypes) {
    ofxOscReceiver receiver;
    LoopbackSender sender(setupOnFreePort(receiver));
    constexpr int kCount = 50;
    for (int i = 0; i < kCount; ++i) {
        sender.send(i % 2 == 0 ? oscMessage("/mixed", i, 1.5f, "text") : oscMessage("/empty"));
    }
    auto got = takeMessages(receiver, kCount);
    ASSERT_EQ(got.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0) {
            ASSERT_EQ(got[i].getNumArgs(), 3);
            EXPECT_EQ(got[i].getArgType(0), ofxOscTypeInt32);
            EXPECT_EQ(got[i].getArgType(1), ofxOscTypeFloat);
            EXPECT_EQ(got[i].getArgType(2), ofxOscTypeString);
            EXPECT_EQ(got[i].getArgAsInt32(0), i);
            EXPECT_EQ(got[i].getArgAsFloat(1), 1.5f);
            EXPECT_EQ(got[i].getArgAsString(2), "text");
        } else {
            EXPECT_EQ(got[i].getAddress(), "/empty");
            EXPECT_EQ(got[i].getNumArgs(), 0);
        }
    }
}

TEST(OscReceiver, EmptyQueueLeavesTheCallersMessageAlone) {
    ofxOscReceiver receiver;
    setupOnFreePort(receiver);
    ofxOscMessage m;
    m.setAddress("/untouched");
    m.setRemoteEndpoint("1.2.3.4", 5);
    EXPECT_FALSE(receiver.hasWaitingMessages());
    EXPECT_FALSE(receiver.getNextMessage(&m));
    EXPECT_EQ(m.getAddress(), "/untouched");
    EXPECT_EQ(m.getRemoteHost(), "1.2.3.4");
    EXPECT_EQ(m.getNumArgs(), 0);
}

// The loop a sketch writes first: one message declared outside it, reused.
TEST(OscReceiver, AReusedMessageHoldsOnlyTheNewestMessagesArguments) {
    ofxOscReceiver receiver;
    LoopbackSender sender(setupOnFreePort(receiver));
    sender.send(oscMessage("/three", 1, 2.5f, "x"));
    sender.send(oscMessage("/one", 9));
    sender.send(oscMessage("/none"));
    ASSERT_TRUE(pollUntil([&] { return receiver.getNumWaitingMessages() == 3; }));

    ofxOscMessage m;
    const struct {
        const char* address;
        int args;
    } expected[] = {{"/three", 3}, {"/one", 1}, {"/none", 0}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.address);
        ASSERT_TRUE(receiver.getNextMessage(&m));
        EXPECT_EQ(m.getAddress(), e.address);
        EXPECT_EQ(m.getNumArgs(), e.args);
    }
    EXPECT_EQ(m.getRemotePort(), sender.port());
}

TEST(OscReceiver, BindFailureThrowsUnchangedAndStartsNoThread) {
    int occupant = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(occupant, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(getsockname(occupant, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const int busyPort = ntohs(addr.sin_port);

    ofxOscReceiver receiver;
    const int threadsBefore = threadCount();
    try {
        receiver.setup(busyPort);
        FAIL() << "setup on a bound port did not throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unable to bind udp socket\n");
    }
    EXPECT_EQ(threadCount(), threadsBefore);
    EXPECT_FALSE(receiver.hasWaitingMessages());
    receiver.shutdown();  // nothing to stop
    receiver.shutdown();
    close(occupant);
}

TEST(OscReceiver, SecondSetupMovesPortAndKeepsQueuedMessages) {
    ofxOscReceiver receiver;
    int firstPort = setupOnFreePort(receiver);
    sendToLoopback(firstPort, oscMessage("/before"));
    ASSERT_TRUE(pollUntil([&] { return receiver.hasWaitingMessages(); }));

    sendToLoopback(setupOnFreePort(receiver), oscMessage("/after"));

    auto got = takeMessages(receiver, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].getAddress(), "/before");
    EXPECT_EQ(got[1].getAddress(), "/after");
}

TEST(OscReceiver, DestructionWithoutTrafficIsPromptAndFreesTheQueue) {
    auto receiver = std::make_unique<ofxOscReceiver>();
    LoopbackSender sender(setupOnFreePort(*receiver));
    sender.send((OscPacket() << osc::BeginBundleImmediate << osc::BeginMessage("/left") << 1 << "behind"
                             << osc::EndMessage << osc::BeginMessage("/left") << 2.0f << osc::EndMessage
                             << osc::EndBundle)
                    .bytes());
    ASSERT_TRUE(pollUntil([&] { return receiver->hasWaitingMessages(); }));
    // LeakSanitizer reports the two queued messages if destruction keeps them.
    EXPECT_LT(timed([&] { receiver.reset(); }), kPromptly);
}

TEST(OscReceiver, ShutdownRightAfterSetupIsPrompt) {
    // The break can land before the listener starts waiting on the socket;
    // repeat often enough that the race is met.
    constexpr int kRounds = 200;
    ofxOscReceiver receiver;
    int port = setupOnFreePort(receiver);
    receiver.shutdown();
    for (int round = 0; round < kRounds; ++round) {
        receiver.setup(port);
        ASSERT_LT(timed([&] { receiver.shutdown(); }), kPromptly) << "round " << round;
    }
    receiver.shutdown();  // already idle: nothing happens
}

TEST(OscReceiver, NeverSetUpReceiverShutsDownAndDestroysQuietly) {
    CaptureStream capture(CaptureStream::Stderr);
    {
        ofxOscReceiver receiver;
        receiver.shutdown();
    }
    EXPECT_EQ(capture.text(), "");
}

TEST(OscReceiver, MalformedDatagramIsDroppedWithOneLineAndListeningGoesOn) {
    ofxOscReceiver receiver;
    LoopbackSender sender(setupOnFreePort(receiver));
    CaptureStream capture(CaptureStream::Stderr);
    sender.send(kHugeBundleElement);
    sender.send(oscMessage("/good", 5));

    auto got = takeMessages(receiver, 1);
    std::string err = capture.text();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].getAddress(), "/good");
    EXPECT_EQ(
        err.rfind("ofxOscReceiver: dropped malformed packet from 127.0.0.1:" + std::to_string(sender.port()) + ": ", 0),
        0u)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(receiver.hasWaitingMessages());
}

TEST(OscReceiver, FailingRunLoopStillLetsShutdownReturn) {
    // Close the socket under the running loop, then wake it through its
    // pipe without a break request: the next select() fails and oscpack
    // throws "select failed\n" out of Run().
    const std::set<int> before = openDescriptors();
    const int threadsBefore = threadCount();
    ofxOscReceiver receiver;
    setupOnFreePort(receiver);
    ASSERT_TRUE(pollUntil([&] { return threadCount() == threadsBefore + 1; }));
    int socketFd = -1;
    int pipeWriteFd = -1;
    for (int fd : openDescriptors()) {
        struct stat st;
        if (before.count(fd) || fstat(fd, &st) != 0) {
            continue;
        }
        if (S_ISSOCK(st.st_mode)) {
            socketFd = fd;
        }
        if (S_ISFIFO(st.st_mode) && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_WRONLY) {
            pipeWriteFd = fd;
        }
    }
    ASSERT_GE(socketFd, 0);
    ASSERT_GE(pipeWriteFd, 0);

    // Give the socket's number to a placeholder so oscpack's later close()
    // closes that instead of a descriptor someone else may have opened.
    int placeholder = open("/dev/null", O_RDONLY);
    ASSERT_GE(placeholder, 0);
    close(socketFd);
    ASSERT_EQ(write(pipeWriteFd, "!", 1), 1);
    EXPECT_TRUE(pollUntil([&] { return threadCount() == threadsBefore; })) << "loop did not fail";
    ASSERT_EQ(dup2(placeholder, socketFd), socketFd);
    close(placeholder);

    EXPECT_LT(timed([&] { receiver.shutdown(); }), kPromptly);
}

// Sends `message` until one has been queued: a flood just before it may
// have filled the socket's buffer, and the kernel drops what does not fit.
bool sendUntilQueued(LoopbackSender& sender, ofxOscReceiver& receiver, const std::string& message) {
    return pollUntil([&] {
        sender.send(message);
        return receiver.hasWaitingMessages();
    });
}

TEST(OscReceiver, AFloodOfBadDatagramsWritesOneLineASecondAndThenTheirCount) {
    ofxOscReceiver receiver;
    LoopbackSender sender(setupOnFreePort(receiver));
    StderrPipe err;
    constexpr int kFlood = 100;  // fits the socket's buffer: none is lost
    for (int i = 0; i < kFlood; ++i) {
        sender.send(kHugeBundleElement);
    }
    ASSERT_TRUE(sendUntilQueued(sender, receiver, oscMessage("/good")));
    std::string text = err.read();
    EXPECT_EQ(lineCount(text), 1) << text;
    EXPECT_EQ(text.rfind("ofxOscReceiver: dropped malformed packet from 127.0.0.1:", 0), 0u) << text;

    // Once a second has passed, the next drop first says how many went unreported.
    ASSERT_TRUE(pollUntil([&] {
        sender.send(kHugeBundleElement);
        text += err.read();
        return lineCount(text) >= 3;
    }));
    const std::string counted = text.substr(text.find('\n') + 1);
    long dropped = 0;
    ASSERT_EQ(std::sscanf(counted.c_str(), "ofxOscReceiver: %ld more drops not reported\n", &dropped), 1) << text;
    EXPECT_GE(dropped, kFlood - 1) << text;
    EXPECT_NE(counted.find("\nofxOscReceiver: dropped malformed packet from 127.0.0.1:"), std::string::npos) << text;
}

TEST(OscReceiver, WithStandardErrorStuckMessagesStillArriveAndShutdownKeepsItsPromise) {
    auto receiver = std::make_unique<ofxOscReceiver>();
    LoopbackSender sender(setupOnFreePort(*receiver));
    StderrPipe err;
    err.fill();
    for (int i = 0; i < 2000; ++i) {
        sender.send(kHugeBundleElement);
    }
    ASSERT_TRUE(sendUntilQueued(sender, *receiver, oscMessage("/still", 1)))
        << "the listener is stuck on standard error";
    ofxOscMessage m;
    ASSERT_TRUE(receiver->getNextMessage(&m));
    EXPECT_EQ(m.getAddress(), "/still");
    // The model's lines on this thread do not wait either.
    EXPECT_EQ(m.getArgAsFloat(3), 0.0f);
    EXPECT_LT(timed([&] { receiver.reset(); }), kPromptly);
}

TEST(OscReceiver, AFullQueueDropsItsOldestPacketsWholeForANewOneAndSaysSo) {
    ofxOscReceiver receiver;
    LoopbackSender sender(setupOnFreePort(receiver));
    constexpr int kPerBundle = 64;
    const int capacity = static_cast<int>(ofxOscReceiver::kMaxQueuedMessages);
    static_assert(ofxOscReceiver::kMaxQueuedMessages % kPerBundle == 0);
    auto numbered = [](int first, int count) {
        OscPacket packet;
        packet << osc::BeginBundleImmediate;
        for (int i = first; i < first + count; ++i) {
            packet << osc::BeginMessage("/n") << i << osc::EndMessage;
        }
        packet << osc::EndBundle;
        return packet.bytes();
    };
    // Filled to the brim, each bundle waited for so the socket loses none.
    for (int first = 0; first < capacity; first += kPerBundle) {
        sender.send(numbered(first, kPerBundle));
        ASSERT_TRUE(
            pollUntil([&] { return receiver.getNumWaitingMessages() == static_cast<size_t>(first + kPerBundle); }));
    }
    ofxOscMessage taken;
    ASSERT_TRUE(receiver.getNextMessage(&taken));  // message 0: the oldest bundle is part taken
    EXPECT_EQ(taken.getArgAsInt32(0), 0);

    CaptureStream capture(CaptureStream::Stderr);
    // Room for one more: it joins without a drop.
    sender.send(numbered(capacity, 1));
    ASSERT_TRUE(pollUntil([&] { return receiver.getNumWaitingMessages() == static_cast<size_t>(capacity); }));
    // The next two cost the rest of the oldest bundle, whole; the one after
    // fits in the room that left.
    sender.send(numbered(capacity + 1, 2));
    const size_t afterDrop = static_cast<size_t>(capacity - (kPerBundle - 1) + 2);
    ASSERT_TRUE(pollUntil([&] { return receiver.getNumWaitingMessages() == afterDrop; }));
    sender.send(numbered(capacity + 3, 1));
    ASSERT_TRUE(pollUntil([&] { return receiver.getNumWaitingMessages() == afterDrop + 1; }));

    std::vector<ofxOscMessage> rest = takeMessages(receiver, afterDrop + 1);
    ASSERT_EQ(rest.size(), afterDrop + 1);
    for (size_t i = 0; i < rest.size(); ++i) {
        ASSERT_EQ(rest[i].getArgAsInt32(0), kPerBundle + static_cast<int>(i)) << "oldest first, none lost but "
                                                                                 "the rest of the first bundle";
    }
    EXPECT_FALSE(receiver.hasWaitingMessages());
    EXPECT_EQ(capture.text(),
              "ofxOscReceiver: queue full: dropped 1 waiting packet(s), oldest first, for one from "
              "127.0.0.1:" +
                  std::to_string(sender.port()) + "\n");
}
