// The symbol bar: the strip of colour, texture, object and plant tiles in
// its four modes, the tiles' painting, selection and tips, the colour edit
// and the category menu of each palette tool.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <commdlg.h>

#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/program.h"
#include "model/settings.h"
#include "palettes/palettes.h"
#include "palettes/strip_tiles.h"
#include "shared/dib.h"
#include "view3d/upcalls.h"
#include "view3d/view3d.h"

namespace {

// One less than the 53-pixel tile height, so neighbours share a border row: the first tile covers
// rows -1 to 51 and the second starts at 51.
constexpr int kTilePitch = 52;
// Stands for no selected entry; the fills number their tiles from 1.
constexpr uint32_t kNone = 0xFFFFFFFFu;

SymEntryRecord* RecordOf(HWND tile) {
    // The record pointer sits in the window's extra bytes at offset 0. It is null until the create
    // functions store it and again after WM_DESTROY, so callers must test it.
    return reinterpret_cast<SymEntryRecord*>(GetWindowLongPtrA(tile, 0));
}

// A heap copy of a path with room to spare, none for an empty one.
char* CopyPath(const char* path) {
    if (!path || !path[0]) return nullptr;
    const size_t n = std::strlen(path);
    // calloc zeroes the spare bytes, which also terminates the copied string. The tile's
    // WM_DESTROY handler frees the copy.
    char* copy = static_cast<char*>(std::calloc(n + 10, 1));
    if (copy) std::memcpy(copy, path, n);
    return copy;
}

bool FileExists(const char* path) {
    WIN32_FIND_DATAA found;
    // A directory of that name counts as found too, and wildcards in the path would be expanded.
    HANDLE h = FindFirstFileA(path, &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
}

// Steps 3 to 5 of every fill: the strip hidden without a redraw, its origin
// reset and its tiles gone; true when it was visible.
bool EmptyStrip(HWND strip) {
    const bool visible = HideStripForRefill(strip);
    gSymEntryCount = 0;
    // Destroying a tile sends it WM_DESTROY, where its record and paths are freed, so nothing may
    // hold on to a record across a refill.
    DestroySymEntries(strip);
    return visible;
}

// The scroll range of the tiles made and the mode's remembered offset.
void ApplyScroll(HWND strip, uint16_t mode) {
    RECT c{};
    GetClientRect(strip, &c);
    gStripScrollMin = 0;
    // For 12 tiles in a strip 400 pixels high this gives 52 * 12 - 400 - 1 = 223. In a strip 700
    // pixels high it gives -77, which the next line raises to 1.
    gStripScrollMax = kTilePitch * int32_t(gSymEntryCount) - (c.bottom - c.top) - 1;
    if (gStripScrollMax < 1) gStripScrollMax = 1;
    // Modes count from 1 and the array from 0; a mode outside 1 to 5 starts unscrolled instead of
    // reading past the array.
    gStripScrollPos = mode >= 1 && mode <= 5 ? int32_t(gSymbarScroll[mode - 1]) : 0;
    // The fills place tiles at their unscrolled positions. Given no rectangle, ScrollWindow moves
    // the child windows too, which brings them to the remembered offset.
    if (gStripScrollPos) ScrollWindow(strip, 0, -gStripScrollPos, nullptr, nullptr);
}

COLORREF PaletteColour(const DesignSettings* s, uint32_t index) {
    // There is no range check here: callers compare the index with DS_PALETTE_COUNT first.
    return COLORREF(Get(s, DS_PALETTE[index]));
}

// The tip of a tile: a key of its description file, empty when missing.
std::string DescriptionKey(const char* path, const char* key, size_t limit) {
    char buffer[STATUS_TEXT_SIZE] = "";
    // "Done" is the default returned for a missing key or file, so a key whose value is exactly
    // that word also counts as missing. The limit excludes the terminator and must stay below
    // STATUS_TEXT_SIZE.
    GetPrivateProfileStringA("Description", key, "Done", buffer, DWORD(limit + 1), path);
    if (std::strcmp(buffer, "Done") == 0) return {};
    return buffer;
}

void RedrawNow(HWND w, UINT extra = 0) {
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | extra);
}

void PaintTile(HWND tile, SymEntryRecord* record, const DesignSettings* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(tile, &ps);
    if (dc && record) {
        char path[MAX_PATH + 64] = "";
        switch (record->kind) {
            case SYMENTRY_COLOR:
                if (record->colorIndex < DS_PALETTE_COUNT) {
                    // The BeginPaint DC is clipped to the invalid region, while this one reaches
                    // the whole client area, so the colour fills the complete tile.
                    HDC own = GetDC(tile);
                    RECT r{};
                    GetClientRect(tile, &r);
                    HBRUSH brush = CreateSolidBrush(PaletteColour(s, record->colorIndex));
                    HGDIOBJ oldBrush = SelectObject(own, brush);
                    HGDIOBJ oldPen = SelectObject(own, GetStockObject(NULL_PEN));
                    // A null pen leaves the right and bottom edge out: one more covers them.
                    Rectangle(own, r.left, r.top, r.right + 1, r.bottom + 1);
                    // The brush has to be out of the DC before DeleteObject, since a selected GDI
                    // object must not be deleted.
                    SelectObject(own, oldPen);
                    SelectObject(own, oldBrush);
                    DeleteObject(brush);
                    ReleaseDC(tile, own);
                }
                break;
            case SYMENTRY_TEXTURE:
            case SYMENTRY_PLANT:
                GetTexturePreviewPath(record->itemId, path, sizeof(path));
                DrawDIB(tile, dc, path);
                break;
            case SYMENTRY_OBJECT:
                if (record->previewPath) DrawDIB(tile, dc, record->previewPath);
                break;
            default: break;
        }
        // Drawn last so that the frame lies over the colour or picture.
        if (record->entry == gSelectedPaletteEntry) DrawSelectionFrame(tile, dc);
    }
    // Ends the paint even when nothing was drawn; without it the BeginPaint call would stay
    // unmatched.
    EndPaint(tile, &ps);
}

void EditColour(HWND tile, SymEntryRecord* record, DesignSettings* s) {
    if (record->kind != SYMENTRY_COLOR || !gFrameWindow) return;
    if (record->colorIndex < DS_PALETTE_COUNT) {
        CHOOSECOLORA cc{};
        cc.lStructSize = sizeof(cc);
        cc.hwndOwner = gPlanWindow;
        // The structure declares this member as an HWND, hence the cast of an instance handle.
        cc.hInstance = reinterpret_cast<HWND>(gAppInstance);
        cc.rgbResult = PaletteColour(s, record->colorIndex);
        // The dialog writes the custom colours back here, so they are offered again at the next
        // edit.
        cc.lpCustColors = gCustomColors;
        cc.Flags = CC_RGBINIT | CC_FULLOPEN;
        if (ChooseColorA(&cc)) {
            // The colour goes into the settings and not into the record, which holds just the
            // palette index. Painting, dragging and the tip therefore pick up the new value on
            // their next read.
            Set(s, DS_PALETTE[record->colorIndex], uint32_t(cc.rgbResult));
            RedrawNow(tile);
        }
    }
    Set(s, DS_MODIFIED, 1);
}

// The mode's mouse handler of a tile.
void HandleMouse(SymEntryRecord* record, HWND tile, UINT msg, LPARAM lParam,
                 const DesignSettings* s) {
    switch (record->kind) {
        // Textures pass their item id and colours their COLORREF through the same parameter,
        // whereas objects and plants hand over the whole record.
        case SYMENTRY_TEXTURE: DragColorOrTexture(record->itemId, tile, msg, lParam); break;
        case SYMENTRY_COLOR:
            if (record->colorIndex < DS_PALETTE_COUNT)
                DragColorOrTexture(PaletteColour(s, record->colorIndex), tile, msg, lParam);
            break;
        case SYMENTRY_OBJECT:
        case SYMENTRY_PLANT: DragObjectOrPlant(record, tile, msg, lParam); break;
        default: break;
    }
}

// ---- The category menu ------------------------------------------------------------

struct Category {
    const char* text;  // none: a separator
    // Serves as menu command id and, for colours, textures and plants, as the first item of the
    // category, from which FillSymbar counts up. For objects it picks the folder.
    uint32_t id;
    // Stays 0 where no fill reads it: a colour scheme has 12 tiles, and objects are counted from
    // the files found.
    uint32_t count;  // textures and plants
};

// Ids are starting indexes into the palette, so Fall Colors covers 36 to 47. Winter Colors starts
// at 0, but a menu result of 0 means no choice, so its id is 1 and TakeCategory turns it back into
// 0.
constexpr Category kColourSchemes[] = {{"Winter Colors", 1, 0},  {"Spring Colors", 12, 0},
                                       {"Summer Colors", 24, 0}, {"Fall Colors", 36, 0},
                                       {nullptr, 0, 0},          {"Contemporary", 48, 0},
                                       {"Gray Tones", 60, 0}};

// Id and count span a run of texture ids: Brick is 850 to 915, Wood 1500 to 1517. A larger count
// must stop short of the next category's id, here 1525 for Wood Deck.
constexpr Category kTextureCategories[] = {
    {"Brick", 850, 66},        {"Siding", 1300, 28},  {"Stone", 1350, 19},
    {"Stucco", 1400, 4},       {"Block", 800, 11},    {nullptr, 0, 0},
    {"Tile", 1450, 32},        {nullptr, 0, 0},       {"Wood", 1500, 18},
    {"Wood Deck", 1525, 19},   {nullptr, 0, 0},       {"Mulch/Gravel", 1100, 17},
    {"Paver Brick", 1200, 10}, {"Concrete", 950, 6},  {"Ground Covering", 1150, 16},
    {nullptr, 0, 0},           {"Roofing", 1250, 16}, {nullptr, 0, 0},
    {"Sky", 1550, 1}};

// These ids must agree with the cases in ObjectFolder, where 1 takes the default.
constexpr Category kObjectCategories[] = {
    {"Exterior", 1, 0}, {"Furniture", 2, 0}, {"Playground", 3, 0}, {"Pools/Hottubs", 4, 0}};

// Shrubs run from 300 to 326, Annuals from 400 to 425 and Trees from 500 to 551.
constexpr Category kPlantGroups[] = {{"Trees", 500, 52}, {"Shrubs", 300, 27}, {"Annuals", 400, 26}};

template <size_t N>
HMENU BuildMenu(const Category (&items)[N], uint32_t checked) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (const Category& c : items) {
        if (!c.text)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING, c.id, c.text);
    }
    // The id to tick must be the one used in the menu, not the stored value; the two differ for
    // the first colour scheme.
    CheckMenu(menu, checked, true);
    return menu;
}

