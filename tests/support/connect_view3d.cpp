// Test binaries of the 3D view and the layers above it: the calls that the
// layers below make to it are filled before any test runs, as the program's
// start-up fills them.
#include "view3d/view3d.h"

namespace {
const bool gConnected = (ConnectView3D(), true);
}  // namespace
