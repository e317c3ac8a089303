// Input polling, the thin drawing routines over GDI, the off-screen device
// context, the double-click time and the two font choosers.
#include "frame_shared/drawing.h"

#include <commdlg.h>

#include <cstring>
#include <utility>

#include "frame_shared/frame_state.h"
#include "model/program.h"
#include "model/records.h"
#include "model/settings.h"

// Set by both font choosers when their dialog is confirmed; a cancelled dialog leaves the earlier
// value.
COLORREF gFontColor = 0;
COLORREF gCustomColors[16] = {};

// ---- Input polling -----------------------------------------------------------

namespace {

bool IsKeyboardMessage(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}
bool IsMouseMessage(UINT m) {
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}
bool IsNonClientMouseMessage(UINT m) {
    return m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK;
}
bool IsInputMessage(UINT m) {
    return IsKeyboardMessage(m) || IsMouseMessage(m) || IsNonClientMouseMessage(m);
}

// The first queued input message of one range, left in the queue.
bool PeekRange(MSG* msg, UINT lo, UINT hi) {
    // PeekMessage can return WM_QUIT whatever range is asked for, so the number is tested again.
    // Nothing is removed, and the quit message stays for the main loop.
    return PeekMessageA(msg, nullptr, lo, hi, PM_NOREMOVE | PM_NOYIELD) && msg->message >= lo &&
           msg->message <= hi;
}

// The next mouse or keyboard message (client or non-client), removed from
// the queue. Every other message stays queued: the close request, the quit
// message, posted commands and notifications are not lost to a poll, and no
// paint is made by it.
bool TakeInputMessage(MSG* msg) {
    MSG next{};
    // This one range runs from the non-client mouse messages through the keyboard to the client
    // mouse, and so also takes in WM_COMMAND and WM_TIMER, which lie between them. That is why the
    // result still needs the test below.
    if (!PeekMessageA(&next, nullptr, WM_NCMOUSEMOVE, WM_MOUSELAST, PM_NOREMOVE | PM_NOYIELD))
        return false;
    if (!IsInputMessage(next.message)) {
        // A posted message of that range (a command, a timer) stands first:
        // take the earliest input of the three input ranges behind it.
        MSG candidates[3]{};
        bool found[3] = {PeekRange(&candidates[0], WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK),
                         PeekRange(&candidates[1], WM_KEYFIRST, WM_KEYLAST),
                         PeekRange(&candidates[2], WM_MOUSEFIRST, WM_MOUSELAST)};
        int best = -1;
        for (int i = 0; i < 3; ++i) {
            // The signed difference keeps the order right when the 32-bit tick count wraps:
            // 0x00000010 minus 0xFFFFFFF0 is 32, so the first is later. On equal times the strict
            // comparison keeps the lower index: non-client mouse, then keyboard, then client
            // mouse.
            if (found[i] && (best < 0 || LONG(candidates[i].time - candidates[best].time) < 0))
                best = i;
        }
        if (best < 0) return false;
        next = candidates[best];
    }
    // Removing the first message of that window and number takes this one:
    // a posted one of the same kind would have been found first.
    return PeekMessageA(msg, next.hwnd, next.message, next.message, PM_REMOVE | PM_NOYIELD);
}

}  // namespace

// False does not mean that the queue is untouched: a mouse move or a key release has been removed
// as well and is left in msg. Only an empty poll or a null msg takes nothing.
bool CheckForClick(MSG* msg) {
    if (!msg || !TakeInputMessage(msg)) return false;
    UINT m = msg->message;
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_KEYDOWN;
}

// Differs from CheckForClick in leaving out the left double-click, so the second press of a quick
// pair is taken from the queue but answers false.
bool CheckForSingleClick(MSG* msg) {
    if (!msg || !TakeInputMessage(msg)) return false;
    UINT m = msg->message;
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_KEYDOWN;
}

// Counts presses on title bars and borders as well as in client areas, but no keys; a key message
// is still consumed by the call.
bool CheckForAnyClick(MSG* msg) {
    if (!msg || !TakeInputMessage(msg)) return false;
    UINT m = msg->message;
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_NCLBUTTONDOWN ||
           m == WM_NCRBUTTONDOWN;
}

