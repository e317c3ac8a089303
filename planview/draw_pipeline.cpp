// The plan drawing pipeline: every visible layer of the current design drawn
// object by object, with the pen of the object's kind, its symbol or its
// vertex chain, and its children. The same walk draws the plan window, the
// XOR previews of dragged objects, the DXF export and the quiet redraws of
// drags; ESCAPE stops it between two objects.
#include <cmath>
#include <cstring>
#include <optional>

#include "builders/builders.h"
#include "model/document.h"
#include "model/curves.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/transforms.h"
#include "model/units.h"
#include "planview/draw_util.h"
#include "planview/planview.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"

namespace {

constexpr const char* kEscapeHint = "Press ESCAPE to cancel redraw";

bool ZeroVector(const float v[3]) {
    return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f;
}

// ESCAPE stops a redraw only when it is pressed after the redraw began. The
// key that closed a dialog or a menu is often still held while the plan
// redraws what it uncovered: a key held from before the redraw is no cancel
// until it has been let go.
bool gEscapeHeldBefore = false;

// At the start of a redraw: notes whether ESCAPE is held, and takes the
// record of a press made before.
void BeginEscapePolling() {
    gEscapeHeldBefore = (GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

// Polls the keyboard between two objects: true when ESCAPE went down since
// the redraw began (held now, or pressed and let go since the last poll).
bool EscapePressed() {
    const SHORT state = GetAsyncKeyState(VK_ESCAPE);
    if (!(state & 0x8000)) {
        gEscapeHeldBefore = false;
        return (state & 1) != 0;
    }
    return !gEscapeHeldBefore;
}

// A layer's walk polls the keyboard before its first object and then
// before every 16th: a poll costs more than most objects draw, and a redraw
// stopped at most 15 objects later stops as soon to the eye.
constexpr uint32_t kObjectsPerPoll = 16;

// ---- Pens by kind -----------------------------------------------------------

// Over a walk, an object's pen stays selected after it for the next one,
// which selects its own only where it differs; the walk selects back the
// pen it found at its end. Everything drawn between puts back the pen it
// found, and parts and children are drawn after their object has drawn
// with its pen, so each object still draws with its own. The pens of the
// last kinds are kept beside their descriptions: while no cached object is
// made or deleted, the cache would give the same. The view does not change
// while a walk draws: whether it is the top view is asked once for it.
struct PenHold {
    HDC dc = nullptr;            // the DC the objects' pens go into
    HGDIOBJ original = nullptr;  // the pen the walk found there
    HGDIOBJ current = nullptr;   // the pen the walk selected last
    int8_t topView = -1;         // IsTopView, once asked (-1 before)
    struct KeptPen {
        int style = 0;
        int width = 0;
        COLORREF color = 0;
        uint64_t version = 0;  // CachedObjectsVersion when it was kept
        HPEN pen = nullptr;
    };
    KeptPen kept[4];
    unsigned nextKept = 0;
};
PenHold* gPenHold = nullptr;

// CachedPen, through the walk's kept pens.
HPEN WalkPen(int style, int width, COLORREF color) {
    PenHold* hold = gPenHold;
    if (!hold) return plan::CachedPen(style, width, color);
    const uint64_t version = plan::CachedObjectsVersion();
    for (const PenHold::KeptPen& k : hold->kept) {
        if (k.pen && k.version == version && k.style == style && k.width == width &&
            k.color == color) {
            return k.pen;
        }
    }
    HPEN pen = plan::CachedPen(style, width, color);
    hold->kept[hold->nextKept++ % 4] = {style, width, color, plan::CachedObjectsVersion(), pen};
    return pen;
}

// The pen of the object's kind, from the plan's cache, and whether it is
// solid and one pixel wide. The DC is already in the TRANSPARENT background
// mode.
HPEN ObjectPen(const ObjectRecord* object, uint32_t flags, bool* thinSolid) {
    const DesignSettings* s = CurrentSettings();
    *thinSolid = true;
    if (gMetafileMode || (flags & (DRAW_XOR | DRAW_BLACK))) {
        return WalkPen(PS_SOLID, 0, RGB(0, 0, 0));
    }
    const COLORREF color = plan::Foreground(s);
    switch (object->kind) {
        case OBJ_DASHED_AREA:
        case OBJ_ROOF: *thinSolid = false; return WalkPen(PS_DASH, 0, color);
        case OBJ_PATHWAY:
        case OBJ_EDGING:
        case OBJ_FENCE:
        case OBJ_RAILING: *thinSolid = false; return WalkPen(PS_DOT, 0, color);
        case OBJ_STAIRS: return WalkPen(PS_SOLID, 0, color);
        default: return WalkPen(PS_SOLID, 1, color);
    }
}

// ---- Vertex chains ------------------------------------------------------------

// Whether the spans of the object's row go as one chain: two spans or more,
// without an arrow. A chain draws each span as DrawModelLine draws it and
// projects each vertex once; it joins spans into one polyline only where
// the pen and the DC make that paint the same pixels, so dashed and dotted
// rows draw span by span through it. A fence's gate span, drawn in its own
// pen, goes around the chain, which draws what it holds before it.
bool RowIsOneChain(const ObjectRecord* object, const DragTransform* drag) {
    if (drag || object->style == STAIR_STRAIGHT || object->style == STAIR_CURVED) return false;
    const VertexRecord* v = object->firstVertex;
    int spans = object->closed ? 1 : 0;
    for (; v && v->next && spans < 2; v = v->next) ++spans;
    return spans >= 2;
}

void DrawSingleRow(HDC dc, ObjectRecord* object, uint32_t flags, const DragTransform* drag,
                   plan::PenLook pen) {
    std::optional<plan::RowChain> row;
    if (RowIsOneChain(object, drag)) row.emplace(plan::Target(dc), pen);
    VertexRecord* first = object->firstVertex;
    VertexRecord* last = first;
    for (VertexRecord* v = first; v && v->next; v = v->next) {
        DrawSegmentEdge(dc, object, v, v->next, flags, drag);
        last = v->next;
    }
    if (object->closed && first && last != first) {
        DrawSegmentEdge(dc, object, last, first, flags, drag);
    }
}

VertexRecord* Advance(VertexRecord* v, uint32_t steps) {
    for (uint32_t i = 0; v && i < steps; ++i) v = v->next;
    return v;
}

// Several rows (surfaces read from files and generated parts): rows r and
// r + 1 are walked in step, with the spans of both rows and the cross spans
// between them; the first row's own spans only once.
void DrawRows(HDC dc, ObjectRecord* object, uint32_t flags, const DragTransform* drag) {
    uint32_t rows = 0;
    const uint32_t n = GetRowVertexCount(object, &rows);
    if (n == 0) return;
    VertexRecord* rowA = object->firstVertex;
    VertexRecord* rowB = Advance(rowA, n);
    for (bool firstRow = true; rowA && rowB; firstRow = false) {
        VertexRecord* a = rowA;
        VertexRecord* b = rowB;
        for (uint32_t col = 0; a && b; ++col) {
            if (col + 1 < n) {
                if (a->next && b->next) {
                    if (firstRow) DrawSegmentEdge(dc, object, a, a->next, flags, drag);
                    DrawSegmentEdge(dc, object, b, b->next, flags, drag);
                }
                DrawCrossSegment(dc, object, a, b, flags, drag);
                a = a->next;
                b = b->next;
                continue;
            }
            if (object->closed && n > 1) {
                if (firstRow) DrawSegmentEdge(dc, object, a, rowA, flags, drag);
                DrawSegmentEdge(dc, object, b, rowB, flags, drag);
            }
            DrawCrossSegment(dc, object, a, b, flags, drag);
            break;
        }
        rowA = rowB;
        rowB = Advance(rowB, n);
    }
}

void DrawVertexChain(HDC dc, ObjectRecord* object, uint32_t flags, const DragTransform* drag,
                     plan::PenLook pen) {
    if (object->rowCount > 1) {
        DrawRows(dc, object, flags, drag);
    } else {
        DrawSingleRow(dc, object, flags, drag, pen);
    }
}

// ---- Kinds drawn by their own routine -------------------------------------------

void DrawDimensionLabelAlone(HDC dc, ObjectRecord* label) {
    const DimensionLabelLink* link = GetDimensionLabelLink(label);
    if (link && link->dimension) return;  // its dimension draws the text
    float r[4] = {label->planBounds[0], label->planBounds[1], label->planBounds[2],
                  label->planBounds[3]};
    ZoomFloatRect(r);
    HDC target = plan::Target(dc);
    if (!target) return;
    MoveToEx(target, plan::Round(r[1]) + 3, plan::Round(r[2]) - 3, nullptr);
    DrawString(dc, "0.00");
}

void DrawTextObject(HDC dc, ObjectRecord* text, const RECT* update) {
    HWND edit = GetTextEditWindow(text);
    if (!edit) return;
    if (gCurrentTool != TOOL_TEXT) {
        EnableWindow(edit, FALSE);
        SendMessageA(edit, WM_SETREDRAW, FALSE, 0);
    }
    LayoutTextObject(dc, edit, text);
    if (gCurrentTool == TOOL_TEXT && !gMetafileMode) {
        InvalidateRect(edit, update, TRUE);
        UpdateWindow(edit);
        ValidateRect(edit, update);
    }
}

bool IsWallPart(const ObjectRecord* object) {
    return object->owner && object->owner->kind == OBJ_WALL;
}

// The kinds that are not drawn by their own vertex chain; true when the
// object was handled.
bool DrawByKind(HDC dc, ObjectRecord* object, const RECT* update, uint32_t flags,
                const DragTransform* drag, bool topView) {
    const int kind = object->kind;
    if (kind == OBJ_DOOR) {
        DrawDoorSymbol(dc, object, update, flags, drag);
    } else if (kind == OBJ_WINDOW) {
        DrawWindowSymbol(dc, object);
    } else if (kind == OBJ_PLANT) {
        DrawPlantSymbol(dc, object);
    } else if (kind >= OBJ_DIMENSION_FIRST && kind <= OBJ_DIMENSION) {
        if (topView) DrawDimension(dc, object, flags, drag);
    } else if (kind > OBJ_DIMENSION && kind <= OBJ_DIMENSION_LAST) {
        // nothing of these dimension kinds shows in the plan
    } else if (kind == OBJ_TEXT) {
        if (topView) DrawTextObject(dc, object, update);
    } else if (kind == OBJ_DIMENSION_TEXT) {
        if (topView) DrawDimensionLabelAlone(dc, object);
    } else if (kind == OBJ_WALL && !drag) {
        // its wall solid was drawn before it
    } else {
        return false;
    }
    return true;
}

// `pen` tells what the object's pen in the target DC is, when that is known.
void DrawOtherKind(HDC dc, ObjectRecord* object, uint32_t flags, const DragTransform* drag,
                   bool topView, plan::PenLook pen) {
    if (!gQuietDraw && topView && IsWallPart(object)) {
        DrawWallSolid(dc, object, object->owner);
        return;
    }
    if (object->kind == OBJ_ROOF && !drag) DrawRoofLines(dc, object);
    if (object->kind == OBJ_DECK && !gDraggingObjects) DrawDeckDimensions(dc, object);
    DrawVertexChain(dc, object, flags, drag, pen);
}

// Draws the parts an object shows in place of, or beside, itself.
void DrawAttachedParts(HDC dc, ObjectRecord* object, const RECT* update, uint32_t flags) {
    switch (object->kind) {
        case OBJ_WALL:
            if (ObjectRecord* solid = GetFirstPart(object)) {
                DrawObject(dc, solid, update, flags, nullptr);
            }
            break;
        case OBJ_PATHWAY:
        case OBJ_EDGING:
            for (ObjectRecord* p = GetFirstPart(object); p; p = p->next) {
                DrawObject(dc, p, update, flags, nullptr);
            }
            break;
        case OBJ_STAIRS:
        case OBJ_DECK:
            for (ObjectRecord* p = GetFirstPart(object); p; p = p->next) {
                if (p->kind == OBJ_STEP_TREAD) DrawObject(dc, p, update, flags, nullptr);
            }
            break;
        default: break;
    }
}

// The sample count of a curved span: the design's count (1 to 64), halved in
// quiet mode and at least 1.
float CurveSamples() {
    float n = float(GetCurveSegmentCount());
    if (gQuietDraw) n = std::floor(n / 2.0f);
    return n < 1.0f ? 1.0f : n;
}

void DrawArrowAt(HDC dc, ObjectRecord* object, float x0, float y0, float z0, float x1, float y1,
                 float z1) {
    ProjectSegment(&x0, &y0, &z0, &x1, &y1, &z1, gScaledView);
    DrawArrowHead(gMetafileMode ? gMetafileDC : dc, object, x1, y1, x0, y0);
}

// The Hermite curve from p0 (tangent t0) to p1 (tangent t1) as straight
// model lines; with an arrow at its end for a curved staircase.
void DrawCurve(HDC dc, ObjectRecord* object, const float p0[3], const float t0[3],
               const float p1[3], const float t1[3], bool arrow) {
    float c[3][4];
    for (int i = 0; i < 3; ++i) {
        GetCurveCoefficients(p0[i], t0[i], p1[i], t1[i], &c[i][0], &c[i][1], &c[i][2], &c[i][3]);
    }
    const float step = 1.0f / CurveSamples();
    float prev[3] = {};
    bool first = true;
    std::optional<plan::ModelChain> own;
    plan::ModelChain* chain = plan::RowChain::On(dc);
    if (!chain) chain = &own.emplace(dc);
    for (float t = 0.0f; t <= 1.01f; t += step) {
        float cur[3];
        for (int i = 0; i < 3; ++i) {
            cur[i] = GetCurveValue(c[i][0], c[i][1], c[i][2], c[i][3], t, t * t, t * t * t);
        }
        if (first) {
            chain->Move(cur);
        } else {
            chain->To(cur);
        }
        if (!first) {
            if (arrow && t + step > 1.01f) {
                chain->Flush();
                DrawArrowAt(dc, object, prev[0], prev[1], prev[2], cur[0], cur[1], cur[2]);
            }
        }
        std::memcpy(prev, cur, sizeof(prev));
        first = false;
    }
}

// The copies of a span's two vertices, moved by the drag preview.
void PreviewCopies(const ObjectRecord* object, VertexRecord* a, VertexRecord* b, uint32_t flags,
                   const DragTransform* drag) {
    if (!drag) return;
    // Texts and dimension labels keep their shape while the rotate tool turns
    // a selection.
    const bool keepShape =
        object && (object->kind == OBJ_TEXT || object->kind == OBJ_DIMENSION_TEXT);
    const bool rotateOnly = !(flags & (DRAW_MOVE | DRAW_RESIZE)) && (flags & DRAW_ROTATE);
    if (keepShape && rotateOnly) return;
    ApplyDragPreview(a, flags, drag);
    ApplyDragPreview(b, flags, drag);
}

}  // namespace

uint8_t gPlanRedrawPending = 0;

void InvalidatePlan() {
    if (!gPlanWindow) return;
    InvalidateRect(gPlanWindow, nullptr, FALSE);
    gPlanRedrawPending = 1;
}

bool ShouldDrawObject(const ObjectRecord* object, uint32_t flags) {
    if (!object) return false;
    if (flags & DRAW_ALL) return true;
    if (flags & DRAW_SELECTED) return IsObjectSelected(object);
    return false;
}

void ApplyDragPreview(VertexRecord* copy, uint32_t flags, const DragTransform* drag) {
    if (!copy || !drag) return;
    if (flags & DRAW_MOVE) {
        MoveVertex(copy, flags, drag);
    } else if (flags & DRAW_RESIZE) {
        ResizeVertex(copy, flags, drag);
    } else if (flags & DRAW_ROTATE) {
        RotateVertex(copy, flags, drag);
    }
}

namespace {

// Asks for every cache line of an object record.
void Prefetch(const ObjectRecord* o) {
    const char* bytes = reinterpret_cast<const char*>(o);
    for (size_t at = 0; at < sizeof(ObjectRecord); at += 64) __builtin_prefetch(bytes + at);
}

// Whether a walk with the flags draws anything of the object.
bool DrawsAnything(const ObjectRecord* object, uint32_t flags) {
    if (ShouldDrawObject(object, flags)) return true;
    for (const ObjectRecord* c = object->firstChild; c; c = c->next)
        if (DrawsAnything(c, flags)) return true;
    return false;
}

// The listed objects of one visible layer. An object the walk passes leaves
// the DC in the TRANSPARENT background mode, as DrawObject does.
void DrawLayerList(HDC dc, LayerRecord* layer, const DrawList& list, const RECT* update,
                   uint32_t flags, const DragTransform* drag) {
    if (!layer || !layer->visible) return;
    for (const DrawList::Entry& e : list.entries) {
        if (e.layer != layer) continue;
        if (e.passesOthers) SetBkMode(dc, TRANSPARENT);
        if (e.object) DrawObject(dc, e.object, update, flags, drag);
    }
}

// DrawDesign's walk, over every object or over the listed ones.
void WalkDesign(HDC dc, LayerRecord* firstLayer, const DrawList* list, const RECT* update,
                uint32_t flags, const DragTransform* drag);

}  // namespace

DrawList CollectDrawList(LayerRecord* firstLayer, uint32_t flags) {
    DrawList list;
    list.chainSerial = ObjectChainSerial();
    list.valid = true;
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        bool passed = false;
        for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
            if (!DrawsAnything(o, flags)) {
                passed = true;
                continue;
            }
            list.entries.push_back({o, layer, passed});
            passed = false;
        }
        list.entries.push_back({nullptr, layer, passed});
    }
    return list;
}

