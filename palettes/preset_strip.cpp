// The preset strip: the column of preset tiles of the drawing tool whose
// palette is shown, their layout, painting and selection, and the drag of a
// tile onto the lot.
#include <cstdlib>

#include "files/upcalls.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/operations.h"
#include "model/program.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/upcalls.h"
#include "palettes/palettes.h"
#include "palettes/strip_tiles.h"
#include "shared/dib.h"
#include "shared/rounding.h"
#include "view3d/upcalls.h"

// A press on a tile selects it and starts a drag, moves redraw the drag figure and test the point
// beneath against the lot, and the release either drops the preset or, for some tools, only takes
// over its values as defaults. LayoutPopList rebuilds the column for the current tool and style,
// one child window per entry, and each tile owns a heap record kept in its window data. The drag
// state is shared by all tiles, so one drag runs at a time. Selection and scroll are remembered
// per tool, indexed by tool minus 3000.
uint8_t gPresetDragActive = 0;
// Screen coordinates of the last release. They are stored before the drop runs, because the zoom
// animation of a dropped opening ends there.
POINT gPresetDropPoint = {};

namespace {

constexpr int kTilePitch = 52;
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The figure as last drawn. It is drawn in an inverting mode, so erasing means drawing exactly
// this rectangle again.
RECT gPresetDragRect = {};
POINT gPresetCursorPos = {};

bool IsDrawingTool(int16_t tool) {
    return tool >= 3000 && tool <= 3014;
}

// Null while the tile is still being created, after WM_DESTROY, or when the record's allocation
// failed, so callers test it.
PopEntryRecord* RecordOf(HWND tile) {
    return reinterpret_cast<PopEntryRecord*>(GetWindowLongPtrA(tile, 0));
}

void RestoreDefaultHelp() {
    if (gLastStatusId != -1) gView3DUpcalls.SetStatusHelp(-1);
}

// The model point under a screen point in the plan, and whether its rounded
// x and depth lie on the lot (left and top inclusive).
struct PlanDrop {
    // The plan's logical coordinates, which the template reader's caller gets as the drop point;
    // the model coordinates below are derived from them.
    POINT logical{};
    float x = 0, elevation = 0, depth = 0;
    bool onLot = false;
};

// Converts screen to client to logical to model coordinates. Without a plan window or settings the
// result keeps its defaults, so onLot is false and nothing is dropped.
PlanDrop DropAt(POINT screen) {
    PlanDrop d;
    DesignSettings* s = CurrentSettings();
    if (!gPlanWindow || !s) return d;
    POINT p = screen;
    ScreenToClient(gPlanWindow, &p);
    if (HDC dc = GetDC(gPlanWindow)) {
        DPtoLP(dc, &p, 1);
        ReleaseDC(gPlanWindow, dc);
    }
    d.logical = p;
    gModelUpcalls.MouseToModelPoint(p.x, p.y, &d.x, &d.elevation, &d.depth, 0, nullptr, 1);
    float lot[4];
    GetLotRect(s, lot);
    // The lot's values come as top, left, bottom, right and are reordered here for a RECT.
    // PtInRect leaves out the right and bottom edges: on a lot from 0 to 720, x 719 is on it and
    // 720 is not.
    const RECT r{RoundToI16(lot[1]), RoundToI16(lot[0]), RoundToI16(lot[3]), RoundToI16(lot[2])};
    const POINT at{RoundToI16(d.x), RoundToI16(d.depth)};
    d.onLot = PtInRect(&r, at) != FALSE;
    return d;
}

// Moves the selection of the working floor by an offset in one projection.
void MoveSelection(DesignSettings* s, uint16_t projection, float x, float e, float z) {
    // The projection has to be stored first, since MoveWorkingSelection is not given one. After a
    // drop the setting stays at 2, the last one used.
    Set(s, DS_VIEW_ORIENTATION, projection);
    MoveWorkingSelection(x, e, z);
}

void Deselect() {
    SelectOnLayers(gCurrentDocument->firstLayer, SELECT_OFF, false);
}

// What a drop of the tile on the lot inserts and where it goes.
void DropPreset(PopEntryRecord* record, HWND tile, const PlanDrop& drop) {
    DesignSettings* s = CurrentSettings();
    // Whatever was selected before must be released, or the moves below would shift it along with
    // the new objects.
    Deselect();
    const int16_t X = RoundToI16(drop.x), Z = RoundToI16(drop.depth);
    const float E = drop.elevation;
    Deselect();
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // False also for doors, windows and gates, which have already run their own animation and
    // posted a press to the plan, so they must not be moved here.
    if (!InsertPresetTemplate(tile, record->style, record->entry, &drop.logical)) return;
    CentreAndAnimate(tile, gPresetDropPoint);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    // The offset takes two moves, elevation in projection 1, then x and depth in projection 2.
    // Only x and depth are rounded.
    MoveSelection(s, 1, 0.0f, E, 0.0f);
    MoveSelection(s, 2, float(X), 0.0f, float(Z));
    const uint16_t tool = gModelUpcalls.CurrentTool();
    if (tool == 3007 && Get(s, DS_SNAP_TO_GRID))
        DoObjectCommandOnLayers(gCurrentDocument->workingLayer, true, OP_GRID_SNAP, 0);
    // Walls, 3000, keep their tool after a drop. The gaps at 3001, 3002 and 3011 are the openings,
    // which returned above.
    if ((tool >= 3003 && tool <= 3010) || (tool >= 3012 && tool <= 3014))
        gFileUpcalls.ResetToPointerTool(1);
    gModelUpcalls.InvalidatePlan();
}

void PaintTile(HWND tile) {
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint run even without a record; otherwise the update region would stay
    // and WM_PAINT would keep coming.
    HDC dc = BeginPaint(tile, &ps);
    PopEntryRecord* record = RecordOf(tile);
    if (dc && record) {
        char path[MAX_PATH + 64] = "";
        GetPresetPreviewPath(record->style, record->entry, path, sizeof(path));
        DrawDIB(tile, dc, path);
        // The frame goes on after the picture, which would otherwise cover it.
        if (record->entry == gSelectedPaletteEntry) DrawSelectionFrame(tile, dc);
    }
    EndPaint(tile, &ps);
}

}  // namespace

