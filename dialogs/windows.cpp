// "Custom Window": the defaults of the window tool and the properties of one
// window.
#include <cmath>

#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "model/upcalls.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

namespace {

constexpr dlg::LengthField kWindowWidth = dlg::PositiveLength(23);
constexpr dlg::LengthField kWindowHeight = dlg::PositiveLength(24);
// A negative elevation is taken by its size: a window never lies below the
// floor.
constexpr dlg::LengthField kWindowElevation = dlg::AnyLength(25);
// A window may have no trim.
constexpr dlg::LengthField kWindowTrim = dlg::LengthAtLeast(28, 0.0f);

enum : int {
    kGrillePreview = 29,
    kGrilleColumns = 26,  // horizontal scroll bar
    kGrilleRows = 17,     // vertical scroll bar
    kWindowSwatch = 3,
};
constexpr int kMaxGrilles = 4;

// The state of the open dialog. WindowScroll changes the counts, PaintGrillePreview draws from
// them and WindowOk stores them, so after Cancel the settings still hold the old ones.
struct WindowPending {
    int columns, rows;
    RGB16 trimColor;
} gWindow;

void WindowInit(HWND dialog, DesignSettings* s) {
    gWindow.columns = Get(s, DS_WINDOW_GRILLE1);
    gWindow.rows = Get(s, DS_WINDOW_GRILLE2);
    gWindow.trimColor = Get(s, DS_WINDOW_TRIM_COLOR);
    HWND columns = GetDlgItem(dialog, kGrilleColumns), rows = GetDlgItem(dialog, kGrilleRows);
    // The ranges are set before the positions, because a position is clamped to the range in
    // force. A stored count of 7 thus reads back as 4.
    SetScrollRange(columns, SB_CTL, 0, kMaxGrilles, FALSE);
    SetScrollRange(rows, SB_CTL, 0, kMaxGrilles, FALSE);
    SetScrollPos(columns, SB_CTL, gWindow.columns, TRUE);
    SetScrollPos(rows, SB_CTL, gWindow.rows, TRUE);
    // The bars hold the counts within 0 to 4.
    gWindow.columns = GetScrollPos(columns, SB_CTL);
    gWindow.rows = GetScrollPos(rows, SB_CTL);
    SetDlgItemLength(dialog, kWindowWidth, Get(s, DS_WINDOW_WIDTH), s, false, 0);
    SetDlgItemLength(dialog, kWindowHeight, Get(s, DS_WINDOW_HEIGHT), s, false, 0);
    SetDlgItemLength(dialog, kWindowElevation, Get(s, DS_WINDOW_ELEVATION), s, false, 0);
    SetDlgItemLength(dialog, kWindowTrim, Get(s, DS_WINDOW_TRIM_WIDTH), s, false, 0);
}

// A scroll of a grille bar: a line or a page moves the count by one, the
// thumb sets it; the bar keeps it within its range.
void WindowScroll(HWND dialog, HWND bar, WPARAM wParam) {
    // Both scroll messages arrive here, so the bar's handle, not the message, decides which count
    // changes. A scroll from another window is ignored.
    int* count = bar == GetDlgItem(dialog, kGrilleColumns) ? &gWindow.columns
                 : bar == GetDlgItem(dialog, kGrilleRows)  ? &gWindow.rows
                                                           : nullptr;
    if (!count) return;
    int value = *count;
    switch (LOWORD(wParam)) {
        case SB_LINEUP:
        case SB_PAGEUP: value -= 1; break;
        case SB_LINEDOWN:
        case SB_PAGEDOWN: value += 1; break;
        // The thumb's position comes in the high word of wParam, and it is sent when the thumb is
        // released.
        case SB_THUMBPOSITION: value = static_cast<int16_t>(HIWORD(wParam)); break;
        // Thumb tracking and the closing SB_ENDSCROLL land here, so the preview does not follow
        // the thumb while it is being dragged.
        default: return;
    }
    // The value may be one step outside the range, -1 or 5. The bar clamps it, and the count is
    // read back as 0 or 4.
    SetScrollPos(bar, SB_CTL, value, TRUE);
    *count = GetScrollPos(bar, SB_CTL);
    HWND preview = GetDlgItem(dialog, kGrillePreview);
    RECT r;
    GetClientRect(preview, &r);
    // A RECT is passed as its two corner points. The area is wanted in the dialog's coordinates
    // because the dialog is what gets invalidated: its WM_PAINT draws the preview.
    MapWindowPoints(preview, dialog, reinterpret_cast<POINT*>(&r), 2);
    InvalidateRect(dialog, &r, TRUE);
}

// The preview: a white pane framed twice, with the grille bars 2 pixels wide.
void PaintGrillePreview(HWND dialog) {
    HWND preview = GetDlgItem(dialog, kGrillePreview);
    HDC dc = preview ? GetDC(preview) : nullptr;
    if (!dc) return;
    RECT r;
    GetClientRect(preview, &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    FrameRect(dc, &r, black);
    // The second frame lies one pixel inside the first. The rectangle stays shrunk, so the bars
    // are spaced within the inner frame.
    InflateRect(&r, -1, -1);
    FrameRect(dc, &r, black);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    const float w = float(r.right - r.left), h = float(r.bottom - r.top);
    for (int i = 1; i <= gWindow.columns; ++i) {
        // Columns divide the width into columns + 1 equal panes, rounded to the nearest pixel.
        // With a width of 100 and 2 columns the bars stand at 33 and 67 from the left.
        int x = r.left + int(float(i) * (w / float(gWindow.columns + 1)) + 0.5f);
        MoveToEx(dc, x, r.top, nullptr);
        LineTo(dc, x, r.bottom - 1);
    }
    for (int j = 1; j <= gWindow.rows; ++j) {
        int y = r.top + int(float(j) * (h / float(gWindow.rows + 1)) + 0.5f);
        MoveToEx(dc, r.left, y, nullptr);
        LineTo(dc, r.right - 1, y);
    }
    // The pen has to leave the device context before it is deleted, since GDI objects must not be
    // deleted while selected.
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(preview, dc);
    // Drawing through GetDC does not clear the control's update region. Without this the control
    // would still get its own WM_PAINT and could paint over the picture.
    ValidateRect(preview, nullptr);
}

void WindowPaint(HWND dialog) {
    PAINTSTRUCT ps;
    // This pair clears the dialog's update region, without which WM_PAINT would keep coming. It
    // goes first because BeginPaint may erase the background, which would wipe out a preview drawn
    // earlier.
    BeginPaint(dialog, &ps);
    EndPaint(dialog, &ps);
    PaintGrillePreview(dialog);
    PaintColorSwatch(dialog, kWindowSwatch, ToColorRef(gWindow.trimColor));
}

void WindowOk(HWND dialog, DesignSettings* s) {
    // The four fields are checked together before the first Set, so one unreadable length leaves
    // the dialog open and the settings untouched.
    if (!dlg::LengthsReadable(dialog, {kWindowWidth, kWindowHeight, kWindowElevation, kWindowTrim}))
        return;
    Set(s, DS_WINDOW_GRILLE1, uint16_t(gWindow.columns));
    Set(s, DS_WINDOW_GRILLE2, uint16_t(gWindow.rows));
    Set(s, DS_WINDOW_WIDTH, GetDlgItemLength(dialog, kWindowWidth));
    Set(s, DS_WINDOW_HEIGHT, GetDlgItemLength(dialog, kWindowHeight));
    Set(s, DS_WINDOW_ELEVATION, dlg::AbsLength(dialog, kWindowElevation));
    Set(s, DS_WINDOW_TRIM_WIDTH, GetDlgItemLength(dialog, kWindowTrim));
    EndDialog(dialog, 1);
}

INT_PTR CALLBACK CustomWindowDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            WindowInit(dialog, s);
            return TRUE;
        case WM_HSCROLL:
        case WM_VSCROLL: WindowScroll(dialog, reinterpret_cast<HWND>(lParam), wParam); return TRUE;
        // TRUE keeps the default handling away; WindowPaint has already validated the dialog.
        case WM_PAINT: WindowPaint(dialog); return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: WindowOk(dialog, s); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

}  // namespace

int DoCustomWindowDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_CUSTOM_WINDOW, CustomWindowDialogProc) : 0;
}

