// Clock, seeding and log. The clock is driven by a stand-in for the system's
// time of day, defined in this program, so wrap-around and seeds can be
// reproduced exactly.
#include <gtest/gtest.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "CaptureStream.h"
#include "ofMath.h"
#include "ofUtils.h"

namespace {
// Checks the millisecond clock, the random seed and the log text against exact values. Clock tests
// set useFakeTime and fakeTime, directly or through setFakeMillis, and the gettimeofday below
// hands that time to its callers. ClockTest switches it off after each test, so the real time is
// back for whatever runs next.
bool useFakeTime = false;
timeval fakeTime{0, 0};

void setFakeMillis(uint64_t millis) {
    useFakeTime = true;
    // 1001500 ms becomes 1001 s and 500000 us.
    fakeTime.tv_sec = static_cast<time_t>(millis / 1000);
    fakeTime.tv_usec = static_cast<suseconds_t>((millis % 1000) * 1000);
}
}  // namespace

// Takes the place of the C library's for every caller in this program.
extern "C" int gettimeofday(struct timeval* tv, void* /*tz*/) noexcept {
    if (useFakeTime) {
        *tv = fakeTime;
        return 0;
    }
    // Another clock call is needed here, since gettimeofday would call itself.
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tv->tv_sec = now.tv_sec;
    tv->tv_usec = now.tv_nsec / 1000;
    return 0;
}

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { useFakeTime = false; }
};

TEST_F(ClockTest, SystemTimeIsMillisecondsModulo2To32) {
    useFakeTime = true;
    // The 999 us left over must be cut off: rounding up would give 1 instead of 0.
    fakeTime = {4294967, 296999};  // 4294967296 ms: exactly 2^32
    EXPECT_EQ(ofGetSystemTime(), 0u);
    fakeTime = {1700000000, 123999};
    // 1700000000123 ms leaves 3487918203 after the cast to 32 bits.
    EXPECT_EQ(ofGetSystemTime(), static_cast<uint32_t>(1700000000ull * 1000 + 123));
}

TEST_F(ClockTest, ElapsedTimeCountsFromTheLastResetEvenAcrossAWrap) {
    struct Case {
        uint64_t resetAt;
        const char* what;
    } cases[] = {{1000000, "no wrap"}, {(1ull << 32) - 700, "wraps 700 ms after the reset"}};
    for (const Case& c : cases) {
        setFakeMillis(c.resetAt);
        ofResetElapsedTimeCounter();
        EXPECT_EQ(ofGetElapsedTimeMillis(), 0) << c.what;
        EXPECT_EQ(ofGetElapsedTimef(), 0.0f) << c.what;

        // In the wrapping case a 32-bit clock stands at 4294966596 on reset and at 800 here; the
        // difference modulo 2^32 is still 1500.
        setFakeMillis(c.resetAt + 1500);
        EXPECT_EQ(ofGetElapsedTimeMillis(), 1500) << c.what;
        EXPECT_EQ(ofGetElapsedTimef(), 1.5f) << c.what;
    }
}

TEST_F(ClockTest, SeedIsSecondsXorMicrosecondsXorProcessId) {
    useFakeTime = true;
    fakeTime = {1234567, 891011};
    ofSeedRandom();
    const int first = rand();
    const int second = rand();

    // The process id is part of the seed, so the expected sequence has to be made at run time.
    // Comparing two draws makes a chance match unlikely.
    srand(static_cast<unsigned>(1234567 ^ 891011 ^ getpid()));
    EXPECT_EQ(first, rand());
    EXPECT_EQ(second, rand());
}

TEST(LogTest, PrintsPrefixTextAndNewlineFromTheWarningLevelUp) {
    struct Case {
        int level;
        const char* expected;
    } cases[] = {
        {0, ""},
        {1, ""},
        {2, "OF_WARNING: value 5\n"},
        {3, "OF_ERROR: value 5\n"},
        {4, "OF_FATAL_ERROR: value 5\n"},
        {7, "value 5\n"},  // unknown levels print without a prefix
        {-1, ""},
    };
    for (const Case& c : cases) {
        // A new capture for each level starts with empty text. Calling text() restores standard
        // output before a failure is printed, so the message stays visible.
        CaptureStream out(CaptureStream::Stdout);
        ofLog(c.level, "value %d", 5);
        EXPECT_EQ(out.text(), c.expected) << "level " << c.level;
    }
}

TEST(LogTest, AFormatEndingInANewlineLeavesAnEmptyLine) {
    CaptureStream out(CaptureStream::Stdout);
    // One newline comes from the format and one from ofLog, hence the two at the end.
    ofLog(OF_LOG_ERROR, "game mode error: selected format (%s) not available \n", "1024x768:32@60");
    EXPECT_EQ(out.text(), "OF_ERROR: game mode error: selected format (1024x768:32@60) not available \n\n");
}
