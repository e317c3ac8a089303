// Menus, accelerators, MDI, resources and help.
#pragma once

#include "windef.h"
