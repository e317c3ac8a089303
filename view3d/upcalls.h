// What the 3D view asks of the layers above it: the shell makes the tool
// windows of the Orbisk window and takes its keys; the plan view shows status
// help, returns to the Pointer tool, draws the viewpoint marker and the live
// frames of the zoom drag. Each entry has the name its callers know and does
// nothing (answering 0) until a layer above fills it at start-up.
#pragma once

#include <windows.h>

#include <cstdint>

struct ToolPaneDesc;

struct View3DUpcalls {
    // shell/
    HWND(*CreateToolWindow)
    (const ToolPaneDesc* desc, int x, int y, int width, int height, int childId, HWND parent);
    void (*DoKeyDown)(WPARAM key, LPARAM keyData);
    // The frame's plant-growth slider at a position, its text shown.
    void (*DrawPlantGrowthSlider)(HDC dc, int16_t position);
    // planview/
    void (*SetStatusHelp)(int32_t id);
    void (*ResetToPointerTool)(uint8_t force);
    // The walk-through camera on the plan, inverted: drawn twice it is gone.
    void (*DrawViewpointMarker)(HDC dc);
    uint32_t (*GetCurrentViewCommand)();
    void (*ResetViewHeight)();
    void (*UpdateScrollBars)(HWND horizontal, HWND vertical);
    void (*DrawPlanView)(const RECT* rect, uint32_t flags);
    // One live frame of the plan during a zoom drag: the grid and the design
    // drawn off screen and copied to the plan window.
    void (*DrawPlanZoomFrame)(HWND plan);
};

extern View3DUpcalls gView3DUpcalls;