void DrawDesignList(HDC dc, LayerRecord* firstLayer, const DrawList& list, const RECT* update,
                    uint32_t flags, const DragTransform* drag) {
    // Quiet and metafile drawing draw every object, and a list older than
    // the chains may name freed objects: those walk the whole design.
    const bool usable = list.valid && list.chainSerial == ObjectChainSerial() && drag &&
                        !gQuietDraw && !gMetafileMode && !(flags & DRAW_ALL);
    WalkDesign(dc, firstLayer, usable ? &list : nullptr, update, flags, drag);
}

void DrawDesign(HDC dc, LayerRecord* firstLayer, const RECT* update, uint32_t flags,
                const DragTransform* drag) {
    WalkDesign(dc, firstLayer, nullptr, update, flags, drag);
}

namespace {

void WalkDesign(HDC dc, LayerRecord* firstLayer, const DrawList* list, const RECT* update,
                uint32_t flags, const DragTransform* drag) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return;
    DesignSettings* s = doc->settings;
    const plan::CacheWalk walk;
    const bool feedback = !drag && !gQuietDraw;
    HCURSOR previousCursor = nullptr;
    if (feedback) {
        std::strncpy(gStatusHintText, kEscapeHint, sizeof(gStatusHintText) - 1);
        gStatusHintText[sizeof(gStatusHintText) - 1] = 0;
        gStatusTextBuffer[0] = 0;
        SetStatusHelp(-4);
        previousCursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    }
    // A key press made before the redraw, or a key still held from before it,
    // does not stop it.
    if (!gQuietDraw && !gMetafileMode && !drag) BeginEscapePolling();

