// What the 3D view asks of the layers above it: the shell makes the tool
// windows of the Orbisk window, takes the keys of the windows of the layers
// from here up and draws the plant-growth slider; the plan view shows status
// help, draws the viewpoint marker and the live frames of the zoom drag.
// Each entry has the name its callers know and does nothing (answering 0)
// until a layer above fills it at start-up. The layers above the 3D view
// make these calls through this table too; the tables of the model and the
// files (model/upcalls.h, files/upcalls.h) hold the rest.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/upcall_table.h"

struct ToolPaneDesc;

// clang-format off
#define VIEW3D_UPCALLS(X)                                                                          \
    /* shell/ */                                                                                   \
    X(CreateToolWindow, HWND(const ToolPaneDesc* desc, int x, int y, int width, int height,        \
                             int childId, HWND parent))                                            \
    X(DoKeyDown, void(WPARAM key, LPARAM keyData))                                                 \
    /* The frame's plant-growth slider at a position, its text shown. */                           \
    X(DrawPlantGrowthSlider, void(HDC dc, int16_t position))                                       \
    /* planview/ */                                                                                \
    X(SetStatusHelp, void(int32_t id))                                                             \
    /* The walk-through camera on the plan, inverted: drawn twice it is gone. */                   \
    X(DrawViewpointMarker, void(HDC dc))                                                           \
    X(ResetViewHeight, void())                                                                     \
    X(UpdateScrollBars, void(HWND horizontal, HWND vertical))                                      \
    X(DrawPlanView, void(const RECT* rect, uint32_t flags))                                        \
    /* One live frame of the plan during a zoom drag: the grid and the design drawn off */         \
    /* screen and copied to the plan window. */                                                    \
    X(DrawPlanZoomFrame, void(HWND plan))
// clang-format on

struct View3DUpcalls {
    VIEW3D_UPCALLS(UPCALL_ENTRY)
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        VIEW3D_UPCALLS(UPCALL_VISIT)
    }
};

extern View3DUpcalls gView3DUpcalls;
