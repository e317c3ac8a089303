#include "planview/draw_util.h"

#include <cmath>

#include "model/projection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "shell/command_ids.h"

namespace plan {

COLORREF ToColorRef(RGB16 color) {
    return RGB(color.red / 257, color.green / 257, color.blue / 257);
}

COLORREF Foreground(const DesignSettings* s) {
    return ToColorRef(GetSettingRGB(s, DS_FOREGROUND_COLOR));
}

COLORREF Background(const DesignSettings* s) {
    return ToColorRef(GetSettingRGB(s, DS_BACKGROUND_COLOR));
}

bool IsTopView() {
    return GetCurrentViewCommand() == CMD_PLAN_OF_WORKING_FLOOR;
}

HDC Target(HDC dc) {
    return gMetafileMode ? gMetafileDC : dc;
}

ViewPoint ToView(float x, float y, float z) {
    TransformToView(&x, &y, &z, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    return {x, y, z};
}

ViewPoint ToViewWithPerspective(float x, float y, float z) {
    ViewPoint p = ToView(x, y, z);
    if (gScaledView) ApplyPerspective(&p.x, &p.y, &p.z, gEyeDistance, 0.0f, 0.0f, 0.0f);
    return p;
}

int Round(float v) {
    return RoundToI16(v);
}

POINT RoundPoint(float x, float y) {
    return POINT{Round(x), Round(y)};
}

float Angle(float x0, float y0, float x1, float y1) {
    float length = 0.0f;
    return GetLineLengthAndAngle(x0, y0, x1, y1, &length);
}

void Polar(float x, float y, float angle, float length, float* outX, float* outY) {
    float dx = 0.0f, dy = 0.0f;
    GetPointFromLengthAndAngle(angle, length, &dx, &dy);
    *outX = x + dx;
    *outY = y + dy;
}

bool InsideLimits(float x0, float y0, float x1, float y1) {
    auto inside = [](float v) { return v > -COORD_LIMIT && v < COORD_LIMIT; };
    return inside(x0) && inside(y0) && inside(x1) && inside(y1);
}

void DeviceLine(HDC dc, float x0, float y0, float x1, float y1) {
    if (gMetafileMode) {
        MetafileDrawLine(x0, y0, x1, y1);
        return;
    }
    if (!dc) return;
    MoveToEx(dc, Round(x0), Round(y0), nullptr);
    LineTo(dc, Round(x1), Round(y1));
}

void ProjectedLine(HDC dc, float x0, float y0, float z0, float x1, float y1, float z1) {
    ProjectSegment(&x0, &y0, &z0, &x1, &y1, &z1, gScaledView);
    if (gMetafileMode) {
        x0 *= gMetafileScaleX;
        x1 *= gMetafileScaleX;
        y0 *= gMetafileScaleY;
        y1 *= gMetafileScaleY;
    }
    if (!InsideLimits(x0, y0, x1, y1)) return;
    HDC target = Target(dc);
    if (!target) return;
    MoveToEx(target, Round(x0), Round(y0), nullptr);
    LineTo(target, Round(x1), Round(y1));
}

ScopedObject::ScopedObject(HDC dc, HGDIOBJ object, bool owned)
    : dc_(dc), object_(object), owned_(owned) {
    if (dc_ && object_) previous_ = SelectObject(dc_, object_);
}

ScopedObject::~ScopedObject() {
    if (dc_ && object_ && previous_) SelectObject(dc_, previous_);
    if (object_ && owned_) DeleteObject(object_);
}

}  // namespace plan
