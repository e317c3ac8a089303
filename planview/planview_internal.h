// What the plan view's own files share: the window data chain from a design
// window to its plan view and document, the current-design scope, colours
// and small geometry helpers.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/document.h"
#include "model/records.h"

struct DesignSettings;

// The plan view kept in a design window's data, and the document kept in a
// plan view's data; none for a missing window.
HWND PlanOfDesign(HWND design);
DocumentRecord* DocumentOfPlan(HWND plan);

// Makes a plan view and its document current for a scope and puts back the
// design that was current before.
class CurrentDesignScope {
public:
    CurrentDesignScope(HWND plan, DocumentRecord* doc);
    ~CurrentDesignScope();
    CurrentDesignScope(const CurrentDesignScope&) = delete;
    CurrentDesignScope& operator=(const CurrentDesignScope&) = delete;

private:
    HWND plan_;
    DocumentRecord* doc_;
};

// A settings colour as a GDI colour (each channel divided by 257).
COLORREF ColorRefOf(RGB16 color);
// The plan window's client rectangle in its logical units.
RECT PlanClientLogical(HWND plan, HDC dc);
// A model point projected to plan logical coordinates (with the zoom).
void ProjectPoint(float x, float elevation, float depth, float* outX, float* outY);

// The scroll arithmetic shared by ScrollPlan and the Pan tool: the bar's
// position moves by offset within its range, the window's contents and the
// view origin follow.
void ScrollBarStep(HWND bar, HWND window, int axis, int16_t offset);
// The grid of the settings: the lot, the guide point and the offsets that
// put a grid line through the lot's centre, for spacings gx and gy.
void GetGridPlacement(const DesignSettings* s, float gx, float gy, float lot[4], float guide[3],
                      float* ox, float* oy);
