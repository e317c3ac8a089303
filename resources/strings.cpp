// The string table: the status-bar help text of every menu command, tool
// button and toolbar button, under the command's own id.
#include "plat/resource_registry.h"

#include <utility>

#include "resources/command_ids.h"
#include "resources/resources.h"

namespace {

// Two tables pair an id with its status-bar text, and RegisterStrings hands each row of both to
// the platform's string table. kCommandHelp takes its ids from the CMD_ constants, while kToolHelp
// writes them as plain numbers from 200 to 3432. Both end up in one table, so a new id must not
// already be taken in the other: nothing here compares them. A long text is split over several
// literals that the compiler joins with nothing between them, so each piece but the last ends in a
// space of its own.
const std::pair<UINT, const char*> kCommandHelp[] = {
    {CMD_NEW, "Create a new design"},
    {CMD_OPEN, "Open an existing design"},
    {CMD_CLOSE, "Close the active design"},
    {CMD_SAVE, "Save the active design"},
    {CMD_SAVE_AS, "Save the active design under a new name"},
    {CMD_IMPORT_OBJECT, "Import a Varko! 3D object into the design"},
    {CMD_EXPORT_BMP, "Export the 3D view as a BMP picture"},
    {CMD_EXPORT_DXF, "Export the plan as a DXF drawing"},
    {CMD_PRINT_FIT, "Print the design fitted to the page"},
    {CMD_PRINT_SCALE, "Print the design to scale"},
    {CMD_EXIT, "Quit the program"},
    {CMD_UNDO, "Undo the last drawing action"},
    {CMD_CUT, "Cut the selection to the clipboard"},
    {CMD_COPY, "Copy the selection to the clipboard"},
    {CMD_PASTE, "Paste the clipboard into the design"},
    {CMD_CLEAR, "Delete the selection"},
    {CMD_SELECT_ALL, "Select every object of the design"},
    {CMD_NUDGE_UP, "Move the selection up one step"},
    {CMD_NUDGE_DOWN, "Move the selection down one step"},
    {CMD_NUDGE_LEFT, "Move the selection left one step"},
    {CMD_NUDGE_RIGHT, "Move the selection right one step"},
    {CMD_NUDGE_DISTANCE, "Set the nudge distance"},
    {CMD_MOVE, "Move the selection by an exact distance"},
    {CMD_ROTATE, "Rotate the selection by an exact angle"},
    {CMD_ELEVATE_OBJECT, "Set the elevation of the selected objects"},
    {CMD_ELEVATE_ROOF, "Set the elevation of the selected roof"},
    {CMD_GRID_PROPERTIES, "Set the grid and snap spacing"},
    {CMD_GRID_VISIBLE, "Show or hide the grid"},
    {CMD_SNAP_TO_GRID, "Turn snapping to the grid on or off"},
    {CMD_LOT_SIZE, "Set the size of the lot"},
    {CMD_PLAN_SCALE, "Set the scale of the plan"},
    {CMD_UNIT_OF_MEASURE, "Set the unit and number format of lengths"},
    {CMD_WORK_FIRST_FLOOR, "Work on the first floor"},
    {CMD_WORK_SECOND_FLOOR, "Work on the second floor"},
    {CMD_WORK_THIRD_FLOOR, "Work on the third floor"},
    {CMD_VIEW_ALL_FLOORS, "Show all three floors"},
    {CMD_VIEW_WORKING_FLOOR, "Show the working floor only"},
    {CMD_FLOOR_HEIGHT_FIRST, "Set the height of the first floor"},
    {CMD_FLOOR_HEIGHT_SECOND, "Set the height of the second floor"},
    {CMD_FLOOR_HEIGHT_THIRD, "Set the height of the third floor"},
    {CMD_WORKING_FLOOR_COLOR, "Choose the color of the working floor's lines"},
    {CMD_INACTIVE_FLOOR_COLOR, "Choose the color of the other floors' lines"},
    {CMD_BACKGROUND_COLOR, "Choose the color of the plan background"},
    {CMD_RESET_COLORS, "Return the screen colors to their defaults"},
    {CMD_CUSTOM_WALL, "Set the properties of new walls"},
    {CMD_CUSTOM_DOOR, "Set the properties of new doors"},
    {CMD_CUSTOM_WINDOW, "Set the properties of new windows"},
    {CMD_CUSTOM_ROOF, "Set the properties of new roofs"},
    {CMD_CUSTOM_STAIRS, "Set the properties of new staircases"},
    {CMD_CUSTOM_RAILING, "Set the properties of new railings"},
    {CMD_CUSTOM_PATHWAY, "Set the properties of new pathways"},
    {CMD_CUSTOM_FENCE, "Set the properties of new fences"},
    {CMD_CUSTOM_GATE, "Set the properties of new gates"},
    {CMD_CUSTOM_DECK, "Set the elevation of new decks"},
    {CMD_VIRTUAL_RULER, "Show or hide the virtual ruler"},
    {CMD_DIMENSION_PROPERTIES, "Set the properties of dimension lines"},
    {CMD_TEXT_FONT, "Choose the font of text"},
    {CMD_PLANTING_AGE, "Set the age of the selected plants"},
    {CMD_PLANT_GROWTH, "Set the years of the plant-growth projection"},
    {CMD_RESET_PLAN_VIEW, "Center the lot in the plan view at 60% zoom"},
    {CMD_PLAN_VIEW_ZOOM, "Set the zoom of the plan view"},
    {CMD_RESET_3D_VIEW, "Return the 3D camera to its start position"},
    {CMD_RENDER_FINAL, "Render the 3D view at final quality"},
    {CMD_QUALITY_LOW, "Render at low final quality (fast)"},
    {CMD_QUALITY_HIGH, "Render at high final quality (moderate)"},
    {CMD_QUALITY_ULTRA, "Render at ultra-high final quality (slow)"},
    {CMD_QUALITY_EXCELLENT, "Render at excellent final quality (very slow)"},
    {CMD_WALK_THROUGH, "Walk through the design in the 3D view"},
    {CMD_WALK_ELEVATION, "Set the eye height of the walk-through"},
    {CMD_FLY_AROUND, "Fly around the design in the 3D view"},
    {CMD_FLY_ALTITUDE, "Set the altitude of the fly-around"},
    {CMD_HIDE_DOORS, "Show or hide doors in the 3D view"},
    {CMD_LIGHTING, "Set the 3D lighting"},
    {CMD_SHADOWS, "Turn 3D shadows on or off"},
    {CMD_REFRESH, "Redraw the plan and the 3D view"},
    {CMD_SHOW_ORBISK, "Show the 3D Orbisk window"},
    {CMD_PLAN_FULL_VIEW, "Show the plan over the whole window"},
    {CMD_3D_QUARTER_VIEW, "Show the 3D view in the lower right quarter"},
    {CMD_SPLIT_VIEW, "Show the plan and the 3D view side by side"},
    {CMD_3D_FULL_VIEW, "Show the 3D view over the whole window"},
    {CMD_SYMBAR_PLANTS,
     "Plant Tool - used for placing plants in the design (click-and-drag plants into the 2D plan "
     "view)"},
    {CMD_SYMBAR_OBJECTS,
     "Object Tool - used for placing Furniture Objects in the design (click-and-drag objects into "
     "the 2D plan view)"},
    {CMD_HELP_CONTENTS, "Show the contents of the help"},
    {CMD_HELP_SEARCH, "Search the help for a topic"},
    {CMD_HELP_USING, "Show how to use the help"},
    {CMD_ABOUT, "Show information about the program"},
};

// The tool buttons' texts.
const std::pair<UINT, const char*> kToolHelp[] = {
    {200, "Pointer Tool - used for selecting, moving, and resizing objects (click-and-drag)"},
    {201,
     "Rotate Tool - used for rotating selected objects (click-and-drag, hold SHIFT key to remove "
     "angle constraint)"},
    {202,
     "Dimension Tool - used for dimensioning the design (click-and-drag, release and then click "
     "once to place dimension lines)"},
    {203,
     "Text Tool - used for adding text to the design (click once to create a text box and begin "
     "entering text)"},
    {204, "Pan Tool - used for scrolling and panning the 2D plan view (click-and-drag)"},
    {205, "Zoom Tool - used for zooming in and out of the 2D plan view (click-and-drag up/down)"},
    {206,
     "Viewpoint Tool - used for establishing a 2D/3D simultaneous walk-through viewpoint "
     "(click-and-drag)"},
    {400,
     "Walk-Through - click to open the 3D Orbisk window and walk-through the current design (right "
     "click in Orbisk to elevate)"},
    {401, "Fly-Around - click to open the 3D Orbisk window and fly-around the current design"},
    {3000,
     "Wall Tool - used for constructing walls (click-and-drag, release mouse over another wall's "
     "endpoint to join two walls)"},
    {3001, "Door Tool - used for placing doors (click-and-drag on an existing wall segment)"},
    {3002, "Window Tool - used for placing windows (click-and-drag on an existing wall segment)"},
    {3003, "Roof Tool - used for constructing roofs (click-and-drag)"},
    {3004,
     "Stair Tool - used for creating straight & curved staircases (click-and-release to set "
     "points, right-click to end)"},
    {3005,
     "Railing Tool - used for creating straight & curved balcony railing (click-and-release to set "
     "points, right-click to end)"},
    {3006,
     "Flooring/Ground Covering Tool - used for creating flooring and ground covering "
     "(click-and-release to set points, right-click to end)"},
    {3007,
     "Pathway Tool - used for constructing paths and driveways (click-and-release to set points, "
     "right-click to end)"},
    {3008, "Fill Region Tool - used for creating material fill regions (click-and-drag)"},
    {3009,
     "Edging Tool - used for constructing landscape edging (click-and-release to set points, "
     "right-click to end)"},
    {3010,
     "Fence Tool - used to construct fencing (click-and-release to set points, right-click to "
     "end)"},
    {3011,
     "Gate Tool - used for placing gates on fencing (click-and-drag on an existing fence segment)"},
    {3012,
     "Topography Tool - used to construct landscape topography (click-and-release to set points, "
     "right-click to end)"},
    {3013, "CAD Tools - used for designing 2D components such as wiring (click-and-drag)"},
    {3014,
     "Deck Tool - used for designing single-level, multi-level, and multi-story decks "
     "(click-and-release to set points, right-click to end)"},
    {3300, "Change the current working floor (click-and-release for menu choices)"},
    {3400,
     "Texture Tool - used for applying textures to 3D surfaces (click-and-drag textures onto 3D "
     "surfaces in 3D Orbisk window)"},
    {3401,
     "Color Tool - used for applying colors to 3D surfaces (click-and-drag colors onto 3D surfaces "
     "in 3D Orbisk window)"},
    {3430, "Set the 3D lighting intensity for the design"},
    {3431, "Toggle shadows on and off"},
    {3432, "Render a final photo-realistic image (set the 3D Final Quality in the View menu)"},
};

}  // namespace

// Adds the command texts first and the tool texts second, with one AddString call for each row.
// The function reads just its own two tables, so it does not depend on what RegisterResources has
// registered before it. The texts are string literals, which live as long as the program, so the
// pointers passed on stay valid after the return. A new command or button needs one new row above
// and no change here.
void RegisterStrings() {
    // The loop takes its length from the array's type, so there is no count or end marker to keep
    // in step with the rows. The binding is by reference and copies no pair; id and text name the
    // two halves of a row. The first row, for example, puts "Create a new design" under CMD_NEW.
    for (const auto& [id, text] : kCommandHelp) plat::res::AddString(id, text);
    // The ids of these rows are literal numbers, so the compiler cannot tie them to the buttons
    // they describe: 3000 gets the wall tool's text, and if that button were given another number,
    // its row would have to be changed by hand as well. The rows stand in ascending order, which
    // makes a number used twice easy to spot; the loop itself does not rely on the order.
    for (const auto& [id, text] : kToolHelp) plat::res::AddString(id, text);
}
