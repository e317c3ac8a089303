// What the two strips at the frame's right edge share: the label above them
// and the two arrows, the auto-repeat scrolling, the drag figure, the zoom
// animation towards a drop, and the choice of a drawing tool from a tile.
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "model/program.h"
#include "model/upcalls.h"
#include "palettes/palettes.h"
#include "palettes/upcalls.h"

namespace {

constexpr int kTilePitch = 52;

// The label bitmap of each palette tool; 0 for none.
int LabelBitmap(int16_t tool) {
    switch (tool) {
        case 3000: return 6000;
        case 3001: return 6001;
        case 3002: return 6002;
        case 3003: return 6003;
        case 3006: return 6004;
        case 3004: return 6005;
        case 3005: return 6006;
        case 3007: return 6007;
        case 3008: return 6008;
        case 3009: return 6009;
        case 3010: return 6010;
        case 3011: return 6011;
        case 3012: return 6012;
        case 3013: return 6013;
        case 5247: return 6014;
        case 5246: return 6015;
        case 5251: return 6016;
        case 5248: return 6017;
        case 3014: return 6018;
        default: return 0;
    }
}

RECT FrameClient() {
    RECT c{};
    if (gFrameWindow) GetClientRect(gFrameWindow, &c);
    return c;
}

// A bitmap of the program's resources at (x, y), its greys in the system's
// 3D colours.
void DrawResourceBitmap(HDC dc, int id, int x, int y) {
    HANDLE image =
        LoadImageA(gAppInstance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    if (!image) return;
    DrawBitmap(dc, static_cast<HBITMAP>(image), x, y);
    DeleteObject(image);
}

void DrawArrow(HDC dc, bool pressed, int bitmap, int bitmapY, const RECT& edge) {
    if (!dc || !gFrameWindow) return;
    const RECT c = FrameClient();
    DrawResourceBitmap(dc, bitmap + (pressed ? 1 : 0), c.right - 53, bitmapY);
    if (pressed)
        DrawSunkenEdge(gFrameWindow, dc, &edge);
    else
        DrawRaisedEdge(gFrameWindow, dc, &edge);
}

// Waits until the tick count has moved on from `since` by `ticks`, or no
// button is down any more when `whileDown` is set.
void WaitTicks(DWORD since, DWORD ticks, bool whileDown) {
    while (GetTickCount() - since < ticks) {
        if (whileDown && !IsMouseButtonDown()) return;
        Sleep(1);
    }
}

// The auto-repeat scrolling of a strip: one step at once, the next after
// 400 ms, then one every 75 ms while a button is held. A strip shorter than
// its window only waits for the release.
void ScrollStrip(HWND strip, int direction) {
    if (gStripScrollMax < 2) {
        while (IsMouseButtonDown()) Sleep(1);
        return;
    }
    DWORD delay = 400;
    do {
        const int32_t p = gStripScrollPos;
        int32_t q = p;
        if (direction == 1 && p < gStripScrollMax) {
            q = p + kTilePitch > gStripScrollMax ? gStripScrollMax : p + kTilePitch;
        } else if (direction == 0 && p > gStripScrollMin) {
            q = p - kTilePitch < gStripScrollMin ? gStripScrollMin : p - kTilePitch;
        }
        gStripScrollPos = q;
        if (q != p) {
            ScrollWindow(strip, 0, p - q, nullptr, nullptr);
            UpdateWindow(strip);
        }
        WaitTicks(GetTickCount(), delay, true);
        delay = 75;
    } while (IsMouseButtonDown());
}

// The closed outline of a rectangle that excludes its right and bottom edge.
void OutlineRect(HDC dc, const RECT& r) {
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right - 1, r.top);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left, r.bottom - 1);
    LineTo(dc, r.left, r.top);
}

void DrawFigure(const RECT& r, COLORREF colour) {
    HDC dc = GetWindowDC(nullptr);
    if (!dc) return;
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HPEN pen = CreatePen(PS_DOT, 0, colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    OutlineRect(dc, r);
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    MoveToEx(dc, cx - 10, cy, nullptr);
    LineTo(dc, cx + 10, cy);
    MoveToEx(dc, cx, cy - 10, nullptr);
    LineTo(dc, cx, cy + 10);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    SetROP2(dc, oldRop);
    ReleaseDC(nullptr, dc);
}

}  // namespace

void DrawPaletteLabel(HDC dc, int state) {
    const int bitmap = LabelBitmap(gPaletteTool);
    if (!dc || !gFrameWindow || !bitmap) return;
    const RECT c = FrameClient();
    if (state == 2)
        DrawResourceBitmap(dc, bitmap, c.right - 52, c.top + 29);
    else
        DrawResourceBitmap(dc, bitmap, c.right - 53, c.top + 28);
    const RECT edge{c.right - 53, c.top + 28, c.right - 1, c.top + 41};
    if (state == 1) DrawRaisedEdge(gFrameWindow, dc, &edge);
    if (state == 2) DrawSunkenEdge(gFrameWindow, dc, &edge);
}

