// Test binaries of the builders and the layers above them: the calls that the
// layers below make to them are filled before any test runs, as the
// program's start-up fills them.
#include "builders/builders.h"

namespace {
const bool gConnected = (ConnectBuilders(), true);
}  // namespace
