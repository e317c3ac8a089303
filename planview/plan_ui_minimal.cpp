// The least of what the drawing pipeline calls in the plan view's window,
// readout and ruler parts until they land: no status line, the view named
// from the view angles, text objects and the ruler not drawn. Those parts
// replace this file.
#include <cmath>

#include "model/projection.h"
#include "planview/planview.h"

namespace {

uint16_t RoundedAngle(float degrees) {
    return uint16_t(int32_t(std::trunc(degrees + 0.5f)));
}

}  // namespace

void SetStatusHelp(int32_t) {}

uint32_t GetCurrentViewCommand() {
    if (!gCurrentDocument || !gCurrentDocument->settings) return 0;
    const uint16_t tilt = RoundedAngle(gViewTiltAngle);
    const uint16_t turn = RoundedAngle(gViewTurnAngle);
    if (!gScaledView) {
        if (tilt == 90 && turn == 0) return 5149;
        if (tilt == 0 && turn == 270) return 5151;
        if (tilt == 0 && turn == 90) return 5152;
        if (tilt == 0 && turn == 0) return 5153;
        if (tilt == 0 && turn == 180) return 5154;
        return 5162;
    }
    if (gViewScale == 1.0f) return 5179;
    if (gViewScale == 6.0f) return 5155;
    return 0;
}

void LayoutTextObject(HDC, HWND, ObjectRecord*) {}

void DrawRuler(HDC) {}
