// The toolbar across the top of the frame: the Plant and Object strip
// buttons and the four view-layout buttons, painted from one bitmap, with
// hover feedback, push-button tracking and status help; and the frame's
// plant-growth slider.
#include "shell/toolbar.h"

#include <cmath>
#include <cstdio>

#include "palettes/palettes.h"
#include "planview/planview.h"
#include "frame_shared/drawing.h"
#include "shell/shell.h"
#include "resources/command_ids.h"
#include "shell/src/commands.h"
#include "shell/tool_windows.h"
#include "view3d/view3d.h"

// Id of the strip button last pressed or the button last hovered, -1 before either. ToolbarHover
// compares with it to keep the sunken look of a strip button just pressed.
int16_t gLastToolbarButton = -1;
uint8_t gDrawHotHighlight = 0;

namespace {

struct ToolbarButton {
    int16_t id;
    RECT rect;
};

// The six buttons, in toolbar client coordinates.
constexpr ToolbarButton kButtons[] = {
    {CMD_SYMBAR_PLANTS, {535, 2, 568, 28}},  {CMD_SYMBAR_OBJECTS, {569, 2, 602, 28}},
    {CMD_PLAN_FULL_VIEW, {618, 2, 651, 28}}, {CMD_3D_QUARTER_VIEW, {652, 2, 685, 28}},
    {CMD_SPLIT_VIEW, {686, 2, 719, 28}},     {CMD_3D_FULL_VIEW, {720, 2, 753, 28}},
};

// The two strip buttons take presses below the strip too.
constexpr int STRIP_BUTTON_HIT_BOTTOM = 35;

// The remembered symbol-bar entries of the objects and plants modes.
constexpr int SYMBAR_PLANTS_SLOT = 3;
constexpr int SYMBAR_OBJECTS_SLOT = 4;

bool IsStripButton(int16_t id) {
    return id == CMD_SYMBAR_PLANTS || id == CMD_SYMBAR_OBJECTS;
}

// The rectangle as drawn: right and bottom less 1.
RECT DrawnRect(const RECT& r) {
    // For the plants button, {535, 2, 568, 28} becomes {535, 2, 567, 27}. Highlights are stored
    // and compared in this smaller form.
    return RECT{r.left, r.top, r.right - 1, r.bottom - 1};
}

void RepaintRect(HWND window, RECT r) {
    if (!window || !IsWindow(window)) return;
    // The right and bottom lines of a RECT are not part of the repainted area; growing it by 1
    // takes them in.
    InflateRect(&r, 1, 1);
    RedrawWindow(window, &r, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Runs fn on the toolbar's own DC.
template <typename Fn>
void WithDC(HWND window, Fn fn) {
    HDC dc = GetDC(window);
    if (!dc) return;
    fn(dc);
    ReleaseDC(window, dc);
}

POINT LogicalPoint(HWND hwnd, LPARAM lParam) {
    // The casts to short keep the sign, so a point left of or above the window stays negative
    // instead of becoming a large number.
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    WithDC(hwnd, [&](HDC dc) { DPtoLP(dc, &p, 1); });
    return p;
}

bool HaveDesign() {
    return gCurrentDocument && gCurrentDocument->settings;
}

void OfferNewDesign() {
    if (AskForNewDesign("this option") && gFrameWindow) SendFrameCommand(CMD_NEW);
}

// The symbol bar of objects or plants in place of the preset strip.
void SwitchSymbar(int16_t id) {
    bool objects = id == CMD_SYMBAR_OBJECTS;
    // Mode and slot numbers cross over here: objects are mode 3 with slot 4, plants are mode 4
    // with slot 3.
    gSymbarMode = objects ? 3 : 4;
    gSelectedPaletteEntry = gSymbarSelection[objects ? SYMBAR_OBJECTS_SLOT : SYMBAR_PLANTS_SLOT];
    gPaletteTool = id;
    if (objects)
        FillObjectSymbar();
    else
        FillSymbar();
    if (gPopListWindow && IsWindowVisible(gPopListWindow))
        ShowStripInPlaceOf(gSymbarWindow, gPopListWindow);
}

void PaintToolbar(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc && HaveDesign()) {
        if (HBITMAP strip = LoadBitmapA(gAppInstance, MAKEINTRESOURCEA(12000))) {
            DrawBitmap(dc, strip, 535, 1);
            DeleteObject(strip);
        }
        RECT client;
        GetClientRect(hwnd, &client);
        RECT etch{client.left, 2, 610, 28};
        DrawVerticalEtch(hwnd, dc, &etch);
        // Drawn last, over the bitmap and the etched line, so a repaint brings the current
        // highlight back.
        if (gHotRectWindow == hwnd) DrawRaisedEdge(hwnd, dc, &gHotRect);
    }
    EndPaint(hwnd, &ps);
}

void CreateToolbarFont(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    HFONT font = CreateFontA(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 52, "Arial");
    // The font is not deleted because it remains selected in the DC. With a DC of the window's
    // own, font, background mode and alignment outlast ReleaseDC.
    if (font) SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_CENTER | TA_BASELINE);
    ReleaseDC(hwnd, dc);
}

}  // namespace

