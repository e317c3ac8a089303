// Text objects edited in place: each text object keeps its text in a
// multi-line edit control on the plan view. The plan paints the control's
// lines in the design's colours and moves the control over its object; the
// control grows with its lines while the user types, and the object follows.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/document.h"
#include "model/bounds.h"
#include "model/objects.h"
#include "model/operations.h"
#include "model/projection.h"
#include "model/selection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "planview/planview_internal.h"
#include "planview/upcalls.h"
#include "shared/rounding.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"

namespace {

// The rounded plan box of the object {left, top, right, bottom}.
RECT RoundedBox(const float box[4]) {
    return {RoundToI16(box[1]), RoundToI16(box[0]), RoundToI16(box[3]), RoundToI16(box[2])};
}

// One line of the control; the buffer holds the line's length and room for
// a terminator, and the length read is what the control answers.
std::string EditLine(HWND edit, int line) {
    LRESULT start = SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    LRESULT length = start < 0 ? 0 : SendMessageA(edit, EM_LINELENGTH, start, 0);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 2, '\0');
    WORD room = static_cast<WORD>(buffer.size() - 1);
    memcpy(buffer.data(), &room, sizeof(room));
    LRESULT got = SendMessageA(edit, EM_GETLINE, static_cast<WPARAM>(line),
                               reinterpret_cast<LPARAM>(buffer.data()));
    if (got < 0) got = 0;
    if (static_cast<size_t>(got) >= buffer.size()) got = static_cast<LRESULT>(buffer.size() - 1);
    return std::string(buffer.data(), static_cast<size_t>(got));
}

// The control's font description: its own font, else the DC's.
LOGFONTA FontOf(HWND edit, HDC dc) {
    LOGFONTA lf = gTextFont;
    auto font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    HGDIOBJ source = font;
    if (!source && dc) {
        source = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SelectObject(dc, source);
    }
    if (source) GetObjectA(source, sizeof(lf), &lf);
    return lf;
}

// Where the text starts and how it is aligned, by the control's style. The
// box may reach the ends of the 32-bit range at a great zoom: its measures
// are taken in 64 bits and kept within the range.
UINT Alignment(HWND edit, const RECT& r, int* x) {
    LONG style = GetWindowLongA(edit, GWL_STYLE) & 3;
    if (style == ES_CENTER) {
        *x = ClampToI32(int64_t(r.left) + (int64_t(r.right) - r.left) / 2);
        return TA_CENTER;
    }
    if (style == ES_RIGHT) {
        *x = r.right;
        return TA_RIGHT;
    }
    *x = r.left;
    return TA_LEFT;
}

void WriteLines(HDC dc, HWND edit, int x, int top, int lineHeight) {
    int lines = static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    for (int i = 0; i < lines; ++i) {
        std::string line = EditLine(edit, i);
        TextOutA(dc, x, ClampToI32(int64_t(top) + int64_t(i) * lineHeight), line.c_str(),
                 static_cast<int>(line.size()));
    }
}

// The screen case: the control over the object, the lines in the design's
// foreground colour with the control's font at the plan zoom.
void LayoutOnScreen(HDC dc, HWND edit, const RECT& r, int x, const DesignSettings* s) {
    RECT client = PlanClientLogical(gPlanWindow, dc);
    MoveWindow(edit, ClampToI32(int64_t(r.left) - client.left),
               ClampToI32(int64_t(r.top) - client.top), ClampToI32(int64_t(r.right) - r.left),
               ClampToI32(int64_t(r.bottom) - r.top), FALSE);
    auto own = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    LOGFONTA lf = FontOf(edit, dc);
    lf.lfHeight = ZoomInt(lf.lfHeight);
    HFONT zoomed = CreateFontIndirectA(&lf);
    if (zoomed) SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(zoomed), FALSE);
    HGDIOBJ previousFont = zoomed ? SelectObject(dc, zoomed) : nullptr;
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    COLORREF previousColour = SetTextColor(dc, ColorRefOf(GetSettingRGB(s, DS_FOREGROUND_COLOR)));
    WriteLines(dc, edit, x, r.top, tm.tmHeight);
    SetTextColor(dc, previousColour);
    if (previousFont) SelectObject(dc, previousFont);
    if (zoomed) DeleteObject(zoomed);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(own), FALSE);
}

int ScaledRound(double v) {
    return RoundToI32(v);
}

// The metafile cases, kept for the copy of a picture: the lines go to the
// metafile DC in black at the metafile's scale.
void LayoutInMetafile(HDC dc, HWND edit, const RECT& r, int x) {
    HDC meta = gMetafileDC;
    if (!meta) return;
    float sx = gMetafileScaleX, sy = gMetafileScaleY;
    LOGFONTA lf = FontOf(edit, dc);
    if (gMetafileExtentsPass) {
        lf.lfHeight = static_cast<LONG>(lf.lfHeight * sx - 0.5f);
    } else {
        RECT client = PlanClientLogical(gPlanWindow, dc);
        MoveWindow(edit, ScaledRound((double(r.left) - client.left) * sx),
                   ScaledRound((double(r.top) - client.top) * sy),
                   ClampToI32(int64_t(r.right) - r.left), ClampToI32(int64_t(r.bottom) - r.top),
                   FALSE);
        lf.lfHeight = ScaledRound(ZoomInt(lf.lfHeight) * sy);
    }
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = font ? SelectObject(meta, font) : nullptr;
    TEXTMETRICA tm = {};
    GetTextMetricsA(meta, &tm);
    COLORREF previousColour = SetTextColor(meta, RGB(0, 0, 0));
    WriteLines(meta, edit, ScaledRound(x * sx), ScaledRound(r.top * sy), tm.tmHeight);
    SetTextColor(meta, previousColour);
    if (previous) SelectObject(meta, previous);
    if (font) DeleteObject(font);
}

}  // namespace