template <size_t N>
uint32_t CountOf(const Category (&items)[N], uint32_t id) {
    for (const Category& c : items)
        if (c.text && c.id == id) return c.count;
    // An unknown id counts as empty, so the next fill makes no tiles for it.
    return 0;
}

HMENU MenuOfTool() {
    switch (gPaletteTool) {
        case 5246: return BuildMenu(kColourSchemes, gColorScheme == 0 ? 1 : gColorScheme);
        case 5247: return BuildMenu(kTextureCategories, gTextureCategory);
        case 5248: return BuildMenu(kObjectCategories, gObjectCategory);
        case 5251: return BuildMenu(kPlantGroups, gPlantCategory);
        default: return nullptr;
    }
}

// The mode of a palette tool, 0 for another id.
uint16_t ModeOfTool(int16_t tool) {
    // The tool ids have to match those in MenuOfTool. A tool with a menu but no mode here would
    // have its choice ignored by both TakeCategory and ChoosePaletteToolAgain.
    switch (tool) {
        case 5246: return PALETTE_COLORS;
        case 5247: return PALETTE_TEXTURES;
        case 5248: return PALETTE_OBJECTS;
        case 5251: return PALETTE_PLANTS;
        default: return 0;
    }
}

// A category chosen from the menu: taken when it differs from the current one.
void TakeCategory(uint32_t choice) {
    const uint16_t mode = ModeOfTool(gPaletteTool);
    uint32_t* current = nullptr;
    uint32_t value = choice;
    switch (mode) {
        case PALETTE_COLORS:
            current = &gColorScheme;
            if (choice == 1) value = 0;
            break;
        case PALETTE_TEXTURES: current = &gTextureCategory; break;
        case PALETTE_OBJECTS: current = &gObjectCategory; break;
        case PALETTE_PLANTS: current = &gPlantCategory; break;
        default: return;
    }
    // Choosing the current category again keeps its scroll offset and selection.
    if (value == *current) return;
    *current = value;
    // Offset and selection describe tiles of the old category, so both are dropped before the new
    // one is filled in.
    gSymbarScroll[mode - 1] = 0;
    gSymbarSelection[SymbarSelectionSlot(mode)] = kNone;
    // FillSymbar takes its tile count from this global, so it must change along with the category:
    // choosing Stone (1350) sets it to 19.
    if (mode == PALETTE_TEXTURES) gTextureCount = CountOf(kTextureCategories, value);
    if (mode == PALETTE_PLANTS) gPlantCount = CountOf(kPlantGroups, value);
}

