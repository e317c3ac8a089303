// The main of every test binary that drives windows: failures that the
// harness detects (stalled loops, waits that can never end) fail the test.
#include <gtest/gtest.h>

#include "plat/harness.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    harness::SetFailureReporter([](const std::string& what) { ADD_FAILURE() << what; });
    return RUN_ALL_TESTS();
}
