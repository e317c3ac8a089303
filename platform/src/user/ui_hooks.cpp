// The part of the user interface that the channel between programs
// provides. Until it lands, broadcasts stay in this process.
#include "messages_internal.h"
#include "wm.h"

namespace plat::wm {

void BroadcastToPeers(UINT, WPARAM, LPARAM) {}

}  // namespace plat::wm