// Chooses the current palette tool again: its mode, its remembered entry, a
// new fill, and the symbol bar in place of a visible preset strip.
void ChoosePaletteToolAgain() {
    const uint16_t mode = ModeOfTool(gPaletteTool);
    if (!mode) return;
    // Mode and selection must be in place before the fill: FillSymbar picks its range by the mode,
    // and the new tiles frame the selected entry when they paint.
    gSymbarMode = mode;
    gSelectedPaletteEntry = gSymbarSelection[SymbarSelectionSlot(mode)];
    if (mode == PALETTE_OBJECTS)
        FillObjectSymbar();
    else
        FillSymbar();
    // A fill shows the symbol bar again only if it was visible before. When the preset strip has
    // its place, the bar has to be shown here.
    if (gPopListWindow && IsWindowVisible(gPopListWindow) && gSymbarWindow) {
        ShowWindow(gSymbarWindow, SW_SHOWNOACTIVATE);
        SetWindowPos(gSymbarWindow, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(gPopListWindow, SW_HIDE);
    }
}

const char* ObjectFolder(uint32_t category) {
    switch (category) {
        case 2: return "\\Furniture";
        case 3: return "\\Playground";
        case 4: return "\\Pools";
        // Covers category 1 and any unknown value.
        default: return "\\Exterior";
    }
}

}  // namespace

