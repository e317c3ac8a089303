// The 3D view's calls to the layers above it, each doing nothing until it is
// filled.
#include "view3d/upcalls.h"

View3DUpcalls gView3DUpcalls = {
    .CreateToolWindow = [](const ToolPaneDesc*, int, int, int, int, int, HWND) -> HWND {
        return nullptr;
    },
    .DoKeyDown = [](WPARAM, LPARAM) {},
    .DrawPlantGrowthSlider = [](HDC, int16_t) {},
    .SetStatusHelp = [](int32_t) {},
    .ResetToPointerTool = [](uint8_t) {},
    .DrawViewpointMarker = [](HDC) {},
    .GetCurrentViewCommand = []() -> uint32_t { return 0; },
    .ResetViewHeight = [] {},
    .UpdateScrollBars = [](HWND, HWND) {},
    .DrawPlanView = [](const RECT*, uint32_t) {},
    .DrawPlanZoomFrame = [](HWND) {},
};
