// Test binaries of the plant library and the layers above it: the calls that the
// layers below make to it are filled before any test runs, as the program's
// start-up fills them.
#include "palettes/palettes.h"

namespace {
const bool gConnected = (ConnectPalettes(), true);
}  // namespace
