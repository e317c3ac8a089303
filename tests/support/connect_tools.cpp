// Test binaries of the tools and the layers above them: the calls that the
// layers below make to them are filled before any test runs, as the
// program's start-up fills them.
#include "tools/tools.h"

namespace {
const bool gConnected = (ConnectTools(), true);
}  // namespace