// Reads the buttons as they are now, not as the queue has them, so it works inside a loop that
// handles no messages. The high bit means down. The keys are the physical buttons, even when the
// user has swapped them.
bool IsMouseButtonDown() {
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000);
}

bool IsRightButtonDown() {
    // Right presses and releases already queued for the render window are discarded first, so they
    // are not dispatched to it after the caller has acted on the polled state.
    if (gRenderWindow && IsWindow(gRenderWindow)) {
        MSG m;
        while (
            PeekMessageA(&m, gRenderWindow, WM_RBUTTONDOWN, WM_RBUTTONUP, PM_REMOVE | PM_NOYIELD)) {
        }
    }
    return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
}

namespace {

// The double-click messages count too, because the second press of a quick pair arrives as one of
// them instead of as a plain button-down.
bool IsPress(UINT m) {
    switch (m) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
        case WM_NCRBUTTONDBLCLK:
        case WM_NCMBUTTONDOWN:
        case WM_NCMBUTTONDBLCLK: return true;
        default: return false;
    }
}

}  // namespace

bool PeekClosingPress(MSG* msg) {
    if (!msg) return false;
    // The menu's loop took that press last: the message time and place are
    // its own, and the press waits with them, ahead of any later input.
    const LONG time = GetMessageTime();
    const DWORD pos = GetMessagePos();
    // The coordinates are signed: on a monitor left of the primary one, x = -200 arrives as the
    // word 65336, and the SHORT cast brings it back to -200.
    const POINT at{static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos))};
    MSG m{};
    // The mouse ranges are searched separately because keyboard and posted messages lie between
    // them. Only the first message of each range is compared; it must be a press with exactly the
    // time and place of the last message taken.
    for (const auto& [lo, hi] : {std::pair<UINT, UINT>{WM_MOUSEFIRST, WM_MOUSELAST},
                                 std::pair<UINT, UINT>{WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK}}) {
        if (PeekRange(&m, lo, hi) && IsPress(m.message) && static_cast<LONG>(m.time) == time &&
            m.pt.x == at.x && m.pt.y == at.y) {
            *msg = m;
            return true;
        }
    }
    return false;
}

// PeekClosingPress found the press first in its range, so removing the first message of the same
// window and number removes that very press.
bool DropClosingPress() {
    MSG m;
    return PeekClosingPress(&m) &&
           PeekMessageA(&m, m.hwnd, m.message, m.message, PM_REMOVE | PM_NOYIELD);
}

// Gives the cursor in the window's logical units. The last conversion matters where the window's
// DC keeps its own mapping, such as a scrolled origin; when no DC can be had the point stays in
// client pixels. A null window leaves the point unchanged.
void GetWindowCursorPos(HWND window, POINT* point) {
    if (!window || !point) return;
    GetCursorPos(point);
    ScreenToClient(window, point);
    if (HDC dc = GetDC(window)) {
        DPtoLP(dc, point, 1);
        ReleaseDC(window, dc);
    }
}

void GetPlanCursorPos(POINT* point) {
    if (!point) return;
    // Without a plan window the result is in screen coordinates, not in plan units.
    if (!gPlanWindow) {
        GetCursorPos(point);
        return;
    }
    GetWindowCursorPos(gPlanWindow, point);
}

int32_t GetDoubleClickSpeed() {
    // Milliseconds from the user's Windows profile; 550 when the entry is missing.
    return static_cast<int32_t>(GetProfileIntA("windows", "DoubleClickSpeed", 550));
}

// ---- Drawing routines ----------------------------------------------------------

void MoveToXY(HDC dc, int16_t x, int16_t y) {
    if (dc) MoveToEx(dc, x, y, nullptr);
}

void SetWindowOrg(HDC dc, int16_t x, int16_t y) {
    if (dc) SetWindowOrgEx(dc, x, y, nullptr);
}

