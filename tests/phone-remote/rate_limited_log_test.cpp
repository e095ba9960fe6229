// Lines that peers cause: at most a burst per interval, the rest counted and
// reported once.
#include <gtest/gtest.h>

#include <cstdio>

#include "PhoneRemoteTestHelpers.h"
#include "RateLimitedLog.h"

// Drives the log with a clock set by hand, so intervals pass without waiting, and then compares
// the whole output.
TEST(RateLimitedLog, PassesABurstThenCountsUntilTheNextInterval) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    RateLimitedLog::Clock::time_point now{};
    // The clock reads `now` by reference, so moving the variable moves the log's time.
    RateLimitedLog log(out, std::chrono::seconds(5), 2, [&] { return now; });

    EXPECT_TRUE(log.write("one"));
    EXPECT_TRUE(log.write("two"));
    for (int i = 0; i < 1000; ++i) EXPECT_FALSE(log.write("flood"));
    now += std::chrono::seconds(4);
    EXPECT_FALSE(log.write("still within the interval"));
    now += std::chrono::seconds(1);
    // 4 s + 1 s is exactly the interval, so a new burst begins; the count before it is 1000 + 1.
    EXPECT_TRUE(log.write("three"));
    EXPECT_TRUE(log.write("four"));
    now += std::chrono::seconds(5);
    EXPECT_TRUE(log.write("five"));  // nothing missed: no count line

    EXPECT_EQ(everythingWritten(out),
              "phone-remote: one\n"
              "phone-remote: two\n"
              "phone-remote: 1001 lines suppressed\n"
              "phone-remote: three\n"
              "phone-remote: four\n"
              "phone-remote: five\n");
    // Reporting the count does not reset this total.
    EXPECT_EQ(log.suppressedSoFar(), 1001);
    std::fclose(out);
}
