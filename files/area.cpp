// Area measurement: outlines are filled into the square scratch surface,
// scaled so that the lot fills it, and the black pixels are counted. The
// count becomes plan units squared (÷ scale²), then square inches through the
// plan scale, then square feet, whatever the design's unit.
//
// A mouse button pressed while a measurement runs cancels it (-1), unless the
// estimator hand-off has turned that off; the buttons are polled before each
// object and before each row of the count.
#include <cmath>
#include <cstdint>
#include <vector>

#include "files/files.h"
#include "model/document.h"
#include "model/flatten.h"
#include "model/program.h"
#include "model/settings.h"
#include "shared/rounding.h"

HDC gScratchDC = nullptr;
HBITMAP gScratchBitmap = nullptr;
int32_t gScratchSize = 1000;
uint8_t gAreaCancelEnabled = 1;

namespace {

HGDIOBJ gScratchPrevious = nullptr;

bool Cancelled() {
    return gAreaCancelEnabled &&
           ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) || (GetAsyncKeyState(VK_RBUTTON) & 0x8000));
}

// The busy cursor of a measurement: the arrow with an hourglass while a
// button press may cancel it, the hourglass otherwise.
class MeasureCursor {
public:
    MeasureCursor()
        : previous_(
              SetCursor(LoadCursorA(nullptr, gAreaCancelEnabled ? IDC_APPSTARTING : IDC_WAIT))) {}
    ~MeasureCursor() { SetCursor(previous_); }
    MeasureCursor(const MeasureCursor&) = delete;
    MeasureCursor& operator=(const MeasureCursor&) = delete;

private:
    HCURSOR previous_;
};

// The scale that makes the lot fill the scratch square; 0 when the lot has no
// width or depth.
float LotScale(const DesignSettings* s) {
    // The lot as stored: one without width or depth measures nothing.
    const float width = GetStored(s, DS_LOT_RIGHT) - GetStored(s, DS_LOT_LEFT);
    const float depth = GetStored(s, DS_LOT_BOTTOM) - GetStored(s, DS_LOT_TOP);
    if (!(width > 0) || !(depth > 0)) return 0.0f;
    return float(gScratchSize) / (width > depth ? width : depth);
}

float SquareFeet(float planUnitsSquared, const DesignSettings* s) {
    const float inchesPerPoint = GetPlanScale(s) / 72.0f;
    return planUnitsSquared * inchesPerPoint * inchesPerPoint / 144.0f;
}

POINT ScratchPoint(float x, float depth, float scale) {
    return POINT{RoundToI16(double(scale) * x), RoundToI16(double(scale) * depth)};
}

// What a measurement comes to: the count of what was drawn, -1 when it was
// cancelled, 0 when nothing was drawn.
float FinishMeasure(bool drawn, bool cancelled, float scale, const DesignSettings* s) {
    if (cancelled) return -1.0f;
    if (!drawn) return 0.0f;
    const float count = CountAreaPixels(scale);
    if (count < 0) return -1.0f;
    return count > 0 ? SquareFeet(count, s) : 0.0f;
}

}  // namespace

void CreateScratchDC() {
    gScratchDC = nullptr;
    HDC screen = GetDC(nullptr);
    if (!screen) return;
    HDC dc = CreateCompatibleDC(screen);
    if (dc) {
        SetMapMode(dc, GetMapMode(screen));
        SetWindowOrgEx(dc, -gScratchSize / 2, -gScratchSize / 2, nullptr);
        // Compatible with the memory DC: one bit per pixel.
        gScratchBitmap = CreateCompatibleBitmap(dc, gScratchSize, gScratchSize);
        gScratchPrevious = gScratchBitmap ? SelectObject(dc, gScratchBitmap) : nullptr;
        SetPolyFillMode(dc, WINDING);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        SelectObject(dc, GetStockObject(NULL_PEN));
        gScratchDC = dc;
    }
    ReleaseDC(nullptr, screen);
}