// Puts a tile's tip into the status help. It works out a key for the tile and stops if that key is
// already the hot one, so repeated calls over one tile do not read the description file again. A
// null tile, a tile without a record or missing settings leave the status as it is.
void ShowSymEntryTip(HWND tile) {
    SymEntryRecord* record = tile ? RecordOf(tile) : nullptr;
    const DesignSettings* s = CurrentSettings();
    if (!record || !s) return;
    // An object without a description file goes back to the default status, and the hot key stays
    // unchanged.
    if (record->kind == SYMENTRY_OBJECT && !record->descriptionPath) {
        if (gLastStatusId != -1) gView3DUpcalls.SetStatusHelp(-1);
        return;
    }
    int32_t key = 0;
    switch (record->kind) {
        case SYMENTRY_COLOR:
            if (record->colorIndex >= DS_PALETTE_COUNT) return;
            // Colours are keyed by their value, so two tiles of equal colour count as the same;
            // their tip is the same text anyway.
            key = int32_t(PaletteColour(s, record->colorIndex));
            break;
        // Object records have no item id, so the entry number tells them apart.
        case SYMENTRY_OBJECT: key = int32_t(record->entry); break;
        default: key = int32_t(record->itemId); break;
    }
    if (key == gHotSymEntry) return;
    std::string tip;
    char path[MAX_PATH + 64] = "";
    switch (record->kind) {
        case SYMENTRY_COLOR:
            tip = "Double-click to edit color, click and drag to apply color";
            break;
        case SYMENTRY_TEXTURE:
            GetTextureInfoPath(record->itemId, path, sizeof(path));
            tip = DescriptionKey(path, "Name", 250);
            break;
        case SYMENTRY_PLANT:
            GetTextureInfoPath(record->itemId, path, sizeof(path));
            tip = DescriptionKey(path, "CommonName", STATUS_TEXT_SIZE - 1);
            break;
        // The check at the top has already turned away objects without a description path.
        default: tip = DescriptionKey(record->descriptionPath, "ObjectName", STATUS_TEXT_SIZE - 1);
    }
    gLastStatusId = -1;
    gHotSymEntry = key;
    // The text must be in the buffer before the status upcall below. The "%s" format keeps percent
    // signs from a description file literal, and longer text is cut to fit.
    std::snprintf(gStatusHintText, sizeof(gStatusHintText), "%s", tip.c_str());
    gStatusTextBuffer[0] = 0;
    gView3DUpcalls.SetStatusHelp(-4);
}

