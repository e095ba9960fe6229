// main() for tests that draw: opens the shared GL window before any test runs.
#include <gtest/gtest.h>

#include "GlTestContext.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    gltest::ensureContext();
    return RUN_ALL_TESTS();
}