    auto drawLayer = [&](LayerRecord* layer) -> uint8_t {
        if (!list) return DrawLayer(dc, layer, update, flags, drag);
        DrawLayerList(dc, layer, *list, update, flags, drag);
        return 0;
    };
    PenHold hold;
    hold.dc = plan::Target(dc);
    PenHold* outerHold = gPenHold;
    gPenHold = &hold;
    const RGB16 foreground = GetSettingRGB(s, DS_FOREGROUND_COLOR);
    SetSettingRGB(s, DS_FOREGROUND_COLOR, GetSettingRGB(s, DS_INACTIVE_COLOR));
    for (LayerRecord* layer = firstLayer; layer; layer = layer->next) {
        if (layer == doc->workingLayer || layer == doc->currentViewLayer) continue;
        if (drawLayer(layer)) break;
    }
    SetSettingRGB(s, DS_FOREGROUND_COLOR, foreground);
    drawLayer(doc->workingLayer);
    drawLayer(doc->currentViewLayer);
    gPenHold = outerHold;
    if (hold.original) SelectObject(hold.dc, hold.original);

    DrawRuler(dc);
    if (feedback) SetCursor(previousCursor);
    if (!drag) SetStatusHelp(-1);
}

}  // namespace

uint8_t DrawLayer(HDC dc, LayerRecord* layer, const RECT* update, uint32_t flags,
                  const DragTransform* drag) {
    if (!layer || !layer->visible) return 0;
    const bool polls = !gQuietDraw && !gMetafileMode && !drag;
    // The records of a big design lie beyond the processor's nearer caches:
    // while one object draws, the whole record of the next is fetched, and
    // once it has come, its first vertex and part and the record after it.
    if (layer->firstObject) Prefetch(layer->firstObject);
    uint32_t untilPoll = 0;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        ObjectRecord* next = o->next;
        if (next) Prefetch(next);
        if (polls && untilPoll-- == 0) {
            if (EscapePressed()) return 1;
            untilPoll = kObjectsPerPoll - 1;
        }
        if (!drag) DrawAttachedParts(dc, o, update, flags);
        DrawObject(dc, o, update, flags, drag);
        if (next) {
            // A design's own vertices lie one after the other: the next
            // object's are asked for as a run.
            const char* v = reinterpret_cast<const char*>(next->firstVertex);
            if (v) {
                const uint32_t n = next->vertexCount < 8 ? next->vertexCount : 8;
                for (size_t at = 0; at < n * sizeof(VertexRecord); at += 64)
                    __builtin_prefetch(v + at);
            }
            __builtin_prefetch(next->kindData);
            if (next->next) Prefetch(next->next);
        }
    }
    return 0;
}