ObjectRecord* FindTextObjectByEdit(HWND edit, uint8_t selectedOnly) {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !edit) return nullptr;
    for (LayerRecord* layer = doc->firstLayer; layer; layer = layer->next) {
        if (!layer->visible) continue;
        for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
            if (o->kind != OBJ_TEXT || o->kindData != edit) continue;
            if (!selectedOnly || IsObjectSelected(o)) return o;
        }
    }
    return nullptr;
}

void LayoutTextObject(HDC dc, HWND edit, ObjectRecord* text) {
    DesignSettings* s = CurrentSettings();
    if (!dc || !edit || !text || !s) return;
    float box[4] = {32000, 32000, -32000, -32000};
    GetObjectPlanBounds(text, false, box, false, false);
    for (int i = 0; i < 4; ++i) text->planBounds[i] = box[i];
    RECT r = RoundedBox(box);
    int inset = ZoomInt(3);
    InflateRect(&r, -inset, -inset);
    int x = 0;
    UINT align = Alignment(edit, r, &x);
    HDC target = gMetafileMode && gMetafileDC ? gMetafileDC : dc;
    UINT previousAlign = SetTextAlign(target, align | TA_TOP);
    if (!gMetafileMode)
        LayoutOnScreen(dc, edit, r, x, s);
    else
        LayoutInMetafile(dc, edit, r, x);
    SetTextAlign(target, previousAlign);
}

void AutoSizeTextEdit(ObjectRecord* text) {
    HWND edit = GetTextEditWindow(text);
    HDC edc = edit ? GetDC(edit) : nullptr;
    if (!edc) return;
    RECT r0 = RoundedBox(text->planBounds);
    InflateRect(&r0, -3, -3);
    auto font = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font ? SelectObject(edc, font) : nullptr;
    auto height = [&]() {
        TEXTMETRICA tm = {};
        GetTextMetricsA(edc, &tm);
        return tm.tmHeight * static_cast<int>(SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    };
    int t = height();
    RECT f{};
    SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&f));
    bool fits = f.bottom == f.top + t && (r0.bottom - r0.top) == (f.bottom - f.top) &&
                (r0.right - r0.left) == (f.right - f.left);
    if (!fits) {
        f.bottom = f.top + t;
        f.right = f.left + (r0.right - r0.left);
        SendMessageA(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&f));
        f.bottom = f.top + height() + 5;
        SendMessageA(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&f));
    }
    if (previous) SelectObject(edc, previous);
    ReleaseDC(edit, edc);
    if (fits || !gPlanWindow) return;
    HDC dc = GetDC(gPlanWindow);
    auto area = [&]() {
        RECT a = RoundedBox(text->planBounds);
        InflateRect(&a, 5, 5);
        LPtoDP(dc, reinterpret_cast<POINT*>(&a), 2);
        return a;
    };
    RECT before = area();
    AutoSizeTextObject(text, &f);
    RECT after = area();
    ReleaseDC(gPlanWindow, dc);
    if (EqualRect(&before, &after)) return;
    InvalidateRect(gPlanWindow, &before, TRUE);
    InvalidateRect(gPlanWindow, &after, TRUE);
}

void AutoSizeTextObject(ObjectRecord* text, const RECT* formatting) {
    DesignSettings* s = CurrentSettings();
    if (!text || !formatting || !gPlanWindow || !s) return;
    RECT f = *formatting;
    if (f.right < f.left) std::swap(f.left, f.right);
    if (f.bottom < f.top) std::swap(f.top, f.bottom);
    InflateRect(&f, 3, 3);
    float box[4] = {text->planBounds[0], text->planBounds[1],
                    text->planBounds[0] + float(f.bottom - f.top), text->planBounds[3]};
    float a1[3] = {}, a2[3] = {};
    gPlanUpcalls.MouseToModelPointPlain(box[1], box[0], &a1[0], &a1[1], &a1[2], 0, nullptr, 1);
    gPlanUpcalls.MouseToModelPointPlain(box[3], box[2], &a2[0], &a2[1], &a2[2], 0, nullptr, 1);
    int first = 0, second = 2;
    GetOrientationAxes(GetViewOrientation(s), &first, &second);
    VertexRecord* v[4] = {text->firstVertex, nullptr, nullptr, nullptr};
    for (int i = 1; i < 4 && v[i - 1]; ++i) v[i] = v[i - 1]->next;
    const float* corner[4][2] = {{a1, a1}, {a2, a1}, {a2, a2}, {a1, a2}};
    for (int i = 0; i < 4 && v[i]; ++i) {
        v[i]->position[first] = corner[i][0][first];
        v[i]->position[second] = corner[i][1][second];
    }
    if (!v[3]) return;
    for (int i = 0; i < 4; ++i) text->planBounds[i] = box[i];
    const int slot[3] = {1, 0, 2};  // box3D's order: elevation, x, depth
    for (int i = 0; i < 6; ++i) text->box3D[i] = 0.0f;
    text->box3D[slot[first]] = a1[first];
    text->box3D[3 + slot[first]] = a2[first];
    text->box3D[slot[second]] = a1[second];
    text->box3D[3 + slot[second]] = a2[second];
}
