// Every dialog template against what its procedure uses: each control id with
// its class and text; visible controls inside the client area, overlapping
// nothing but their own group box and showing their whole text in the
// template's font; hidden controls starting hidden; outside controls wholly
// beyond the visible area.
#include <gtest/gtest.h>

#include <strings.h>

#include <map>
#include <utility>
#include <string>
#include <vector>

#include "plat/harness.h"
#include "plat/resource_registry.h"
#include "resources/resources.h"
#include "resources/template_ids.h"

namespace {

// Holds a table of the dialogs and their controls and compares it with the registered templates
// and the windows created from them. Three parameterised tests run for each table entry: one for
// the template's size, style and font, one for the listed controls, and one for overlaps and
// cut-off text. The Layout tests then measure single dialogs where controls have to match a
// drawing or each other. Both fixtures start a harness session and register the resources before
// creating a window, and destroy their windows before ending the session. A change to a template
// therefore usually needs the same change in the table.
enum Where { V, H, O };  // visible, hidden, outside

// What one control must be. Leaving the text out skips its check, while an empty string demands
// that the control has no text, as for the seven radios of "Dimensions".
struct Control {
    int id;
    const char* cls;
    Where where;
    const char* text = nullptr;  // none: not checked
};

// What one template must be. The last three members have defaults that suit an ordinary dialog;
// since the table fills members in order, an entry that sets page has to spell out the font and
// point size as well.
struct Template {
    int id;
    const char* caption;
    // The size in dialog units, not pixels. It is compared directly with the template, and with
    // the client area after conversion.
    int cx, cy;
    std::vector<Control> controls;
    const char* font = "MS Sans Serif";
    int points = 8;
    bool page = false;  // a page of the grid sheet: a child without buttons
};

// Window class names as the table gives them. They are compared without regard to case, so a
// system that reports another spelling of the case still matches.
const char* B = "Button";
const char* E = "Edit";
const char* S = "Static";
const char* SB = "ScrollBar";
const char* CB = "ComboBox";

// The two buttons shared by most entries. "Plant Details" does not use them: its only button has
// the id IDCANCEL and the text "OK".
std::vector<Control> OkCancel() {
    return {{IDOK, B, V, "OK"}, {IDCANCEL, B, V, "Cancel"}};
}

// Appends the second list to a copy of the first, so the caller's lists are unchanged. The order
// does not matter to the tests, which find controls by id.
std::vector<Control> With(std::vector<Control> a, const std::vector<Control>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built at the first call and then shared. The ids have to be unique, because they also become the
// names of the test instances.
const std::vector<Template>& AllTemplates() {
    // V and H controls must lie within the client area, O controls wholly beyond its right or
    // bottom edge. An O control still has to exist with the right class, since its dialog's
    // procedure may use it by id.
    static const std::vector<Template> all = {
        {500, "Move", 159, 54,
         With({{9, B, V, "Cartesian"},
               {10, B, V, "Polar"},
               {7, S, V, "X Axis"},
               {5, E, V},
               {8, S, V, "Y Axis"},
               {6, E, V}},
              OkCancel())},
        {505, "Rotate", 161, 44,
         With({{6, B, V, "Degrees"}, {7, B, V, "Radians"}, {100, S, V, "Angle:"}, {3, E, V}},
              OkCancel())},
        {1004,
         "Grid Spacing",
         205,
         71,
         {{103, B, V, "Grid Dots/Lines"},
          {7, E, V},
          {8, E, V},
          {108, B, V, "Snap Grid"},
          {9, E, V},
          {10, E, V}},
         "MS Sans Serif",
         8,
         true},
        {1060,
         "Grid Style",
         205,
         71,
         {{3000, B, V, "Grid Dots"}, {3001, B, V, "Grid Lines"}, {3002, B, V}},
         "MS Sans Serif",
         8,
         true},
        {1007, "Nudge Distance", 149, 41, With({{6, E, V}}, OkCancel())},
        {1018, "Custom Wall", 213, 109,
         With({{100, B, V, "Thickness"},
               {8, B, V, "2\""},
               {9, B, V, "4\""},
               {10, B, V, "6\""},
               {11, B, V, "8\""},
               {12, B, V, "10\""},
               {13, B, V, "12\""},
               {14, B, V, "Custom:"},
               {5, E, V},
               {15, B, V, "Automatic Flooring"},
               {43, E, H},
               {200, S, H, "Wall Stud Spacing:"},
               {201, S, H, "(on centers)"},
               {3, B, O},
               {7, B, O, "Wall Color"},
               {81, B, O, "Wall Textures"},
               {3000, B, O, "Front"},
               {3001, B, O, "Back"}},
              OkCancel())},
        {1019, "Custom Door", 238, 145,
         With({{28, B, V, "Type"},
               {500, B, V, "Cased Opening"},
               {501, B, V, "Hinged Door"},
               {502, B, V, "Sliding Glass Door"},
               {503, B, V, "Garage Door"},
               {19, B, V, "Dimensions"},
               {23, E, V},
               {24, E, V},
               {25, E, V},
               {101, B, H, "Door Swing"},
               {84, S, H, "Angle:"},
               {85, E, H},
               {3000, B, H, "Reverse Hinges"},
               {3, B, O},
               {7, B, O, "Door Trim Color"},
               {18, S, O}},
              OkCancel())},
        {1020, "Custom Window", 251, 102,
         With({{19, B, V, "Dimensions"},
               {23, E, V},
               {24, E, V},
               {25, E, V},
               {28, E, V},
               {6, B, V, "Grill"},
               {29, B, V},
               {26, SB, V},
               {17, SB, V},
               {44, B, O, "Type"},
               {3023, B, O, "Wood Double Hung"},
               {3024, B, O, "Aluminum/Vinyl Double Hung"},
               {3025, B, O, "Wood Casement"},
               {3026, B, O, "Aluminum/Vinyl Casement"},
               {3, B, O},
               {7, B, O, "Window Trim Color"},
               {45, S, O}},
              OkCancel())},
        {1021, "Custom Roof", 189, 92,
         With({{6, B, V, "Pitch"},
               {9, B, V, "4:12"},
               {10, B, V, "6:12"},
               {11, B, V, "8:12"},
               {12, B, V, "10:12"},
               {13, B, V, "12:12"},
               {14, B, V, "Custom:"},
               {5, E, V},
               {25, B, V, "Cathedral Ceiling"},
               {3, B, O},
               {7, B, O, "Roof Color"}},
              OkCancel())},
        {1023, "Dimensions", 111, 93,
         With({{6, B, V, "Style"},
               {8, B, V, ""},
               {9, B, V, ""},
               {10, B, V, ""},
               {11, B, V, ""},
               {12, B, V, ""},
               {13, B, V, ""},
               {14, B, V, ""},
               {15, B, V},
               {16, B, V, "Font..."},
               {3, B, O},
               {7, B, O, "Dimension Color"}},
              OkCancel()),
         "Arial", 9},
        {1025, "First Floor", 173, 41, With({{101, S, V, "Floor Height:"}, {7, E, V}}, OkCancel())},
        {1026, "Unit of Measure", 167, 36,
         With({{3, B, V, "English"}, {4, B, V, "Metric"}}, OkCancel())},
        {1027, "Lot Size", 179, 52, With({{8, E, V}, {9, E, V}, {20, CB, V}}, OkCancel())},
        {1031, "Set Plan View Zoom", 153, 38,
         With({{120, S, V, "Zoom:"}, {6, E, V}, {100, S, V, "%"}}, OkCancel())},
        {1032, "Plan Scale", 169, 41,
         With({{8, B, V, "1/8\" = 1'"},
               {9, B, V, "1/4\" = 1'"},
               {10, B, V, "1/3\" = 1'"},
               {11, B, V, "1/2\" = 1'"}},
              OkCancel())},
        {1040, "Custom Topography", 169, 41, With({{5, E, V}}, OkCancel())},
        {1047, "Walk-Through Elevation", 157, 41, With({{5, E, V}}, OkCancel())},
        {1048, "Fly-Around Altitude", 159, 41, With({{5, E, V}}, OkCancel())},
        {1049, "Elevate Object", 178, 41, With({{5, E, V}}, OkCancel())},
        {1050, "Elevate Roof", 178, 41, With({{5, E, V}}, OkCancel())},
        {1061, "Resize Floorplan Trace Image", 159, 65,
         With({{5, E, V}, {6, E, V}, {3, B, V, "Original Size"}}, OkCancel())},
        {1062, "Custom Staircase", 177, 97,
         With({{3, E, V},
               {4, E, V},
               {5, E, V},
               {6, E, V},
               {7, B, V, "Handrails on Left"},
               {8, B, V, "Handrails on Right"}},
              OkCancel())},
        {1063, "Custom Railing", 177, 65,
         With({{3, E, V}, {4, E, V}, {5, B, V, "Railing Posts"}}, OkCancel())},
        {1064, "Custom Wall Segment", 206, 46,
         With({{3, E, V}, {4, B, H, "Automatic Dimensioning"}, {5, B, H, "Window/Door Callouts"}},
              OkCancel())},
        {1043, "Custom Pathway", 153, 39,
         With({{11, E, V}, {8, B, O, "Include Edging"}}, OkCancel())},
        {1042, "Custom Fence", 139, 89,
         With({{6, B, V, "Style"},
               {3000, B, V, "Privacy"},
               {3001, B, V, "Picket"},
               {3002, B, V, "Ranch"},
               {3003, B, V, "Split-Rail"},
               {19, B, O, "Fence Size"},
               {23, E, O},
               {24, E, O},
               {25, E, O},
               {26, E, O}},
              OkCancel())},
        {1041, "Custom Gate", 161, 41, With({{11, E, V}, {12, E, O}}, OkCancel())},
        {1045, "Plant Growth Projection", 167, 41, With({{6, E, V}, {7, SB, O}}, OkCancel())},
        {1046, "Planting Age", 169, 41, With({{6, E, V}, {7, SB, O}}, OkCancel())},
        {1052,
         "Plant Details",
         255,
         241,
         {{200, B, V, "Description"},
          {9, S, V},
          {10, S, V},
          {100, S, V},
          {201, B, V, "Requirements"},
          {101, S, V},
          {102, S, V},
          {103, S, V},
          {104, S, V},
          {202, B, V, "Growth"},
          {41, S, V},
          {38, B, V},
          {36, B, V},
          {IDCANCEL, B, V, "OK"}}},
        {1051, "3D Lighting", 269, 161,
         With({{3, B, V, "Direction"},
               {50, B, V},
               {51, B, V},
               {52, B, V},
               {53, B, V},
               {54, B, V},
               {55, B, V},
               {56, B, V},
               {57, B, V},
               {1050, S, V},
               {1051, S, V},
               {1052, S, V},
               {1053, S, V},
               {1054, S, V},
               {1055, S, V},
               {1056, S, V},
               {1057, S, V},
               {1060, S, V},
               {115, B, V, "Intensity"},
               {31, SB, V},
               {1105, S, V},
               {1104, S, V},
               {100, B, V, "Brightness"},
               {15, SB, V},
               {2105, S, V},
               {2104, S, V}},
              OkCancel())},
        {1066, "Deck Elevation", 207, 46, With({{5, E, V}}, OkCancel())},
        {1065, "Custom Deck Side...", 262, 130,
         With({{201, B, V, "Handrail"},
               {50, B, V, "Include Handrail"},
               {20, E, V},
               {21, E, V},
               {203, B, V, "Trim"},
               {51, B, V, "Include Skirt Trim"},
               {10, B, V, "Apply To Selected Side"},
               {11, B, V, "Apply To Entire Deck"}},
              OkCancel())},
        {1067, "Custom Deck Steps...", 242, 81,
         With({{22, E, V},
               {23, E, V},
               {53, B, V, "Handrails on Left"},
               {54, B, V, "Handrails on Right"}},
              OkCancel())},
    };
    return all;
}

// Stands in for the dialogs' real procedures so that the controls keep the state the template
// gives them. Returning TRUE for WM_INITDIALOG alone lets the system set the first focus and
// leaves other messages to the default handling.
INT_PTR CALLBACK Quiet(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

std::string ClassOf(HWND w) {
    // Zeroed, so that a failed call gives an empty name instead of garbage.
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

std::string TextOf(HWND w) {
    // Holds up to 255 characters; a longer text would be cut and fail its comparison.
    char text[256] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// The control's rectangle in the dialog's client coordinates, the same system as the client
// rectangle it is compared with.
RECT RectIn(HWND dialog, HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    // A RECT is two points in a row, so a count of 2 converts both corners from the screen in one
    // call.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Reads the control's own style bit. IsWindowVisible would also depend on its parents and report a
// visible control as hidden while the dialog itself is not shown.
bool Visible(HWND w) {
    return (GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Shared edges count as inside, so a control may touch the border of the area.
bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool IsGroupBox(HWND w) {
    // The button kinds are numbers within the type mask and not separate bits, so the masked value
    // has to be compared as a whole.
    return strcasecmp(ClassOf(w).c_str(), "Button") == 0 &&
           (GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// The width a control needs for its whole text in its font, or 0 when it
// shows no text of its own.
int NeededWidth(HWND w) {
    std::string text = TextOf(w);
    // An empty text needs no room and spares the device context.
    if (text.empty()) return 0;
    const DWORD style = GetWindowLongA(w, GWL_STYLE);
    const std::string cls = ClassOf(w);
    HDC dc = GetDC(w);
    // A fresh device context does not carry the control's font, so it is selected here; measuring
    // without it would give widths in another font.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    // The old font goes back before the context is released, as the control still owns the
    // selected one.
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    if (strcasecmp(cls.c_str(), "Static") == 0) {
        UINT type = style & SS_TYPEMASK;
        // Only the left, centred, right and no-wrap kinds draw their text; others, such as icons,
        // need no width. A text is measured as a single line, even in a kind that could wrap it.
        return type <= SS_RIGHT || type == SS_LEFTNOWORDWRAP ? size.cx : 0;
    }
    // Edits, scroll bars and combo boxes are not held to the width of their contents.
    if (strcasecmp(cls.c_str(), "Button") != 0) return 0;
    // Adds the room for what is drawn beside the text. A text 60 pixels wide needs 76 in a group
    // box, 78 with a check box, 77 with a radio and 66 on a push button. Owner-drawn buttons
    // return 0, since their text is not drawn by the system.
    switch (style & BS_TYPEMASK) {
        case BS_GROUPBOX: return size.cx + 16;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: return 13 + 4 + size.cx + 1;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return 12 + 4 + size.cx + 1;
        case BS_OWNERDRAW: return 0;
        default: return size.cx + 6;
    }
}

// The full height of a line in the control's own font, including the parts below the baseline.
int FontHeight(HWND w) {
    HDC dc = GetDC(w);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)));
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    return tm.tmHeight;
}

// Creates the dialog named by the parameter for each test, without running it modally, so that its
// controls can be measured.
class Templates : public ::testing::TestWithParam<Template> {
protected:
    void SetUp() override {
        session = std::make_unique<harness::Session>();
        RegisterResources();
        // The pages of the grid sheet are child windows and cannot be created without a parent;
        // ordinary dialogs get none.
        parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                                 nullptr, nullptr, nullptr);
        const Template& t = GetParam();
        dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(t.id), t.page ? parent : nullptr,
                                    Quiet, 0);
        // A fatal failure here skips the test body, but TearDown still runs and for that reason
        // checks the handle.
        ASSERT_NE(dialog, nullptr) << "template " << t.id;
        // Client coordinates start at (0, 0), so right and bottom are also the width and height.
        GetClientRect(dialog, &client);
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        DestroyWindow(parent);
        // Comes last, so that the windows are destroyed while the session is still alive.
        session.reset();
    }
    std::unique_ptr<harness::Session> session;
    HWND parent = nullptr;
    HWND dialog = nullptr;
    RECT client{};
};

TEST_P(Templates, AreModalPopUpsOfTheirSizeAndFont) {
    const Template& t = GetParam();
    // The registered description is checked for what the template says; the window made from it is
    // checked further down for what came of it.
    const plat::res::DialogDesc* desc = plat::res::FindDialog(t.id);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->caption, t.caption);
    EXPECT_EQ(desc->cx, t.cx);
    EXPECT_EQ(desc->cy, t.cy);
    EXPECT_EQ(desc->fontFace, t.font);
    EXPECT_EQ(desc->fontSize, t.points);
    EXPECT_TRUE(desc->style & DS_SETFONT);
    if (t.page) {
        // A page has no caption or buttons of its own, so the checks below do not apply to it.
        EXPECT_TRUE(desc->style & WS_CHILD);
        return;
    }
    for (DWORD bit : {DWORD(WS_POPUP), DWORD(WS_CAPTION), DWORD(WS_SYSMENU), DWORD(DS_MODALFRAME)})
        EXPECT_TRUE(desc->style & bit) << std::hex << bit;
    RECT units{0, 0, t.cx, t.cy};
    // Converts dialog units to pixels with this dialog's font. The table's size must give the
    // client area exactly, without the caption and frame.
    MapDialogRect(dialog, &units);
    EXPECT_EQ(client.right, units.right);
    EXPECT_EQ(client.bottom, units.bottom);
    // OK is the default button, but in "Plan Scale".
    HWND ok = GetDlgItem(dialog, IDOK);
    // "Plant Details" has no control with the id IDOK, so the handle may be null here.
    if (ok && t.id != DIALOG_PLAN_SCALE) {
        EXPECT_EQ(GetWindowLongA(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    }
}

TEST_P(Templates, HoldEveryControlWhereItsProcedureExpectsIt) {
    const Template& t = GetParam();
    for (const Control& c : t.controls) {
        SCOPED_TRACE(testing::Message() << "template " << t.id << " control " << c.id);
        HWND w = GetDlgItem(dialog, c.id);
        // A missing control ends the test for this template, since nothing after this line makes
        // sense without a window.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(strcasecmp(ClassOf(w).c_str(), c.cls), 0) << ClassOf(w);
        // A null pointer means that the text is set elsewhere or does not matter; an empty string
        // is still compared.
        if (c.text) {
            EXPECT_EQ(TextOf(w), c.text);
        }
        RECT r = RectIn(dialog, w);
        switch (c.where) {
            case V:
                EXPECT_TRUE(Visible(w));
                EXPECT_TRUE(Contains(client, r));
                break;
            case H:
                EXPECT_FALSE(Visible(w));
                // The procedure may show the control later, so its place must already be within
                // the dialog.
                EXPECT_TRUE(Contains(client, r)) << "fits in the dialog when shown";
                break;
            case O:
                // Being past one edge is enough, but the whole control has to be past it: with a
                // client width of 300, its left edge must be 300 or more.
                EXPECT_TRUE(r.left >= client.right || r.top >= client.bottom);
                // Tabbing never takes the focus where it cannot be seen.
                EXPECT_FALSE(GetWindowLongA(w, GWL_STYLE) & WS_TABSTOP);
                break;
        }
    }
}

// Every visible control keeps clear of the others but the group box around
// it, and shows its whole text. Hidden controls keep clear of the visible
// ones too, so that they fit when they are shown.
TEST_P(Templates, LayTheirControlsOutWithoutCrowding) {
    const Template& t = GetParam();
    std::vector<HWND> shown, all;
    // Walks the real child windows and not the table, so a control that the table does not list is
    // checked for crowding as well.
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r = RectIn(dialog, w);
        if (r.left >= client.right || r.top >= client.bottom) continue;  // outside
        all.push_back(w);
        if (Visible(w)) shown.push_back(w);
    }
    // Hidden controls are included here but are absent from the list they are compared with, so
    // two hidden controls may share a place.
    for (HWND w : all) {
        SCOPED_TRACE(testing::Message() << "template " << t.id << " control " << GetDlgCtrlID(w)
                                        << " \"" << TextOf(w) << "\"");
        RECT r = RectIn(dialog, w);
        EXPECT_GE(r.right - r.left, NeededWidth(w)) << "its text is cut off";
        // The height matters only where text is drawn, and a group box has its text on its top
        // border.
        if (NeededWidth(w) > 0 && !IsGroupBox(w)) {
            EXPECT_GE(r.bottom - r.top, FontHeight(w));
        }
        for (HWND other : shown) {
            // Skips the control itself and takes a visible pair only once, from the lower handle.
            // A hidden control is not in the shown list, so its pairs are met only from its own
            // side and must not be skipped.
            if (other == w || (Visible(w) && other < w && Visible(other))) continue;
            RECT o = RectIn(dialog, other), x;
            // Rectangles that merely touch do not intersect: one ending at x = 100 and one
            // starting at 100 are clear of each other.
            if (!IntersectRect(&x, &r, &o)) continue;
            // An overlap is allowed only if one of the two is a group box that holds the other
            // completely; a control sticking out of its frame fails.
            bool grouped =
                (IsGroupBox(other) && Contains(o, r)) || (IsGroupBox(w) && Contains(r, o));
            EXPECT_TRUE(grouped) << "overlaps control " << GetDlgCtrlID(other) << " \""
                                 << TextOf(other) << "\"";
        }
    }
}

// A template by its id, made as a modal dialog's window without running it.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<harness::Session>();
        RegisterResources();
    }
    void TearDown() override {
        // Destroys the dialogs a test made, before the session ends.
        for (HWND d : made) DestroyWindow(d);
        session.reset();
    }
    HWND Make(int id) {
        // Created without a parent, so this suits the pop-up dialogs; a child page needs its
        // parent passed in directly.
        HWND d = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(id), nullptr, Quiet, 0);
        made.push_back(d);
        return d;
    }
    static RECT Of(HWND dialog, int id) { return RectIn(dialog, GetDlgItem(dialog, id)); }
    static int MiddleY(const RECT& r) { return (r.top + r.bottom) / 2; }
    static int MiddleX(const RECT& r) { return (r.left + r.right) / 2; }
    std::unique_ptr<harness::Session> session;
    std::vector<HWND> made;
};

// The radios of "Dimensions" stand level with the seven marks of "ARROWS",
// which fits its item.
TEST_F(Layout, DimensionRadiosAreLevelWithTheirMarks) {
    HWND d = Make(DIALOG_DIMENSIONS);
    RECT arrows = Of(d, 15);
    EXPECT_GE(arrows.right - arrows.left, 23);
    EXPECT_GE(arrows.bottom - arrows.top, 116);
    for (int k = 0; k < 7; ++k) {
        // The 116 pixels are divided into seven equal bands, and a mark is the middle of its band.
        // In whole numbers, k = 0 gives 116 x 1 / 14 = 8, k = 3 gives 58 and k = 6 gives 107 below
        // the top.
        int mark = arrows.top + 116 * (2 * k + 1) / 14;
        EXPECT_NEAR(MiddleY(Of(d, 8 + k)), mark, 2) << "radio " << 8 + k;
        // The radio may reach at most one pixel into the item with the marks, or it would cover
        // them.
        EXPECT_LT(Of(d, 8 + k).right, arrows.left + 2);
    }
}

// The fields of the one-length dialogs show a long length in centimetres
// whole: the fly-around distance of a new design is "1905.00 cm".
TEST_F(Layout, OneLengthFieldsShowALongMetricLengthWhole) {
    // Each pair is a template and the id of its length field.
    const std::pair<int, int> fields[] = {
        {DIALOG_FLOOR_HEIGHT, 7},        {DIALOG_WALK_THROUGH_ELEVATION, 5},
        {DIALOG_FLY_AROUND_ALTITUDE, 5}, {DIALOG_ELEVATE_OBJECT, 5},
        {DIALOG_ELEVATE_ROOF, 5},        {DIALOG_NUDGE_DISTANCE, 6},
        {DIALOG_DECK_ELEVATION, 5},      {DIALOG_CUSTOM_PATHWAY, 11},
        {DIALOG_CUSTOM_GATE, 11},
    };
    for (auto [id, field] : fields) {
        HWND d = Make(id);
        HWND edit = GetDlgItem(d, field);
        ASSERT_NE(edit, nullptr) << id;
        SetWindowTextA(edit, "1905.00 cm");
        HDC dc = GetDC(edit);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0)));
        SIZE size{};
        // The 10 is the number of characters in the sample text and has to change with it.
        GetTextExtentPoint32A(dc, "1905.00 cm", 10, &size);
        SelectObject(dc, old);
        ReleaseDC(edit, dc);
        RECT r;
        // Asks for the area in which the edit draws its text. The window's own width would be too
        // generous, since it includes the border and margins.
        SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
        EXPECT_GE(r.right - r.left, size.cx) << "template " << id;
    }
}

