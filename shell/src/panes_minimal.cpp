// The least behaviour of the tool windows, the toolbar, the status bar, the
// style menus and the shared drawing routines, enough for the frame to make
// and lay out its children: buttons show their pictures, the toolbar its
// strip, the status bar its default text. Their own work replaces this file.
#include <cstring>

#include "shell/drawing.h"
#include "shell/status_bar.h"
#include "shell/style_menus.h"
#include "shell/tool_windows.h"
#include "shell/toolbar.h"
#include "tools/tools.h"

// ---- Tool windows ----------------------------------------------------------
HWND gSelectedToolButton = nullptr;
HWND gHotToolButton = nullptr;
// In client coordinates of gHotRectWindow and kept at the exact size of the area, since the frame
// tests it with EqualRect.
RECT gHotRect = {};
// Null until an area has been entered; the frame compares this handle first, so the empty start
// rectangle is not taken for a match.
HWND gHotRectWindow = nullptr;
uint8_t gAppActive = 0;
uint8_t gHoverRefresh = 0;

// Deletes the descriptor in slot 0 at WM_NCDESTROY, the last message a window gets, so no later
// message can find a freed pointer. An empty slot is a null pointer, which delete ignores.
LRESULT CALLBACK ToolWindowDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        delete reinterpret_cast<ToolPaneSpec*>(GetWindowLongPtrA(hwnd, 0));
        SetWindowLongPtrA(hwnd, 0, 0);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Slot 0 is empty until CreateToolButtons fills it, so messages sent during creation find a null
// record. The record owns its bitmap, and both are freed together at WM_NCDESTROY.
LRESULT CALLBACK ToolPaneDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* record = reinterpret_cast<ToolPaneRecord*>(GetWindowLongPtrA(hwnd, 0));
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc && record) DrawToolButton(dc, record, hwnd);
        // Runs even when nothing was drawn: it ends the paint that BeginPaint began, whether or
        // not there is a record.
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_NCDESTROY:
        if (record) {
            if (record->bitmap) DeleteObject(record->bitmap);
            delete record;
            SetWindowLongPtrA(hwnd, 0, 0);
        }
        break;
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void CreateToolButtons(HWND toolWindow, HINSTANCE instance, const ToolPaneSpec* spec) {
    if (!toolWindow || !spec) return;
    bool column = spec->paneType == 1 || spec->paneType == 13;
    for (int i = 0; i < spec->buttonCount; ++i) {
        // The step is one pixel less than the button's size, so neighbours share an edge: in a
        // row, button 1 covers x 34 to 68 and button 2 starts at 67. Fifteen buttons end at 497,
        // inside the 506 wide drawing pane.
        int x = column ? 0 : 1 + 33 * i, y = column ? 22 * i : 0;
        HWND button = CreateWindowExA(0, "ToolPaneClass", "", WS_CHILD | WS_VISIBLE, x, y,
                                      column ? 21 : 34, column ? 23 : 27, toolWindow,
                                      nullptr, instance, nullptr);
        // Position and id follow from i, so leaving out one button does not shift the others.
        if (!button) continue;
        // The tool's id is also the resource id of its picture: the third button of the pane
        // starting at 3000 loads bitmap 3002.
        uint16_t id = static_cast<uint16_t>(spec->firstToolId + i);
        auto bitmap = static_cast<HBITMAP>(
            LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        // From here the button owns the record and the bitmap. A picture that failed to load is
        // kept as null, and DrawToolButton then draws nothing.
        SetWindowLongPtrA(button, 0, reinterpret_cast<LONG_PTR>(new ToolPaneRecord{id, bitmap}));
        // The first button of pane type 1 is the tool selected at start; the button and
        // gCurrentTool are set together so that they agree.
        if (i == 0 && spec->paneType == 1) {
            gSelectedToolButton = button;
            gCurrentTool = TOOL_POINTER;
        }
    }
}

void ToolPaneClick(ToolPaneRecord*, HWND, UINT, LPARAM) {}
void OpenToolSettings(ToolPaneRecord*, HWND, UINT, LPARAM) {}

void DrawToolButton(HDC dc, ToolPaneRecord* record, HWND) {
    if (record && record->bitmap) DrawBitmap(dc, record->bitmap, 1, 1);
}

// Copies the bitmap unscaled, with its upper left corner at x, y, through a memory DC. The bitmap
// stays the caller's to delete.
void DrawBitmap(HDC dc, HBITMAP bitmap, int x, int y) {
    if (!dc || !bitmap) return;
    BITMAP info{};
    if (!GetObjectA(bitmap, sizeof(info), &info)) return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the DC before this returns, because callers such as PaintFrame
    // delete theirs right afterwards, and a bitmap still selected cannot be deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
}

void DrawRaisedEdge(HWND, HDC, const RECT*) {}
void DrawSunkenEdge(HWND, HDC, const RECT*) {}
void DrawVerticalEtch(HWND, HDC, const RECT*) {}
void DrawHorizontalEtch(HWND, HDC, const RECT*) {}
void ClearHotToolButton() {}
void SetToolCursor(uint16_t) {}
void DoFloorMenu(HWND) {}

// ---- Toolbar ---------------------------------------------------------------
int16_t gLastToolbarButton = -1;
// While set, PaintFrame draws the slider from bitmap 11001 instead of 11000; RepaintHot raises it
// for one repaint.
uint8_t gDrawHotHighlight = 0;

LRESULT CALLBACK ToolbarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        HBITMAP strip = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(12000));
        // The drawing pane covers x 21 to 527 of the frame over this toolbar, so the picture
        // starts to the right of it.
        if (dc && strip) DrawBitmap(dc, strip, 535, 1);
        if (strip) DeleteObject(strip);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int16_t ToolbarHitTest(int, int, RECT*) { return -1; }
