// The main of every test binary. Failures that the harness detects (stalled
// loops, waits that can never end) fail the test. At the end the layer's
// objects are freed (stock cursors, device contexts, windows), so that leak
// checks see only what the code under test holds.
#include <gtest/gtest.h>

#include "plat/harness.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    harness::SetFailureReporter([](const std::string& what) { ADD_FAILURE() << what; });
    int rc = RUN_ALL_TESTS();
    harness::ShutdownLayer();
    return rc;
}