// The bars of "Plant Details" hold the 241 by 22 scale drawn at (1, 1); the
// grid style sample is 115 by 55 dialog units.
TEST_F(Layout, OwnerDrawnItemsHoldWhatIsDrawnInThem) {
    HWND plant = Make(DIALOG_PLANT_DETAILS);
    for (int bar : {36, 38}) {
        RECT r = Of(plant, bar);
        // Drawing starts at 1, so 241 columns end at x = 241 and need a width of 242; 22 rows
        // likewise need 23.
        EXPECT_GE(r.right - r.left, 242) << bar;
        EXPECT_GE(r.bottom - r.top, 23) << bar;
        // The bars only display a height and must not react to clicks or take the focus.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(plant, bar))) << bar;
    }
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr,
                                  nullptr, nullptr);
    // Made here and not with Make, because this page needs a parent.
    HWND style = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(DIALOG_GRID_STYLE), parent, Quiet, 0);
    RECT units{0, 0, 115, 55};
    MapDialogRect(style, &units);
    RECT sample = Of(style, 3002);
    // Unlike the bars, the sample must match exactly and not just be large enough.
    EXPECT_EQ(sample.right - sample.left, units.right);
    EXPECT_EQ(sample.bottom - sample.top, units.bottom);
    // Destroying the parent destroys the page with it, so the page is not added to the list for
    // TearDown.
    DestroyWindow(parent);
}