void PaintPaletteLabel(int state) {
    if (!gFrameWindow) return;
    HDC dc = GetDC(gFrameWindow);
    if (!dc) return;
    DrawPaletteLabel(dc, state);
    ReleaseDC(gFrameWindow, dc);
}

int TrackPaletteLabelMenu(const RECT* label, HMENU menu) {
    gPaletteMenuBusy = 1;
    PaintPaletteLabel(2);
    if (!menu) return 0;
    int choice = 0;
    if (label && gFrameWindow) {
        POINT at{label->right, label->bottom - 1};
        ClientToScreen(gFrameWindow, &at);
        choice = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTALIGN, at.x, at.y, 0, gFrameWindow,
                                nullptr);
        // A press elsewhere that closed the menu is the menu's: it reaches
        // neither the plan nor the strip nor a tool's button (nor the label,
        // which would open the menu again).
        if (choice <= 0) DropClosingPress();
    }
    DestroyMenu(menu);
    return choice;
}

void DrawPaletteScrollUp(HDC dc, bool pressed) {
    const RECT c = FrameClient();
    DrawArrow(dc, pressed, 5100, c.top + 42,
              RECT{c.right - 52, c.top + 43, c.right - 2, c.top + 54});
}

void DrawPaletteScrollDown(HDC dc, bool pressed) {
    const RECT c = FrameClient();
    DrawArrow(dc, pressed, 5102, c.bottom - 64,
              RECT{c.right - 52, c.bottom - 63, c.right - 2, c.bottom - 52});
}

void ScrollPopList(int direction) {
    if (!gPopListWindow) return;
    const bool scrolls = gStripScrollMax >= 2;
    ScrollStrip(gPopListWindow, direction);
    if (scrolls && gPaletteTool >= 3000 && gPaletteTool <= 3014)
        gPresetScroll[gPaletteTool - 3000] = uint32_t(gStripScrollPos);
}

void ScrollSymbar(int direction) {
    if (!gSymbarWindow) return;
    const bool scrolls = gStripScrollMax >= 2;
    ScrollStrip(gSymbarWindow, direction);
    if (scrolls && gSymbarMode >= 1 && gSymbarMode <= 5)
        gSymbarScroll[gSymbarMode - 1] = uint32_t(gStripScrollPos);
}

RECT ZoomRectFrame(int x0, int y0, int x1, int y1, const RECT* rect, int k) {
    const int w = (rect->right - rect->left) / 2, h = (rect->bottom - rect->top) / 2;
    const int start[4] = {x0 - 22, y0 - 22, x0 + 22, y0 + 22};
    const int end[4] = {x1 - w, y1 - h, x1 + w, y1 + h};
    int side[4];
    for (int i = 0; i < 4; ++i) {
        const float step = float(end[i] - start[i]) / 29.0f;
        side[i] = start[i] + int(float(k) * step + 0.5f);
    }
    return RECT{side[0], side[1], side[2], side[3]};
}

void AnimateZoomRect(int x0, int y0, int x1, int y1, const RECT* rect) {
    if (!rect) return;
    HDC dc = GetWindowDC(nullptr);
    if (!dc) return;
    const int oldRop = SetROP2(dc, R2_NOTXORPEN);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    auto frame = [&](int k) { return ZoomRectFrame(x0, y0, x1, y1, rect, k); };
    for (int k = 0; k < 30; ++k) {
        if (k > 0) OutlineRect(dc, frame(k - 1));
        OutlineRect(dc, frame(k));
        WaitTicks(GetTickCount(), 1, false);
    }
    OutlineRect(dc, frame(29));
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    SetROP2(dc, oldRop);
    ReleaseDC(nullptr, dc);
}

void SelectDrawingTool(uint16_t toolId) {
    const uint16_t current = gModelUpcalls.CurrentTool();
    if (toolId == current || toolId < 3000 || toolId > 3014) return;
    gPaletteUpcalls.SetCurrentTool(toolId);
    if (!gDrawToolWindow) return;
    HWND button = nullptr;
    for (HWND w = GetWindow(gDrawToolWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        auto* record = reinterpret_cast<ToolPaneRecord*>(GetWindowLongPtrA(w, 0));
        if (record && record->toolId == toolId) {
            button = w;
            break;
        }
    }
    if (!button) return;
    HWND old = gSelectedToolButton;
    gSelectedToolButton = button;
    if (old) RedrawWindow(old, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    gPaletteUpcalls.SetToolCursor(toolId);
}

RECT DrawStripDragOutline(POINT cursor, COLORREF colour) {
    const RECT r{cursor.x + 22, cursor.y + 22, cursor.x - 22, cursor.y - 22};
    DrawFigure(r, colour);
    return r;
}

void EraseStripDragOutline(const RECT& figure, COLORREF colour) {
    DrawFigure(figure, colour);
}

POINT TileCentreOnScreen(HWND tile) {
    RECT c{};
    GetClientRect(tile, &c);
    POINT p{c.right / 2, c.bottom / 2};
    ClientToScreen(tile, &p);
    return p;
}
