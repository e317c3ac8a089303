// Test main for the tool operations: message boxes answer at once (the tests
// read their texts from the modal log); frees the platform layer's objects at
// exit, so that leak checks see only what the tools still hold.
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