// The right and bottom lines count as hits, and the strip buttons reach down to 35: (600, 32)
// finds the objects button, while (630, 32) gives -1. The rectangle handed back is the button's
// own, without the extra depth, and it is left untouched on a miss.
int16_t ToolbarHitTest(int x, int y, RECT* rect) {
    for (const ToolbarButton& b : kButtons) {
        int bottom = IsStripButton(b.id) ? STRIP_BUTTON_HIT_BOTTOM : b.rect.bottom;
        if (x >= b.rect.left && x <= b.rect.right && y >= b.rect.top && y <= bottom) {
            if (rect) *rect = b.rect;
            return b.id;
        }
    }
    return -1;
}

// Blocks until the mouse button is up, then returns true if the last sampled position was inside.
// The edge is redrawn only when the mouse crosses the border, sunken inside and raised outside, so
// both outcomes end with a raised edge.
bool TrackButtonPress(HWND window, const RECT* rect) {
    if (!window || !rect) return false;
    RECT drawn = DrawnRect(*rect);
    bool inside = true;
    WithDC(window, [&](HDC dc) { DrawSunkenEdge(window, dc, &drawn); });
    while (IsMouseButtonDown()) {
        POINT p{};
        GetWindowCursorPos(window, &p);
        bool now = PtInRect(rect, p) != 0;
        if (now == inside) continue;
        inside = now;
        WithDC(window, [&](HDC dc) {
            if (inside)
                DrawSunkenEdge(window, dc, &drawn);
            else
                DrawRaisedEdge(window, dc, &drawn);
        });
    }
    if (!inside) return false;
    WithDC(window, [&](HDC dc) { DrawRaisedEdge(window, dc, &drawn); });
    return true;
}

// True means that the symbol bar was switched, and ToolbarDispatch then hovers at once. A strip
// button switches on the press when its bar is not the one in use. Otherwise the press is tracked,
// and a release inside sends the button's id as a frame command.
bool ToolbarClick(HWND toolbar, int x, int y) {
    RECT r;
    int16_t id = ToolbarHitTest(x, y, &r);
    if (id < 0) return false;
    if (IsStripButton(id)) {
        gLastToolbarButton = id;
        // Forgetting the highlight sends the hover that follows into its branch for no highlight,
        // where the match with gLastToolbarButton draws the edge sunken again.
        gHotRectWindow = nullptr;
        gHotRect = RECT{};
        RECT drawn = DrawnRect(r);
        WithDC(toolbar, [&](HDC dc) { DrawSunkenEdge(toolbar, dc, &drawn); });
        if (id != gPaletteTool && gSymbarWindow) {
            SwitchSymbar(id);
            return true;
        }
    }
    if (!TrackButtonPress(toolbar, &r) || !gFrameWindow) return false;
    if (gCurrentDocument && gPlanWindow)
        SendFrameCommand(static_cast<uint16_t>(id));
    else
        OfferNewDesign();
    return false;
}

