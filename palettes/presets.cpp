// What a preset does: a dropped template is merged into the design; a door,
// window, roof, gate or CAD preset becomes the tool's defaults.
#include "files/files.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/program.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "view3d/upcalls.h"

namespace {

// The trim colours of the stained and the painted presets: (176, 124, 30)
// and (192, 192, 192), each channel times 257.
constexpr RGB16 kStain{45232, 31868, 7710};
constexpr RGB16 kPaint{49344, 49344, 49344};

// Inches, in the order of the preview codes in preset_paths.cpp: entry 7 has code 28, two feet
// eight, hence 32.
constexpr float kCasedWidths[10] = {96, 84, 72, 60, 48, 36, 32, 30, 28, 24};
constexpr float kInteriorWidths[8] = {36, 32, 30, 28, 24, 20, 18, 12};
constexpr float kExteriorWidths[4] = {42, 36, 32, 30};
constexpr float kSlidingWidths[3] = {72, 66, 60};
// The garage codes are whole feet, so 18 becomes 216.
constexpr float kGarageWidths[7] = {216, 192, 180, 144, 120, 108, 96};

// SetDoor checks the entry against count alone, so count must equal the length of the widths
// array.
struct DoorPreset {
    uint16_t type;
    float trim;
    RGB16 colour;
    const float* widths;
    uint32_t count;
};

// Indexed by style - 1. Style 6 is type 501 with a 2 inch painted trim and the four exterior
// widths.
constexpr DoorPreset kDoors[9] = {
    {500, 4.0f, kStain, kCasedWidths, 10},   {500, 2.0f, kPaint, kCasedWidths, 10},
    {501, 4.0f, kStain, kInteriorWidths, 8}, {501, 2.0f, kPaint, kInteriorWidths, 8},
    {501, 4.0f, kStain, kExteriorWidths, 4}, {501, 2.0f, kPaint, kExteriorWidths, 4},
    {502, 4.0f, kStain, kSlidingWidths, 3},  {502, 2.0f, kPaint, kSlidingWidths, 3},
    {503, 3.0f, kStain, kGarageWidths, 7},
};

struct WindowStyle {
    uint16_t columns, rows;
    float trim;
    RGB16 colour;
};

// Indexed by style - 1; the styles differ only in grille and trim, as the sizes come from the
// entry.
constexpr WindowStyle kWindows[4] = {
    {0, 1, 4.0f, kStain}, {0, 1, 2.0f, kPaint}, {3, 3, 4.0f, kStain}, {3, 3, 2.0f, kPaint}};

// The CAD sub-tool of each CAD preset.
constexpr uint16_t kCadSubTools[25] = {3200, 3200, 3201, 3201, 3202, 3202, 3202, 3202, 3203,
                                       3203, 3203, 3203, 3204, 3204, 3204, 3204, 3205, 3205,
                                       3205, 3205, 3206, 3207, 3207, 3207, 3207};

// Entries 5 to 8 give style 3, and 17 and up give 6. Entry 0 would give 1, so SetRoof checks the
// range first.
uint16_t RoofStyleOf(uint32_t entry) {
    if (entry <= 2) return 1;
    if (entry <= 4) return 2;
    if (entry <= 8) return 3;
    if (entry <= 12) return 4;
    if (entry <= 16) return 5;
    return 6;
}

// The presets' sizes are inches: each is set in the design's unit.
void SetDoor(DesignSettings* s, uint16_t style, uint32_t entry) {
    if (style < 1 || style > 9) return;
    const DoorPreset& d = kDoors[style - 1];
    Set(s, DS_DOOR_TYPE, d.type);
    Set(s, DS_DOOR_TRIM_WIDTH, InchesToUnits(d.trim, s));
    Set(s, DS_DOOR_TRIM_COLOR, d.colour);
    // Type and trim are already set at this point; an entry out of range leaves only the width and
    // height as they were.
    if (entry < 1 || entry > d.count) return;
    Set(s, DS_DOOR_WIDTH, InchesToUnits(d.widths[entry - 1], s));
    Set(s, DS_DOOR_HEIGHT, InchesToUnits(style == 9 ? 84.0f : 80.0f, s));
}

void SetWindow(DesignSettings* s, uint16_t style, uint32_t entry) {
    if (style >= 1 && style <= 4) {
        const WindowStyle& w = kWindows[style - 1];
        Set(s, DS_WINDOW_TYPE, 600);
        Set(s, DS_WINDOW_GRILLE1, w.columns);
        Set(s, DS_WINDOW_GRILLE2, w.rows);
        Set(s, DS_WINDOW_TRIM_WIDTH, InchesToUnits(w.trim, s));
        Set(s, DS_WINDOW_TRIM_COLOR, w.colour);
    }
    if (entry < 1 || entry > 25) return;
    // The 25 entries form a 5 by 5 grid, the column choosing the width, the row the height and
    // elevation. Entry 8 has c = 2 and r = 1: 48 wide, 60 high, at elevation 18.
    const int c = int(entry - 1) % 5, r = int(entry - 1) / 5;
    Set(s, DS_WINDOW_WIDTH, InchesToUnits(float(72 - 12 * c), s));
    Set(s, DS_WINDOW_HEIGHT, InchesToUnits(float(72 - 12 * r), s));
    Set(s, DS_WINDOW_ELEVATION, InchesToUnits(float(12 + 6 * r), s));
}

void SetRoof(DesignSettings* s, uint16_t style, uint32_t entry) {
    // Styles 1 to 5 give pitches 4 to 12 in steps of 2; style 3 gives 8. The entry independently
    // chooses the roof's form.
    if (style >= 1 && style <= 5) Set(s, DS_ROOF_PITCH, float(2 + 2 * style));
    if (entry >= 1 && entry <= 18) SetRoofStyleLow(s, RoofStyleOf(entry));
}

// A door, window or gate preset dropped on the lot: its defaults are set and
// the tool, current since the press on the tile, places the opening where a
// press is posted to the plan.
void PlaceOpeningPreset(HWND tile, uint16_t style, uint32_t entry) {
    POINT cursor{};
    // Read before the animation, which takes time: the press must go where the cursor was at the
    // drop, not where it has moved since.
    GetCursorPos(&cursor);
    float size = 0;
    SetToolPreset(uint16_t(gPaletteTool), style, entry, &size);
    // The animation grows to a square as wide as the opening, in points rounded to the nearest
    // whole.
    const int side = int(size + 0.5f);
    const RECT r{0, 0, side, side};
    const POINT from = TileCentreOnScreen(tile);
    AnimateZoomRect(from.x, from.y, gPresetDropPoint.x, gPresetDropPoint.y, &r);
    if (!gPlanWindow) return;
    ClearHotToolButton();
    if (gLastStatusId != -1) gView3DUpcalls.SetStatusHelp(-1);
    ScreenToClient(gPlanWindow, &cursor);
    // Posted, not sent, so the tile finishes handling its release before the plan sees the press.
    // The 16-bit casts keep the sign of negative coordinates.
    PostMessageA(gPlanWindow, WM_LBUTTONDOWN, 0,
                 MAKELPARAM(uint16_t(int16_t(cursor.x)), uint16_t(int16_t(cursor.y))));
}

}  // namespace