void DrawObject(HDC dc, ObjectRecord* object, const RECT* update, uint32_t flags,
                const DragTransform* drag) {
    if (!dc || !object || !CurrentSettings()) return;
    int previousRop = 0;
    const bool setsRop = !gMetafileMode && !gQuietDraw;
    if (setsRop) previousRop = SetROP2(dc, R2_COPYPEN);
    bool passes = true;
    bool topView = false;
    if (!gQuietDraw) {
        passes = ShouldDrawObject(object, flags);
        SetBkMode(dc, TRANSPARENT);
        if (!gPenHold) {
            topView = plan::IsTopView();
        } else {
            if (gPenHold->topView < 0) gPenHold->topView = plan::IsTopView() ? 1 : 0;
            topView = gPenHold->topView != 0;
        }
    }
    HPEN pen = nullptr;
    HGDIOBJ previousPen = nullptr;
    plan::PenLook selected = plan::PenLook::Unknown;  // the pen in the target DC
    if (passes) {
        if (flags & DRAW_XOR) SetROP2(dc, R2_NOTXORPEN);
        bool thinSolid = false;
        if (!gQuietDraw) pen = ObjectPen(object, flags, &thinSolid);
        const plan::PenLook look = thinSolid ? plan::PenLook::ThinSolid : plan::PenLook::Other;
        HDC penDC = plan::Target(dc);
        if (pen && penDC && gPenHold && gPenHold->dc == penDC) {
            if (pen != gPenHold->current) {
                HGDIOBJ found = SelectObject(penDC, pen);
                if (!gPenHold->original) gPenHold->original = found;
                gPenHold->current = pen;
            }
            selected = look;
        } else if (pen && penDC) {
            previousPen = SelectObject(penDC, pen);
            if (previousPen) selected = look;
        }
        if (!DrawByKind(dc, object, update, flags, drag, topView)) {
            DrawOtherKind(dc, object, flags, drag, topView, selected);
        }
    }
    if (!gQuietDraw) {
        if (setsRop) SetROP2(dc, previousRop);
        HDC penDC = plan::Target(dc);
        if (previousPen && penDC) SelectObject(penDC, previousPen);
    }
    SetBkMode(dc, TRANSPARENT);
    for (ObjectRecord* child = object->firstChild; child; child = child->next) {
        DrawObject(dc, child, update, flags, drag);
    }
}

