// "Custom Door": the defaults of the door tool and the properties of one door.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/upcalls.h"
#include "palettes/palettes.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

// Runs the door dialog for the defaults of the door tool and for the properties of one placed
// door. The dialog works on gDoor, loaded from the settings when it opens, and OK writes type and
// sizes back to the settings. For a placed door, its values are first lent to those settings,
// while hinge and swing travel through gDoor and gDoorSwingAngle because they are not settings.
// After OK the results go into the door and its wall is rebuilt, and in every case the lent
// settings are restored.
float gDoorSwingAngle = 45.0f;

namespace {

enum : int {
    kDoorCased = 500,
    kDoorHinged = 501,
    kDoorSliding = 502,
    kDoorGarage = 503,
    kDoorSwingGroup = 101,
    kDoorAngleLabel = 84,
    kDoorAngle = 85,
    kDoorReverse = 3000,
    kDoorSwatch = 3,
};
constexpr dlg::LengthField kDoorWidth = dlg::PositiveLength(23);
constexpr dlg::LengthField kDoorHeight = dlg::PositiveLength(24);
// A door may have no trim.
constexpr dlg::LengthField kDoorTrim = dlg::LengthAtLeast(25, 0.0f);
constexpr int kDoorSlot = 2;

// State shared by the dialog procedure and EditDoorProperties. The type is the control id of its
// radio button, 500 to 503, which is also the value stored in the settings and in the door.
struct DoorPending {
    int type;
    float width, height, trim;
    RGB16 trimColor;
    bool editing;      // set only while EditDoorProperties runs
    uint8_t hinge;     // the edited door's hinge side
    uint8_t reversed;  // "Reverse Hinges"
} gDoor;

// Translates a door type into the style number kept for the door tool; an unknown type leaves the
// current style as it is.
uint32_t DoorStyleOf(int type) {
    switch (type) {
        case kDoorCased: return 1;
        case kDoorHinged: return 3;
        case kDoorSliding: return 7;
        case kDoorGarage: return 9;
        default: return gToolStyle[kDoorSlot];
    }
}

// The swing angle as the field shows it: whole degrees.
void SwingText(char (&text)[32]) {
    // Truncation drops the fraction, so 45.9 shows as 45. DoorOk builds the same text again to
    // tell whether the field was edited.
    std::snprintf(text, sizeof text, "%ld", long(dlg::Trunc32(gDoorSwingAngle)));
}

// Hiding the controls also takes the angle out of the check in DoorOk, since AnglesReadable looks
// at visible fields only.
void ShowSwing(HWND dialog, bool show) {
    for (int id : {kDoorSwingGroup, kDoorAngleLabel, kDoorAngle, kDoorReverse})
        ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE);
    if (!show) return;
    char text[32];
    SwingText(text);
    SetDlgItemTextA(dialog, kDoorAngle, text);
    CheckDlgButton(dialog, kDoorReverse, gDoor.reversed ? BST_CHECKED : BST_UNCHECKED);
}

void ShowDoorSizes(HWND dialog, DesignSettings* s) {
    SetDlgItemLength(dialog, kDoorWidth, gDoor.width, s, false, 0);
    SetDlgItemLength(dialog, kDoorHeight, gDoor.height, s, false, 0);
    SetDlgItemLength(dialog, kDoorTrim, gDoor.trim, s, false, 0);
}

void DoorInit(HWND dialog, DesignSettings* s) {
    gDoor.type = Get(s, DS_DOOR_TYPE);
    gDoor.width = Get(s, DS_DOOR_WIDTH);
    gDoor.height = Get(s, DS_DOOR_HEIGHT);
    gDoor.trim = Get(s, DS_DOOR_TRIM_WIDTH);
    gDoor.trimColor = Get(s, DS_DOOR_TRIM_COLOR);
    ShowDoorSizes(dialog, s);
    SetRadioButton(dialog, gDoor.type, kDoorCased, kDoorGarage);
    // Cleared before ShowSwing, which sets the check box from it: a reversal is relative to the
    // door's present hinge and starts unchecked on each run.
    gDoor.reversed = 0;
    if (gDoor.editing) ShowSwing(dialog, gDoor.type == kDoorHinged);
}