// Edits one window by lending its values to the settings, which the dialog reads and writes
// through CurrentSettings(); s has to be that record. An accepted result is turned back into the
// size of the opening and fitted to the wall, and the saved settings are restored in either case.
// An object that is not a window, or has no opening info, is left alone.
void EditWindowProperties(ObjectRecord* window, DesignSettings* s) {
    OpeningInfo* info = window && window->kind == OBJ_WINDOW ? GetOpeningInfo(window) : nullptr;
    if (!info || !s) return;
    const float wallHeight = dlg::HostWallHeight(window, s);
    const uint16_t type = Get(s, DS_WINDOW_TYPE);
    const uint16_t columns = Get(s, DS_WINDOW_GRILLE1);
    const uint16_t rows = Get(s, DS_WINDOW_GRILLE2);
    const float width = Get(s, DS_WINDOW_WIDTH);
    const float height = Get(s, DS_WINDOW_HEIGHT);
    const float elevation = Get(s, DS_WINDOW_ELEVATION);
    const float trim = Get(s, DS_WINDOW_TRIM_WIDTH);
    const RGB16 trimColor = Get(s, DS_WINDOW_TRIM_COLOR);

    // The opening holds the window, its trim and a sill of 2 inches.
    const float sill = InchesToUnits(2.0f, s);
    const float t = info->trimWidth;
    // The trim counts twice in the width but once in the height, where the sill takes the lower
    // side. In a design measured in inches, with a trim of 3, an opening 36 wide and 50 high at
    // elevation 30 is lent as 30 wide and 45 high at 32.
    const float lentWidth = PointsToUnits(info->width, s, 0) - 2.0f * t;
    const float lentHeight = PointsToUnits(info->height, s, 0) - (sill + t);
    const float lentElevation = PointsToUnits(info->elevation, s, 0) + sill;
    Set(s, DS_WINDOW_TYPE, info->style);
    Set(s, DS_WINDOW_GRILLE1, info->count1);
    Set(s, DS_WINDOW_GRILLE2, info->count2);
    Set(s, DS_WINDOW_WIDTH, lentWidth);
    Set(s, DS_WINDOW_HEIGHT, lentHeight);
    Set(s, DS_WINDOW_ELEVATION, lentElevation);
    Set(s, DS_WINDOW_TRIM_WIDTH, t);
    Set(s, DS_WINDOW_TRIM_COLOR, window->color1);

    if (DoCustomWindowDialog(s) > 0) {
        const float nt = Get(s, DS_WINDOW_TRIM_WIDTH);
        const float w = Get(s, DS_WINDOW_WIDTH), h = Get(s, DS_WINDOW_HEIGHT);
        // Hides the saved default of the same name within this block; the restore at the end uses
        // the outer one.
        const float elevation = Get(s, DS_WINDOW_ELEVATION);
        window->color1 = Get(s, DS_WINDOW_TRIM_COLOR);
        info->style = Get(s, DS_WINDOW_TYPE);
        info->trimWidth = nt;
        // A size that came back as it was lent keeps its plan points: the
        // design unit and back need not give the same float.
        if (nt != t || w != lentWidth) info->width = UnitsToPoints(2.0f * nt + w, s, 0);
        // Reverses the lending: 45 + 3 + 2 gives 50 again. A new trim width alone also changes the
        // opening, because the trim is part of it.
        if (nt != t || h != lentHeight) info->height = UnitsToPoints(h + nt + sill, s, 0);
        // From here on the values are plan points. The height is settled before the elevation,
        // whose limit depends on it.
        info->height = std::fmin(info->height, wallHeight - 6.0f);
        // Lowered to fit under the wall's top, and never below the floor.
        float e =
            elevation == lentElevation ? info->elevation : UnitsToPoints(elevation - sill, s, 0);
        // In a wall 96 points high, an opening of 50 may start at 96 - 6 - 50 = 40 at most, so an
        // elevation of 60 comes down to 40.
        e = std::fmin(e, (wallHeight - 6.0f) - info->height);
        info->elevation = std::fmax(e, 0.0f);
        info->count1 = Get(s, DS_WINDOW_GRILLE1);
        info->count2 = Get(s, DS_WINDOW_GRILLE2);
        ObjectRecord* wall = window->parent;
        // The openings' check and the 3D update work on the whole wall, so a window whose parent
        // is not a wall gets neither.
        if (wall && wall->kind == OBJ_WALL) {
            gModelUpcalls.CheckWallOpenings(wall);
            UpdateObject3D(wall);
        }
    }

    // A setting lent above has to be restored here as well, or this window's value would become
    // the default for new ones.
    Set(s, DS_WINDOW_TYPE, type);
    Set(s, DS_WINDOW_GRILLE1, columns);
    Set(s, DS_WINDOW_GRILLE2, rows);
    Set(s, DS_WINDOW_WIDTH, width);
    Set(s, DS_WINDOW_HEIGHT, height);
    Set(s, DS_WINDOW_ELEVATION, elevation);
    Set(s, DS_WINDOW_TRIM_WIDTH, trim);
    Set(s, DS_WINDOW_TRIM_COLOR, trimColor);
}
