// The folder every program keeps its settings in, the read and write
// that a signal arriving mid-call must not turn into a failure, and a system
// library opened on first use that says in one line why it cannot serve.
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Poll.h"
#include "ofDescriptorIo.h"
#include "ofSystemLibrary.h"
#include "ofUserFolders.h"

namespace {

void setOrUnset(const char* name, const char* value) {
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

TEST(UserConfigFolder, FollowsXdgThenHomeAndIgnoresARelativeXdg) {
    const struct {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        std::string folder;
    } cases[] = {
        {"/srv/conf", "/home/ann", "/srv/conf"},
        {nullptr, "/home/ann", "/home/ann/.config"},
        {"conf", "/home/ann", "/home/ann/.config"},  // relative: would differ per working directory
        {"", "/home/ann", "/home/ann/.config"},
        {nullptr, "", ""},
        {nullptr, nullptr, ""},
        {"/srv/conf", nullptr, "/srv/conf"},
    };
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome != nullptr ? savedHome : "";
    for (const auto& c : cases) {
        setOrUnset("XDG_CONFIG_HOME", c.xdg);
        setOrUnset("HOME", c.home);
        EXPECT_EQ(ofUserConfigFolder(), c.folder)
            << (c.xdg ? c.xdg : "(unset)") << ", " << (c.home ? c.home : "(unset)");
    }
    unsetenv("XDG_CONFIG_HOME");
    setOrUnset("HOME", savedHome != nullptr ? home.c_str() : nullptr);
}

std::atomic<int> signalsTaken{0};

void countSignal(int /*signal*/) { signalsTaken.fetch_add(1); }

// SIGUSR1 interrupts a blocked read or write (no SA_RESTART), as a signal
// the program handles does; `interrupt` sends it to the calling thread over
// and over until told to stop.
class InterruptedCalls : public ::testing::Test {
protected:
    void SetUp() override {
        struct sigaction action {};
        action.sa_handler = countSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
        ASSERT_EQ(pipe(ends), 0);
        signalsTaken = 0;
        const pthread_t target = pthread_self();
        interrupter = std::thread([this, target] {
            while (!stop.load()) {
                pthread_kill(target, SIGUSR1);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }

    void TearDown() override {
        stop = true;
        interrupter.join();
        sigaction(SIGUSR1, &previous, nullptr);
        for (int end : ends) {
            if (end >= 0) {
                close(end);
            }
        }
    }

    int ends[2] = {-1, -1};
    std::atomic<bool> stop{false};
    std::thread interrupter;
    struct sigaction previous {};
};

TEST_F(InterruptedCalls, AReadWaitsThroughSignalsForItsBytes) {
    std::thread writer([this] {
        // The reader is interrupted many times before anything comes.
        pollUntil([] { return signalsTaken.load() >= 50; });
        const char byte = 'x';
        ASSERT_EQ(write(ends[1], &byte, 1), 1);
    });
    char got = 0;
    EXPECT_EQ(ofReadSome(ends[0], &got, 1), 1);
    EXPECT_EQ(got, 'x');
    EXPECT_GE(signalsTaken.load(), 50);
    writer.join();
}

TEST_F(InterruptedCalls, AWriteFarLargerThanThePipeArrivesWholeAndInOrder) {
    std::vector<unsigned char> sent(4 << 20);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        sent[i] = static_cast<unsigned char>(i * 7 + i / 251);
    }
    std::vector<unsigned char> received;
    std::thread reader([this, &received, size = sent.size()] {
        unsigned char chunk[4096];
        while (received.size() < size) {
            const ssize_t got = read(ends[0], chunk, sizeof chunk);
            if (got <= 0) {
                return;
            }
            received.insert(received.end(), chunk, chunk + got);
        }
    });
    EXPECT_TRUE(ofWriteAll(ends[1], sent.data(), sent.size()));
    close(ends[1]);  // the reader sees the end, whatever the write did
    ends[1] = -1;
    reader.join();
    EXPECT_GT(signalsTaken.load(), 0);
    EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes";
}

TEST(WriteAll, AFailedWriteSaysWhyInErrno) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    const char text[] = "nobody reads this";
    errno = 0;
    EXPECT_FALSE(ofWriteAll(ends[1], text, sizeof text));
    EXPECT_EQ(errno, EPIPE);
    sigaction(SIGPIPE, &previous, nullptr);
    close(ends[1]);
}

// zlib stands in for the libraries opened on demand: every machine that
// builds the project has it, and the program does not otherwise link it
// under this name.
TEST(SystemLibrary, ResolvesItsFunctionsOrSaysWhichIsMissing) {
    using Version = const char* (*)();
    const struct {
        const char* soname;
        const char* function;
        bool usable;
        std::string why;  // a part of the line
    } cases[] = {
        {"libz.so.1", "zlibVersion", true, ""},
        {"libz.so.1", "noSuchFunction", false, "libz.so.1 has no noSuchFunction"},
        {"libparticles-nowhere.so.9", "zlibVersion", false, "libparticles-nowhere.so.9 cannot be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.soname) + " " + c.function);
        ofSystemLibrary library(c.soname);
        Version version = nullptr;
        library.resolve(version, c.function);
        EXPECT_EQ(library.usable(), c.usable);
        EXPECT_EQ(version != nullptr, c.usable);
        if (c.usable) {
            EXPECT_EQ(library.why(), "");
            EXPECT_STRNE(version(), "");
        } else {
            EXPECT_NE(library.why().find(c.why), std::string::npos) << library.why();
            EXPECT_EQ(library.why().find('\n'), std::string::npos) << "not one line";
        }
    }
}

// A later resolve that succeeds does not hide an earlier failure.
TEST(SystemLibrary, KeepsTheFirstFailure) {
    using Version = const char* (*)();
    ofSystemLibrary library("libz.so.1");
    Version missing = nullptr;
    Version found = nullptr;
    library.resolve(missing, "noSuchFunction");
    library.resolve(found, "zlibVersion");
    EXPECT_NE(found, nullptr);
    EXPECT_FALSE(library.usable());
    EXPECT_NE(library.why().find("noSuchFunction"), std::string::npos) << library.why();
}

}  // namespace