void DoorType(HWND dialog, DesignSettings* s, int type) {
    // Clicking the type already chosen must not replace sizes the user has typed; a real change of
    // type does replace them.
    if (type == gDoor.type) return;
    gDoor.type = type;
    // The sizes of each type, in inches.
    bool wide = type == kDoorSliding || type == kDoorGarage;
    // A garage door, for example, starts at 72 by 80 inches with a 4 inch trim, and a hinged one
    // at 30 by 80 with 3, each converted to the design unit.
    gDoor.width = InchesToUnits(wide ? 72.0f : 30.0f, s);
    gDoor.height = InchesToUnits(80.0f, s);
    gDoor.trim = InchesToUnits(type == kDoorSliding ? 2.0f : type == kDoorGarage ? 4.0f : 3.0f, s);
    ShowDoorSizes(dialog, s);
    if (gDoor.editing) ShowSwing(dialog, type == kDoorHinged);
}

bool DoorOk(HWND dialog, DesignSettings* s) {
    // Both checks come before the first Set, so a refused field leaves all settings untouched and
    // the dialog open.
    if (!dlg::LengthsReadable(dialog, {kDoorWidth, kDoorHeight, kDoorTrim})) return false;
    // The swing angle, shown only for a hinged door being edited.
    if (!dlg::AnglesReadable(dialog, {kDoorAngle})) return false;
    Set(s, DS_DOOR_TYPE, uint16_t(gDoor.type));
    Set(s, DS_DOOR_WIDTH, GetDlgItemLength(dialog, kDoorWidth));
    Set(s, DS_DOOR_HEIGHT, GetDlgItemLength(dialog, kDoorHeight));
    Set(s, DS_DOOR_TRIM_WIDTH, GetDlgItemLength(dialog, kDoorTrim));
    if (gDoor.type == kDoorHinged && gDoor.editing) {
        char text[255] = {}, shown[32];
        GetDlgItemTextA(dialog, kDoorAngle, text, sizeof text);
        SwingText(shown);
        // A field left as it was shown keeps the angle's fraction of a degree.
        if (std::strcmp(text, shown) != 0) {
            float angle = GetDlgItemAngle(dialog, kDoorAngle);
            // An angle of 0, which an emptied field also gives, is stored as 1 degree.
            gDoorSwingAngle = angle == 0.0f ? 1.0f : angle;
        }
        // The check box flips the hinge side once, at OK: 1 becomes 0 and 0 becomes 1. Cancel
        // therefore leaves it alone.
        if (gDoor.reversed) gDoor.hinge = gDoor.hinge ? 0 : 1;
    }
    EndDialog(dialog, 1);
    return true;
}

INT_PTR CALLBACK CustomDoorDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            DoorInit(dialog, s);
            return TRUE;
        case WM_PAINT:
            PaintColorSwatch(dialog, kDoorSwatch, ToColorRef(gDoor.trimColor));
            // FALSE leaves WM_PAINT to the default dialog handling, which still has to validate
            // the window.
            return FALSE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            if (id >= kDoorCased && id <= kDoorGarage) {
                DoorType(dialog, s, id);
                return TRUE;
            }
            switch (id) {
                case kDoorReverse: gDoor.reversed = dlg::Checked(dialog, kDoorReverse); return TRUE;
                case IDOK:
                    // The tool style is taken from the type just stored, so it must follow DoorOk;
                    // a refused OK leaves it unchanged.
                    if (DoorOk(dialog, s))
                        gToolStyle[kDoorSlot] = DoorStyleOf(Get(s, DS_DOOR_TYPE));
                    return TRUE;
                case IDCANCEL:
                    EndDialog(dialog, 0);
                    gToolStyle[kDoorSlot] = DoorStyleOf(Get(s, DS_DOOR_TYPE));
                    return TRUE;
                default: return FALSE;
            }
        }
        default: return FALSE;
    }
}

}  // namespace

int DoCustomDoorDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_DOOR, CustomDoorDialogProc) : 0;
}

