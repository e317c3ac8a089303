// The harness's modal listener, shared by the session and the calls for
// test binaries that drive no windows.
#pragma once

#include <string>
#include <vector>

#include "plat/harness.h"

namespace harness::listener {

// Forgets the handlers, the log and the programs started.
void Clear();
// Installs the listener; returns the one it replaced.
plat::ModalListener* Install();

}  // namespace harness::listener
