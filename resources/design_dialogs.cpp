// The templates of the design program's dialogs: the tool defaults, the
// design's values and the properties of single objects. Controls that the
// procedures fill and read but the user never sees lie beyond the right edge
// of the template (from x 300), outside its visible area.
#include <algorithm>
#include <utility>

#include "plat/resource_registry.h"
#include "resources/dialog_layout.h"
#include "resources/resources.h"
#include "resources/template_ids.h"

namespace {

using namespace layout;

// Each builder makes a Dialog with Modal or Page, fills its item list in dialog units and, where
// needed, adds the OK and Cancel pair through a shared helper. RegisterDesignDialogs runs the
// builders and passes each result to AddDialog, which adjusts tab stops and hands the template to
// the registry. Item order matters, because Windows tabs through controls in template order.
// Control ids are local to a dialog and often reused with another meaning. The value below has to
// stay above the width of the widest template, 3D Lighting at 269, or the controls parked there
// would come into view.
constexpr short kOutside = 300;

// The two buttons at the right, OK over Cancel.
void Buttons(Dialog& d, short y = 7, bool okIsDefault = true) {
    // A button is 46 units wide and the margin 7, so the pair follows the template's width: Custom
    // Wall, 213 wide, gets x = 160.
    const short x = short(d.cx - 7 - 46);
    // The buttons are appended, so a builder that assigns d.items as a whole must do it before
    // this call; a later assignment would drop them. They also come after the fields in tab order.
    d.items.push_back(Ok(x, y, okIsDefault));
    d.items.push_back(Cancel(x, short(y + 17)));
}

// The top of the two buttons of a dialog too low for the usual margin:
// they stand in its middle.
short MiddleButtons(short cy) {
    // The pair is 31 units high: Cancel starts 17 below OK and is 14 high. A dialog 41 high gives
    // 5, which leaves 5 units free below Cancel as well.
    return short((cy - 31) / 2);
}

// One labelled field beside the two buttons of a small dialog, level with
// their middle. The field takes the room up to 4 units before the buttons,
// at most 50, so that a length in centimetres ("1905.00 cm") shows whole.
Dialog OneField(const char* caption, short cx, short cy, const char* label, short labelWidth,
                int field, int labelId = -1) {
    // The default labelId of -1 is for a label that no code needs to address; a real id lets the
    // label be reached at run time.
    Dialog d = Modal(caption, cx, cy);
    const short top = MiddleButtons(cy);
    const short left = short(10 + labelWidth);
    // Subtracts the right margin, the button width, the gap of 4 and the field's left edge. Nudge
    // Distance (149 wide, label 36) has left = 46 and room for 149 - 57 - 46 = 46, so its field is
    // narrower than 50; First Floor has room for 56 and is held to 50.
    const short width = std::min<short>(50, short(cx - 7 - 46 - 4 - left));
    d.items.push_back(Label(label, 7, short(top + 11), labelWidth, labelId));
    d.items.push_back(Edit(field, left, short(top + 9), width));
    Buttons(d, top);
    return d;
}

// ---- Walls, doors, windows and roofs ------------------------------------------------

Dialog CustomWall() {
    // The stud spacing row is marked Hidden but lies inside the template, whose height keeps room
    // for it at y 92. The colour and texture controls are instead kept out of sight by their
    // position alone. Only the first radio of a set is given true, here and in the other dialogs.
    Dialog d = Modal("Custom Wall", 213, 109);
    d.items = {
        Group("Thickness", 100, 7, 7, 142, 62),
        Radio(8, "2\"", 15, 20, 32, true),
        Radio(9, "4\"", 57, 20, 32),
        Radio(10, "6\"", 99, 20, 32),
        Radio(11, "8\"", 15, 34, 32),
        Radio(12, "10\"", 57, 34, 32),
        Radio(13, "12\"", 99, 34, 32),
        Radio(14, "Custom:", 15, 51, 40),
        Edit(5, 57, 49, 40),
        Check(15, "Automatic Flooring", 7, 76, 90),
        Hidden(Label("Wall Stud Spacing:", 7, 94, 68, 200)),
        Hidden(Edit(43, 78, 92, 40)),
        Hidden(Text("(on centers)", 122, 94, 48, 201)),
        // Beyond the visible area: the colour and the texture buttons.
        Group("Wall Color", 7, kOutside, 7, 60, 40),
        Owner(3, kOutside + 8, 20, 44, 20),
        Group("Wall Textures", 81, kOutside, 52, 60, 50),
        Push(3000, "Front", kOutside + 7, 64),
        Push(3001, "Back", kOutside + 7, 82),
    };
    Buttons(d);
    return d;
}

// The Door Swing group fills the space right of Dimensions, at the same top and height (76 and
// 62), so the template is already wide enough when it is shown and that area is blank otherwise.
// Id 25 is the trim width here, but the elevation in Custom Window and a check box in Custom Roof.
Dialog CustomDoor() {
    Dialog d = Modal("Custom Door", 238, 145);
    d.items = {
        Group("Type", 28, 7, 7, 112, 64),
        Radio(500, "Cased Opening", 15, 20, 90, true),
        Radio(501, "Hinged Door", 15, 32, 90),
        Radio(502, "Sliding Glass Door", 15, 44, 96),
        Radio(503, "Garage Door", 15, 56, 90),
        Group("Dimensions", 19, 7, 76, 112, 62),
        Label("Width:", 13, 91, 44),
        Edit(23, 60, 89, 50),
        Label("Height:", 13, 107, 44),
        Edit(24, 60, 105, 50),
        Label("Trim Width:", 13, 123, 44),
        Edit(25, 60, 121, 50),
        // Shown only while one hinged door is edited.
        Hidden(Group("Door Swing", 101, 126, 76, 105, 62)),
        Hidden(Label("Angle:", 132, 91, 28, 84)),
        Hidden(Edit(85, 163, 89, 40)),
        Hidden(Check(3000, "Reverse Hinges", 134, 112, 80)),
        Group("Door Trim Color", 7, kOutside, 7, 70, 40),
        Owner(3, kOutside + 8, 20, 44, 20),
        Text("", kOutside, 52, 40, 18),
    };
    Buttons(d);
    return d;
}

// The two bars follow the edges of picture 29: the vertical one shares its top and height (20 and
// 56), the horizontal one its left and width (133 and 42), each 2 units away. Moving or resizing
// the picture means changing both bars. The type radios and trim colour lie outside the visible
// area.
Dialog CustomWindow() {
    Dialog d = Modal("Custom Window", 251, 102);
    d.items = {
        Group("Dimensions", 19, 7, 7, 112, 88),
        Label("Width:", 13, 22, 44),
        Edit(23, 60, 20, 50),
        Label("Height:", 13, 39, 44),
        Edit(24, 60, 37, 50),
        Label("Elevation:", 13, 56, 44),
        Edit(25, 60, 54, 50),
        Label("Trim Width:", 13, 73, 44),
        Edit(28, 60, 71, 50),
        Group("Grill", 6, 125, 7, 68, 88),
        Owner(29, 133, 20, 42, 56, WS_DISABLED),
        Bar(17, true, 177, 20, 10, 56),
        Bar(26, false, 133, 78, 42, 10),
        Group("Type", 44, kOutside, 7, 120, 62),
        Radio(3023, "Wood Double Hung", kOutside + 8, 18, 104, true),
        Radio(3024, "Aluminum/Vinyl Double Hung", kOutside + 8, 30, 110),
        Radio(3025, "Wood Casement", kOutside + 8, 42, 104),
        Radio(3026, "Aluminum/Vinyl Casement", kOutside + 8, 54, 110),
        Group("Window Trim Color", 7, kOutside, 74, 80, 40),
        Owner(3, kOutside + 8, 87, 44, 20),
        Text("", kOutside, 120, 40, 45),
    };
    Buttons(d);
    return d;
}

// Field 5 takes only the first number of the pitch, since the fixed text \":12\" follows it. Radio
// 14 and field 5 are the custom choice, with the same ids as in Custom Wall, but the preset radios
// start at 9 here and at 8 there.
Dialog CustomRoof() {
    Dialog d = Modal("Custom Roof", 189, 92);
    d.items = {
        Group("Pitch", 6, 7, 7, 124, 62),
        Radio(9, "4:12", 15, 20, 32, true),
        Radio(10, "6:12", 52, 20, 32),
        Radio(11, "8:12", 89, 20, 32),
        Radio(12, "10:12", 15, 34, 32),
        Radio(13, "12:12", 52, 34, 32),
        Radio(14, "Custom:", 15, 51, 40),
        Edit(5, 57, 49, 36),
        Text(":12", 96, 51, 20),
        Check(25, "Cathedral Ceiling", 7, 76, 90),
        Group("Roof Color", 7, kOutside, 7, 60, 40),
        Owner(3, kOutside + 8, 20, 44, 20),
    };
    Buttons(d);
    return d;
}

// ---- Dimensions --------------------------------------------------------------------

// Seven radios level with the seven end marks of the picture beside them:
// the picture is 116 pixels high, a mark every 16.6 pixels, and a dialog unit
// of this font is 14 / 8 pixels high, so a radio 9 units high every 9.47.
Dialog Dimensions() {
    // The font is given explicitly because the radio spacing below is worked out from its dialog
    // units; another face or size would move the radios away from the marks.
    Dialog d = Modal("Dimensions", 111, 93, "Arial", 9);
    d.items.push_back(Group("Style", 6, 7, 3, 44, 83));
    // Shared by the first radio and the picture, so that both columns start level.
    const short top = 13;
    for (int k = 0; k < 7; ++k) {
        // Works in hundredths of a unit, so the fraction is not lost at each step; adding 24
        // before the division brings each offset to the nearest whole unit. The offsets are 0, 9,
        // 19, 28, 38, 47 and 57, which puts the last radio at y = 70. Ids run from 8 to 14, just
        // below the picture's 15.
        Item radio = Radio(8 + k, "", 13, short(top + (k * 947 + 24) / 100), 10, k == 0);
        // Overrides the helper's height: neighbouring radios are only 9 or 10 units apart, so a
        // taller one could overlap the next.
        radio.cy = 9;
        d.items.push_back(radio);
    }
    // Disabled, so the picture takes no mouse or keyboard input; the radios make the choice.
    d.items.push_back(Owner(15, 25, top, 16, 67, WS_DISABLED));
    // Written out by hand, but equal to what the usual formula gives: 111 - 7 - 46 = 58. A change
    // of the template's width has to be repeated in these three buttons.
    d.items.push_back(Ok(58, 7));
    d.items.push_back(Cancel(58, 24));
    d.items.push_back(Push(16, "Font...", 58, 47));
    d.items.push_back(Group("Dimension Color", 7, kOutside, 7, 70, 40));
    d.items.push_back(Owner(3, kOutside + 8, 20, 44, 20));
    return d;
}

// ---- Floors, units, lot, scale and zoom ---------------------------------------------------

Dialog UnitOfMeasure() {
    // The y of 2 passed to Buttons is what MiddleButtons gives for a height of 36; a change of
    // height needs a new value there. Plan View Zoom (38 high, 3) and Plan Scale (41 high, 5)
    // follow the same rule.
    Dialog d = Modal("Unit of Measure", 167, 36);
    d.items = {
        Radio(3, "English", 10, 13, 44, true),
        Radio(4, "Metric", 60, 13, 40),
    };
    Buttons(d, 2);
    return d;
}

// One drop list serves both fields and stands at y 18, halfway between their rows at 8 and 28. Its
// height of 40 includes the opened list, as usual for a combo box, which is why it may reach below
// the template's 52 units.
Dialog LotSize() {
    Dialog d = Modal("Lot Size", 179, 52);
    d.items = {
        Label("Width:", 7, 10, 26), Edit(8, 36, 8, 40),           Label("Depth:", 7, 30, 26),
        Edit(9, 36, 28, 40),        DropList(20, 82, 18, 38, 40),
    };
    Buttons(d, 7);
    return d;
}

// The label and the percent sign carry ids of their own, 120 and 100, so they can be addressed
// like the field.
Dialog PlanViewZoom() {
    Dialog d = Modal("Set Plan View Zoom", 153, 38);
    d.items = {
        Label("Zoom:", 7, 15, 28, 120),
        Edit(6, 38, 13, 36),
        Text("%", 77, 15, 10, 100),
    };
    Buttons(d, 3);
    return d;
}

Dialog PlanScale() {
    Dialog d = Modal("Plan Scale", 169, 41);
    d.items = {
        Radio(8, "1/8\" = 1'", 10, 9, 46, true),
        Radio(9, "1/4\" = 1'", 60, 9, 46),
        Radio(10, "1/3\" = 1'", 10, 24, 46),
        Radio(11, "1/2\" = 1'", 60, 24, 46),
    };
    // The only dialog here that asks for an OK that is not the default button.
    Buttons(d, 5, false);
    return d;
}

// ---- Topography, camera, elevation, nudge and trace image --------------------------------

Dialog CustomTopography() {
    // The two texts beside the field state its sign rule: positive raises, negative lowers. They
    // end at x = 115, one unit before the buttons at 116, so longer wording needs a wider
    // template.
    Dialog d = Modal("Custom Topography", 169, 41);
    d.items = {
        Label("Elevate:", 7, 16, 32),
        Edit(5, 42, 14, 40),
        Text("+ Raise", 87, 10, 28),
        Text("- Lower", 87, 22, 28),
    };
    Buttons(d, 5);
    return d;
}

Dialog ResizeTraceImage() {
    Dialog d = Modal("Resize Floorplan Trace Image", 159, 65);
    d.items = {
        Text("Resize Percentage:", 7, 7, 80),
        Label("Horizontal:", 7, 24, 40),
        Edit(5, 50, 22, 32),
        Text("%", 85, 24, 10),
        Label("Vertical:", 7, 42, 40),
        Edit(6, 50, 40, 32),
        Text("%", 85, 42, 10),
    };
    Buttons(d);
    // Wider than OK and Cancel (51 against 46), so it starts at 101 rather than 106 to end at the
    // same right edge, 152. Being added after them, it is the last tab stop.
    d.items.push_back(Push(3, "Original Size", 101, 44, 51));
    return d;
}

// ---- Stairs, railings, wall segments, pathways, fences and gates -------------------------

Dialog CustomStaircase() {
    // The right handrail check box runs to x = 170, under the button column that starts at 124.
    // That works because its row at y 78 is well below Cancel, which ends at 38.
    Dialog d = Modal("Custom Staircase", 177, 97);
    d.items = {
        Label("Staircase Width:", 7, 9, 60),      Edit(3, 70, 7, 44),
        Label("Riser Height:", 7, 25, 60),        Edit(4, 70, 23, 44),
        Label("Tread Width:", 7, 41, 60),         Edit(5, 70, 39, 44),
        Label("Handrail Height:", 7, 57, 60),     Edit(6, 70, 55, 44),
        Check(7, "Handrails on Left", 7, 78, 76), Check(8, "Handrails on Right", 88, 78, 82),
    };
    Buttons(d);
    return d;
}

// Ids 3 and 4 are the handrail height and baluster spacing here, while in Custom Staircase they
// are the staircase width and riser height.
Dialog CustomRailing() {
    Dialog d = Modal("Custom Railing", 177, 65);
    d.items = {
        Label("Handrail Height:", 7, 9, 62),   Edit(3, 72, 7, 44),
        Label("Baluster Spacing:", 7, 25, 62), Edit(4, 72, 23, 44),
        Check(5, "Railing Posts", 7, 46, 70),
    };
    Buttons(d);
    return d;
}

// The two Hidden check boxes lie within the visible area, so AddDialog leaves their tab stops
// alone; Windows skips controls that are not visible when tabbing.
Dialog CustomWallSegment() {
    Dialog d = Modal("Custom Wall Segment", 206, 46);
    d.items = {
        Label("Wall Segment Height:", 7, 9, 78),
        Edit(3, 88, 7, 48),
        Hidden(Check(4, "Automatic Dimensioning", 7, 23, 100)),
        Hidden(Check(5, "Window/Door Callouts", 7, 34, 100)),
    };
    Buttons(d, 5);
    return d;
}

Dialog CustomPathway() {
    Dialog d = OneField("Custom Pathway", 153, 39, "Width:", 28, 11);
    // Added after OneField has placed the buttons, so it follows them in the item list. Its x of
    // 300 is far beyond the width of 153.
    d.items.push_back(Check(8, "Include Edging", kOutside, 10, 70));
    return d;
}

// Only the style radios are in view. The four size fields keep ids 23 to 26 and exist in the
// dialog, so they can be filled and read like visible ones.
Dialog CustomFence() {
    Dialog d = Modal("Custom Fence", 139, 89);
    d.items = {
        Group("Style", 6, 7, 7, 72, 75),
        Radio(3000, "Privacy", 15, 21, 56, true),
        Radio(3001, "Picket", 15, 36, 56),
        Radio(3002, "Ranch", 15, 51, 56),
        Radio(3003, "Split-Rail", 15, 66, 56),
        Group("Fence Size", 19, kOutside, 7, 120, 76),
        Label("Picket Width:", kOutside + 6, 20, 56),
        Edit(23, kOutside + 66, 18, 44),
        Label("Picket Height:", kOutside + 6, 36, 56),
        Edit(24, kOutside + 66, 34, 44),
        Label("Picket Spacing:", kOutside + 6, 52, 56),
        Edit(25, kOutside + 66, 50, 44),
        Label("Rail Width:", kOutside + 6, 68, 56),
        Edit(26, kOutside + 66, 66, 44),
    };
    Buttons(d);
    return d;
}

Dialog CustomGate() {
    Dialog d = OneField("Custom Gate", 161, 41, "Gate Width:", 44, 11);
    // Uses the same rows as the visible width field: the height is 41, so top is 5, the label
    // stands at 5 + 11 = 16 and the field at 5 + 9 = 14.
    d.items.push_back(Label("Gate Height:", kOutside, 16, 44));
    d.items.push_back(Edit(12, kOutside + 48, 14, 40));
    return d;
}

// ---- Plants -------------------------------------------------------------------------------

// The spin bar of a years field, with its words, beyond the visible area.
void SpinBar(Dialog& d) {
    // Only x takes these out of view, as their y values lie within both dialogs that use them. The
    // bar is id 7 in each, next to years field 6.
    d.items.push_back(Text("Older", kOutside, 2, 30));
    d.items.push_back(Bar(7, true, kOutside, 12, 10, 18));
    d.items.push_back(Text("Younger", kOutside, 32, 30));
}

Dialog PlantGrowth() {
    Dialog d = Modal("Plant Growth Projection", 167, 41);
    d.items = {
        Label("Grow To:", 7, 10, 34),
        Edit(6, 44, 8, 28),
        Text("Years", 76, 10, 24),
        Text("(Maximum Growing Age)", 7, 26, 100),
    };
    Buttons(d, 5);
    // Called after the item list is assigned, since it appends; the same holds in Planting Age.
    SpinBar(d);
    return d;
}

Dialog PlantingAge() {
    Dialog d = Modal("Planting Age", 169, 41);
    d.items = {
        Label("Age Planted:", 7, 16, 46),
        Edit(6, 56, 14, 28),
        Text("Years", 88, 16, 24),
    };
    Buttons(d, 5);
    SpinBar(d);
    return d;
}

// Each value sits to the right of its label, left-aligned.
void Field(Dialog& d, const char* label, int id, short y) {
    // The label ends at 77 and the value starts at 82. The value is 158 wide and ends at 240, 8
    // units inside the right edge of the groups at 248. It starts empty and is reached through its
    // id.
    d.items.push_back(Label(label, 15, y, 62));
    d.items.push_back(Text("", 82, y, 158, id));
}

// A read-only view: the values are static texts and the scales are disabled. Rows within a group
// are 13 units apart, so another row means enlarging its group and moving all that follows.
Dialog PlantDetails() {
    Dialog d = Modal("Plant Details", 255, 241);
    d.items.push_back(Group("Description", 200, 7, 7, 241, 56));
    Field(d, "Common Name:", 9, 21);
    Field(d, "Botanical Name:", 10, 34);
    Field(d, "Type:", 100, 47);
    d.items.push_back(Group("Requirements", 201, 7, 68, 241, 70));
    Field(d, "Propagation:", 101, 82);
    Field(d, "Sun Light:", 102, 95);
    Field(d, "Water:", 103, 108);
    Field(d, "Soil:", 104, 121);
    d.items.push_back(Group("Growth", 202, 7, 143, 241, 71));
    Field(d, "Age Planted:", 41, 157);
    // The bars show a scale 241 by 22 pixels at (1, 1) inside a 1-pixel margin.
    d.items.push_back(Label("Current Height:", 15, 175, 62));
    // The ids run against the order on screen: 38 is the current height, above 36, the mature
    // height.
    d.items.push_back(Owner(38, 82, 170, 162, 16, WS_DISABLED));
    d.items.push_back(Label("Mature Height:", 15, 195, 62));
    d.items.push_back(Owner(36, 82, 190, 162, 16, WS_DISABLED));
    // Labelled OK but given IDCANCEL: Enter presses the default button and Escape sends IDCANCEL,
    // so the button and both keys reach the dialog procedure as one command. Nothing here can be
    // edited, so there is nothing to accept.
    d.items.push_back(Control("BUTTON", "OK", IDCANCEL, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP,
                              202, 221, 46, 14));
    return d;
}

// ---- 3D Lighting ----------------------------------------------------------------------------

// The compass: the icons of the eight directions round the centre, each
// radio beyond its icon. The icons are statics 1000 + their icon's id, 32
// pixels square (21 by 20 units).
void Compass(Dialog& d) {
    // The ids 50 to 57 go clockwise from the bottom, one eighth of a turn each, and each also
    // names its icon.
    d.items.push_back(Group("Direction", 3, 7, 7, 104, 126));
    struct Place {
        int id;
        int col, row;  // -1, 0 or 1
    };
    // By radio: bottom middle, bottom left, left, top left, top middle,
    // top right, right, bottom right.
    const Place places[] = {{50, 0, 1},  {51, -1, 1}, {52, -1, 0}, {53, -1, -1},
                            {54, 0, -1}, {55, 1, -1}, {56, 1, 0},  {57, 1, 1}};
    // The remaining places are offsets from this corner, so changing it moves the whole compass
    // except the group frame.
    const short cx = 48, cy = 60;  // the centre icon's corner
    for (const Place& p : places) {
        // Steps of 23 and 22 leave 2 units between icons of 21 by 20.
        const short ix = short(cx + p.col * 23), iy = short(cy + p.row * 22);
        // A side radio, 10 wide, stands 12 units left of its icon or 24 right of the icon's
        // corner; in the middle column it is centred under or over the icon. Top left (53) has its
        // icon at 25, 38 and its radio at 13, 26; bottom middle (50) has 48, 82 and 54, 104.
        const short rx = short(p.col < 0 ? ix - 12 : p.col > 0 ? ix + 24 : ix + 6);
        const short ry = short(p.row < 0 ? iy - 12 : p.row > 0 ? iy + 22 : iy + 5);
        d.items.push_back(Radio(p.id, "", rx, ry, 10, p.id == 50));
    }
    // A second loop keeps the eight radios together in the item list instead of mixing an icon
    // between each two.
    for (const Place& p : places)
        d.items.push_back(Icon(1000 + p.id, p.id, short(cx + p.col * 23), short(cy + p.row * 22)));
    // The centre has an icon but no radio, as it stands for no direction.
    d.items.push_back(Icon(1060, 60, cx, cy));
}

// A bar between its two words, an icon centred below each end (statics icons
// + the icon's id). The bar is long enough for its thumb to travel well
// over its range of 1 to 100.
void Slider(Dialog& d, const char* title, int group, short y, const char* low, short lowWidth,
            const char* high, short highWidth, int bar, int icons) {
    // The right edge is 116 + 146 = 262, which leaves the margin of 7 in a template 269 wide.
    const short left = 116, width = 146;
    d.items.push_back(Group(title, group, left, y, width, 60));
    // The bar takes what the two words leave, with a gap of 2 on each side. For Intensity (16 and
    // 18) it runs from 140 to 236, 96 units; for Brightness (13 and 22) from 137 to 232, 95 units.
    // Longer words shorten it.
    const short barLeft = short(left + 6 + lowWidth + 2);
    const short highLeft = short(left + width - 6 - highWidth);
    const short barRight = short(highLeft - 2);
    d.items.push_back(Text(low, short(left + 6), short(y + 17), lowWidth));
    d.items.push_back(Bar(bar, false, barLeft, short(y + 15), short(barRight - barLeft), 11));
    d.items.push_back(Text(high, highLeft, short(y + 17), highWidth));
    // An icon is 21 units wide, so the shifts of 10 and 11 centre it on the bar's ends.
    d.items.push_back(Icon(icons + 105, 105, short(barLeft - 10), short(y + 32)));
    d.items.push_back(Icon(icons + 104, 104, short(barRight - 11), short(y + 32)));
}

Dialog Lighting() {
    Dialog d = Modal("3D Lighting", 269, 161);
    Compass(d);
    // Both sliders show the same two icons, so each gets its own base, 1000 or 2000, to keep the
    // static ids distinct: 1105 and 1104 here, 2105 and 2104 below.
    Slider(d, "Intensity", 115, 7, "Low", 16, "High", 18, 31, 1000);
    Slider(d, "Brightness", 100, 73, "Dim", 13, "Bright", 22, 15, 2000);
    // The buttons stand side by side under the sliders, as the groups fill the full width above.
    // Cancel ends at 262, level with the groups.
    d.items.push_back(Ok(162, 140));
    d.items.push_back(Cancel(216, 140));
    return d;
}

// ---- Decks --------------------------------------------------------------------------------

Dialog CustomDeckSide() {
    // Radios 10 and 11 stand outside both groups because they choose where the settings apply, not
    // what they are.
    Dialog d = Modal("Custom Deck Side...", 262, 130);
    d.items = {
        Group("Handrail", 201, 7, 7, 190, 62),
        Check(50, "Include Handrail", 15, 20, 80),
        Label("Handrail Height:", 15, 36, 64),
        Edit(20, 82, 34, 50),
        Label("Baluster Spacing:", 15, 52, 64),
        Edit(21, 82, 50, 50),
        Group("Trim", 203, 7, 74, 190, 28),
        Check(51, "Include Skirt Trim", 15, 86, 84),
        Radio(10, "Apply To Selected Side", 7, 112, 96, true),
        Radio(11, "Apply To Entire Deck", 107, 112, 90),
    };
    Buttons(d);
    return d;
}

Dialog CustomDeckSteps() {
    // Apart from OK and Cancel, its ids do not overlap those of Custom Deck Side: 22, 23, 53 and
    // 54 here, against 20, 21, 50 and 51 for the fields and check boxes there.
    Dialog d = Modal("Custom Deck Steps...", 242, 81);
    d.items = {
        Label("Width:", 7, 9, 46),
        Edit(22, 56, 7, 50),
        Label("Total Height:", 7, 25, 46),
        Edit(23, 56, 23, 50),
        Check(53, "Handrails on Left", 7, 46, 80),
        Check(54, "Handrails on Right", 7, 60, 84),
    };
    Buttons(d);
    return d;
}

// ---- Grid Properties pages ------------------------------------------------------------------

Dialog GridSpacing() {
    // A property sheet page gets no buttons of its own, since the sheet supplies them. Both pages
    // are 205 by 71, so they fill the sheet alike.
    Dialog d = Page("Grid Spacing", 205, 71);
    d.items = {
        Group("Grid Dots/Lines", 103, 7, 7, 92, 57),
        Label("Horizontal:", 13, 23, 38),
        Edit(7, 54, 21, 38),
        Label("Vertical:", 13, 41, 38),
        Edit(8, 54, 39, 38),
        Group("Snap Grid", 108, 106, 7, 92, 57),
        Label("Horizontal:", 112, 23, 38),
        Edit(9, 153, 21, 38),
        Label("Vertical:", 112, 41, 38),
        Edit(10, 153, 39, 38),
    };
    return d;
}

Dialog GridStyle() {
    // The disabled owner-drawn control beside the radios only shows a picture and takes no input.
    Dialog d = Page("Grid Style", 205, 71);
    d.items = {
        Radio(3000, "Grid Dots", 10, 18, 60, true),
        Radio(3001, "Grid Lines", 10, 38, 60),
        Owner(3002, 80, 8, 115, 55, WS_DISABLED),
    };
    return d;
}

// Registers a template. Controls wholly beyond its visible area are no tab
// stops, so that tabbing never takes the focus where it cannot be seen.
void AddDialog(int id, Dialog d) {
    // A control counts as outside when its top left corner is at or past the right or bottom edge;
    // one that starts inside and runs over keeps its tab stop. Only that style bit is cleared, so
    // the control is still created. In Custom Gate field 12, at x = 348 in a width of 161, loses
    // it, while field 11 keeps it.
    for (Item& i : d.items)
        if (i.x >= d.cx || i.y >= d.cy) i.style &= ~DWORD(WS_TABSTOP);
    // The qualified name selects the registry's function instead of this one. The move empties d,
    // so it has to come after the loop.
    plat::res::AddDialog(id, std::move(d));
}

}  // namespace