void EditDoorProperties(ObjectRecord* door, DesignSettings* s) {
    OpeningInfo* info = door && door->kind == OBJ_DOOR ? GetOpeningInfo(door) : nullptr;
    if (!info || !s) return;
    // Read up front, as the limit for the door's height after OK.
    const float wallHeight = dlg::HostWallHeight(door, s);
    const uint16_t type = Get(s, DS_DOOR_TYPE);
    const float width = Get(s, DS_DOOR_WIDTH);
    const float height = Get(s, DS_DOOR_HEIGHT);
    const float trim = Get(s, DS_DOOR_TRIM_WIDTH);
    const RGB16 trimColor = Get(s, DS_DOOR_TRIM_COLOR);

    const float lentTrim = info->trimWidth;
    // The stored opening includes the trim on both sides but only once in height, while the dialog
    // shows the door alone. With a trim of 3, an opening of 36 by 83 units is shown as 30 by 80.
    const float lentWidth = PointsToUnits(info->width, s, 0) - 2.0f * lentTrim;
    const float lentHeight = PointsToUnits(info->height, s, 0) - lentTrim;
    Set(s, DS_DOOR_TYPE, info->style);
    Set(s, DS_DOOR_TRIM_WIDTH, lentTrim);
    Set(s, DS_DOOR_WIDTH, lentWidth);
    Set(s, DS_DOOR_HEIGHT, lentHeight);
    Set(s, DS_DOOR_TRIM_COLOR, door->color1);
    gDoorSwingAngle = float(info->swingAngle * 57.29577951308232);
    double whole = std::trunc(double(gDoorSwingAngle));
    // Angles that truncate to -5 through 4 are offered as 45 degrees: 4.9 becomes 45, while 5
    // stays 5.
    if (whole >= -5.0 && whole <= 4.0) gDoorSwingAngle = 45.0f;
    const float lentSwing = gDoorSwingAngle;
    gDoor.hinge = info->hingeAtFirst;
    // Must be set before the dialog runs, because DoorInit reads it to decide whether the swing
    // controls are handled.
    gDoor.editing = true;

    if (DoCustomDoorDialog(s) > 0) {
        if (Get(s, DS_DOOR_TYPE) == kDoorHinged) {
            // The hinge and the swing are the dialog's own, not settings.
            const OpeningInfo was = *info;
            info->hingeAtFirst = gDoor.hinge;
            // An angle that came back as it was lent keeps its radians:
            // degrees and back need not give the same float.
            if (gDoorSwingAngle != lentSwing || was.style != kDoorHinged)
                info->swingAngle = float(gDoorSwingAngle * 0.017453292519943295);
            float deg = gDoorSwingAngle;
            // The side follows the direction the angle points in, with negative angles counted the
            // other way round: 90 and -270 give 4, while -90 and 270 give 0.
            bool side = (deg >= 0.0f && deg <= 180.0f) || (deg > -360.0f && deg < -180.0f);
            info->swingSide = side ? 4 : 0;
            // dlg::Run marks the design modified only for changed settings, so a change of hinge
            // or swing alone has to be marked here.
            if (info->hingeAtFirst != was.hingeAtFirst || info->swingAngle != was.swingAngle ||
                info->swingSide != was.swingSide)
                MarkDesignModified();
        }
        const float t = Get(s, DS_DOOR_TRIM_WIDTH);
        const float w = Get(s, DS_DOOR_WIDTH), h = Get(s, DS_DOOR_HEIGHT);
        info->style = Get(s, DS_DOOR_TYPE);
        info->trimWidth = t;
        // A size that came back as it was lent keeps its plan points: the
        // design unit and back need not give the same float.
        if (t != lentTrim || w != lentWidth) info->width = UnitsToPoints(w + 2.0f * t, s, 0);
        if (t != lentTrim || h != lentHeight) info->height = UnitsToPoints(h + t, s, 0);
        // Keeps the opening at least 6 points below the wall's height, also when the height was
        // not edited: in a wall of 96 points it can be 90 at most.
        info->height = std::fmin(info->height, wallHeight - 6.0f);
        door->color1 = Get(s, DS_DOOR_TRIM_COLOR);
        ObjectRecord* wall = door->parent;
        if (wall && wall->kind == OBJ_WALL) {
            // The openings are checked with the new size before the wall, which holds the door, is
            // rebuilt in 3D.
            gModelUpcalls.CheckWallOpenings(wall);
            UpdateObject3D(wall);
        }
    }

    // Cleared after OK and Cancel alike, so that a later run for the tool defaults does not treat
    // a door as being edited.
    gDoor.editing = false;
    Set(s, DS_DOOR_TYPE, type);
    Set(s, DS_DOOR_WIDTH, width);
    Set(s, DS_DOOR_HEIGHT, height);
    Set(s, DS_DOOR_TRIM_WIDTH, trim);
    Set(s, DS_DOOR_TRIM_COLOR, trimColor);
}
