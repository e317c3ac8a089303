#include "resources/estimator/estimator_resources.h"

#include "plat/resource_registry.h"

#include "resources/estimator/art/icon_1.xpm"

namespace {

using plat::res::MenuItemDesc;

// The frame is never shown: the menu holds what its code needs, a File menu
// whose Exit sends command 1, a View menu with the empty sheet (command 2)
// and, third, the MDI window menu, which lists the children.
std::vector<MenuItemDesc> MainMenu() {
    return {
        {"&File", 0, MF_POPUP},      {"E&xit", 1, MF_END},     {"&View", 0, MF_POPUP},
        {"&Empty Sheet", 2, MF_END}, {"&Window", 0, MF_POPUP}, {nullptr, 0, MF_END},
    };
}

}  // namespace

void RegisterEstimatorResources() {
    plat::res::AddMenu(EST_MENU_MAIN, MainMenu());
    plat::res::AddAccelerators("MdiAccel", {{FVIRTKEY | FCONTROL, 'Q', 1}});
    plat::res::DialogDesc splash;
    splash.style = WS_POPUP | WS_BORDER;
    splash.cx = 253;
    splash.cy = 178;
    plat::res::AddDialog(EST_DIALOG_SPLASH, splash);
    plat::res::AddIcon(EST_ICON_PROGRAM, {estimator_icon_1_xpm});
}