// These counts must agree with the ranges in PresetName and the tables in presets.cpp: door style
// 4 has 8 entries here, 8 preview codes and 8 widths. A style out of range gives 0 and so an empty
// strip.
uint32_t PresetCount(int16_t tool, uint16_t style) {
    auto in = [style](int lo, int hi) { return style >= lo && style <= hi; };
    switch (tool) {
        case 3000: return style == 102 ? 61 : 0;
        case 3001:
            if (in(1, 2)) return 10;
            if (in(3, 4)) return 8;
            if (in(5, 6)) return 4;
            if (in(7, 8)) return 3;
            return style == 9 ? 7 : 0;
        case 3002: return in(1, 4) ? 25 : 0;
        case 3003: return in(1, 5) ? 18 : 0;
        case 3004:
        case 3005: return style == 1 ? 7 : style == 2 ? 3 : 0;
        case 3006: return in(1, 2) ? 15 : 0;
        case 3007: return in(1, 10) ? 20 : 0;
        case 3008: return in(1, 5) ? 5 : 0;
        case 3009: return in(1, 3) ? 5 : 0;
        case 3010: return in(1, 6) ? 13 : 0;
        case 3011: return in(1, 6) ? 6 : 0;
        case 3012: return in(1, 3) ? 6 : 0;
        case 3013: return style == 1 ? 25 : 0;
        case 3014: return style == 1 ? 7 : 0;
        default: return 20;
    }
}

// Gives an index into gToolStyle, which is not in tool order: 3004 reads slot 13, 3006 slot 5.
// Other tools get -1, so check the tool before indexing.
int PresetStyleSlot(int16_t tool) {
    // Walls read their rooms slot; the other tools follow the style menus'
    // order of slots.
    static constexpr int kSlots[15] = {1, 2, 3, 4, 13, 14, 5, 6, 11, 12, 7, 8, 9, 10, 15};
    return IsDrawingTool(tool) ? kSlots[tool - 3000] : -1;
}

