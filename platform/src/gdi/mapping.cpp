// Mapping modes: window and viewport origins and extents, and the
// logical <-> device conversions built on them.
#include <cmath>

#include "internal.h"

namespace plat::gdi {
namespace {

// ToDeviceScaled and ToDeviceD clamp to this magnitude. It leaves headroom in a 32-bit int: the
// difference of two clamped coordinates is at most 2^31 in size, while a single offset of similar
// size still fits.
constexpr int64_t kCoordLimit = int64_t(1) << 30;

// a * b / c rounded half away from zero, as MulDiv rounds.
int64_t mulDivRound(int64_t a, int64_t b, int64_t c) {
    // A zero divisor gives 0 rather than a trap, so the integer conversions then collapse to the
    // origin they add.
    if (c == 0) return 0;
    if (b == c) return a;  // equal extents: a plain translation
    __int128 n = static_cast<__int128>(a) * b;
    bool neg = (n < 0) != (c < 0);
    // The work is done on magnitudes and the sign is put back at the end, which makes halves round
    // away from zero on both sides. For -5 * 1 / 2, an is 5 and ac is 2, so q = (10 + 2) / 4 = 3
    // and the result is -3.
    __int128 an = n < 0 ? -n : n, ac = c < 0 ? -static_cast<__int128>(c) : c;
    __int128 q = (2 * an + ac) / (2 * ac);
    // Capping at 2^62 keeps the cast to int64_t in range and leaves room for the caller to add a
    // 32-bit origin.
    if (q > (static_cast<__int128>(1) << 62)) q = static_cast<__int128>(1) << 62;
    return static_cast<int64_t>(neg ? -q : q);
}

// The range is symmetric, so with a limit of 0x7FFFFFFF the result can be negated without
// overflow; INT_MIN is not produced.
int clampInt(int64_t v, int64_t lim) {
    if (v > lim) return static_cast<int>(lim);
    if (v < -lim) return static_cast<int>(-lim);
    return static_cast<int>(v);
}

// Loads the extents that belong to a mode. MM_ISOTROPIC starts from the MM_LOMETRIC values and may
// be changed afterwards through the extent setters.
void setFixedExtents(DCState& s, int mode) {
    int w = 1;
    switch (mode) {
        case MM_LOMETRIC:
        case MM_ISOTROPIC: w = 254; break;
        case MM_HIMETRIC: w = 2540; break;
        case MM_LOENGLISH: w = 100; break;
        case MM_HIENGLISH: w = 1000; break;
        case MM_TWIPS: w = 1440; break;
        default: break;
    }
    if (mode == MM_TEXT) {
        s.windowExt = SIZE{1, 1};
        s.viewportExt = SIZE{1, 1};
    } else {
        s.windowExt = SIZE{w, w};
        // The negative y extent makes logical y grow upwards while device y grows downwards. With
        // zero origins in MM_LOMETRIC, logical (254, 254) becomes device (96, -96).
        s.viewportExt = SIZE{96, -96};
    }
}

// MM_ISOTROPIC: shrinks one viewport extent so that a logical unit has the
// same device size along both axes.
void fixIsotropic(DCState& s) {
    int64_t wx = std::llabs(s.windowExt.cx), wy = std::llabs(s.windowExt.cy);
    int64_t vx = std::llabs(s.viewportExt.cx), vy = std::llabs(s.viewportExt.cy);
    // A zero extent has no usable ratio, so the state is left as it is.
    if (!wx || !wy || !vx || !vy) return;
    // Cross-multiplying compares vx/wx with vy/wy without losing fractions, and products of two
    // 32-bit magnitudes fit in 64 bits. Window 100x100 with viewport 200x50 gives 20000 against
    // 5000, so x is the looser axis and its extent shrinks to 50 * 100 / 100 = 50.
    int64_t xdim = vx * wy, ydim = vy * wx;
    if (xdim > ydim) {
        int64_t nx = mulDivRound(vy, wx, wy);
        // Rounding could reach 0, which would later be a divisor in the device to logical
        // direction. The sign is reapplied below so that a flipped axis stays flipped.
        if (nx == 0) nx = 1;
        s.viewportExt.cx = static_cast<LONG>(s.viewportExt.cx < 0 ? -nx : nx);
    } else if (xdim < ydim) {
        int64_t ny = mulDivRound(vx, wy, wx);
        if (ny == 0) ny = 1;
        s.viewportExt.cy = static_cast<LONG>(s.viewportExt.cy < 0 ? -ny : ny);
    }
}

bool scalable(const DCState& s) {
    return s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC;
}

}  // namespace

// Works in doubles with no rounding or clamping, for callers that need subpixel positions. It
// divides by the window extents, which the setters here keep away from zero.
void LogicalToDevice(const DC& dc, double& x, double& y) {
    const DCState& s = dc.s;
    x = (x - s.windowOrg.x) * s.viewportExt.cx / s.windowExt.cx + s.viewportOrg.x;
    y = (y - s.windowOrg.y) * s.viewportExt.cy / s.windowExt.cy + s.viewportOrg.y;
}

// Inverse of LogicalToDevice: the origins swap roles and the extent ratio is turned over, so here
// the viewport extents are the divisors.
void DeviceToLogical(const DC& dc, double& x, double& y) {
    const DCState& s = dc.s;
    x = (x - s.viewportOrg.x) * s.windowExt.cx / s.viewportExt.cx + s.windowOrg.x;
    y = (y - s.viewportOrg.y) * s.windowExt.cy / s.viewportExt.cy + s.windowOrg.y;
}

// Shared integer path for LogicalToDevicePoint and ToDeviceScaled, which differ just in the clamp
// limit. Coordinates are widened to 64 bits before the origin is subtracted, so the difference
// cannot overflow.
static POINT lpToDp(const DC& dc, int x, int y, int64_t lim) {
    const DCState& s = dc.s;
    int64_t dx =
        mulDivRound(int64_t(x) - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) + s.viewportOrg.x;
    int64_t dy =
        mulDivRound(int64_t(y) - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) + s.viewportOrg.y;
    return POINT{clampInt(dx, lim), clampInt(dy, lim)};
}

static POINT dpToLp(const DC& dc, int x, int y) {
    const DCState& s = dc.s;
    int64_t lx =
        mulDivRound(int64_t(x) - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x;
    int64_t ly =
        mulDivRound(int64_t(y) - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y;
    return POINT{clampInt(lx, 0x7FFFFFFF), clampInt(ly, 0x7FFFFFFF)};
}

POINT LogicalToDevicePoint(const DC& dc, int x, int y) {
    return lpToDp(dc, x, y, 0x7FFFFFFF);
}

POINT ToDeviceScaled(const DC& dc, int x, int y) {
    return lpToDp(dc, x, y, kCoordLimit);
}

DPoint ToDeviceD(const DC& dc, double x, double y) {
    LogicalToDevice(dc, x, y);
    auto lim = [](double v) {
        const double l = static_cast<double>(kCoordLimit);
        // Written as a negated comparison so that NaN, which fails every ordered comparison, also
        // ends up at the lower limit.
        if (!(v > -l)) return -l;
        return v > l ? l : v;
    };
    return DPoint{lim(x), lim(y)};
}

RECT ToDeviceRect(const DC& dc, int l, int t, int r, int b) {
    POINT a = ToDevice(dc, l, t), c = ToDevice(dc, r, b);
    // A negative extent flips an axis and can swap the converted corners, so min and max put them
    // back in left-to-right, top-to-bottom order.
    RECT out{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    return out;
}

double ScaleX(const DC& dc) {
    return static_cast<double>(dc.s.viewportExt.cx) / dc.s.windowExt.cx;
}
double ScaleY(const DC& dc) {
    return static_cast<double>(dc.s.viewportExt.cy) / dc.s.windowExt.cy;
}

// Converts a logical width using the horizontal scale alone and returns at least 1. In MM_LOMETRIC
// a width of 10 gives 10 * 96 / 254 = 3.78, which rounds to 4, while a width of 1 gives 0.38 and
// is raised to 1.
int DeviceWidth(const DC& dc, int logical) {
    if (logical <= 1 && IsTranslation(dc)) return 1;
    if (logical <= 0) return 1;
    double w = std::fabs(logical * ScaleX(dc));
    // The cap bounds the value before the cast to int.
    if (w > 100000) w = 100000;
    int d = static_cast<int>(w + 0.5);
    return d < 1 ? 1 : d;
}

// Equal extents mean a scale of 1 on both axes whatever their size, so just the origins matter.
bool IsTranslation(const DC& dc) {
    return dc.s.windowExt.cx == dc.s.viewportExt.cx && dc.s.windowExt.cy == dc.s.viewportExt.cy;
}

Region LogicalRegionToDevice(const DC& dc, const Region& r) {
    if (IsTranslation(dc)) {
        Region out = r;
        out.Offset(dc.s.viewportOrg.x - dc.s.windowOrg.x, dc.s.viewportOrg.y - dc.s.windowOrg.y);
        return out;
    }
    // Scaling cannot be applied to the region as a whole, so its rectangles are converted one by
    // one and joined again.
    Region out;
    for (const RECT& q : r.Rects()) {
        RECT d = ToDeviceRect(dc, q.left, q.top, q.right, q.bottom);
        out = out.Union(Region(d));
    }
    return out;
}

}  // namespace plat::gdi

using namespace plat::gdi;

// Declares dc in the calling function and returns fail when the handle does not resolve. It
// expands to several statements and expects a parameter named hdc, so use it once at the top of a
// function body, not under an unbraced if.
#define DC_OR(fail)      \
    DC* dc = GetDC(hdc); \
    if (!dc) return fail;

int WINAPI SetMapMode(HDC hdc, int mode) {
    DC_OR(0);
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = dc->s.mapMode;
    dc->s.mapMode = mode;
    // MM_ANISOTROPIC keeps the extents of the previous mode as its starting point. The other modes
    // reload theirs, even when the same mode is set again; origins are untouched.
    if (mode != MM_ANISOTROPIC) setFixedExtents(dc->s, mode);
    return old;
}

int WINAPI GetMapMode(HDC hdc) {
    DC_OR(0);
    return dc->s.mapMode;
}

BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DC_OR(FALSE);
    if (old) *old = dc->s.windowOrg;
    dc->s.windowOrg = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT point) {
    DC_OR(FALSE);
    if (!point) return FALSE;
    *point = dc->s.windowOrg;
    return TRUE;
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    DC_OR(FALSE);
    if (old) *old = dc->s.viewportOrg;
    dc->s.viewportOrg = POINT{x, y};
    return TRUE;
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT point) {
    DC_OR(FALSE);
    if (!point) return FALSE;
    *point = dc->s.viewportOrg;
    return TRUE;
}

BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    DC_OR(FALSE);
    if (old) *old = dc->s.windowOrg;
    dc->s.windowOrg.x += dx;
    dc->s.windowOrg.y += dy;
    return TRUE;
}

BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    DC_OR(FALSE);
    if (old) *old = dc->s.viewportOrg;
    dc->s.viewportOrg.x += dx;
    dc->s.viewportOrg.y += dy;
    return TRUE;
}

BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old) {
    DC_OR(FALSE);
    // The old extent is written before the checks below, so the caller receives it even when the
    // call fails.
    if (old) *old = dc->s.windowExt;
    // Modes with fixed extents ignore the request but still report success.
    if (!scalable(dc->s)) return TRUE;
    // Extents serve as divisors in both conversion directions, so zero is refused.
    if (x == 0 || y == 0) return FALSE;
    dc->s.windowExt = SIZE{x, y};
    // The adjustment overwrites the viewport extent, so a later change of window extent starts
    // from the shrunk value, not from the one the caller first asked for.
    if (dc->s.mapMode == MM_ISOTROPIC) fixIsotropic(dc->s);
    return TRUE;
}

BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE size) {
    DC_OR(FALSE);
    if (!size) return FALSE;
    *size = dc->s.windowExt;
    return TRUE;
}

BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old) {
    DC_OR(FALSE);
    if (old) *old = dc->s.viewportExt;
    if (!scalable(dc->s)) return TRUE;
    if (x == 0 || y == 0) return FALSE;
    dc->s.viewportExt = SIZE{x, y};
    // The stored extent can differ from the requested one: with a 100x100 window, asking for
    // 200x50 leaves 50x50, and GetViewportExtEx reports that.
    if (dc->s.mapMode == MM_ISOTROPIC) fixIsotropic(dc->s);
    return TRUE;
}

BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE size) {
    DC_OR(FALSE);
    if (!size) return FALSE;
    *size = dc->s.viewportExt;
    return TRUE;
}

BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count) {
    DC_OR(FALSE);
    // A count of zero succeeds even with a null array; the points are converted in place.
    if (count < 0 || (count > 0 && !points)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = LogicalToDevicePoint(*dc, points[i].x, points[i].y);
    return TRUE;
}

BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count) {
    DC_OR(FALSE);
    if (count < 0 || (count > 0 && !points)) return FALSE;
    // Rounding means a round trip may not restore a point: in MM_LOMETRIC logical x = 1 becomes
    // device 0, which converts back to 0.
    for (int i = 0; i < count; ++i) points[i] = dpToLp(*dc, points[i].x, points[i].y);
    return TRUE;
}

BOOL WINAPI GetDCOrgEx(HDC hdc, LPPOINT point) {
    DC_OR(FALSE);
    if (!point) return FALSE;
    Prepare(*dc);
    *point = dc->origin;
    return TRUE;
}
