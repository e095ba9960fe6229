// Parts of a render: together they are the whole video, frame for frame, in
// order, as equal as whole frames allow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "RenderPart.h"

namespace {

TEST(RenderPart, PartsCoverTheVideoOnceInOrder) {
    const std::uint64_t totals[] = {0, 1, 2, 7, 60, 601, 3600 * 60, 2147483647};
    const int counts[] = {1, 2, 3, 7, 64, 10000};
    for (const std::uint64_t total : totals) {
        for (const int count : counts) {
            std::uint64_t expectedFirst = 0;
            for (int k = 1; k <= count; ++k) {
                const show::FrameSpan span = show::spanOfPart(total, {k, count});
                ASSERT_EQ(span.first, expectedFirst) << "part " << k << "/" << count << " of " << total;
                ASSERT_LE(span.first, span.end);
                // As equal as whole frames allow: no part longer than another by more than one.
                ASSERT_LE(span.end - span.first, total / count + 1);
                ASSERT_GE(span.end - span.first, total / count);
                expectedFirst = span.end;
            }
            EXPECT_EQ(expectedFirst, total) << count << " parts of " << total;
        }
    }
}

TEST(RenderPart, ReadsKOfN) {
    struct Case {
        std::string text;
        int index;  // 0: refused
        int count;
    } cases[] = {
        {"1/1", 1, 1},
        {"2/2", 2, 2},
        {"7/10000", 7, 10000},
        {"0/2", 0, 0},
        {"3/2", 0, 0},
        {"1/0", 0, 0},
        {"1/10001", 0, 0},
        {"-1/2", 0, 0},
        {"1/-2", 0, 0},
        {"1/", 0, 0},
        {"/2", 0, 0},
        {"12", 0, 0},
        {"1/2/3", 0, 0},
        {" 1/2", 0, 0},
        {"1/2 ", 0, 0},
        {"1.0/2", 0, 0},
        {"99999999999999999999/1", 0, 0},
    };
    for (const Case& c : cases) {
        show::RenderPart part;
        const std::string problem = show::parseRenderPart(c.text, part);
        if (c.index == 0) {
            EXPECT_NE(problem, "") << c.text;
        } else {
            EXPECT_EQ(problem, "") << c.text;
            EXPECT_EQ(part.index, c.index) << c.text;
            EXPECT_EQ(part.count, c.count) << c.text;
        }
    }
}

}  // namespace
