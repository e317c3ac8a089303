// System metrics and colours: a plain Windows 95 look with grey 3D parts.
#include "windows.h"

#include "core/screen.h"
#include "gdi/gdi_objects.h"

namespace {

// Answers queries for system colours, colour brushes and metrics from fixed values, apart from the
// screen size, which is read at the time of the call. A colour's position in the table is its
// COLOR_ index, so entries must keep their order, and the unused slot 25 must stay to keep the
// later ones in place. The plain colour and its brush read the same table and so agree. Brushes
// are made on first request and then shared through a static array.
constexpr COLORREF kSysColors[] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),        // COLOR_3DDKSHADOW
    RGB(223, 223, 223),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(180, 180, 180),  // 25 (unused)
    RGB(0, 0, 255),      // COLOR_HOTLIGHT
    RGB(16, 132, 208),   // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),      // COLOR_MENUHILIGHT
    RGB(192, 192, 192),  // COLOR_MENUBAR
};
// Derived from the table, so both range checks and the brush array follow when it grows. With 31
// entries, valid indexes run from 0 to 30.
constexpr int kSysColorCount = sizeof(kSysColors) / sizeof(kSysColors[0]);

}  // namespace

DWORD WINAPI GetSysColor(int index) {
    // An index out of range gives 0, which is also black, so the result alone does not tell a bad
    // index from a black entry such as COLOR_BTNTEXT.
    if (index < 0 || index >= kSysColorCount) return 0;
    return kSysColors[index];
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    static HBRUSH brushes[kSysColorCount] = {};
    if (index < 0 || index >= kSysColorCount) return nullptr;
    // The layer frees every object at shutdown; a later run makes them again.
    if (!plat::gdi::GetBrush(brushes[index])) {
        auto* b = new plat::gdi::Brush();
        b->stock = true;
        b->color = kSysColors[index];
        b->sysColorIndex = index;
        // Storing the handle makes later calls for this index return the same brush, so repeated
        // requests do not pile up objects.
        brushes[index] = plat::gdi::Register<HBRUSH>(b);
    }
    return brushes[index];
}

int WINAPI GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXMAXIMIZED:
        case SM_CXMAXTRACK: return plat::screen::Width();
        case SM_CYSCREEN:
        case SM_CYMAXIMIZED:
        case SM_CYMAXTRACK: return plat::screen::Height();
        // The full-screen client height leaves out a caption of 19 rows, the value SM_CYCAPTION
        // returns: a screen 480 high gives 461. The two numbers must change together.
        case SM_CYFULLSCREEN: return plat::screen::Height() - 19;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CXHTHUMB:
        case SM_CYVTHUMB: return 16;
        case SM_CYCAPTION: return 19;
        case SM_CYSMCAPTION: return 15;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return 3;
        case SM_CXFRAME:
        case SM_CYFRAME: return 4;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CXSMICON:
        case SM_CYSMICON: return 16;
        case SM_CYMENU: return 19;
        case SM_CXSIZE:
        case SM_CYSIZE: return 18;
        case SM_CXSMSIZE:
        case SM_CYSMSIZE: return 13;
        case SM_CXMENUSIZE:
        case SM_CYMENUSIZE: return 18;
        case SM_CXMIN: return 112;
        case SM_CYMIN: return 27;
        case SM_CXMINTRACK: return 112;
        case SM_CYMINTRACK: return 27;
        case SM_CXMINIMIZED: return 160;
        case SM_CYMINIMIZED: return 24;
        case SM_CXMINSPACING: return 160;
        case SM_CYMINSPACING: return 24;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        case SM_CXICONSPACING:
        case SM_CYICONSPACING: return 75;
        case SM_MOUSEPRESENT: return 1;
        case SM_CMOUSEBUTTONS: return 3;
        case SM_SWAPBUTTON:
        case SM_MENUDROPALIGNMENT: return 0;
        // An unknown index gives 0, the same as a real metric whose value is 0, such as
        // SM_SWAPBUTTON, so callers cannot tell them apart.
        default: return 0;
    }
}