void SetWindowExt(HDC dc, int16_t x, int16_t y) {
    // GDI ignores window extents in the fixed mapping modes, so the DC must already be in
    // MM_ISOTROPIC or MM_ANISOTROPIC for this to have an effect.
    if (dc) SetWindowExtEx(dc, x, y, nullptr);
}

void MoveToInWindow(HWND window, int16_t x, int16_t y) {
    if (!window) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    // The position outlives the release only when the window has a DC of its own or of its class.
    // DrawStringInWindow relies on that, as it fetches the DC anew and starts at its current
    // position.
    MoveToEx(dc, x, y, nullptr);
    ReleaseDC(window, dc);
}

namespace {

// Both the flag and the DC are needed. While this holds, the two string routines ignore the window
// or DC they are given, even a null one.
bool InMetafileMode() {
    return gMetafileMode && gMetafileDC;
}

// The text from the current position, its baseline on it, in metafile mode
// on the metafile's DC.
void DrawAtCurrentPosition(HDC dc, const char* text, bool transparent) {
    // With TA_UPDATECP, TextOut ignores its 0, 0 and starts at the current position, then moves it
    // past the text, so strings drawn one after another run on. The alignment is put back
    // afterwards; the position stays advanced.
    UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_UPDATECP);
    int oldMode = transparent ? SetBkMode(dc, TRANSPARENT) : 0;
    TextOutA(dc, 0, 0, text, static_cast<int>(strlen(text)));
    if (transparent) SetBkMode(dc, oldMode);
    SetTextAlign(dc, oldAlign);
}

}  // namespace

void DrawStringInWindow(HWND window, const char* text) {
    if (!text) return;
    if (InMetafileMode()) {
        DrawAtCurrentPosition(gMetafileDC, text, false);
        return;
    }
    if (!window) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    DrawAtCurrentPosition(dc, text, true);
    ReleaseDC(window, dc);
}

void DrawString(HDC dc, const char* text) {
    if (!text) return;
    if (InMetafileMode()) {
        DrawAtCurrentPosition(gMetafileDC, text, false);
        return;
    }
    if (dc) DrawAtCurrentPosition(dc, text, true);
}

// The text's extent in logical units plus 2: a text 40 wide gives 42. An empty text, a missing
// argument and a failed measurement all give 2.
int32_t GetTextWidth(HDC dc, const char* text) {
    if (!dc || !text) return 2;
    SIZE size{};
    if (!GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size)) return 2;
    return size.cx + 2;
}

void GetFontInfo(HDC dc, uint16_t* ascent, uint16_t* descent, uint16_t* maxWidth,
                 uint16_t* leading) {
    TEXTMETRICA tm{};
    // Each output pointer may be null. Without a DC or metrics, the values asked for come back as
    // 0.
    bool ok = dc && GetTextMetricsA(dc, &tm);
    if (ascent) *ascent = ok ? static_cast<uint16_t>(tm.tmAscent) : 0;
    if (descent) *descent = ok ? static_cast<uint16_t>(tm.tmDescent) : 0;
    if (maxWidth) *maxWidth = ok ? static_cast<uint16_t>(tm.tmMaxCharWidth) : 0;
    if (leading) *leading = ok ? static_cast<uint16_t>(tm.tmExternalLeading) : 0;
}

void EraseWindowRect(HWND window, const RECT* rect) {
    if (!window || !rect) return;
    HDC dc = GetDC(window);
    if (!dc) return;
    // The colour is the DC's current background colour, not the brush of the window's class.
    if (HBRUSH brush = CreateSolidBrush(GetBkColor(dc))) {
        FillRect(dc, rect, brush);
        DeleteObject(brush);
    }
    ReleaseDC(window, dc);
}

namespace {

// A brush of the current design's plan background, or none.
HBRUSH MakePlanBackgroundBrush() {
    if (!gCurrentDocument || !gCurrentDocument->settings) return nullptr;
    RGB16 c = Get(gCurrentDocument->settings, DS_BACKGROUND_COLOR);
    // Dividing by 257 maps 16-bit channels onto 8 bits exactly at both ends: 65535 gives 255,
    // 32896 gives 128 and 0 gives 0.
    return CreateSolidBrush(RGB(c.red / 257, c.green / 257, c.blue / 257));
}

}  // namespace