LRESULT CALLBACK SymbarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            gStatusMessageText[0] = 0;
            gStatusTextBuffer[0] = 0;
            gStatusHintText[0] = 0;
            InitDIB();
            return 0;
        case WM_SIZE:
            // The scroll range depends on the client height, so a new size means a complete
            // refill. Object mode needs its own fill because its tiles come from files.
            if (gSymbarMode == PALETTE_OBJECTS)
                FillObjectSymbar();
            else
                FillSymbar();
            return 0;
        case WM_MOUSEMOVE:
            ClearHotToolButton();
            // The mouse is on the strip itself and not on a tile. Forgetting the hot entry lets
            // the tip appear again when the mouse returns to the same tile.
            gHotSymEntry = -1;
            if (gLastStatusId != -1) gView3DUpcalls.SetStatusHelp(-1);
            break;
        case WM_NCMOUSEMOVE: ClearHotToolButton(); break;
        case WM_KEYDOWN: gView3DUpcalls.DoKeyDown(wParam, lParam); break;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void FillSymbar() {
    HWND strip = gSymbarWindow;
    if (!strip) return;
    PaintPaletteLabel(0);
    const bool visible = EmptyStrip(strip);
    uint32_t first = 0, count = 0;
    uint16_t kind = 0;
    // Settles the first value, the number of tiles and their kind. Any other mode leaves the count
    // at 0 and so the strip empty.
    switch (gSymbarMode) {
        case PALETTE_COLORS: first = gColorScheme, count = 12, kind = SYMENTRY_COLOR; break;
        case PALETTE_TEXTURES:
            first = gTextureCategory, count = gTextureCount, kind = SYMENTRY_TEXTURE;
            break;
        case PALETTE_PLANTS:
            first = gPlantCategory, count = gPlantCount, kind = SYMENTRY_PLANT;
            break;
        default: break;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // With Spring Colors, first is 12, so the third tile (i = 2) gets palette index 14, y =
        // 103 and entry 3.
        CreateSymEntry(strip, first + i, -1 + kTilePitch * int(i), i + 1, kind);
        ++gSymEntryCount;
    }
    // Has to follow the loop, since the scroll range is computed from gSymEntryCount.
    ApplyScroll(strip, gSymbarMode);
    if (visible) ShowWindow(strip, SW_SHOWNOACTIVATE);
}