bool ToolbarClick(HWND, int, int) { return false; }
bool TrackButtonPress(HWND, const RECT*) { return false; }
void ToolbarHover(HWND, int, int) {}
void DrawPlantGrowthSlider(HDC, int16_t) {}

// ---- Status bar ------------------------------------------------------------
LRESULT CALLBACK StatusBarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // Its DC is not used, as the two calls below get their own, but the window must be
        // validated or WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        ClearStatusBar();
        DrawStatusText("Press F1 for Help");
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void ClearStatusBar() {
    if (!gStatusBarWindow) return;
    HDC dc = GetDC(gStatusBarWindow);
    RECT r;
    GetClientRect(gStatusBarWindow, &r);
    // A system brush, which belongs to Windows and must not be deleted.
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    ReleaseDC(gStatusBarWindow, dc);
}

// Draws with a transparent background, so earlier text shows through unless ClearStatusBar has run
// first. The 12 is the height of the baseline, not of the top of the letters.
void DrawStatusText(const char* text) {
    if (!gStatusBarWindow || !text) return;
    HDC dc = GetDC(gStatusBarWindow);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE);
    TextOutA(dc, 5, 12, text, static_cast<int>(strlen(text)));
    ReleaseDC(gStatusBarWindow, dc);
}

void ShowRenderProgress(int32_t, uint32_t) {}
// Leaves the bar empty; the default text returns with the next WM_PAINT.
void ResetStatusBar() { ClearStatusBar(); }
void AnimateOpeningFile() {}
void AnimateRendering() {}
void AnimatePreparingOrbisk() {}

// ---- Style menus -----------------------------------------------------------
void DoToolStyleMenu(const RECT*) {}

// ---- Drawing routines ------------------------------------------------------
COLORREF gFontColor = 0;

bool CheckForClick(MSG*) { return false; }
bool CheckForSingleClick(MSG*) { return false; }
bool CheckForAnyClick(MSG*) { return false; }

// The high bit tells whether the button is down at this moment. It does not depend on handled
// messages, so PressEstimator's waiting loop can see the release.
bool IsMouseButtonDown() {
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
}

bool IsRightButtonDown() { return GetAsyncKeyState(VK_RBUTTON) & 0x8000; }
void GetPlanCursorPos(POINT*) {}
void GetWindowCursorPos(HWND, POINT*) {}
int32_t GetDoubleClickSpeed() { return 550; }
void MoveToXY(HDC dc, int16_t x, int16_t y) { MoveToEx(dc, x, y, nullptr); }
void SetWindowOrg(HDC dc, int16_t x, int16_t y) { SetWindowOrgEx(dc, x, y, nullptr); }
// Takes effect only in the MM_ISOTROPIC and MM_ANISOTROPIC mapping modes; Windows ignores it in
// the others.
void SetWindowExt(HDC dc, int16_t x, int16_t y) { SetWindowExtEx(dc, x, y, nullptr); }
void MoveToInWindow(HWND, int16_t, int16_t) {}
void DrawStringInWindow(HWND, const char*) {}
void DrawString(HDC, const char*) {}
int32_t GetTextWidth(HDC, const char*) { return 2; }

void GetFontInfo(HDC, uint16_t* ascent, uint16_t* descent, uint16_t* maxWidth, uint16_t* leading) {
    if (ascent) *ascent = 0;
    if (descent) *descent = 0;
    if (maxWidth) *maxWidth = 0;
    if (leading) *leading = 0;
}

void EraseWindowRect(HWND, const RECT*) {}
void FillBackgroundRect(HDC, const RECT*) {}
void FillPlanBackground(HWND, HDC, const RECT*, int) {}
void DrawRectOutline(HDC, const RECT*) {}
void DrawPlanRectOutline(const RECT*) {}

// Both width and height must be zero, wherever the rectangle lies: 5, 5, 5, 5 counts as null, but
// 5, 5, 5, 9 does not.
bool IsNullRect(const RECT* r) {
    return !r || (r->right == r->left && r->bottom == r->top);
}

// The item is looked up by command id, which also finds it inside submenus.
void CheckMenu(HMENU menu, UINT id, bool flag) {
    if (menu) CheckMenuItem(menu, id, MF_BYCOMMAND | (flag ? MF_CHECKED : MF_UNCHECKED));
}

HDC CreateOffscreenDC(HWND, HBITMAP*, bool) { return nullptr; }
void FreeOffscreenDC(HDC, HBITMAP) {}
bool ChooseDimensionFont(HWND) { return false; }
bool ChooseTextFont(HWND) { return false; }