LRESULT CALLBACK PopListDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: InitDIB(); return 0;
        // The scroll range depends on the client height, so a new size lays the strip out afresh.
        case WM_SIZE: LayoutPopList(hwnd); return 0;
        case WM_NCMOUSEMOVE: ClearHotToolButton(); break;
        case WM_KEYDOWN: gView3DUpcalls.DoKeyDown(wParam, lParam); break;
        case WM_MOUSEMOVE:
            ClearHotToolButton();
            RestoreDefaultHelp();
            break;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void LayoutPopList(HWND strip) {
    if (!strip) return;
    if (gFrameWindow) {
        if (HDC dc = GetDC(gFrameWindow)) {
            DrawPaletteLabel(dc, 0);
            ReleaseDC(gFrameWindow, dc);
        }
    }
    // The strip is hidden while its tiles are replaced and shown again at the end only if it was
    // visible before.
    const bool visible = HideStripForRefill(strip);
    gPresetTileCount = 0;
    DestroyPopEntries(strip);
    const bool drawing = IsDrawingTool(gPaletteTool);
    uint32_t count = 20;
    // For a tool outside 3000 to 3014 the selection and style keep their last values and 20 tiles
    // are made.
    if (drawing) {
        gSelectedPaletteEntry = gPresetSelection[gPaletteTool - 3000];
        gPresetStyle = uint16_t(gToolStyle[PresetStyleSlot(gPaletteTool)] & 0xFFFFu);
        count = PresetCount(gPaletteTool, gPresetStyle);
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Entries count from 1 while positions count from 0: i = 2 makes entry 3 at y = 103.
        CreatePopEntry(strip, int(i), -1 + kTilePitch * int(i), int(i + 1), gPresetStyle);
        ++gPresetTileCount;
    }
    RECT c{};
    GetClientRect(strip, &c);
    // With 18 tiles in a client height of 400 this gives 936 - 400 - 1 = 535. With 3 tiles it is
    // negative and becomes 1, which ScrollStrip takes as nothing to scroll.
    gStripScrollMax = kTilePitch * int32_t(gPresetTileCount) - (c.bottom - c.top) - 1;
    if (gStripScrollMax < 1) gStripScrollMax = 1;
    gStripScrollMin = 0;
    gStripScrollPos = 0;
    if (drawing) {
        gStripScrollPos = int32_t(gPresetScroll[gPaletteTool - 3000]);
        // The tiles were created at their unscrolled places, so the remembered position is applied
        // by shifting them up.
        if (gStripScrollPos) ScrollWindow(strip, 0, -gStripScrollPos, nullptr, nullptr);
    }
    if (visible) ShowWindow(strip, SW_SHOWNOACTIVATE);
}

// The tile owns its record, which WM_DESTROY frees. If the allocation fails the tile still exists
// but neither paints a preset nor starts a drag.
HWND CreatePopEntry(HWND strip, int, int y, int childId, uint16_t style) {
    HWND tile = CreateStripTile("PopEntryClass", strip, y, uint32_t(childId));
    if (!tile) return nullptr;
    auto* record = static_cast<PopEntryRecord*>(std::calloc(1, sizeof(PopEntryRecord)));
    if (record) {
        record->style = style;
        record->entry = uint32_t(childId);
        SetWindowLongPtrA(tile, 0, reinterpret_cast<LONG_PTR>(record));
    }
    return tile;
}

void DestroyPopEntries(HWND strip) {
    DestroyStripTiles(strip);
}