void FillObjectSymbar() {
    if (!gAppDirectory[0]) return;
    PaintPaletteLabel(0);
    const std::string folder =
        std::string(gAppDirectory) + "\\Objects" + ObjectFolder(gObjectCategory);
    HWND strip = gSymbarWindow;
    if (!strip) return;
    const bool visible = EmptyStrip(strip);
    // Without a document and a plan window the strip is emptied and stays empty.
    if (gCurrentDocument && gPlanWindow) {
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((folder + "\\*.VOB").c_str(), &found);
        // An invalid handle skips the loop altogether; otherwise the first file comes from
        // FindFirstFileA and the rest from FindNextFileA.
        for (bool more = h != INVALID_HANDLE_VALUE; more; more = FindNextFileA(h, &found)) {
            if (!found.cFileName[0]) continue;
            const std::string object = folder + "\\" + found.cFileName;
            std::string description, preview;
            if (object.size() > 4) {
                // Cutting three characters keeps the dot, so "Chair.VOB" leaves "Chair." to which
                // VOD or VPV is added.
                const std::string stem = object.substr(0, object.size() - 3);
                if (FileExists((stem + "VOD").c_str())) description = stem + "VOD";
                if (FileExists((stem + "VPV").c_str())) preview = stem + "VPV";
            }
            // Entry numbers follow the order in which the files are found, so adding or removing a
            // file can renumber the objects. An empty preview or description becomes a null path
            // in the record, which painting and the tip test for.
            CreateObjectSymEntry(strip, preview.c_str(), object.c_str(), description.c_str(),
                                 -1 + kTilePitch * int(gSymEntryCount), gSymEntryCount + 1,
                                 SYMENTRY_OBJECT);
            ++gSymEntryCount;
        }
        if (h != INVALID_HANDLE_VALUE) FindClose(h);
        ApplyScroll(strip, PALETTE_OBJECTS);
        // Redraws just the strip's own background; the new tiles are windows of their own and get
        // their own paint messages.
        RedrawWindow(strip, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
    }
    if (visible) ShowWindow(strip, SW_SHOWNOACTIVATE);
}

HWND CreateSymEntry(HWND strip, uint32_t value, int y, uint32_t entry, uint16_t kind) {
    // Messages sent during creation reach SymEntryDispatch before there is a record; it passes
    // them to DefWindowProcA.
    HWND tile = CreateStripTile("SymEntryClass", strip, y, entry);
    if (!tile) return nullptr;
    // The class cursor is every tile's: it follows the mode of the last fill.
    HCURSOR cursor =
        kind == SYMENTRY_COLOR || kind == SYMENTRY_TEXTURE ? gFinger3DCursor : gFingerDragCursor;
    if (cursor) SetClassLongPtrA(tile, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(cursor));
    auto* record = static_cast<SymEntryRecord*>(std::calloc(1, sizeof(SymEntryRecord)));
    // A tile without a record stays in the strip but paints nothing and ignores the mouse.
    if (!record) return tile;
    if (kind == SYMENTRY_COLOR)
        record->colorIndex = value;
    else
        record->itemId = value;
    record->kind = kind;
    record->entry = entry;
    // From here on the tile owns the record and frees it in WM_DESTROY.
    SetWindowLongPtrA(tile, 0, reinterpret_cast<LONG_PTR>(record));
    return tile;
}

HWND CreateObjectSymEntry(HWND strip, const char* previewPath, const char* objectPath,
                          const char* descriptionPath, int y, uint32_t entry, uint16_t kind) {
    HWND tile = CreateStripTile("SymEntryClass", strip, y, entry);
    if (!tile) return nullptr;
    if (gFingerDragCursor)
        SetClassLongPtrA(tile, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(gFingerDragCursor));
    auto* record = static_cast<SymEntryRecord*>(std::calloc(1, sizeof(SymEntryRecord)));
    if (!record) return tile;
    record->kind = kind;
    record->entry = entry;
    // The record needs its own copies, because FillObjectSymbar passes strings that end with each
    // turn of its loop.
    record->previewPath = CopyPath(previewPath);
    record->objectPath = CopyPath(objectPath);
    record->descriptionPath = CopyPath(descriptionPath);
    SetWindowLongPtrA(tile, 0, reinterpret_cast<LONG_PTR>(record));
    return tile;
}

void DestroySymEntries(HWND strip) {
    // Leaves gSymEntryCount alone; EmptyStrip resets it.
    DestroyStripTiles(strip);
}

LRESULT CALLBACK SymEntryDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    SymEntryRecord* record = RecordOf(hwnd);
    // Comes before the settings check so that records are freed even when there are no current
    // settings.
    if (msg == WM_DESTROY) {
        if (record) {
            std::free(record->previewPath);
            std::free(record->objectPath);
            std::free(record->descriptionPath);
            std::free(record);
        }
        // Later messages to the dying window, such as WM_NCDESTROY, then find null instead of
        // freed memory.
        SetWindowLongPtrA(hwnd, 0, 0);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    DesignSettings* s = CurrentSettings();
    if (!s || !record) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT:
            if (!GetUpdateRect(hwnd, nullptr, FALSE)) break;
            PaintTile(hwnd, record, s);
            break;
        case WM_KEYDOWN: gView3DUpcalls.DoKeyDown(wParam, lParam); break;
        case WM_MOUSEMOVE:
            ClearHotToolButton();
            HandleMouse(record, hwnd, msg, lParam, s);
            Set(s, DS_MODIFIED, 1);
            return 0;
        case WM_LBUTTONDOWN:
            gPaletteMenuBusy = 0;
            ClearHotToolButton();
            // Selecting comes before the drag handler, so the frame has already moved when the
            // handler runs. A mode without a selection slot passes null and nothing is remembered.
            SelectStripTile(hwnd, record->entry,
                            SymbarSelectionSlot(gSymbarMode) >= 0
                                ? &gSymbarSelection[SymbarSelectionSlot(gSymbarMode)]
                                : nullptr);
            HandleMouse(record, hwnd, msg, lParam, s);
            Set(s, DS_MODIFIED, 1);
            return 0;
        case WM_LBUTTONUP:
            HandleMouse(record, hwnd, msg, lParam, s);
            Set(s, DS_MODIFIED, 1);
            return 0;
        case WM_LBUTTONDBLCLK: EditColour(hwnd, record, s); return 0;
        case WM_RBUTTONDOWN:
            // A right press during a left drag is left to the default handling, so no second drag
            // starts.
            if (LeftColorDragActive()) break;
            // Only textures and colours have a right-button drag; objects and plants fall through
            // both tests.
            if (record->kind == SYMENTRY_TEXTURE)
                RightDragColorOrTexture(record->itemId, hwnd, msg, lParam);
            else if (record->kind == SYMENTRY_COLOR && record->colorIndex < DS_PALETTE_COUNT)
                RightDragColorOrTexture(PaletteColour(s, record->colorIndex), hwnd, msg, lParam);
            Set(s, DS_MODIFIED, 1);
            return 0;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void DoSymbarCategoryMenu(const RECT* label) {
    if (!label || !CurrentSettings() || !gFrameWindow) return;
    // Blocks for the user's choice; the menu is null when the current tool has no categories.
    const int choice = TrackPaletteLabelMenu(label, MenuOfTool());
    if (choice <= 0) {
        // A dismissed menu leads to no refill, and it is the fills that otherwise repaint the
        // label, so that happens here.
        PaintPaletteLabel(0);
        gPaletteMenuBusy = 0;
        return;
    }
    TakeCategory(uint32_t(choice));
    // Runs even if the category is unchanged, so the strip is refilled and shown in either case.
    ChoosePaletteToolAgain();
    gPaletteMenuBusy = 0;
}
