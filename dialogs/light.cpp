// "3D Lighting": the direction, brightness and intensity of the 3D view's
// light.
#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/settings.h"
#include "model/upcalls.h"
#include "resources/template_ids.h"
#include "view3d/view3d.h"

namespace {

// Lets the user set the light of the 3D view in a modal dialog. Opening turns the stored values
// into a radio button and two bar positions, and the choice then lives in gDirection and in the
// bars themselves until OK writes it back. The direction is written on each OK, but a bar only if
// it left the position recorded at opening. LightInit therefore has to run before LightOk, and the
// shared globals serve one open dialog at a time. Cancel ends with 0 and writes nothing.
enum : int {
    kFirstDirection = 50,  // radios 50 to 57: codes 0 to 7
    kLastDirection = 57,
    kBrightness = 15,
    kIntensity = 31,
};

struct LightDirection {
    float x, y, z;
};
// By code: bottom middle, bottom left, left, top left, top middle, top right,
// right, bottom right of the compass.
constexpr LightDirection kDirections[] = {
    {0, 100, 200},  {-200, 100, 200}, {-200, 100, 0}, {-200, 100, -200},
    {0, 100, -200}, {200, 100, -200}, {200, 100, 0},  {200, 100, 200},
};

// Held as the radio's control id, not as the code: code 3 is 53 here. LightOk subtracts
// kFirstDirection again.
int gDirection = kFirstDirection;
// The bars' positions as the dialog opened: a bar left there keeps the value
// it stands for, which its whole-number position only comes near.
int gShownBrightness = 0, gShownIntensity = 0;

void LightInit(HWND dialog, DesignSettings* s) {
    // Maps 0.5 to 2.5 onto 0 to 100, rounded: 1.5 gives 50. A value of 0.5 would give 0, so it is
    // raised to the bar's least position, 1.
    int brightness = dlg::Trunc32((gLightBrightness - 0.5) / 2.0 * 100.0 + 0.5);
    brightness = brightness < 1 ? 1 : brightness > 100 ? 100 : brightness;
    const uint32_t code = GetStored(s, DS_LIGHT_DIRECTION);
    // Code 0 and a code beyond 7 both select the first radio, so OK then stores 0 for either.
    gDirection = code >= 1 && code <= 7 ? kFirstDirection + int(code) : kFirstDirection;
    SetRadioButton(dialog, gDirection, kFirstDirection, kLastDirection);
    HWND bright = GetDlgItem(dialog, kBrightness), intense = GetDlgItem(dialog, kIntensity);
    SetScrollRange(bright, SB_CTL, 1, 100, FALSE);
    SetScrollPos(bright, SB_CTL, brightness, TRUE);
    const double shade = Get(s, DS_LIGHT_INTENSITY);
    SetScrollRange(intense, SB_CTL, 1, 100, FALSE);
    // This scale runs backwards: a stored 0 stands at 100, and 65535 works out as 0, which the
    // bar's range raises to 1.
    SetScrollPos(intense, SB_CTL, dlg::Trunc32((65535.0 - shade) / 65535.0 * 100.0 + 0.5), TRUE);
    // Read back: the bar holds its position within its range.
    gShownBrightness = GetScrollPos(bright, SB_CTL);
    gShownIntensity = GetScrollPos(intense, SB_CTL);
}

void LightScroll(HWND bar, WPARAM wParam) {
    // A scroll bar control does not move its own thumb; it only reports the request, so the new
    // position must be worked out and set here.
    int value = GetScrollPos(bar, SB_CTL);
    switch (LOWORD(wParam)) {
        case SB_LINELEFT:
        case SB_PAGELEFT: value -= 1; break;
        case SB_LINERIGHT:
        case SB_PAGERIGHT: value += 1; break;
        case SB_THUMBPOSITION:
        // Dragging sends the position itself in the high word, where the arrows and the page areas
        // only tell a direction.
        case SB_THUMBTRACK: value = static_cast<int16_t>(HIWORD(wParam)); break;
        default: return;
    }
    // No limit check is needed for the steps: SetScrollPos holds the position within 1 to 100.
    SetScrollPos(bar, SB_CTL, value, TRUE);
}

void LightOk(HWND dialog, DesignSettings* s) {
    if (gDirection >= kFirstDirection && gDirection <= kLastDirection) {
        const int code = gDirection - kFirstDirection;
        Set(s, DS_LIGHT_DIRECTION, uint32_t(code));
        Set(s, DS_LIGHT_X, kDirections[code].x);
        Set(s, DS_LIGHT_ELEVATION, kDirections[code].y);
        Set(s, DS_LIGHT_DEPTH, kDirections[code].z);
    } else {
        Set(s, DS_LIGHT_DIRECTION, 0);
    }
    const int brightness = GetScrollPos(GetDlgItem(dialog, kBrightness), SB_CTL);
    const int intensity = GetScrollPos(GetDlgItem(dialog, kIntensity), SB_CTL);
    // The reverse of LightInit's mapping: 75 gives 2.0. Without the comparison an untouched bar
    // would shift the value: 1.234 shows as 37, which would come back as 1.24.
    if (brightness != gShownBrightness) gLightBrightness = float(brightness / 100.0 * 2.0 + 0.5);
    if (intensity != gShownIntensity)
        Set(s, DS_LIGHT_INTENSITY, float(65535.0 - intensity / 100.0 * 65535.0));
    EndDialog(dialog, 1);
    gModelUpcalls.InvalidatePlan();
}

INT_PTR CALLBACK LightingDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    DesignSettings* s = CurrentSettings();
    if (!s) return FALSE;
    switch (msg) {
        case WM_INITDIALOG:
            dlg::Center(dialog);
            LightInit(dialog, s);
            return TRUE;
        case WM_HSCROLL: {
            HWND bar = reinterpret_cast<HWND>(lParam);
            if (bar != GetDlgItem(dialog, kBrightness) && bar != GetDlgItem(dialog, kIntensity))
                return FALSE;
            LightScroll(bar, wParam);
            return TRUE;
        }
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            if (id >= kFirstDirection && id <= kLastDirection) {
                if (id != gDirection) {
                    SetRadioButton(dialog, id, kFirstDirection, kLastDirection);
                    gDirection = id;
                }
                return TRUE;
            }
            switch (id) {
                case IDOK: LightOk(dialog, s); return TRUE;
                case IDCANCEL: EndDialog(dialog, 0); return TRUE;
                default: return FALSE;
            }
        }
        default: return FALSE;
    }
}

}  // namespace

int DoLightingDialog(DesignSettings* s) {
    return s ? dlg::Run(DIALOG_LIGHTING, LightingDialogProc) : 0;
}