void ClearScratchDC() {
    if (!gScratchDC) return;
    RECT r{-gScratchSize / 2, -gScratchSize / 2, gScratchSize / 2, gScratchSize / 2};
    FillRect(gScratchDC, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void FreeScratchDC() {
    if (!gScratchDC) return;
    if (gScratchPrevious) SelectObject(gScratchDC, gScratchPrevious);
    if (gScratchBitmap) DeleteObject(gScratchBitmap);
    DeleteDC(gScratchDC);
    gScratchDC = nullptr;
    gScratchBitmap = nullptr;
    gScratchPrevious = nullptr;
}

void DrawTypePolygons(ObjectRecord* object, float scale) {
    if (!gScratchDC || !object || !object->firstVertex) return;
    const uint32_t rows = object->rowCount ? object->rowCount : 1;
    const uint32_t n = object->vertexCount / rows;
    std::vector<POINT> points;
    const VertexRecord* v = object->firstVertex;
    for (uint32_t i = 0; i < n && v; ++i, v = v->next) {
        points.push_back(ScratchPoint(v->position[0], v->position[2], scale));
    }
    if (points.empty()) return;
    points.push_back(points.front());
    Polygon(gScratchDC, points.data(), int(points.size()));
}

bool DrawObjectPolygon(ObjectRecord* object, float scale) {
    if (!gScratchDC || !object) return false;
    uint32_t count = object->vertexCount;
    FlatPoint* outline = FlattenVertexChain(object->firstVertex, &count);
    if (!outline) return false;
    const bool draws = count > 2;
    if (draws) {
        std::vector<POINT> points(count);
        for (uint32_t i = 0; i < count; ++i)
            points[i] = ScratchPoint(outline[i].x, outline[i].z, scale);
        Polygon(gScratchDC, points.data(), int(points.size()));
    }
    FreeFlatPoints(outline);
    return draws;
}

float CountAreaPixels(float scale) {
    if (!gScratchDC || !gScratchBitmap || !(scale > 0)) return 0.0f;
    const int n = gScratchSize;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = n;
    info.header.biHeight = -n;  // top-down: row k is scratch row k
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    const size_t stride = ((size_t(n) + 31) / 32) * 4;
    std::vector<uint8_t> bits(stride * size_t(n));
    // The bitmap is read while no DC holds it.
    SelectObject(gScratchDC, gScratchPrevious);
    const int rows = GetDIBits(gScratchDC, gScratchBitmap, 0, UINT(n), bits.data(),
                               reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    SelectObject(gScratchDC, gScratchBitmap);
    if (rows != n) return 0.0f;
    // The index whose colour is black is the filled one.
    const RGBQUAD& zero = info.colors[0];
    const uint8_t blackBit = (zero.rgbRed | zero.rgbGreen | zero.rgbBlue) == 0 ? 0 : 1;
    uint64_t black = 0;
    for (int y = 0; y < n; ++y) {
        if (Cancelled()) return -1.0f;
        const uint8_t* row = bits.data() + stride * size_t(y);
        for (int x = 0; x < n; ++x) {
            const uint8_t bit = (row[x >> 3] >> (7 - (x & 7))) & 1;
            if (bit == blackBit) ++black;
        }
    }
    return float(double(black) / (double(scale) * double(scale)));
}

float MeasureTypeArea(LayerRecord* layer, int16_t kind, bool clear) {
    const DesignSettings* s = CurrentSettings();
    if (!layer || !gScratchDC || !s) return 0.0f;
    const float scale = LotScale(s);
    if (scale <= 0) return 0.0f;
    MeasureCursor cursor;
    if (clear) ClearScratchDC();
    bool drawn = false, cancelled = false;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        if (Cancelled()) {
            cancelled = true;
            break;
        }
        if (o->kind != kind) continue;
        DrawTypePolygons(o, scale);
        drawn = true;
    }
    return FinishMeasure(drawn, cancelled, scale, s);
}

float MeasureObjectArea(ObjectRecord* object) {
    const DesignSettings* s = CurrentSettings();
    if (!object || !gScratchDC || !s) return 0.0f;
    const float scale = LotScale(s);
    if (scale <= 0) return 0.0f;
    MeasureCursor cursor;
    ClearScratchDC();
    const bool cancelled = Cancelled();
    const bool drawn = !cancelled && DrawObjectPolygon(object, scale);
    return FinishMeasure(drawn, cancelled, scale, s);
}
