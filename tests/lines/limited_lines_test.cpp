// The rate limit of diagnostic lines, on a clock the test sets, and writes
// that never wait for a standard output or error nobody reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "CaptureStream.h"
#include "Poll.h"
#include "StderrPipe.h"
#include "ofLimitedLines.h"
#include "ofRateLimit.h"
#include "ofWriteLine.h"

using std::chrono::milliseconds;

TEST(RateLimit, AtMostBurstEventsPassPerIntervalAndTheNextToPassLearnsHowManyDidNot) {
    const struct {
        int atMs;
        long missedBefore;  // countMissed() calls just before this event
        bool passes;
        long heldBack;
    } events[] = {
        {0, 0, true, 0},    {100, 0, true, 0},   {200, 0, false, 0}, {999, 0, false, 0}, {1000, 0, true, 2},
        {1100, 0, true, 0}, {1200, 0, false, 0}, {5000, 0, true, 1}, {5001, 3, true, 3},  // two lines that could not be
                                                                                          // written, then this one
    };
    ofRateLimit limit(milliseconds(1000), 2);
    const auto origin = ofRateLimit::Clock::now();
    for (const auto& e : events) {
        SCOPED_TRACE("event at " + std::to_string(e.atMs) + " ms");
        if (e.missedBefore > 0) {
            limit.countMissed(e.missedBefore);
        }
        long heldBack = -1;
        EXPECT_EQ(limit.allow(origin + milliseconds(e.atMs), &heldBack), e.passes);
        if (e.passes) {
            EXPECT_EQ(heldBack, e.heldBack);
        }
    }
}

TEST(LimitedLines, WritesTheBurstThenCountsTheRestBeforeItsNextLine) {
    ofLimitedLines channel("test: %ld more lines held back\n", std::chrono::hours(1), 2);
    CaptureStream capture(CaptureStream::Stderr);
    for (int i = 1; i <= 5; ++i) {
        channel.print("line %d\n", i);
    }
    EXPECT_EQ(capture.text(), "line 1\nline 2\n");
}

TEST(LimitedLines, TheFirstLineOfTheNextIntervalSaysHowManyWereHeldBack) {
    constexpr auto kInterval = milliseconds(300);
    ofLimitedLines channel("test: %ld more lines held back\n", kInterval, 2);
    CaptureStream capture(CaptureStream::Stderr);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= 5; ++i) {
        channel.print("line %d\n", i);
    }
    const auto burstEnd = std::chrono::steady_clock::now();
    if (burstEnd - start >= kInterval) {
        GTEST_SKIP() << "the machine stalled for a whole interval within five calls";
    }
    // The interval began with line 1, no later than burstEnd.
    ASSERT_TRUE(pollUntil([&] { return std::chrono::steady_clock::now() >= burstEnd + kInterval; }));
    channel.print("line 6\n");
    EXPECT_EQ(capture.text(), "line 1\nline 2\ntest: 3 more lines held back\nline 6\n");
}

TEST(LimitedLines, AFullStandardErrorCostsTheLineNotTheWait) {
    StderrPipe err;
    err.fill();
    // A blocking write would hang here for ever.
    EXPECT_FALSE(ofWriteWithoutWaiting(STDERR_FILENO, "lost\n", 5));
    // With an interval of 0 ms the rate limit holds nothing back here, so the full pipe alone
    // costs the line.
    ofLimitedLines channel("test: %ld more lines held back\n", milliseconds(0), 1);
    channel.print("also lost\n");
    err.read();  // the reader catches up
    EXPECT_TRUE(ofWriteWithoutWaiting(STDERR_FILENO, "written\n", 8));
    channel.print("next\n");
    // The count is 1, not 2: the first lost write went straight to the descriptor, and the channel
    // counts only its own lines.
    EXPECT_EQ(err.read(), "written\ntest: 1 more lines held back\nnext\n");
}

TEST(LinesThatNeverWait, AFullStandardOutputCostsTheLinesAndTheCountIsSaidOnceItFlows) {
    StderrPipe out(STDOUT_FILENO);
    ofWriteLine(STDOUT_FILENO, "before\n");
    out.fill();
    // A blocking write would hang here for ever.
    for (int i = 0; i < 3; ++i) {
        ofWriteLine(STDOUT_FILENO, "lost\n");
    }
    const std::string filled = out.read();  // the reader catches up
    EXPECT_EQ(filled.rfind("before\n", 0), 0u);
    EXPECT_EQ(filled.find("lost"), std::string::npos);
    ofWriteLine(STDOUT_FILENO, "after\n");
    ofWriteLine(STDOUT_FILENO, "and on\n");
    EXPECT_EQ(out.read(), "(3 lines lost: output was not being read)\nafter\nand on\n");
}

TEST(LinesThatNeverWait, AThreadWritingToStandardErrorNeverCostsALineOnStandardOutput) {
    constexpr int kLines = 20000;
    std::atomic<bool> writing{true};
    std::string out;
    {
        CaptureStream err(CaptureStream::Stderr);
        CaptureStream capture(CaptureStream::Stdout);
        std::thread other([&] {
            while (writing) {
                ofWriteWithoutWaiting(STDERR_FILENO, "busy\n", 5);
            }
        });
        for (int i = 0; i < kLines; ++i) {
            ofWriteLine(STDOUT_FILENO, std::to_string(i) + "\n");
        }
        writing = false;
        other.join();
        out = capture.text();
    }
    std::string expected;
    for (int i = 0; i < kLines; ++i) {
        expected += std::to_string(i) + "\n";
    }
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), kLines) << "lines lost";
    EXPECT_TRUE(out == expected) << "lines lost or out of order";
}
