// The parts of the user interface that resources provide. Until those
// land: no resource cursors.
#include "cursor.h"
#include "messages_internal.h"
#include "wm.h"

namespace plat::wm {

HCURSOR LoadResourceCursor(HINSTANCE, LPCSTR, bool) { return nullptr; }

}  // namespace plat::wm
