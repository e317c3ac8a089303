/*
 * Paints a button in layers: DrawCaptionButton fills the face and draws its edge, then drawGlyph
 * puts the symbol on top. The symbols use fixed pixel offsets from the centre, so they keep their
 * size whatever the button's. The brush and pen created here are deleted before returning, while
 * the system colour brushes belong to the system and are left alone.
 */
#include "caption_button.h"

namespace plat::wm {
namespace {

void drawGlyph(HDC hdc, const RECT& r, CaptionGlyph g, bool enabled) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    COLORREF c = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    HBRUSH b = CreateSolidBrush(c);
    // A window outline: a frame with a two-pixel title bar.
    auto box = [&](int l, int t, int rr, int bb) {
        RECT x{l, t, rr, bb};
        FrameRect(hdc, &x, b);
        RECT top{l, t, rr, t + 2};
        FillRect(hdc, &top, b);
    };
    switch (g) {
        case CaptionGlyph::Close: {
            HPEN pen = CreatePen(PS_SOLID, 1, c);
            HGDIOBJ old = SelectObject(hdc, pen);
            // Two passes one pixel apart make the strokes two pixels wide. LineTo leaves out its
            // end point, so each stroke covers seven rows, cy - 3 to cy + 3.
            for (int i = 0; i < 2; ++i) {
                MoveToEx(hdc, cx - 4 + i, cy - 3, nullptr);
                LineTo(hdc, cx + 3 + i, cy + 4);
                MoveToEx(hdc, cx + 2 + i, cy - 3, nullptr);
                LineTo(hdc, cx - 5 + i, cy + 4);
            }
            // The pen must leave the device context before it can be deleted.
            SelectObject(hdc, old);
            DeleteObject(pen);
            break;
        }
        case CaptionGlyph::Maximize: box(cx - 5, cy - 4, cx + 4, cy + 4); break;
        case CaptionGlyph::Restore: {
            // The back window, then the front one over a cleared face.
            box(cx - 2, cy - 5, cx + 4, cy);
            RECT front{cx - 5, cy - 2, cx + 1, cy + 4};
            FillRect(hdc, &front, GetSysColorBrush(COLOR_BTNFACE));
            box(cx - 5, cy - 2, cx + 1, cy + 4);
            break;
        }
        case CaptionGlyph::Minimize: {
            RECT bar{cx - 4, cy + 2, cx + 2, cy + 4};
            FillRect(hdc, &bar, b);
            break;
        }
    }
    DeleteObject(b);
}

}  // namespace

void DrawCaptionButton(HDC hdc, RECT r, CaptionGlyph glyph, bool pushed, bool enabled) {
    if (IsRectEmpty(&r)) return;
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    RECT e = r;
    DrawEdge(hdc, &e, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // Shifted only after the face and edge are drawn, so the glyph alone moves.
    if (pushed) OffsetRect(&r, 1, 1);
    drawGlyph(hdc, r, glyph, enabled);
}

}  // namespace plat::wm
