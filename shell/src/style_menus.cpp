// The style pop-up of the drawing tool whose presets the strip shows: wall
// thicknesses, door and window kinds, roof pitches, stair and railing
// shapes, materials and fence types, each with a Custom entry that opens the
// tool's settings dialog. A choice sets the defaults the tool gives new
// objects, remembers the style in the tool's slot and lays the strip out again.
#include "shell/style_menus.h"

#include <cstdint>
#include <initializer_list>
#include <span>

#include "dialogs/dialogs.h"
#include "frame_shared/drawing.h"
#include "model/document.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/units.h"
#include "palettes/palettes.h"
#include "shell/shell.h"
#include "shell/tool_windows.h"
#include "tools/tools.h"

namespace {

// Lies above the preset ids of the lists below, so the range checks on presets reject it.
// Functions that offer a settings dialog therefore test for it first.
constexpr uint32_t ITEM_CUSTOM = 1000;
// ApplyWall divides its menu at this id: lower ids are thicknesses, this one switches the strip to
// rooms.
constexpr uint32_t ITEM_ROOMS = 102;

// The style slots of gToolStyle.
enum Slot {
    // The values are indexes into gToolStyle and do not follow the order of the menus, so a slot
    // must be named, never worked out from the tool number.
    SLOT_WALL_THICKNESS = 0,
    SLOT_WALL_ROOMS = 1,
    SLOT_DOOR = 2,
    SLOT_WINDOW = 3,
    SLOT_ROOF = 4,
    SLOT_FLOORING = 5,
    SLOT_PATHWAY = 6,
    SLOT_FENCE = 7,
    SLOT_GATE = 8,
    SLOT_TOPOGRAPHY = 9,
    SLOT_CAD = 10,
    SLOT_FILL = 11,
    SLOT_EDGING = 12,
    SLOT_STAIR = 13,
    SLOT_RAILING = 14,
    SLOT_DECK = 15,
};

// The id serves both as the menu command and, for presets, as the value kept in the tool's slot.
// Renumbering an item means changing its Apply function too, since those compute sizes, textures
// and settings from the number.
struct Item {
    uint32_t id;  // 0: a separator
    const char* text;
};

// Id 0 marks the entry as a separator in BuildStyleMenu, so no real item may use it. It also could
// not be chosen, because DoToolStyleMenu acts on results above 0.
constexpr Item SEPARATOR{0, nullptr};

// A tool's strip starts again at its top with no tile selected.
void ResetStrip(uint16_t tool) {
    // The subtraction is done in int, so a tool numbered below TOOL_WALL gives a negative index
    // and is turned away instead of wrapping to a large one.
    int i = tool - TOOL_WALL;
    if (i < 0 || i >= 16) return;
    gPresetScroll[i] = 0;
    // All bits set stands for no selection, since 0 is a possible tile index.
    gPresetSelection[i] = 0xFFFFFFFFu;
}

// ---- Walls -----------------------------------------------------------------

void ApplyWall(DesignSettings* s, uint32_t item) {
    // The custom id is 1000 and so above ITEM_ROOMS. It has to be named here, or it would be taken
    // for a choice of the rooms strip.
    if (item < ITEM_ROOMS || item == ITEM_CUSTOM) {
        // Choosing the current thickness again changes nothing, but Custom is let through so that
        // its dialog can be opened repeatedly. Custom is also stored in the slot, which moves the
        // check mark to it and makes a later preset count as a change.
        if (item == gToolStyle[SLOT_WALL_THICKNESS] && item != ITEM_CUSTOM) return;
        gToolStyle[SLOT_WALL_THICKNESS] = item;
        if (item == ITEM_CUSTOM) {
            DoCustomWallDialog(s);
            return;
        }
        if (item < 1 || item > 6) return;
        // 2, 4, ... 12 inches, in the design's unit.
        float thickness = InchesToUnits(2.0f * static_cast<float>(item), s);
        // Items 1 to 6 become buttons 8 to 13. The 6 inch wall, item 3, gives button 10 and a
        // thickness of 2 * 3 = 6 inches.
        Set(s, DS_WALL_THICKNESS_BUTTON, static_cast<uint16_t>(7 + item));
        Set(s, DS_WALL_THICKNESS, thickness);
        // The two thickest presets, 10 and 12 inches, are also recorded as the custom thickness;
        // the thinner ones leave that setting alone.
        if (item >= 5) Set(s, DS_WALL_CUSTOM_THICKNESS, thickness);
        return;
    }
    // Rooms have a slot of their own, so the thickness chosen before stays in force and keeps its
    // check mark.
    if (item == gToolStyle[SLOT_WALL_ROOMS]) return;
    gToolStyle[SLOT_WALL_ROOMS] = item;
    ResetStrip(TOOL_WALL);
}

// ---- Doors and windows ------------------------------------------------------

void ApplyDoor(DesignSettings* s, uint32_t item) {
    // The slot is compared first, so choosing the current style again does not scroll the strip
    // back or overwrite sizes the user has changed since.
    if (item == gToolStyle[SLOT_DOOR]) return;
    if (item == ITEM_CUSTOM) {
        // Custom returns before the slot is written, so this function leaves the preset remembered
        // there and the strip's position as they were.
        DoCustomDoorDialog(s);
        return;
    }
    if (item < 1 || item > 9) return;
    gToolStyle[SLOT_DOOR] = item;
    ResetStrip(TOOL_DOOR);
    // Stain and paint alternate, with stain on the odd items. The limit of 7 keeps out the garage
    // door, which is item 9 and odd but has no stained form.
    bool stained = item <= 7 && item % 2 == 1;
    gDoorMaterial = stained ? 1502 : 0;
    struct Door {
        uint16_t type;
        float width, height, trim;
    };
    // Each step covers a stain and paint pair, and the second covers two pairs: interior and
    // exterior doors share type 501 and its sizes. Item 5, a stained exterior door, thus gets type
    // 501, 30 by 80 inches, with a trim of 3.
    Door d = item <= 2   ? Door{500, 30.0f, 80.0f, 3.0f}
             : item <= 6 ? Door{501, 30.0f, 80.0f, 3.0f}
             : item <= 8 ? Door{502, 72.0f, 80.0f, 2.0f}
                         : Door{503, 72.0f, 80.0f, 4.0f};
    // The sizes are inches, given in the design's unit.
    Set(s, DS_DOOR_TYPE, d.type);
    Set(s, DS_DOOR_WIDTH, InchesToUnits(d.width, s));
    Set(s, DS_DOOR_HEIGHT, InchesToUnits(d.height, s));
    Set(s, DS_DOOR_TRIM_WIDTH, InchesToUnits(d.trim, s));
}

// A window preset changes the material, the slot and the strip, but no design setting; the
// settings are needed just for the custom dialog.
void ApplyWindow(DesignSettings* s, uint32_t item) {
    if (item == gToolStyle[SLOT_WINDOW]) return;
    if (item == ITEM_CUSTOM) {
        DoCustomWindowDialog(s);
        return;
    }
    if (item < 1 || item > 4) return;
    // The odd items, 1 and 3, are the wood windows and take material 1502; the aluminum and vinyl
    // ones, 2 and 4, take 0.
    gWindowMaterial = item % 2 == 1 ? 1502 : 0;
    gToolStyle[SLOT_WINDOW] = item;
    ResetStrip(TOOL_WINDOW);
}

// ---- Roofs, stairs and railings ----------------------------------------------

void ApplyRoof(DesignSettings* s, uint32_t item) {
    if (item == gToolStyle[SLOT_ROOF]) return;
    if (item == ITEM_CUSTOM) {
        DoCustomRoofDialog(s);
        return;
    }
    // The ceiling kind is a setting of its own and does not go into the roof slot. Storing 6 or 7
    // there would lose the pitch that the menu has to check as well.
    if (item == 6 || item == 7) {
        Set(s, DS_CATHEDRAL_CEILING, item == 7 ? 1 : 0);
        return;
    }
    if (item < 1 || item > 5) return;
    gToolStyle[SLOT_ROOF] = item;  // the roof strip keeps its place
    // Items 1 to 5 become buttons 9 to 13, and the pitch is the rise over 12. Item 3 gives button
    // 11 and 2 + 2 * 3 = 8, the 8:12 roof.
    Set(s, DS_ROOF_PITCH_BUTTON, static_cast<uint16_t>(8 + item));
    Set(s, DS_ROOF_PITCH, 2.0f + 2.0f * static_cast<float>(item));
}

// Straight (1) or curved (2) stairs and railings.
void ApplyShape(DesignSettings* s, uint32_t item, Slot slot, uint16_t tool, uint16_t* mode,
                int (*custom)(DesignSettings*)) {
    // Stairs and railings differ in their slot, strip, mode variable and dialog, which the caller
    // passes in. The four must belong to the same tool, or one tool's choice would alter the
    // other.
    if (item == gToolStyle[slot]) return;
    if (item == ITEM_CUSTOM) {
        custom(s);
        return;
    }
    // The item is written to the mode unchanged, so the menu ids 1 and 2 are also the mode values.
    if (item != 1 && item != 2) return;
    gToolStyle[slot] = item;
    ResetStrip(tool);
    *mode = static_cast<uint16_t>(item);
}

// ---- Materials -----------------------------------------------------------------

void ApplyFlooring(uint32_t item) {
    // The one flooring entry has id 2, so any other id is ignored, and once it is stored choosing
    // it again has no effect.
    if (item == gToolStyle[SLOT_FLOORING] || item != 2) return;
    gToolStyle[SLOT_FLOORING] = item;
    ResetStrip(TOOL_FLOORING);
    gFlooringTexture = 1115;
}

void ApplyPathway(DesignSettings* s, uint32_t item) {
    if (item == gToolStyle[SLOT_PATHWAY]) return;
    if (item == ITEM_CUSTOM) {
        DoCustomPathwayDialog(s);
        return;
    }
    if (item < 1 || item > 10) return;
    gToolStyle[SLOT_PATHWAY] = item;
    ResetStrip(TOOL_PATHWAY);
    // Concrete, asphalt, brick, gravel, natural: sidewalks 1 to 5, driveways 6 to 10.
    static constexpr uint32_t kTexture[5] = {1103, 955, 1203, 1106, 1115};
    // Sidewalks are 36 wide and driveways 120.
    gPathwayWidth = item <= 5 ? 36.0f : 120.0f;
    // Both groups list the materials in the same order, so the remainder picks the texture. Item
    // 8, the brick driveway, gives (8 - 1) % 5 = 2 and so 1203, just as item 3 does.
    gPathwayTexture = kTexture[(item - 1) % 5];
}

// A choice of a list of materials: slot, strip and texture by item 1 to n.
void ApplyMaterial(uint32_t item, Slot slot, uint16_t tool, uint32_t* texture,
                   std::initializer_list<uint32_t> textures) {
    // The length of the list sets the highest valid item, so a new material needs an entry both
    // here and in the menu, at the same position. Item 0 is refused before the subtraction below
    // could wrap around.
    if (item == gToolStyle[slot] || item < 1 || item > textures.size()) return;
    gToolStyle[slot] = item;
    ResetStrip(tool);
    *texture = textures.begin()[item - 1];
}

void ApplyFence(DesignSettings* s, uint32_t item) {
    if (item == gToolStyle[SLOT_FENCE]) return;
    // Fences are looked up by id, not by position, because their ids have a gap and their styles
    // do not rise with them.
    struct Fence {
        uint32_t item;
        uint16_t style;
        uint32_t texture;
    };
    static constexpr Fence kFences[] = {
        {1, 703, 1512}, {3, 700, 0}, {4, 701, 1502}, {5, 702, 1514}};
    // An id that is not in the table, such as 2 or 1000, runs through the loop and leaves the
    // slot, strip and settings untouched.
    for (const Fence& f : kFences) {
        if (f.item != item) continue;
        gToolStyle[SLOT_FENCE] = item;
        ResetStrip(TOOL_FENCE);
        Set(s, DS_FENCE_STYLE, f.style);
        gFenceTexture = f.texture;
        return;
    }
}

// ---- Gates, topography, CAD and decks ------------------------------------------------

void ApplyGate(DesignSettings* s, uint32_t item) {
    // Gates have no presets, so this function never writes the slot; the dialog does the work.
    if (item == gToolStyle[SLOT_GATE]) return;
    if (item == ITEM_CUSTOM) DoCustomGateDialog(s);
}

void ApplyTopography(DesignSettings* s, uint32_t item) {
    if (item == gToolStyle[SLOT_TOPOGRAPHY] || item != ITEM_CUSTOM) return;
    // The dialog works on a copy, and the tool's height is replaced only when the dialog reports
    // success, so a refused dialog leaves it unchanged.
    float height = gTopographyHeight;
    if (DoCustomTopographyDialog(s, &height)) gTopographyHeight = height;
}

void ApplyCad(uint32_t item) {
    if (item == gToolStyle[SLOT_CAD] || item != 1) return;
    gToolStyle[SLOT_CAD] = item;
    // Just the scroll position goes back to the top; unlike ResetStrip, this keeps the selected
    // tile.
    gPresetScroll[TOOL_CAD - TOOL_WALL] = 0;
}

void ApplyDeck(DesignSettings* s, uint32_t item) {
    if (item == gToolStyle[SLOT_DECK]) return;
    if (item == ITEM_CUSTOM) {
        DoDeckElevationDialog(s);
        return;
    }
    // The one preset records the style and resets the strip without writing any deck setting.
    if (item != 1) return;
    gToolStyle[SLOT_DECK] = item;
    ResetStrip(TOOL_DECK);
}

// ---- The menus ---------------------------------------------------------------------

// The items of each tool's menu and the slots whose item bears the check mark.
struct StyleMenu {
    // Both spans view the constant arrays below, which last as long as the program, so a StyleMenu
    // can be returned by value without copying them. An empty list of items means that the tool
    // has no menu.
    std::span<const Item> items;
    std::span<const int> checkedSlots;
};

constexpr Item kWallItems[] = {
    {1, "2\" Walls"},  {2, "4\" Walls"},     {3, "6\" Walls"}, {4, "8\" Walls"},
    {5, "10\" Walls"}, {6, "12\" Walls"},    SEPARATOR,        {ITEM_CUSTOM, "Custom Wall..."},
    SEPARATOR,         {ITEM_ROOMS, "Rooms"}};
// Two slots give the wall menu two check marks, one for the thickness or Custom and one for the
// rooms.
constexpr int kWallSlots[] = {SLOT_WALL_THICKNESS, SLOT_WALL_ROOMS};
// ApplyDoor tells stain from paint by whether the id is odd, so a new door cannot simply be
// numbered in between.
constexpr Item kDoorItems[] = {{1, "Cased Openings (Stain)"},
                               {2, "Cased Openings (Paint)"},
                               SEPARATOR,
                               {3, "Interior Doors (Stain)"},
                               {4, "Interior Doors (Paint)"},
                               SEPARATOR,
                               {5, "Exterior Doors (Stain)"},
                               {6, "Exterior Doors (Paint)"},
                               SEPARATOR,
                               {7, "Sliding Glass Doors (Stain)"},
                               {8, "Sliding Glass Doors (Paint)"},
                               SEPARATOR,
                               {9, "Garage Doors"},
                               SEPARATOR,
                               {ITEM_CUSTOM, "Custom Door..."}};
constexpr int kDoorSlots[] = {SLOT_DOOR};
constexpr Item kWindowItems[] = {
    {1, "Wood Double Hung Windows"},  {2, "Aluminum/Vinyl Double Hung Windows"}, SEPARATOR,
    {3, "Wood Casement Windows"},     {4, "Aluminum/Vinyl Casement Windows"},    SEPARATOR,
    {ITEM_CUSTOM, "Custom Window..."}};
constexpr int kWindowSlots[] = {SLOT_WINDOW};
// Ids 6 and 7 are the ceiling choice, which BuildStyleMenu checks from the settings and not from
// the slot.
constexpr Item kRoofItems[] = {{1, "4:12 Pitch"},   {2, "6:12 Pitch"},
                               {3, "8:12 Pitch"},   {4, "10:12 Pitch"},
                               {5, "12:12 Pitch"},  SEPARATOR,
                               {6, "Flat Ceiling"}, {7, "Cathedral Ceiling"},
                               SEPARATOR,           {ITEM_CUSTOM, "Custom Roof..."}};
constexpr int kRoofSlots[] = {SLOT_ROOF};
constexpr Item kStairItems[] = {{1, "Straight Staircase"},
                                {2, "Curved Staircase"},
                                SEPARATOR,
                                {ITEM_CUSTOM, "Custom Staircase..."}};
constexpr int kStairSlots[] = {SLOT_STAIR};
constexpr Item kRailingItems[] = {
    {1, "Straight Railing"}, {2, "Curved Railing"}, SEPARATOR, {ITEM_CUSTOM, "Custom Railing..."}};
constexpr int kRailingSlots[] = {SLOT_RAILING};
constexpr Item kFlooringItems[] = {{2, "Exterior Ground Covering"}};
constexpr int kFlooringSlots[] = {SLOT_FLOORING};
// The driveways must repeat the five sidewalk materials in the same order, five ids later, for
// ApplyPathway to find the texture.
constexpr Item kPathwayItems[] = {
    {1, "Concrete Sidewalks"},         {2, "Asphalt Sidewalks"},  {3, "Brick Sidewalks"},
    {4, "Gravel Sidewalks"},           {5, "Natural Sidewalks"},  SEPARATOR,
    {6, "Concrete Driveways"},         {7, "Asphalt Driveways"},  {8, "Brick Driveways"},
    {9, "Gravel Driveways"},           {10, "Natural Driveways"}, SEPARATOR,
    {ITEM_CUSTOM, "Custom Pathway..."}};
constexpr int kPathwaySlots[] = {SLOT_PATHWAY};
// The order matches the texture list passed in ApplyChoice, where item 5, the pond, takes the
// fifth texture, 1113.
constexpr Item kFillRegionItems[] = {
    {1, "Dirt Fill"}, {2, "Mulch Fill"}, {3, "Gravel Fill"}, {4, "Sand Fill"}, {5, "Pond"}};
constexpr int kFillRegionSlots[] = {SLOT_FILL};
constexpr Item kEdgingItems[] = {{1, "Pine Edging"}, {2, "Cedar Edging"}, {3, "Painted Edging"}};
constexpr int kEdgingSlots[] = {SLOT_EDGING};
constexpr Item kFenceItems[] = {
    {1, "Privacy Fences"}, {3, "Picket Fences"}, {4, "Ranch Fences"}, {5, "Split-Rail Fences"}};
constexpr int kFenceSlots[] = {SLOT_FENCE};
constexpr Item kGateItems[] = {{ITEM_CUSTOM, "Custom Gate..."}};
constexpr int kGateSlots[] = {SLOT_GATE};
constexpr Item kTopographyItems[] = {{ITEM_CUSTOM, "Custom Topography..."}};
constexpr int kTopographySlots[] = {SLOT_TOPOGRAPHY};
constexpr Item kCadItems[] = {{1, "2D CAD Geometry"}};
constexpr int kCadSlots[] = {SLOT_CAD};
constexpr Item kDeckItems[] = {{1, "Decks"}, SEPARATOR, {ITEM_CUSTOM, "Custom Deck..."}};
constexpr int kDeckSlots[] = {SLOT_DECK};

StyleMenu MenuOf(uint16_t tool) {
    switch (tool) {
        case TOOL_WALL: return {kWallItems, kWallSlots};
        case TOOL_DOOR: return {kDoorItems, kDoorSlots};
        case TOOL_WINDOW: return {kWindowItems, kWindowSlots};
        case TOOL_ROOF: return {kRoofItems, kRoofSlots};
        case TOOL_STAIR: return {kStairItems, kStairSlots};
        case TOOL_RAILING: return {kRailingItems, kRailingSlots};
        case TOOL_FLOORING: return {kFlooringItems, kFlooringSlots};
        case TOOL_PATHWAY: return {kPathwayItems, kPathwaySlots};
        case TOOL_FILL_REGION: return {kFillRegionItems, kFillRegionSlots};
        case TOOL_EDGING: return {kEdgingItems, kEdgingSlots};
        case TOOL_FENCE: return {kFenceItems, kFenceSlots};
        case TOOL_GATE: return {kGateItems, kGateSlots};
        case TOOL_TOPOGRAPHY: return {kTopographyItems, kTopographySlots};
        case TOOL_CAD: return {kCadItems, kCadSlots};
        case TOOL_DECK: return {kDeckItems, kDeckSlots};
        // A tool without styles gets two empty spans, which BuildStyleMenu turns into a null menu.
        default: return {};
    }
}

// The settings must not be null for the roof tool, whose ceiling mark is read from them;
// DoToolStyleMenu has checked that before it calls.
HMENU BuildStyleMenu(uint16_t tool, const DesignSettings* s) {
    StyleMenu desc = MenuOf(tool);
    if (desc.items.size() == 0) return nullptr;
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (const Item& item : desc.items) {
        if (item.id == 0)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING, item.id, item.text);
    }
    // The marks are set by item id, so the items have to be in the menu already.
    for (int slot : desc.checkedSlots) CheckMenu(menu, gToolStyle[slot], true);
    // One of the two ceiling entries is checked besides the pitch, so the roof menu shows two
    // marks although it has a single slot.
    if (tool == TOOL_ROOF) CheckMenu(menu, Get(s, DS_CATHEDRAL_CEILING) ? 7 : 6, true);
    return menu;
}