void DrawSegmentEdge(HDC dc, ObjectRecord* object, VertexRecord* a, VertexRecord* b, uint32_t flags,
                     const DragTransform* drag) {
    const DesignSettings* s = CurrentSettings();
    if (!a || !b || !s) return;
    // A preview moves copies of the two vertices; the plan draws them as
    // they are.
    VertexRecord ca, cb;
    const VertexRecord* pa = a;
    const VertexRecord* pb = b;
    if (drag) {
        ca = *a, cb = *b;
        pa = &ca, pb = &cb;
    }
    HPEN gatePen = nullptr;
    HGDIOBJ previousPen = nullptr;
    HDC penDC = plan::Target(dc);
    if (object && object->kind == OBJ_FENCE && a->kind == VERTEX_GATE) {
        if (plan::ModelChain* row = plan::RowChain::On(dc)) row->Flush();
        const bool black = gMetafileMode || (flags & (DRAW_XOR | DRAW_BLACK));
        gatePen = plan::CachedPen(PS_SOLID, 3, black ? RGB(0, 0, 0) : plan::Foreground(s));
        if (gatePen && penDC) previousPen = SelectObject(penDC, gatePen);
    }
    if (drag) PreviewCopies(object, &ca, &cb, flags, drag);
    const uint32_t style = object ? object->style : 0;
    if (ZeroVector(pa->outTangent) && ZeroVector(pb->inTangent)) {
        const float* p = pa->position;
        const float* q = pb->position;
        if (plan::ModelChain* row = gatePen ? nullptr : plan::RowChain::On(dc)) {
            row->Move(p);
            row->To(q);
        } else {
            DrawModelLine(dc, p[0], p[1], p[2], q[0], q[1], q[2], 0);
        }
        if (style == STAIR_STRAIGHT) DrawArrowAt(dc, object, p[0], p[1], p[2], q[0], q[1], q[2]);
    } else {
        DrawCurve(dc, object, pa->position, pa->outTangent, pb->position, pb->inTangent,
                  style == STAIR_CURVED);
    }
    if (previousPen && penDC) SelectObject(penDC, previousPen);
}

void DrawCrossSegment(HDC dc, ObjectRecord* object, VertexRecord* a, VertexRecord* b,
                      uint32_t flags, const DragTransform* drag) {
    if (!a || !b) return;
    VertexRecord ca, cb;
    const VertexRecord* pa = a;
    const VertexRecord* pb = b;
    if (drag) {
        ca = *a, cb = *b;
        PreviewCopies(object, &ca, &cb, flags, drag);
        pa = &ca, pb = &cb;
    }
    if (ZeroVector(pa->crossTangent) && ZeroVector(pb->crossTangent)) {
        const float* p = pa->position;
        const float* q = pb->position;
        DrawModelLine(dc, p[0], p[1], p[2], q[0], q[1], q[2], 0);
        return;
    }
    DrawCurve(dc, object, pa->position, pa->crossTangent, pb->position, pb->crossTangent, false);
}
