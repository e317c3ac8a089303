// The helpers the plan view's files share.
#include "model/projection.h"
#include "planview/planview.h"
#include "planview/planview_internal.h"

// Gets from a design window to its plan and from a plan to its document through the pointer stored
// at offset 0 of each window, swaps the current plan and document for the life of a scope, and
// converts colours, client areas and model points.
HWND PlanOfDesign(HWND design) {
    return design ? reinterpret_cast<HWND>(GetWindowLongPtrA(design, 0)) : nullptr;
}

DocumentRecord* DocumentOfPlan(HWND plan) {
    return plan ? reinterpret_cast<DocumentRecord*>(GetWindowLongPtrA(plan, 0)) : nullptr;
}

CurrentDesignScope::CurrentDesignScope(HWND plan, DocumentRecord* doc)
    : plan_(gPlanWindow), doc_(gCurrentDocument) {
    gPlanWindow = plan;
    gCurrentDocument = doc;
}

CurrentDesignScope::~CurrentDesignScope() {
    gPlanWindow = plan_;
    gCurrentDocument = doc_;
}

COLORREF ColorRefOf(RGB16 c) {
    // Dividing by 257 maps 16 bits onto 8 exactly: 65535 gives 255.
    return RGB(c.red / 257, c.green / 257, c.blue / 257);
}

RECT PlanClientLogical(HWND plan, HDC dc) {
    RECT r{};
    if (!plan) return r;
    GetClientRect(plan, &r);
    if (dc) DPtoLP(dc, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ProjectPoint(float x, float elevation, float depth, float* outX, float* outY) {
    float y = elevation, z = depth;
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    if (outX) *outX = x;
    if (outY) *outY = y;
}
