// The main of test binaries that use the platform layer without driving
// windows: frees the layer's objects at exit (stock cursors, device
// contexts), so that leak checks see only what the code under test holds.
#include <gtest/gtest.h>

#include "core/runtime.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    plat::runtime::Shutdown();
    return rc;
}
