// Test main for the builder tests: message boxes answer at once; frees the platform layer's objects
// at exit (the wait cursor, the DCs of the arrow tests), so that leak checks see only what the
// builders still hold.
#include <gtest/gtest.h>

#include "core/runtime.h"
#include "tests/support/quiet_message_boxes.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    AnswerMessageBoxesAtOnce();
    int rc = RUN_ALL_TESTS();
    plat::runtime::Shutdown();
    return rc;
}
