// The estimator's own resources, apart from the design program's (their ids
// are the same numbers): menu 128, the accelerators "MdiAccel", the empty
// splash template 2000 and icon 1. Start-up registers them once.
#pragma once

enum : int {
    EST_MENU_MAIN = 128,
    EST_DIALOG_SPLASH = 2000,
    EST_ICON_PROGRAM = 1,
};

void RegisterEstimatorResources();
