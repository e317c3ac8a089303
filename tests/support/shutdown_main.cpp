// The main of test binaries that use the platform layer without driving
// windows: message boxes answer at once, and the layer's objects are freed at
// exit (stock cursors, device contexts), so that leak checks see only what
// the code under test holds.
#include <gtest/gtest.h>

#include "plat/harness.h"
#include "quiet_message_boxes.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    AnswerMessageBoxesAtOnce();
    int rc = RUN_ALL_TESTS();
    harness::ShutdownLayer();
    return rc;
}