// With no current design nothing is painted and the old pixels stay; FillPlanBackground falls back
// to white instead.
void FillBackgroundRect(HDC dc, const RECT* rect) {
    if (!dc || !rect) return;
    if (HBRUSH brush = MakePlanBackgroundBrush()) {
        FillRect(dc, rect, brush);
        DeleteObject(brush);
    }
}

void FillPlanBackground(HWND, HDC dc, const RECT* rect, int) {
    if (!dc || !rect) return;
    // A quiet draw gets white whatever the design's colour. Only a brush made here is deleted
    // below, as the white one is a stock object.
    HBRUSH brush = gQuietDraw ? nullptr : MakePlanBackgroundBrush();
    FillRect(dc, rect, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (brush) DeleteObject(brush);
}

void DrawRectOutline(HDC dc, const RECT* rect) {
    if (!dc || !rect) return;
    // The lines run on from one another and end at the starting corner, which closes the outline
    // although LineTo leaves out each end point. The right and bottom lines lie on rect->right and
    // rect->bottom, just outside what FillRect would cover.
    MoveToEx(dc, rect->left, rect->top, nullptr);
    LineTo(dc, rect->right, rect->top);
    LineTo(dc, rect->right, rect->bottom);
    LineTo(dc, rect->left, rect->bottom);
    LineTo(dc, rect->left, rect->top);
}

void DrawPlanRectOutline(const RECT* rect) {
    if (!rect || !gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    if (!dc) return;
    DrawRectOutline(dc, rect);
    ReleaseDC(gPlanWindow, dc);
}

bool IsNullRect(const RECT* rect) {
    // Both sides must be zero: a rectangle 10 wide and 0 high is not null here, though IsRectEmpty
    // would call it empty.
    return !rect || (rect->right == rect->left && rect->bottom == rect->top);
}

void CheckMenu(HMENU menu, UINT id, bool flag) {
    if (menu) CheckMenuItem(menu, id, MF_BYCOMMAND | (flag ? MF_CHECKED : MF_UNCHECKED));
}

// ---- Off-screen drawing ------------------------------------------------------------

HDC CreateOffscreenDC(HWND window, HBITMAP* previous, bool color) {
    if (!window || !previous || !gCurrentDocument) return nullptr;
    *previous = nullptr;  // stays none when the bitmap cannot be made
    HDC windowDC = GetDC(window);
    if (!windowDC) return nullptr;
    HDC memory = CreateCompatibleDC(windowDC);
    if (memory) {
        RECT r;
        GetClientRect(window, &r);
        DPtoLP(windowDC, reinterpret_cast<POINT*>(&r), 2);
        // The memory DC takes the window's logical top left as its origin, so the same coordinates
        // work on both: with the plan scrolled to (100, 50), that point lands on the bitmap's
        // first pixel.
        SetWindowOrgEx(memory, r.left, r.top, nullptr);
        int width = r.right - r.left, height = r.bottom - r.top;
        // A new memory DC holds a one-bit bitmap, so a bitmap compatible with it is monochrome;
        // colour has to come from the window's DC.
        HBITMAP bitmap = CreateCompatibleBitmap(color ? windowDC : memory, width, height);
        if (bitmap) *previous = static_cast<HBITMAP>(SelectObject(memory, bitmap));
    }
    ReleaseDC(window, windowDC);
    return memory;
}

void FreeOffscreenDC(HDC dc, HBITMAP previous) {
    if (!dc) return;
    if (previous) {
        // Selecting the previous bitmap back returns the one made by CreateOffscreenDC and frees
        // it for deletion, since GDI does not delete a bitmap that is still selected.
        HGDIOBJ bitmap = SelectObject(dc, previous);
        if (bitmap) DeleteObject(bitmap);
    }
    DeleteDC(dc);
}

// ---- Font choice -----------------------------------------------------------------------

namespace {

bool ChooseFontInto(HWND owner, LOGFONTA* font) {
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof(cf);
    cf.hwndOwner = owner;
    cf.lpLogFont = font;
    // The dialog opens on the font that the structure already holds and writes the choice into the
    // same structure, so the caller's global is both input and result.
    cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    cf.rgbColors = RGB(0, 0, 0);
    if (!ChooseFontA(&cf)) return false;
    gFontColor = cf.rgbColors;
    return true;
}

}  // namespace

bool ChooseDimensionFont(HWND owner) {
    return ChooseFontInto(owner, &gDimensionFont);
}

bool ChooseTextFont(HWND owner) {
    return ChooseFontInto(owner, &gTextFont);
}

// ---- Edges and etches ------------------------------------------------------

namespace {

void OneLineSolid(HDC dc, COLORREF color, int x0, int y0, int x1, int y1) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    // The pen must leave the DC before it is deleted, or the deletion fails and the pen leaks.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The four lines of an edge: top and left in the first colour, right and
// bottom in the second.
void DrawEdgeLines(HWND window, HDC dc, const RECT* rect, int first, int second) {
    if (!rect) return;
    HDC target = dc ? dc : (window ? GetDC(window) : nullptr);
    if (!target) return;
    const RECT& r = *rect;
    COLORREF a = GetSysColor(first), b = GetSysColor(second);
    OneLineSolid(target, a, r.left, r.top, r.right, r.top);
    OneLineSolid(target, a, r.left, r.top, r.left, r.bottom);
    OneLineSolid(target, b, r.right, r.top, r.right, r.bottom);
    // LineTo leaves out its end point, hence left - 1 to reach the left corner. For a rectangle
    // (0, 0, 10, 5) this line covers x = 10 down to 0, so the top-right and bottom-left corners
    // both take the second colour.
    OneLineSolid(target, b, r.right, r.bottom, r.left - 1, r.bottom);
    // Only a DC fetched here is released; one passed in stays the caller's.
    if (!dc) ReleaseDC(window, target);
}

}  // namespace

void DrawRaisedEdge(HWND window, HDC dc, const RECT* rect) {
    DrawEdgeLines(window, dc, rect, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
}

// The same lines as the raised edge with the two colours exchanged, so the shadow falls at the top
// and left.
void DrawSunkenEdge(HWND window, HDC dc, const RECT* rect) {
    DrawEdgeLines(window, dc, rect, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
}

void DrawVerticalEtch(HWND window, HDC dc, const RECT* rect) {
    if (!rect) return;
    HDC target = dc ? dc : (window ? GetDC(window) : nullptr);
    if (!target) return;
    const RECT& r = *rect;
    // A dark column with a light one to its right reads as a groove. For a rectangle (0, 0, 20,
    // 30) they are x = 19 and x = 20, both from y = 3 to y = 28.
    OneLineSolid(target, GetSysColor(COLOR_BTNSHADOW), r.right - 1, r.top + 3, r.right - 1,
                 r.bottom - 1);
    OneLineSolid(target, GetSysColor(COLOR_BTNHIGHLIGHT), r.right, r.top + 3, r.right,
                 r.bottom - 1);
    if (!dc) ReleaseDC(window, target);
}

void DrawHorizontalEtch(HWND window, HDC dc, const RECT* rect) {
    if (!rect) return;
    HDC target = dc ? dc : (window ? GetDC(window) : nullptr);
    if (!target) return;
    const RECT& r = *rect;
    // The groove lies along the bottom, dark above light: for (0, 0, 20, 30) the rows are y = 29
    // and y = 30, from x = 1 to x = 20, as the end point right + 1 is not drawn.
    OneLineSolid(target, GetSysColor(COLOR_BTNSHADOW), r.left + 1, r.bottom - 1, r.right + 1,
                 r.bottom - 1);
    OneLineSolid(target, GetSysColor(COLOR_BTNHIGHLIGHT), r.left + 1, r.bottom, r.right + 1,
                 r.bottom);
    if (!dc) ReleaseDC(window, target);
}