void ApplyChoice(uint16_t tool, DesignSettings* s, uint32_t item) {
    switch (tool) {
        case TOOL_WALL: ApplyWall(s, item); break;
        case TOOL_DOOR: ApplyDoor(s, item); break;
        case TOOL_WINDOW: ApplyWindow(s, item); break;
        case TOOL_ROOF: ApplyRoof(s, item); break;
        case TOOL_STAIR:
            ApplyShape(s, item, SLOT_STAIR, TOOL_STAIR, &gStairMode, DoCustomStaircaseDialog);
            break;
        case TOOL_RAILING:
            ApplyShape(s, item, SLOT_RAILING, TOOL_RAILING, &gRailingMode, DoCustomRailingDialog);
            break;
        case TOOL_FLOORING: ApplyFlooring(item); break;
        case TOOL_PATHWAY: ApplyPathway(s, item); break;
        case TOOL_FILL_REGION:
            // The textures stand in the order of the menu ids, starting at 1.
            ApplyMaterial(item, SLOT_FILL, TOOL_FILL_REGION, &gFillTexture,
                          {1115, 1111, 1109, 1116, 1113});
            break;
        case TOOL_EDGING:
            // Painted edging, item 3, has texture 0, as the painted doors have material 0.
            ApplyMaterial(item, SLOT_EDGING, TOOL_EDGING, &gEdgingTexture, {1502, 1514, 0});
            break;
        case TOOL_FENCE: ApplyFence(s, item); break;
        case TOOL_GATE: ApplyGate(s, item); break;
        case TOOL_TOPOGRAPHY: ApplyTopography(s, item); break;
        case TOOL_CAD: ApplyCad(item); break;
        case TOOL_DECK: ApplyDeck(s, item); break;
        default: break;
    }
}

}  // namespace

