// Test main for the GDI tests: frees the layer's objects at exit, so that
// leak checks see what the layer still holds.
#include <gtest/gtest.h>

#include "core/runtime.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    plat::runtime::Shutdown();
    return rc;
}