// The only function here visible to other source files; the builders are private to this one. Each
// template is built and registered when this runs, so it must be called before any of these
// dialogs is opened.
void RegisterDesignDialogs() {
    AddDialog(DIALOG_CUSTOM_WALL, CustomWall());
    AddDialog(DIALOG_CUSTOM_DOOR, CustomDoor());
    AddDialog(DIALOG_CUSTOM_WINDOW, CustomWindow());
    AddDialog(DIALOG_CUSTOM_ROOF, CustomRoof());
    AddDialog(DIALOG_DIMENSIONS, Dimensions());
    // The only OneField dialog that gives its label an id, 101. Its field is 7, while the
    // elevation and altitude dialogs use 5 and Nudge Distance uses 6.
    AddDialog(DIALOG_FLOOR_HEIGHT, OneField("First Floor", 173, 41, "Floor Height:", 50, 7, 101));
    AddDialog(DIALOG_UNIT_OF_MEASURE, UnitOfMeasure());
    AddDialog(DIALOG_LOT_SIZE, LotSize());
    AddDialog(DIALOG_PLAN_VIEW_ZOOM, PlanViewZoom());
    AddDialog(DIALOG_PLAN_SCALE, PlanScale());
    AddDialog(DIALOG_CUSTOM_TOPOGRAPHY, CustomTopography());
    AddDialog(DIALOG_WALK_THROUGH_ELEVATION,
              OneField("Walk-Through Elevation", 157, 41, "Elevation:", 40, 5));
    AddDialog(DIALOG_FLY_AROUND_ALTITUDE,
              OneField("Fly-Around Altitude", 159, 41, "Altitude:", 40, 5));
    AddDialog(DIALOG_ELEVATE_OBJECT, OneField("Elevate Object", 178, 41, "Elevate Object:", 58, 5));
    AddDialog(DIALOG_ELEVATE_ROOF, OneField("Elevate Roof", 178, 41, "Elevate Roof:", 58, 5));
    AddDialog(DIALOG_NUDGE_DISTANCE, OneField("Nudge Distance", 149, 41, "Distance:", 36, 6));
    AddDialog(DIALOG_RESIZE_TRACE_IMAGE, ResizeTraceImage());
    AddDialog(DIALOG_CUSTOM_STAIRCASE, CustomStaircase());
    AddDialog(DIALOG_CUSTOM_RAILING, CustomRailing());
    AddDialog(DIALOG_CUSTOM_WALL_SEGMENT, CustomWallSegment());
    AddDialog(DIALOG_CUSTOM_PATHWAY, CustomPathway());
    AddDialog(DIALOG_CUSTOM_FENCE, CustomFence());
    AddDialog(DIALOG_CUSTOM_GATE, CustomGate());
    AddDialog(DIALOG_PLANT_GROWTH, PlantGrowth());
    AddDialog(DIALOG_PLANTING_AGE, PlantingAge());
    AddDialog(DIALOG_PLANT_DETAILS, PlantDetails());
    AddDialog(DIALOG_LIGHTING, Lighting());
    AddDialog(DIALOG_DECK_ELEVATION, OneField("Deck Elevation", 207, 46, "Deck Elevation:", 58, 5));
    AddDialog(DIALOG_CUSTOM_DECK_SIDE, CustomDeckSide());
    AddDialog(DIALOG_CUSTOM_DECK_STEPS, CustomDeckSteps());
    AddDialog(DIALOG_GRID_SPACING, GridSpacing());
    AddDialog(DIALOG_GRID_STYLE, GridStyle());
}
