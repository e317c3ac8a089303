// The direction mark that the plan draws at the end of each span of a
// staircase's path: two strokes from the tip, 25 degrees either side of the
// direction back toward the tail.
#include "builders/builders.h"
#include "model/program.h"
#include "model/settings.h"
#include "model/units.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"

namespace {
inline constexpr float ARROW_ARM = 50.0f;
inline constexpr float ARROW_SPREAD = 0.4363323f;  // 25 degrees
}  // namespace

void DrawArrowHead(HDC dc, ObjectRecord*, float tipX, float tipY, float tailX, float tailY) {
    DocumentRecord* doc = gCurrentDocument;
    if (!dc || !doc || !doc->settings) return;
    float length = 0.0f;
    const float back = GetLineLengthAndAngle(tipX, tipY, tailX, tailY, &length);
    const float arm = ZoomFloat(ARROW_ARM);
    HDC target = dc;
    float sx = 1.0f, sy = 1.0f;
    if (gMetafileMode) {
        target = gMetafileDC;
        sx = gMetafileScaleX;
        sy = gMetafileScaleY;
    }
    if (!target) return;
    for (float spread : {ARROW_SPREAD, -ARROW_SPREAD}) {
        float dx = 0.0f, dy = 0.0f;
        GetPointFromLengthAndAngle(back + spread, arm, &dx, &dy);
        MoveToEx(target, RoundToI16(tipX * sx), RoundToI16(tipY * sy), nullptr);
        LineTo(target, RoundToI16((tipX + dx) * sx), RoundToI16((tipY + dy) * sy));
    }
}
