// The dialog templates the shell runs itself: the splash picture and the
// About box, both empty; their procedures size them to the picture.
#include "plat/resource_registry.h"

#include "resources/resources.h"
#include "resources/template_ids.h"
#include "shell/command_ids.h"

void RegisterShellDialogs() {
    plat::res::DialogDesc picture;
    picture.style = WS_POPUP | WS_BORDER;
    picture.cx = 253;
    picture.cy = 178;
    plat::res::AddDialog(DIALOG_SPLASH, picture);
    plat::res::AddDialog(DIALOG_ABOUT, picture);
}
