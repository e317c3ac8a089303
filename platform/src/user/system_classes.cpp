// The window classes the layer provides itself. Each part of the user
// interface registers its own; the window manager asks for them when a class
// lookup first misses (and again after a shutdown).
#include "wm.h"

namespace plat::ctl {
void RegisterControlClasses();  // controls/: dialogs and the standard controls
}

namespace plat::wm {

void RegisterSystemClasses() {
    ctl::RegisterControlClasses();
}

}  // namespace plat::wm
