// Registers every resource of the design program.
#include "resources/resources.h"

void RegisterResources() {
    RegisterPictures();
    RegisterMenus();
    RegisterStrings();
    RegisterShellDialogs();
    RegisterDesignDialogs();
    RegisterMoveRotateDialogs();
    RegisterDxfTexts();
}
