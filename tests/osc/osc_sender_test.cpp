// The sender over real UDP on 127.0.0.1: liblo's oscdump, a program that
// shares no code with ours, reads what it sends; every way a send can fail
// answers false with a reason and a line, never an exception.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "CaptureStream.h"
#include "OscTestHelpers.h"
#include "ofxOscReceiver.h"
#include "ofxOscSender.h"

namespace {

// oscdump on a port, its standard output read as it comes, without waiting.
class Oscdump {
public:
    explicit Oscdump(int port) {
        int fds[2];
        if (pipe(fds) != 0) {
            throw std::runtime_error("pipe");
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            const std::string portText = std::to_string(port);
            execlp("oscdump", "oscdump", "-L", portText.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Oscdump() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        close(out_);
    }
    Oscdump(const Oscdump&) = delete;
    Oscdump& operator=(const Oscdump&) = delete;

    // Everything printed so far.
    const std::string& text() {
        char buffer[4096];
        ssize_t n;
        while ((n = read(out_, buffer, sizeof buffer)) > 0) {
            text_.append(buffer, static_cast<std::size_t>(n));
        }
        return text_;
    }
    // oscdump starts each message's line with a time tag and a space.
    bool printed(const std::string& message) { return text().find(" " + message) != std::string::npos; }

private:
    pid_t pid_;
    int out_;
    std::string text_;
};

ofxOscMessage message(const std::string& address) {
    ofxOscMessage m;
    m.setAddress(address);
    return m;
}

// Sends /ready until oscdump prints it: it is listening from then on.
void waitUntilListening(ofxOscSender& sender, Oscdump& dump) {
    ASSERT_TRUE(pollUntil([&] {
        sender.sendMessage(message("/ready"));
        return dump.printed("/ready ");
    })) << "oscdump never printed /ready: "
        << dump.text();
}

}  // namespace

TEST(OscSender, OscdumpReadsMessagesAndBundlesAsSent) {
    const int port = freeUdpPort();
    Oscdump dump(port);
    ofxOscSender sender;
    ASSERT_TRUE(sender.setup("localhost", port)) << sender.getLastError();
    waitUntilListening(sender, dump);

    ofxOscMessage speed = message("/cursor/speed");
    speed.addIntArg(7);
    speed.addFloatArg(0.5f);
    speed.addStringArg("fast");
    EXPECT_TRUE(sender.sendMessage(speed)) << sender.getLastError();
    EXPECT_EQ(sender.getLastError(), "");

    ofxOscBundle inner;
    inner.addMessage(message("/inner"));
    ofxOscBundle bundle;
    ofxOscMessage first = message("/first");
    first.addIntArg(-1);
    bundle.addMessage(first);
    bundle.addBundle(inner);
    EXPECT_TRUE(sender.sendBundle(bundle)) << sender.getLastError();

    // oscdump writes a bundle's messages one a line, each after the
    // bundle's time tag.
    ASSERT_TRUE(pollUntil([&] { return dump.printed("/inner "); })) << dump.text();
    EXPECT_TRUE(dump.printed("/cursor/speed ifs 7 0.500000 \"fast\"")) << dump.text();
    EXPECT_TRUE(dump.printed("/first i -1")) << dump.text();
    EXPECT_LT(dump.text().find("/first i -1"), dump.text().find("/inner ")) << dump.text();
}

TEST(OscSender, OurReceiverGetsWhatItSends) {
    ofxOscReceiver receiver;
    const int port = freeUdpPort();
    receiver.setup(port);
    ofxOscSender sender;
    ASSERT_TRUE(sender.setup("127.0.0.1", port));
    ofxOscMessage m = message("/a");
    m.addFloatArg(1.25f);
    m.addStringArg("");
    ofxOscBundle bundle;
    bundle.addMessage(m);
    bundle.addMessage(message("/b"));
    ASSERT_TRUE(sender.sendBundle(bundle));

    auto got = takeMessages(receiver, 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].getAddress(), "/a");
    ASSERT_EQ(got[0].getNumArgs(), 2);
    EXPECT_EQ(got[0].getArgAsFloat(0), 1.25f);
    EXPECT_EQ(got[0].getArgAsString(1), "");
    EXPECT_EQ(got[1].getAddress(), "/b");
}

TEST(OscSender, EveryFailureAnswersFalseWithItsReasonAndALine) {
    const int port = freeUdpPort();
    ofxOscMessage huge = message("/huge");
    huge.addStringArg(std::string(ofxOscSender::kMaxPacketBytes, 'x'));
    ofxOscBundle hugeBundle;
    for (int i = 0; i < 100; ++i) {
        ofxOscMessage part = message("/part");
        part.addStringArg(std::string(1000, 'x'));
        hugeBundle.addMessage(part);
    }
    ofxOscBundle unaddressedInside;
    ofxOscBundle nested;
    nested.addMessage(message("no-slash"));
    unaddressedInside.addBundle(nested);

    struct Case {
        const char* name;
        std::function<bool(ofxOscSender&)> attempt;
        const char* reason;
    };
    const Case cases[] = {
        {"unknown host", [&](ofxOscSender& s) { return s.setup("no-such-host.invalid", port); }, "cannot find host"},
        {"port 0", [&](ofxOscSender& s) { return s.setup("127.0.0.1", 0); }, "not between 1 and 65535"},
        {"port 65536", [&](ofxOscSender& s) { return s.setup("127.0.0.1", 65536); }, "not between 1 and 65535"},
        {"send before setup", [&](ofxOscSender& s) { return s.sendMessage(message("/a")); },
         "before a successful setup"},
        {"send after a failed setup",
         [&](ofxOscSender& s) {
             return s.setup("127.0.0.1", port) && !s.setup("nowhere.invalid", port) && s.sendMessage(message("/a"));
         },
         "before a successful setup"},
        {"address without a slash",
         [&](ofxOscSender& s) { return s.setup("127.0.0.1", port) && s.sendMessage(message("speed")); },
         "does not start with '/'"},
        {"address in a nested bundle",
         [&](ofxOscSender& s) { return s.setup("127.0.0.1", port) && s.sendBundle(unaddressedInside); },
         "does not start with '/'"},
        {"oversized message", [&](ofxOscSender& s) { return s.setup("127.0.0.1", port) && s.sendMessage(huge); },
         "larger than 65507 bytes"},
        {"oversized bundle", [&](ofxOscSender& s) { return s.setup("127.0.0.1", port) && s.sendBundle(hugeBundle); },
         "larger than 65507 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ofxOscSender sender;
        CaptureStream stderrText(CaptureStream::Stderr);
        bool result = true;
        EXPECT_NO_THROW(result = c.attempt(sender));
        EXPECT_FALSE(result);
        EXPECT_NE(sender.getLastError().find(c.reason), std::string::npos) << sender.getLastError();
        EXPECT_NE(stderrText.text().find("ofxOscSender: " + sender.getLastError() + "\n"), std::string::npos);
    }
}

TEST(OscSender, AClosedPortIsReportedAndALaterListenerGetsTheNextSends) {
    const int port = freeUdpPort();
    ofxOscSender sender;
    ASSERT_TRUE(sender.setup("127.0.0.1", port));
    CaptureStream stderrText(CaptureStream::Stderr);
    // The refusal comes back from the first packet; a later send reports it.
    ASSERT_TRUE(pollUntil([&] { return !sender.sendMessage(message("/nobody")); }));
    EXPECT_NE(sender.getLastError().find("refused"), std::string::npos) << sender.getLastError();
    // A sketch that keeps sending to a closed port every frame writes a few
    // lines a second, not one a frame.
    for (int i = 0; i < 200; ++i) {
        sender.sendMessage(message("/nobody"));
    }
    const std::string lines = stderrText.text();
    EXPECT_LE(std::count(lines.begin(), lines.end(), '\n'), 5) << lines;

    ofxOscReceiver receiver;
    receiver.setup(port);
    ofxOscMessage got;
    ASSERT_TRUE(pollUntil([&] {
        sender.sendMessage(message("/late"));
        return receiver.getNextMessage(&got);
    }));
    EXPECT_EQ(got.getAddress(), "/late");
    EXPECT_TRUE(sender.sendMessage(message("/late")));
    EXPECT_EQ(sender.getLastError(), "");
}