// "3D Lighting": each direction's radio lies beyond its icon on its side of
// the compass round icon 60; the bars have their icons below their ends.
TEST_F(Layout, LightingRadiosSitRoundTheCompass) {
    HWND d = Make(DIALOG_LIGHTING);
    const RECT centre = Of(d, 1060);
    struct Place {
        // Rows count downwards like the window's y axis, so radio 50 with row 1 lies below the
        // centre icon and radio 52 with column -1 to its left.
        int radio, col, row;  // the side: -1, 0 or 1 across and down
    } places[] = {{50, 0, 1},  {51, -1, 1}, {52, -1, 0}, {53, -1, -1},
                  {54, 0, -1}, {55, 1, -1}, {56, 1, 0},  {57, 1, 1}};
    // Tells whether a middle lies before, within or after the centre icon's extent. For an extent
    // of 40 to 60, 30 gives -1, 50 gives 0 and 70 gives 1.
    auto side = [](int v, int low, int high) { return v < low ? -1 : v > high ? 1 : 0; };
    for (const Place& p : places) {
        // An icon's id is its radio's id plus 1000, so radio 52 belongs to icon 1052.
        RECT radio = Of(d, p.radio), icon = Of(d, 1000 + p.radio);
        EXPECT_EQ(side(MiddleX(radio), centre.left, centre.right), p.col) << p.radio;
        EXPECT_EQ(side(MiddleY(radio), centre.top, centre.bottom), p.row) << p.radio;
        EXPECT_EQ(side(MiddleX(icon), centre.left, centre.right), p.col) << p.radio;
        EXPECT_EQ(side(MiddleY(icon), centre.top, centre.bottom), p.row) << p.radio;
    }
    // The icons of a bar end in 105 for its low end and 104 for its high end: 1105 and 1104 for
    // bar 31, 2105 and 2104 for bar 15.
    for (auto [bar, icons] : {std::pair{31, 1000}, std::pair{15, 2000}}) {
        RECT b = Of(d, bar), low = Of(d, icons + 105), high = Of(d, icons + 104);
        EXPECT_GE(low.top, b.bottom) << bar;
        // The icon is centred under the end of the bar, give or take 4 pixels.
        EXPECT_NEAR(MiddleX(low), b.left, 4) << bar;
        EXPECT_NEAR(MiddleX(high), b.right, 4) << bar;
    }
}

// Runs the three parameterised tests once for each table entry.
INSTANTIATE_TEST_SUITE_P(Every, Templates, ::testing::ValuesIn(AllTemplates()),
                         [](const testing::TestParamInfo<Template>& i) {
                             // Names an instance by its template id instead of its position in the
                             // table, so that a failure names the dialog and adding an entry does
                             // not rename the others.
                             return std::to_string(i.param.id);
                         });

}  // namespace
