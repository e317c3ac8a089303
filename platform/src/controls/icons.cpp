// The standard icons, drawn with GDI as 32 x 32 pictures: stop, question,
// exclamation, information and the generic application window.
#include "controls.h"
#include "user/cursor.h"

namespace plat::ctl {
namespace {

// Holds a device context's pen and brush for one drawing. The stock black pen and white brush
// double as markers: whatever else is selected was created here and must be deleted here.
struct Tools {
    HDC hdc;
    HGDIOBJ oldPen, oldBrush;
    explicit Tools(HDC dc) : hdc(dc) {
        oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
        oldBrush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    }
    // Puts the caller's pen and brush back first, because GDI objects must not be deleted while
    // still selected. Stock objects are skipped.
    ~Tools() {
        HGDIOBJ pen = SelectObject(hdc, oldPen);
        HGDIOBJ brush = SelectObject(hdc, oldBrush);
        if (pen != GetStockObject(BLACK_PEN)) DeleteObject(pen);
        if (brush != GetStockObject(WHITE_BRUSH)) DeleteObject(brush);
    }
    // Swaps in a new pen and deletes the one it replaces, so a drawing can change colour
    // repeatedly while holding just one created pen.
    void pen(COLORREF c, int width = 1) {
        HGDIOBJ old = SelectObject(hdc, CreatePen(PS_SOLID, width, c));
        if (old != GetStockObject(BLACK_PEN)) DeleteObject(old);
    }
    void brush(COLORREF c) {
        HGDIOBJ old = SelectObject(hdc, CreateSolidBrush(c));
        if (old != GetStockObject(WHITE_BRUSH)) DeleteObject(old);
    }
    // Fills without an outline and leaves the selected pen and brush alone. The right and bottom
    // edges are excluded: l = 12, r = 20 paints columns 12 to 19.
    void box(int l, int t, int r, int b, COLORREF c) {
        RECT rc{l, t, r, b};
        HBRUSH br = CreateSolidBrush(c);
        FillRect(hdc, &rc, br);
        DeleteObject(br);
    }
};

// A round speech balloon with its tail at the lower left.
void balloon(Tools& t, int x, int y) {
    t.pen(RGB(0, 0, 0));
    t.brush(RGB(255, 255, 255));
    POINT tail[3] = {{x + 7, y + 22}, {x + 4, y + 30}, {x + 14, y + 25}};
    Polygon(t.hdc, tail, 3);
    // Drawn after the tail so that its white fill hides the part of the triangle that lies inside
    // the balloon.
    Ellipse(t.hdc, x + 2, y + 1, x + 30, y + 27);
    // Cover the tail's seam inside the balloon.
    t.pen(RGB(255, 255, 255));
    MoveToEx(t.hdc, x + 7, y + 23, nullptr);
    LineTo(t.hdc, x + 13, y + 24);
}

void drawStop(Tools& t, int x, int y) {
    t.pen(RGB(128, 0, 0));
    t.brush(RGB(255, 0, 0));
    Ellipse(t.hdc, x + 1, y + 1, x + 31, y + 31);
    t.pen(RGB(255, 255, 255), 3);
    MoveToEx(t.hdc, x + 10, y + 10, nullptr);
    LineTo(t.hdc, x + 22, y + 22);
    MoveToEx(t.hdc, x + 22, y + 10, nullptr);
    LineTo(t.hdc, x + 10, y + 22);
}

void drawQuestion(Tools& t, int x, int y) {
    balloon(t, x, y);
    COLORREF blue = RGB(0, 0, 255);
    // A question mark of blocks: the hook, the stem and the dot.
    t.box(x + 12, y + 5, x + 20, y + 7, blue);
    t.box(x + 10, y + 7, x + 13, y + 10, blue);
    t.box(x + 19, y + 7, x + 22, y + 12, blue);
    t.box(x + 17, y + 12, x + 20, y + 14, blue);
    t.box(x + 15, y + 14, x + 18, y + 17, blue);
    t.box(x + 15, y + 19, x + 18, y + 22, blue);
}

void drawExclamation(Tools& t, int x, int y) {
    t.pen(RGB(0, 0, 0));
    t.brush(RGB(255, 255, 0));
    POINT tri[3] = {{x + 15, y + 1}, {x + 30, y + 29}, {x + 1, y + 29}};
    Polygon(t.hdc, tri, 3);
    // The bar covers rows 9 to 20 and the dot rows 23 to 25, leaving a two-row gap. Both span
    // columns 14 to 16, centred under the tip at 15.
    t.box(x + 14, y + 9, x + 17, y + 21, RGB(0, 0, 0));
    t.box(x + 14, y + 23, x + 17, y + 26, RGB(0, 0, 0));
}

void drawInformation(Tools& t, int x, int y) {
    balloon(t, x, y);
    COLORREF blue = RGB(0, 0, 255);
    t.box(x + 14, y + 5, x + 18, y + 9, blue);
    t.box(x + 12, y + 11, x + 18, y + 13, blue);
    t.box(x + 14, y + 13, x + 18, y + 21, blue);
    t.box(x + 12, y + 21, x + 20, y + 23, blue);
}

void drawApplication(Tools& t, int x, int y) {
    t.pen(RGB(0, 0, 0));
    t.brush(RGB(255, 255, 255));
    Rectangle(t.hdc, x + 2, y + 4, x + 30, y + 28);
    // Starts one pixel inside the frame, so the black outline stays visible around the dark blue
    // strip.
    t.box(x + 3, y + 5, x + 29, y + 9, RGB(0, 0, 128));
}

}  // namespace

bool DrawStandardIcon(HDC hdc, int x, int y, int id) {
    // Rejects other ids before the device context is touched. Within the range, 32512 and 32517
    // have no case of their own and get the application window.
    if (id < 32512 || id > 32517) return false;
    Tools t(hdc);
    switch (id) {
        case 32513: drawStop(t, x, y); break;
        case 32514: drawQuestion(t, x, y); break;
        case 32515: drawExclamation(t, x, y); break;
        case 32516: drawInformation(t, x, y); break;
        default: drawApplication(t, x, y); break;
    }
    return true;
}

// Returns 0 for a missing image, a non-icon or an icon with its own pixels; DrawStandardIcon
// refuses 0.
int StandardIconId(HICON icon) {
    CursorImage* img = GetCursorImage(icon);
    return (img && img->icon && img->argb.empty()) ? img->stdId : 0;
}

}  // namespace plat::ctl