LRESULT CALLBACK PopEntryDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Handled before the settings check, so that records are freed even when no document is open.
    if (msg == WM_DESTROY) {
        if (PopEntryRecord* record = RecordOf(hwnd)) {
            std::free(record->string1);
            std::free(record->string2);
            std::free(record->string3);
            std::free(record);
        }
        // Cleared because messages still arrive after WM_DESTROY and must not find the freed
        // record.
        SetWindowLongPtrA(hwnd, 0, 0);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    if (!CurrentSettings()) return DefWindowProcA(hwnd, msg, wParam, lParam);
    PopEntryRecord* record = RecordOf(hwnd);
    switch (msg) {
        case WM_PAINT:
            if (!GetUpdateRect(hwnd, nullptr, FALSE)) break;
            PaintTile(hwnd);
            break;
        case WM_KEYDOWN: gView3DUpcalls.DoKeyDown(wParam, lParam); break;
        case WM_LBUTTONDOWN:
            gPaletteMenuBusy = 0;
            // The tool must be current before the drag begins, since dropping an opening relies on
            // it to handle the press posted to the plan.
            SelectDrawingTool(uint16_t(gPaletteTool));
            ClearHotToolButton();
            if (!record) return 0;
            SelectStripTile(
                hwnd, record->entry,
                IsDrawingTool(gPaletteTool) ? &gPresetSelection[gPaletteTool - 3000] : nullptr);
            DragPopEntry(record, hwnd, msg, lParam);
            MarkDesignModified();
            return 0;
        case WM_MOUSEMOVE:
            ClearHotToolButton();
            DragPopEntry(record, hwnd, msg, lParam);
            MarkDesignModified();
            return 0;
        case WM_LBUTTONUP:
            DragPopEntry(record, hwnd, msg, lParam);
            MarkDesignModified();
            return 0;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void DrawSelectionFrame(HWND tile, HDC dc) {
    if (!tile || !dc) return;
    RECT r{};
    GetClientRect(tile, &r);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    FrameRect(dc, &r, brush);
    // A second frame one pixel further in makes the border two pixels wide.
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, brush);
    DeleteObject(brush);
}

// The position comes from GetCursorPos, in screen coordinates, so the message's own tile-relative
// position is not needed.
void DragPopEntry(PopEntryRecord* record, HWND tile, UINT msg, LPARAM) {
    if (!record || !tile || !CurrentSettings()) return;
    GetCursorPos(&gPresetCursorPos);
    switch (msg) {
        case WM_LBUTTONDOWN:
            if (gFingerCursor) SetCursor(gFingerCursor);
            gPresetDragActive = 1;
            // With the capture, moves and the release reach this tile even when the cursor is over
            // the plan.
            SetCapture(tile);
            gPresetDragRect = DrawStripDragOutline(gPresetCursorPos, kBlack);
            return;
        case WM_MOUSEMOVE: {
            if (!gPresetDragActive) return RestoreDefaultHelp();
            EraseStripDragOutline(gPresetDragRect, kBlack);
            gPresetDragRect = DrawStripDragOutline(gPresetCursorPos, kBlack);
            HWND under = WindowFromPoint(gPresetCursorPos);
            // Over any window but the plan and the tile itself the cursor refuses the drop, and
            // the lot test is skipped.
            if (under != gPlanWindow && under != tile) {
                if (gNoDragCursor) SetCursor(gNoDragCursor);
                return;
            }
            const PlanDrop d = DropAt(gPresetCursorPos);
            SetCursor(d.onLot && gFingerCursor ? gFingerCursor : gNoDragCursor);
            return;
        }
        case WM_LBUTTONUP: {
            if (!gPresetDragActive) return;
            // Cleared first, so that messages arriving during the drop find no drag in progress.
            gPresetDragActive = 0;
            ReleaseCapture();
            EraseStripDragOutline(gPresetDragRect, kBlack);
            // The rectangle is stored inverted, so growing it by 22 collapses it onto the cursor:
            // at x = 100, left 122 and right 78 both become 100.
            InflateRect(&gPresetDragRect, 22, 22);
            SetCursor(LoadCursorA(nullptr, IDC_ARROW));
            gPresetDropPoint = gPresetCursorPos;
            const bool overPlan = gPlanWindow && WindowFromPoint(gPresetCursorPos) == gPlanWindow;
            const PlanDrop d = overPlan ? DropAt(gPresetCursorPos) : PlanDrop{};
            if (d.onLot) return DropPreset(record, tile, d);
            // Reached when the release misses the lot, which includes a plain click on the tile:
            // these tools then take the preset's values without placing anything.
            switch (gPaletteTool) {
                case 3001:
                case 3002:
                case 3003:
                case 3011:
                case 3013: {
                    float size = 0;
                    SetToolPreset(uint16_t(gPaletteTool), record->style, record->entry, &size);
                    return;
                }
                default: return;
            }
        }
        default: return;
    }
}
