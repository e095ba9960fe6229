// The door's places against the file descriptors the process may open: a
// process out of them cannot take a phone's connection at all, so the places
// without the token shrink to what the token holders' and the rest leave.
#include <gtest/gtest.h>

#include <string>

#include "DescriptorBudget.h"

TEST(DescriptorBudget, PlacesWithoutTheTokenFitTheDescriptors) {
    const std::size_t wanted = PageServerLimits{}.maxWithoutToken;
    const long needed = static_cast<long>(wanted + PageServerLimits{}.maxWithToken) + kDescriptorsForTheRest;
    const struct {
        long available;
        std::size_t places;
        std::string line;
    } cases[] = {
        {1L << 20, wanted, ""},
        {needed, wanted, ""},
        {needed - 1, wanted - 1,
         "only " + std::to_string(needed - 1) + " file descriptors: at most " + std::to_string(wanted - 1) +
             " connections without the token at once"},
        // Even with next to none, one place is left: a newcomer is never
        // refused outright, it displaces the one before it.
        {10, 1, "only 10 file descriptors: at most 1 connections without the token at once"},
    };
    for (const auto& c : cases) {
        PageServerLimits limits;
        EXPECT_EQ(fitToDescriptors(limits, c.available), c.line) << c.available;
        EXPECT_EQ(limits.maxWithoutToken, c.places) << c.available;
        EXPECT_EQ(limits.maxWithToken, PageServerLimits{}.maxWithToken) << c.available;
    }
}
