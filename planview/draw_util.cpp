#include "planview/draw_util.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "model/projection.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "resources/command_ids.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"

namespace plan {

COLORREF Foreground(const DesignSettings* s) {
    return ToColorRef(Get(s, DS_FOREGROUND_COLOR));
}

COLORREF Background(const DesignSettings* s) {
    return ToColorRef(Get(s, DS_BACKGROUND_COLOR));
}

bool IsTopView() {
    return GetCurrentViewCommand() == CMD_PLAN_OF_WORKING_FLOOR;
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

void DeviceLine(HDC dc, float x0, float y0, float x1, float y1) {
    if (gMetafileMode) {
        MetafileDrawLine(x0, y0, x1, y1);
        return;
    }
    if (!dc) return;
    MoveToEx(dc, Round(x0), Round(y0), nullptr);
    LineTo(dc, Round(x1), Round(y1));
}

namespace {

// A projected segment scaled for the metafile and drawn, unless it reaches
// beyond the coordinate limits.
[[gnu::always_inline]] inline void DrawProjected(HDC dc, float x0, float y0, float x1, float y1) {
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

}  // namespace

void ProjectedLine(HDC dc, float x0, float y0, float z0, float x1, float y1, float z1) {
    ProjectSegment(&x0, &y0, &z0, &x1, &y1, &z1, gScaledView);
    DrawProjected(dc, x0, y0, x1, y1);
}

void ViewLine(HDC dc, ViewPoint p, ViewPoint q) {
    ProjectViewSegment(&p.x, &p.y, &p.z, &q.x, &q.y, &q.z, gScaledView);
    DrawProjected(dc, p.x, p.y, q.x, q.y);
}

namespace {

constexpr size_t kCachedPerKind = 32;

// While a walk over the design runs, no session can end: an object checked
// once in the walk stays good until its end.
uint64_t gWalkSerial = 0;
int gWalkDepth = 0;
uint64_t gObjectsVersion = 0;  // cached objects made and deleted

// What a kind's cache needs of the kind: the description of an object,
// making one from it, and whether what the layer reports of an object is
// that description.
struct PenKind {
    using Desc = LOGPEN;
    using Handle = HPEN;
    static HPEN Make(const LOGPEN& d) {
        return CreatePen(int(d.lopnStyle), d.lopnWidth.x, d.lopnColor);
    }
    static bool Same(const LOGPEN& a, const LOGPEN& b) {
        return a.lopnStyle == b.lopnStyle && a.lopnWidth.x == b.lopnWidth.x &&
               a.lopnColor == b.lopnColor;
    }
};

struct BrushKind {
    using Desc = LOGBRUSH;
    using Handle = HBRUSH;
    static HBRUSH Make(const LOGBRUSH& d) { return CreateSolidBrush(d.lbColor); }
    static bool Same(const LOGBRUSH& a, const LOGBRUSH& b) {
        return a.lbStyle == b.lbStyle && a.lbColor == b.lbColor;
    }
};

struct FontKind {
    using Desc = LOGFONTA;
    using Handle = HFONT;
    static HFONT Make(const LOGFONTA& d) { return CreateFontIndirectA(&d); }
    static bool Same(const LOGFONTA& a, const LOGFONTA& b) {
        return std::memcmp(&a, &b, offsetof(LOGFONTA, lfFaceName)) == 0 &&
               std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
    }
};

// One kind's cache: the description each object was made from beside it.
template <class Kind>
class ObjectCache {
public:
    using Desc = typename Kind::Desc;
    using Handle = typename Kind::Handle;

    Handle Get(const Desc& desc) {
        const uint64_t trusted = gWalkDepth > 0 ? gWalkSerial : 0;
        for (Entry& e : entries_) {
            if (std::memcmp(&e.desc, &desc, sizeof(Desc)) != 0) continue;
            if (trusted && e.checked == trusted) return e.handle;
            // The layer may have ended the session that made it, and given
            // its handle to another object since: it must still be what it
            // was made as.
            if (!Ours(e)) {
                e.handle = Kind::Make(desc);
                ++gObjectsVersion;
            }
            e.checked = trusted;
            return e.handle;
        }
        if (entries_.size() >= kCachedPerKind) Release();
        Handle h = Kind::Make(desc);
        ++gObjectsVersion;
        if (h) entries_.push_back({desc, h, trusted});
        return h;
    }
    void Release() {
        // Only what is still ours: a handle of an ended session may name
        // another object now.
        for (Entry& e : entries_)
            if (Ours(e)) DeleteObject(e.handle);
        entries_.clear();
        ++gObjectsVersion;
    }

private:
    struct Entry {
        Desc desc;
        Handle handle;
        uint64_t checked;  // the walk that last found it good, or 0
    };
    static bool Ours(const Entry& e) {
        Desc now{};
        return GetObjectA(e.handle, int(sizeof(Desc)), &now) == int(sizeof(Desc)) &&
               Kind::Same(now, e.desc);
    }
    std::vector<Entry> entries_;
};

ObjectCache<PenKind>& pens() {
    static ObjectCache<PenKind> c;
    return c;
}
ObjectCache<BrushKind>& brushes() {
    static ObjectCache<BrushKind> c;
    return c;
}
ObjectCache<FontKind>& fonts() {
    static ObjectCache<FontKind> c;
    return c;
}

}  // namespace

HPEN CachedPen(int style, int width, COLORREF color) {
    LOGPEN desc{};
    desc.lopnStyle = UINT(style);
    desc.lopnWidth.x = width;
    desc.lopnColor = color;
    return pens().Get(desc);
}

HBRUSH CachedBrush(COLORREF color) {
    LOGBRUSH desc{};
    desc.lbStyle = BS_SOLID;
    desc.lbColor = color;
    return brushes().Get(desc);
}

HFONT CachedFont(const LOGFONTA& font) {
    LOGFONTA desc = font;
    // The face name compares up to its end only.
    const size_t used = strnlen(desc.lfFaceName, sizeof desc.lfFaceName);
    if (used < sizeof desc.lfFaceName) {
        std::memset(desc.lfFaceName + used, 0, sizeof desc.lfFaceName - used);
    }
    return fonts().Get(desc);
}

CacheWalk::CacheWalk() {
    if (gWalkDepth++ == 0) ++gWalkSerial;
}

CacheWalk::~CacheWalk() {
    --gWalkDepth;
}

uint64_t CacheWalk::Current() {
    return gWalkDepth > 0 ? gWalkSerial : 0;
}

uint64_t CachedObjectsVersion() {
    return gObjectsVersion;
}

void ReleaseCachedObjects() {
    pens().Release();
    brushes().Release();
    fonts().Release();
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
