/*
 * Makes, empties and selects the child windows of a palette strip, and centres, animates and moves
 * what has arrived in the plan. A refill hides the strip, destroys its children and then creates
 * new ones carrying their entry number as child id. Selection relies on that id to find the
 * previously selected tile through its parent.
 */
#include "palettes/strip_tiles.h"

#include "model/document.h"
#include "model/operations.h"
#include "model/program.h"
#include "palettes/palettes.h"
#include "shared/rounding.h"

bool HideStripForRefill(HWND strip) {
    const bool visible = IsWindowVisible(strip) != FALSE;
    if (visible)
        SetWindowPos(strip, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE |
                         SWP_NOSIZE);
    if (HDC dc = GetDC(strip)) {
        SetWindowOrgEx(dc, 0, 0, nullptr);
        ReleaseDC(strip, dc);
    }
    return visible;
}

void DestroyStripTiles(HWND strip) {
    if (!strip) return;
    // GW_CHILD gives the first child, so each destruction brings up the next one. A failed
    // destruction must end the loop, or it would get the same child again forever.
    while (HWND child = GetWindow(strip, GW_CHILD)) {
        if (!DestroyWindow(child)) break;
    }
}

HWND CreateStripTile(const char* className, HWND strip, int y, uint32_t entry) {
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_BORDER, -1, y, 53, 53,
                           strip, reinterpret_cast<HMENU>(uintptr_t(entry)), gAppInstance, nullptr);
}

void SelectStripTile(HWND tile, uint32_t entry, uint32_t* remembered) {
    if (entry == gSelectedPaletteEntry) return;
    const uint32_t old = gSelectedPaletteEntry;
    // Set before the redraws: RDW_UPDATENOW paints at once, and tile painting compares its entry
    // with this global to decide on the frame.
    gSelectedPaletteEntry = entry;
    if (remembered) *remembered = entry;
    // A tile's child id is its entry number.
    if (old != 0xFFFFFFFFu) {
        if (HWND previous = GetDlgItem(GetParent(tile), int(old)))
            RedrawWindow(previous, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    RedrawWindow(tile, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CentreAndAnimate(HWND tile, POINT to) {
    float bounds[4];  // top, left, bottom, right
    CenterOnLot(true, bounds);
    // With nothing arrived the bounds come back inside out: there is no
    // rectangle to show the way to.
    if (!(bounds[0] <= bounds[2] && bounds[1] <= bounds[3])) return;
    // RECT takes left, top, right, bottom, so the indexes run 1, 0, 3, 2.
    const RECT r{RoundToI32(bounds[1]), RoundToI32(bounds[0]), RoundToI32(bounds[3]),
                 RoundToI32(bounds[2])};
    const POINT from = TileCentreOnScreen(tile);
    AnimateZoomRect(from.x, from.y, to.x, to.y, &r);
}

void MoveWorkingSelection(float x, float elevation, float depth) {
    if (!gCurrentDocument) return;
    TransformParams t{};
    t.offset[0] = x;
    t.offset[1] = elevation;
    t.offset[2] = depth;
    DoObjectCommandOnLayer(gCurrentDocument->workingLayer, true, OP_MOVE, ToOpParam(&t));
}
