// The readout pane ("MiscClass") at the bottom left of a design window: the
// Virtual Ruler button, a second picture, and one line of live measurements
// (lengths, diameters, angles, sizes, areas). Also the status help of the
// frame's status bar.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/dialogs.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "planview/planview_internal.h"
#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "view3d/upcalls.h"

// Serves a small pane that toggles the current design's ruler and shows one measurement at a time,
// and writes help texts into the status bar. A readout call finds the pane through
// gCurrentDocument, formats its value, clears the text area and writes straight into the window;
// without a document, pane or settings it does nothing. The text is not stored, so a repaint
// brings back the pictures and separators but leaves the readout area empty until the next call.
int32_t gCaptionStatusId = -1;

namespace {

constexpr int kRulerOffBitmap = 5000;
constexpr int kRulerOnBitmap = 5001;
constexpr int kSecondBitmap = 5005;
constexpr int kReadoutLeft = 63;  // the readout area starts right of the two pictures
constexpr int kBaseline = 12;
constexpr int kRulerButtonRight = 25;
constexpr uint16_t kEnglishUnits = 3;

// Selecting this font again releases the pane's own font for deletion, since a font must not be
// deleted while a DC holds it. Null means that no pane font was selected.
HFONT gPreviousPaneFont = nullptr;  // the font a pane's DC had before its own

// The pane of the current design with its settings; none without either.
HWND CurrentPane(const DesignSettings** s) {
    DocumentRecord* doc = gCurrentDocument;
    // A caller may use its settings pointer only after a pane came back; on failure the pointer
    // keeps the value it had.
    if (!doc || !doc->readoutPane || !doc->settings) return nullptr;
    if (s) *s = doc->settings;
    return doc->readoutPane;
}

// A positive grow widens all four sides. With 10 the left edge moves from 63 to 53, still right of
// the separator at 51, and the other edges pass the client area, so clearing reaches the pane's
// border.
RECT ReadoutArea(HWND pane, int grow) {
    RECT r;
    GetReadoutRect(pane, &r);
    InflateRect(&r, grow, grow);
    return r;
}

void Clear(HWND pane, RECT r) {
    EraseWindowRect(pane, &r);
}

void Write(HWND pane, int x, const std::string& text) {
    MoveToInWindow(pane, static_cast<int16_t>(x), kBaseline);
    DrawStringInWindow(pane, text.c_str());
}

// A length in the design unit as the readouts show it.
std::string LengthText(float v, const DesignSettings* s, const char* metricSuffix = " m") {
    char text[256] = {};
    // In the metric branch 100 inches become "2.54 m", always with two decimals.
    if (GetSettingU16(s, DS_UNIT_SYSTEM) == kEnglishUnits)
        FormatLength(v, text, sizeof(text), s, 1);
    else
        snprintf(text, sizeof(text), "%0.2f%s", InchesToMeters(v), metricSuffix);
    return text;
}

// A labelled value. The whole area is cleared before the text is written:
// the layer's text is anti-aliased, so a label written again over itself
// would darken at its edges with every readout.
void ShowLabelled(HWND pane, RECT area, const char* label, const std::string& value, int x) {
    Clear(pane, area);
    Write(pane, x, std::string(label) + "  " + value);
}

// The value is compared exactly with none, so only that very number clears the area. The formatter
// is a plain function pointer, which a lambda fits only without captures.
void ShowSimple(float value, float none, const char* label,
                std::string (*text)(float, const DesignSettings*)) {
    const DesignSettings* s = nullptr;
    HWND pane = CurrentPane(&s);
    if (!pane) return;
    RECT area = ReadoutArea(pane, 10);
    if (value == none) return Clear(pane, area);
    ShowLabelled(pane, area, label, text(value, s), area.left + 5);
}

// A text over the whole area, written at x 58.
void ShowWhole(HWND pane, const std::string& text, int clearFrom) {
    RECT area = ReadoutArea(pane, 10);
    RECT cleared = area;
    // A clearFrom of 3 starts the clearing at x 56 and 0 starts it at x 53, both left of the text
    // at 58.
    cleared.left += clearFrom;
    Clear(pane, cleared);
    Write(pane, area.left + 5, text);
}

void DrawPicture(HDC dc, int id, int x) {
    auto bitmap = static_cast<HBITMAP>(
        LoadImageA(gAppInstance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    if (!bitmap) return;
    DrawBitmap(dc, bitmap, x, 0);
    DeleteObject(bitmap);
}

// The window clips whatever part of the 100 pixels lies below the pane. The old pen goes back
// first because a selected pen must not be deleted.
void Line(HDC dc, int x, int colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x, 0, nullptr);
    LineTo(dc, x, 100);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The font, colours and mode set here outlast ReleaseDC only if the window class gives the pane a
// DC of its own; a common DC would return to its defaults.
void OnCreate(HWND pane) {
    HDC dc = GetDC(pane);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    LOGFONTA lf = {};
    lf.lfHeight = -11;
    lf.lfPitchAndFamily = 52;
    strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    if (font) gPreviousPaneFont = static_cast<HFONT>(SelectObject(dc, font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    ReleaseDC(pane, dc);
}

void OnDestroy(HWND pane) {
    if (!gPreviousPaneFont) return;
    HDC dc = GetDC(pane);
    HGDIOBJ own = SelectObject(dc, gPreviousPaneFont);
    if (own && own != gPreviousPaneFont) DeleteObject(own);
    ReleaseDC(pane, dc);
}

}  // namespace

// Handled messages also go on to DefWindowProcA, whose result is the answer. After a paint it
// finds the update region already validated.
LRESULT CALLBACK ReadoutPaneDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: OnCreate(hwnd); break;
        case WM_DESTROY: OnDestroy(hwnd); break;
        case WM_MOUSEMOVE: ClearHotToolButton(); break;
        case WM_LBUTTONDOWN:
            ToggleRulerButton(hwnd, static_cast<int16_t>(LOWORD(lParam)),
                              static_cast<int16_t>(HIWORD(lParam)));
            break;
        case WM_KEYDOWN: gView3DUpcalls.DoKeyDown(wParam, lParam); break;
        case WM_PAINT: PaintReadoutPane(hwnd); break;
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The first 25 pixels from the left act as the button, at any height. The pane is repainted before
// the call returns, while the plan is only invalidated and shows or drops the ruler at its next
// paint.
void ToggleRulerButton(HWND pane, int x, int) {
    DocumentRecord* doc = gCurrentDocument;
    if (x >= kRulerButtonRight || !doc) return;
    doc->rulerShown = doc->rulerShown ? 0 : 1;
    RedrawWindow(pane, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    InvalidatePlan();
}

void PaintReadoutPane(HWND pane) {
    DocumentRecord* doc = gCurrentDocument;
    if (!pane || !GetUpdateRect(pane, nullptr, FALSE)) return;
    if (!doc || !doc->settings) {
        // Nothing to show; what was to be painted counts as painted.
        ValidateRect(pane, nullptr);
        return;
    }
    RECT client;
    GetClientRect(pane, &client);
    InflateRect(&client, 10, 10);
    // This wipes the whole client area, readout text included, so it has to come before the
    // pictures and separators.
    EraseWindowRect(pane, &client);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(pane, &ps);
    if (dc) {
        DrawPicture(dc, doc->rulerShown ? kRulerOnBitmap : kRulerOffBitmap, 1);
        DrawPicture(dc, kSecondBitmap, 26);
        Line(dc, 24, COLOR_BTNSHADOW);
        Line(dc, 50, COLOR_BTNSHADOW);
        Line(dc, 25, COLOR_BTNHIGHLIGHT);
        Line(dc, 51, COLOR_BTNHIGHLIGHT);
    }
    EndPaint(pane, &ps);
}

void GetReadoutRect(HWND pane, RECT* rect) {
    if (!rect) return;
    *rect = {};
    if (!pane) return;
    GetClientRect(pane, rect);
    rect->left += kReadoutLeft;
}

void SetStatusHelp(int32_t id) {
    // A repeated id costs no redraw. Both ids are recorded before the text is looked up, so an id
    // without text is remembered too while the bar keeps what it shows.
    if (id == gLastStatusId || !gFrameWindow) return;
    gCaptionStatusId = gLastStatusId = id;
    if (id == -1) {
        ClearStatusBar();
        DrawStatusText("Press F1 for Help");
        return;
    }
    char text[STATUS_TEXT_SIZE] = {};
    if (id == -3)
        GetMessageStatusText(id, text, sizeof(text));
    else if (id == -4)
        GetHintStatusText(id, text, sizeof(text));
    else
        LoadStringA(gAppInstance, static_cast<UINT>(id), text, sizeof(text));
    if (!text[0]) return;
    ClearStatusBar();
    DrawStatusText(text);
}

void ShowLengthReadout(float value) {
    ShowSimple(value, 0.0f,
               "Length:", [](float v, const DesignSettings* s) { return LengthText(v, s); });
}

void ShowViewDistanceReadout(float value) {
    ShowSimple(value, 0.0f,
               "View Distance:", [](float v, const DesignSettings* s) { return LengthText(v, s); });
}

void ShowAngleReadout(float degrees) {
    // Zero is a real angle, so 32000 stands for none. An angle of 44.6 is shown as 45 degrees.
    ShowSimple(degrees, 32000.0f, "Angle:", [](float v, const DesignSettings*) {
        char text[64];
        snprintf(text, sizeof(text), "%ld degrees", static_cast<long>(RoundToI32(v)));
        return std::string(text);
    });
}

void ShowDiameterReadout(float value) {
    const DesignSettings* s = nullptr;
    HWND pane = CurrentPane(&s);
    if (!pane) return;
    // This area shrinks instead of growing: it starts at x 64 with the text at 69, and ends 17
    // pixels before the client area's right edge.
    RECT area = ReadoutArea(pane, -1);
    area.right -= 16;
    if (value == 0.0f) return Clear(pane, area);
    ShowLabelled(pane, area, "Diameter:", LengthText(value, s, " m."), area.left + 5);
}

void ShowSizeReadout(float width, float depth, float height) {
    const DesignSettings* s = nullptr;
    HWND pane = CurrentPane(&s);
    if (!pane) return;
    const float values[3] = {width, depth, height};
    const char* const labels[3] = {"Width: ", "Depth: ", "Height: "};
    std::string text;
    for (int i = 0; i < 3; ++i) {
        // The test uses the value before it is unzoomed, so an extent that rounds to 0 in zoomed
        // units is left out. The sign is dropped later: -40 reads like 40.
        if (RoundToI32(values[i]) == 0) continue;
        if (!text.empty()) text += ", ";
        text += labels[i] + LengthText(UnzoomFloat(std::fabs(values[i])), s);
    }
    if (text.empty()) return Clear(pane, ReadoutArea(pane, 10));
    ShowWhole(pane, text, 3);
}

void ShowAreaReadout(float width, float depth) {
    const DesignSettings* s = nullptr;
    HWND pane = CurrentPane(&s);
    if (!pane) return;
    if (width == 0.0f && depth == 0.0f) return Clear(pane, ReadoutArea(pane, 10));
    float w = PointsToUnits(width, s, 0), d = PointsToUnits(depth, s, 0);
    // Square inches over 12, formatted as a length, read as square feet. For 120 by 144 inches the
    // product is 17280 and a is 1440, which as inches is 120 feet, the number of square feet in 10
    // by 12 feet.
    float a = w * d / 12.0f;
    char wt[256], dt[256], at[256];
    FormatLength(w, wt, sizeof(wt), s, 1);
    FormatLength(d, dt, sizeof(dt), s, 1);
    FormatLength(a, at, sizeof(at), s, 1);
    ShowWhole(pane, std::string("Width: ") + wt + ", Depth: " + dt + ", Area: " + at, 3);
}

namespace {

// Index 1, the elevation, is left out, so the length is measured in the plan.
float SegmentLength(const VertexRecord* a, const VertexRecord* b) {
    return GetLineLength(a->position[0], a->position[2], b->position[0], b->position[2]);
}

// The length of the wall's selected run: the closing segment when both its
// ends are selected, then the segments from the first selected vertex on
// while their ends are selected.
float SelectedWallLength(const ObjectRecord* wall) {
    const VertexRecord* first = wall->firstVertex;
    if (!first) return 0.0f;
    const VertexRecord* last = first;
    while (last->next) last = last->next;
    float total = 0.0f;
    // The last test keeps a wall of one vertex from adding a segment to itself. In a closed wall
    // A, B, C, D with A, B and D selected, this adds D to A and the loop below adds A to B.
    if (wall->closed && first->selected && last->selected && last != first)
        total += SegmentLength(last, first);
    const VertexRecord* v = first;
    while (v && !v->selected) v = v->next;
    for (; v && v->next && v->next->selected; v = v->next) total += SegmentLength(v, v->next);
    return total;
}

}  // namespace

void ShowWallLengthReadout(ObjectRecord* object) {
    const DesignSettings* s = CurrentSettings();
    if (!object || !s) return ShowLengthReadout(0.0f);
    // Other kinds give 0, which clears the readout, and so does a wall without two neighbouring
    // selected vertices.
    float total = object->kind == OBJ_WALL ? SelectedWallLength(object) : 0.0f;
    ShowLengthReadout(PointsToUnits(total, s, 0));
}

void ShowReadoutText(const char* text) {
    HWND pane = CurrentPane(nullptr);
    if (!pane || !text) return;
    ShowWhole(pane, text, 0);
}

void ShowReadoutMessage(const char* text) {
    ShowReadoutText(text);
}
