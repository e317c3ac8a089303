// The Text tool: a press, or a drag of a box, makes an edit window over the
// box and a text object bound to it on the current view layer, so that the
// user can type at once.
#include <cstdlib>

#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "model/bounds.h"
#include "model/constructors.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/settings.h"
#include "model/text_windows.h"
#include "model/transforms.h"
#include "planview/planview.h"
#include "tools/cad_common.h"
#include "tools/tools.h"
#include "shared/rounding.h"

uint16_t gDefaultTextAlign = TEXT_ALIGN_LEFT;

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The rubber-band box from the press to the cursor while the button is down.
RECT TrackTextBox(POINT press) {
    RECT box{press.x, press.y, press.x, press.y};
    DrawPlanRectOutline(&box);
    while (IsMouseButtonDown()) {
        POINT now{};
        GetPlanCursorPos(&now);
        RECT r;
        NormalizeRect(&r, int16_t(press.x), int16_t(press.y), int16_t(now.x), int16_t(now.y));
        if (SameRect(r, box)) continue;
        DrawPlanRectOutline(&box);
        if (cad::PlanDC dc; dc) cad::AutoScrollStep(dc.get());
        DrawPlanRectOutline(&r);
        box = r;
        NotifyDragPoints(float(press.x), float(now.x), float(press.y), float(now.y), 128);
    }
    DrawPlanRectOutline(&box);
    return box;
}

// A box too small in either direction is replaced by one 200 wide at the
// press; the height is always one line of 36.
void SizeTextBox(POINT press, RECT* box) {
    const LONG width = std::labs(box->right - box->left);
    const LONG height = std::labs(box->bottom - box->top);
    if (IsNullRect(box) || width < 20 || height < 20) {
        box->left = press.x;
        box->top = press.y;
        box->right = press.x + 200;
    }
    box->bottom = box->top + 36;
}

// The edit window becomes the design's active one, with the keyboard and the
// text font.
void ActivateTextEdit(HWND edit) {
    EndEditChild();
    SendMessageA(edit, WM_ACTIVATE, WA_ACTIVE, 0);
    if (HFONT font = CreateFontIndirectA(&gTextFont))
        SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    gCurrentDocument->textEditWindow = edit;
}

// The box's corners as model points, by the view orientation's two axes.
RECT ModelTextBox(const DesignSettings* s, const RECT& box) {
    const cad::Axes axes = cad::AxesOf(GetViewOrientation(s));
    float a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    MouseToModelPoint(box.left, box.top, &a[0], &a[1], &a[2], 0, nullptr, 1);
    MouseToModelPoint(box.right, box.bottom, &b[0], &b[1], &b[2], 0, nullptr, 1);
    return RECT{RoundToI16(a[axes.u]), RoundToI16(a[axes.v]), RoundToI16(b[axes.u]),
                RoundToI16(b[axes.v])};
}

// The new text turned into the view's plane, its bounds recomputed, black,
// and drawn at once with its handles.
void FinishTextObject(const DesignSettings* s, ObjectRecord* text) {
    const uint16_t orientation = GetViewOrientation(s);
    if (orientation == 2) SwapPointsYZ(text);
    if (orientation == 3) SwapPointsXZ(text);
    SeedPlanBounds(text->planBounds);
    GetObjectPlanBounds(text, false, text->planBounds, false, true);
    Seed3DBounds(text->box3D);
    GetObject3DBounds(text, false, text->box3D, false);
    text->color1 = RGB16_BLACK;
    cad::PlanDC dc;
    if (!dc) return;
    RECT client;
    GetClientRect(gPlanWindow, &client);
    DPtoLP(dc.get(), reinterpret_cast<POINT*>(&client), 2);
    DrawObject(dc.get(), text, &client, DRAW_ALL, nullptr);
    DrawObjectHandles(text, &client);
}

// The edit window over the box: a child window is placed in client
// coordinates, the box is in logical ones.
HWND MakeTextEdit(const RECT& box) {
    POINT at{box.left, box.top};
    if (cad::PlanDC dc; dc) LPtoDP(dc.get(), &at, 1);
    return CreateTextEdit(TextEditStyle(gDefaultTextAlign), at.x, at.y, box.right - box.left,
                          box.bottom - box.top, gPlanWindow);
}

void MakeTextObject(const DesignSettings* s, const RECT& box) {
    HWND edit = MakeTextEdit(box);
    if (!edit) {
        MessageBoxA(nullptr, "Not enough memory to create a new Text object.",
                    "Windows Limitation...", MB_TASKMODAL);
        return;
    }
    ActivateTextEdit(edit);
    const RECT modelBox = ModelTextBox(s, box);
    ObjectRecord* text = CreateTextObject(&modelBox, edit, gCurrentDocument->currentViewLayer);
    if (text) {
        FinishTextObject(s, text);
        return;
    }
    // A window without its object would never be freed or shown again.
    auto font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    DestroyWindow(edit);
    if (font) DeleteObject(font);
    gCurrentDocument->textEditWindow = nullptr;
}

}  // namespace

void TrackTextTool(float x, float y, float z, uint16_t phase) {
    DesignSettings* s = CurrentSettings();
    if (phase != TOOL_PHASE_DOWN || !s) return;
    const POINT press = cad::ToWindow(x, y, z);
    RECT box = TrackTextBox(press);
    SizeTextBox(press, &box);
    MakeTextObject(s, box);
    cad::EndCapture();
}