void ToolbarHover(HWND toolbar, int x, int y) {
    // A set gHoverRefresh skips one hover and is cleared by it, so the next move works normally if
    // the other conditions hold.
    if (!gAppActive || gHoverRefresh || !gPlanWindow || gPlanRedrawPending) {
        gHoverRefresh = 0;
        return;
    }
    RECT found;
    int16_t id = ToolbarHitTest(x, y, &found);
    if (id >= 0) {
        RECT r = DrawnRect(found);
        if (gHotRectWindow && !EqualRect(&gHotRect, &r)) {
            // Copied before the globals change, so that the old button can still be repainted
            // without its edge.
            HWND oldWindow = gHotRectWindow;
            RECT old = gHotRect;
            ClearHotToolButton();
            gHotRectWindow = toolbar;
            gHotRect = r;
            RepaintRect(oldWindow, old);
            RepaintRect(toolbar, r);
        } else if (!gHotRectWindow) {
            ClearHotToolButton();
            gHotRectWindow = toolbar;
            gHotRect = r;
            // The drawn right edges are 567 and 601 for the strip buttons and 650 or more for the
            // layout buttons, so 603 separates the two groups.
            if (id != gLastToolbarButton || r.right >= 603)
                RepaintRect(toolbar, r);
            else  // a strip button keeps its pressed look
                WithDC(toolbar, [&](HDC dc) { DrawSunkenEdge(toolbar, dc, &r); });
        } else {
            gHotRectWindow = toolbar;
            gHotRect = r;
            return;
        }
        SetStatusHelp(id);
        gHoverRefresh = 0;
        gLastToolbarButton = id;
        return;
    }
    // Off the buttons: the highlight that the toolbar holds goes.
    if (gHotRectWindow == toolbar) ClearHotToolButton();
    SetStatusHelp(-1);
    gHoverRefresh = 0;
}

LRESULT CALLBACK ToolbarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: CreateToolbarFont(hwnd); return 0;
        case WM_PAINT: PaintToolbar(hwnd); return 0;
        case WM_MOUSEMOVE: {
            POINT p = LogicalPoint(hwnd, lParam);
            ToolbarHover(hwnd, p.x, p.y);
            return 0;
        }
        case WM_LBUTTONDOWN: {
            // Uses up the press that closed a pop-up, so that it does not also work a toolbar
            // button.
            if (gPaletteMenuBusy) {
                gPaletteMenuBusy = 0;
                ClearHotToolButton();
                return 0;
            }
            POINT p = LogicalPoint(hwnd, lParam);
            if (ToolbarClick(hwnd, p.x, p.y)) ToolbarHover(hwnd, p.x, p.y);
            return 0;
        }
        case WM_KEYDOWN: DoKeyDown(wParam, lParam); return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// ---- The plant-growth slider ------------------------------------------------------------

namespace {

void FillWithSysColor(HDC dc, const RECT& r, int index) {
    if (HBRUSH brush = CreateSolidBrush(GetSysColor(index))) {
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
}

// With 8 steps, position 0 becomes 1 and 12 becomes 8. A step count of 0 or less is taken as 1, so
// the result is at least 1.
int ClampGrowthPosition(int position) {
    int steps = gPlantGrowthSteps > 0 ? gPlantGrowthSteps : 1;
    return position < 1 ? 1 : (position > steps ? steps : position);
}

}  // namespace

void GetPlantGrowthAgeText(int16_t position, char* out, size_t size) {
    if (!out || !size) return;
    int p = ClampGrowthPosition(position);
    // The first three positions are three months apart and later ones a year: 4 gives "1 Year" and
    // 9 gives "6 Years".
    switch (p) {
        case 1: snprintf(out, size, "3 Months"); break;
        case 2: snprintf(out, size, "6 Months"); break;
        case 3: snprintf(out, size, "9 Months"); break;
        case 4: snprintf(out, size, "%d Year", p - 3); break;
        default: snprintf(out, size, "%d Years", p - 3); break;
    }
}

void DrawPlantGrowthSlider(HDC dc, int16_t position) {
    if (!dc || !gFrameWindow) return;
    RECT client;
    GetClientRect(gFrameWindow, &client);
    int b = client.bottom;
    int steps = gPlantGrowthSteps > 0 ? gPlantGrowthSteps : 1;
    int p = ClampGrowthPosition(position);
    // Between the up button {2, B-107, 22, B-88} and the down button {2, B-37, 22, B-19}.
    RECT track{7, b - 85, 16, b - 41};
    // The whole track is cleared first, so a shorter bar leaves nothing of a taller one behind.
    FillWithSysColor(dc, track, COLOR_3DFACE);
    int span = track.bottom - track.top;  // 44
    // Adding 0.5 rounds to the nearest pixel: position 3 of 8 gives 44 * 3 / 8 = 16.5, so 17
    // pixels. The bar grows up from the bottom, and the last position fills the track.
    int h = static_cast<int>(static_cast<double>(span) * p / steps + 0.5);
    RECT bar{track.left, track.bottom - h, track.right, track.bottom};
    FillWithSysColor(dc, bar, COLOR_HIGHLIGHT);
    if (!gDrawHotHighlight) return;
    char age[32], text[64];
    GetPlantGrowthAgeText(static_cast<int16_t>(p), age, sizeof(age));
    snprintf(text, sizeof(text), "Plant Growth at %s", age);
    ShowReadoutMessage(text);
}
