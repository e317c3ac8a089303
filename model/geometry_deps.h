// What the geometry needs of the shell, the plan view, the tools and the 3D
// view, declared by those subsystems themselves.
#pragma once

#include "planview/planview.h"
#include "shell/shell.h"
#include "tools/tools.h"
#include "view3d/view3d.h"