void DoToolStyleMenu(const RECT* label) {
    DesignSettings* s = CurrentSettings();
    if (!s || !label || !gFrameWindow) return;
    uint16_t tool = static_cast<uint16_t>(gPaletteTool);
    const int choice = TrackPaletteLabelMenu(label, BuildStyleMenu(tool, s));
    // A result of 0 or less means that nothing was chosen, so the defaults and the strip stay as
    // they are.
    if (choice > 0) {
        // The tools' defaults are the design's settings.
        const SettingsWatch watch;
        // The watch above has to exist before this call, since it is asked afterwards whether the
        // choice changed the settings.
        ApplyChoice(tool, s, static_cast<uint32_t>(choice));
        watch.MarkIfChanged();
        // The layout follows the choice because it depends on the style slot and scroll position
        // that the choice may have changed.
        LayoutPopList(gPopListWindow);
        // When the symbol strip is on screen, the preset strip takes its place, so that the user
        // sees the style just chosen.
        if (gSymbarWindow && IsWindowVisible(gSymbarWindow))
            ShowStripInPlaceOf(gPopListWindow, gSymbarWindow);
    }
    // The label looks flat again whatever the menu ended with.
    PaintPaletteLabel(0);
    // Cleared on both paths, with or without a choice, once the menu is closed and the label
    // repainted.
    gPaletteMenuBusy = 0;
}