// True means that a template was handed to the reader, not that reading it succeeded. False tells
// DropPreset to skip its own animation and moves, as nothing was inserted for it to place.
bool InsertPresetTemplate(HWND tile, uint16_t style, uint32_t entry, const POINT* dropPoint) {
    if (!gAppDirectory[0] || !dropPoint || !tile) return false;
    const int16_t tool = gPaletteTool;
    if (tool == 3001 || tool == 3002 || tool == 3011) {
        PlaceOpeningPreset(tile, style, entry);
        return false;
    }
    // A CAD preset does both: it sets the sub-tool here and then goes on to read its template.
    if (tool == 3013) {
        float size = 0;
        SetToolPreset(3013, style, entry, &size);
    }
    // A wall preset needs a working layer, so without one nothing is read.
    if (tool == 3000) {
        const DocumentRecord* doc = gCurrentDocument;
        if (!doc || !doc->workingLayer || !doc->settings) return false;
    }
    char path[MAX_PATH + 64] = "";
    GetPresetTemplatePath(tool, style, entry, path, sizeof(path));
    TemplateFileRead(path);
    return true;
}

// Sets the preset's defaults and gives the opening's width in points through size, or 5 for tools
// that have none. A null size makes the call do nothing, so callers without use for it still pass
// a variable.
void SetToolPreset(uint16_t tool, uint16_t style, uint32_t entry, float* size) {
    DesignSettings* s = CurrentSettings();
    if (!s || !size) return;
    *size = 5.0f;
    switch (tool) {
        case 3001:
            // The width is read back from the settings afterwards, so an entry out of range
            // reports the width already in force.
            SetDoor(s, style, entry);
            *size = UnitsToPoints(Get(s, DS_DOOR_WIDTH), s, 1);
            break;
        case 3002:
            SetWindow(s, style, entry);
            *size = UnitsToPoints(Get(s, DS_WINDOW_WIDTH), s, 1);
            break;
        case 3003: SetRoof(s, style, entry); break;
        case 3011: {
            static constexpr float kGateWidths[6] = {36, 48, 60, 72, 84, 96};
            // The gate's style plays no part: entry 3 is 60 inches in each of them.
            if (entry >= 1 && entry <= 6)
                Set(s, DS_GATE_WIDTH, InchesToUnits(kGateWidths[entry - 1], s));
            *size = UnitsToPoints(Get(s, DS_GATE_WIDTH), s, 1);
            break;
        }
        case 3013:
            // This changes the palette's shared sub-tool, not a design setting: entry 21 selects
            // 3206.
            if (entry >= 1 && entry <= 25) gCadSubTool = kCadSubTools[entry - 1];
            break;
        default: break;
    }
}
