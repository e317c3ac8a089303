// The font and metrics calls of the text module, its seam to the rest of
// GDI, and the stock fonts.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/runtime.h"
#include "gdi/raster.h"
#include "gdi/text_seam.h"
#include "text_dc.h"

namespace plat::text {
namespace {

// Slots are indexed by the stock id itself, so the array has to reach the highest id in
// kStockDescs. Ids without a description leave their slot null.
constexpr int kStockSlots = DEFAULT_GUI_FONT + 1;
HFONT gStock[kStockSlots] = {};

// The height follows lfHeight: positive asks for a cell height, negative for a character height.
// The -11 of the GUI fonts is 8 points at 96 dpi, 8 * 96 / 72 = 10.67, rounded.
struct StockDesc {
    int index;
    LONG height;
    LONG weight;
    BYTE charSet;
    BYTE pitchAndFamily;
    const char* face;
};

// SYSTEM_FONT: a bold sans with a 16-pixel cell; the GUI fonts: 8-point
// "MS Sans Serif"; the fixed fonts: a mono face with a 13-pixel cell.
constexpr StockDesc kStockDescs[] = {
    {SYSTEM_FONT, 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "System"},
    {DEFAULT_GUI_FONT, -11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"},
    {ANSI_VAR_FONT, -11, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"},
    {ANSI_FIXED_FONT, 13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
    {OEM_FIXED_FONT, 13, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "Terminal"},
    {SYSTEM_FIXED_FONT, 13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys"},
    {DEVICE_DEFAULT_FONT, 13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier"},
};

// The common end of CreateFontIndirectA and StockFont. It arranges for Shutdown to run at exit,
// builds the face data at once and hands the object to GDI's table, which owns it from then on.
HFONT NewFont(const LOGFONTA& lf, bool stock) {
    runtime::AtShutdown(&Shutdown);
    auto* f = new gdi::Font();
    f->lf = lf;
    // The caller's face name may fill the whole array without a null, so the copy is terminated
    // before CreateFontImpl gets it.
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    f->stock = stock;
    f->impl = CreateFontImpl(f->lf);
    return gdi::Register<HFONT>(f);
}

}  // namespace

gdi::FontImpl* CreateFontImpl(const LOGFONTA& lf) {
    return NewFontImpl(lf);
}

// Deleting null does nothing, so a font whose impl was never built needs no test here.
void DestroyFontImpl(gdi::FontImpl* impl) {
    delete impl;
}

HFONT StockFont(int index) {
    if (index < 0 || index >= kStockSlots) return nullptr;
    const StockDesc* stock = nullptr;
    for (const StockDesc& s : kStockDescs)
        if (s.index == index) stock = &s;
    if (!stock) return nullptr;
    // A handle freed at shutdown (generation numbers make it dead) is made anew.
    if (!gStock[index] || !gdi::GetFont(gStock[index])) {
        LOGFONTA lf{};
        lf.lfHeight = stock->height;
        lf.lfWeight = stock->weight;
        lf.lfCharSet = stock->charSet;
        lf.lfPitchAndFamily = stock->pitchAndFamily;
        // lf starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so the name stays
        // terminated.
        std::strncpy(lf.lfFaceName, stock->face, LF_FACESIZE - 1);
        gStock[index] = NewFont(lf, true);
    }
    return gStock[index];
}

// Fonts can still be asked for afterwards: StockFont finds its slots null and builds new objects.
void Shutdown() {
    // The font objects themselves belong to GDI's object table, which frees
    // them; only the handles are forgotten here.
    std::fill(std::begin(gStock), std::end(gStock), nullptr);
    ShutdownGlyphs();
    ForgetFaceMemo();
    ShutdownMatching();
}

// Every call that measures or draws with the DC's font comes through here first. A font registered
// without an impl gets it on first use and keeps it.
bool RealizeForDC(gdi::DC& dc, Realized& out) {
    gdi::Font* f = gdi::GetFont(dc.s.font);
    if (!f) f = gdi::GetFont(StockFont(SYSTEM_FONT));
    if (!f) return false;
    if (!f->impl) f->impl = CreateFontImpl(f->lf);
    // A mirrored axis has a negative scale; glyph sizes need only its magnitude.
    double sx = std::abs(gdi::ScaleX(dc)), sy = std::abs(gdi::ScaleY(dc));
    if (!Realize(*f->impl, sx, sy, out)) return false;
    // The extra is logical and becomes whole device pixels: 2 at a scale of 1.5 gives 3. The clamp
    // comes before the rounding so that a huge extra still fits an int.
    out.extraDev =
        dc.s.charExtra
            ? static_cast<int>(std::lround(std::clamp(dc.s.charExtra * out.sx, -1e4, 1e4)))
            : 0;
    return true;
}

}  // namespace plat::text

using namespace plat;

namespace {

gdi::DC* DCOf(HDC hdc) {
    return gdi::GetDC(hdc);
}

const uint8_t* Bytes(LPCSTR s) {
    return reinterpret_cast<const uint8_t*>(s);
}

}  // namespace

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return nullptr;
    return text::NewFont(*font, false);
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                         DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Any non-zero value counts as true; a bare cast to BYTE would turn 0x100 into 0.
    lf.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
    lf.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
    gdi::DC* dc = DCOf(hdc);
    text::Realized r;
    if (!dc || !metrics || !text::RealizeForDC(*dc, r)) return FALSE;
    text::LogicalMetrics(r, *metrics);
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR s, int count, LPSIZE size) {
    gdi::DC* dc = DCOf(hdc);
    text::Realized r;
    // A count of zero is valid even with a null string: the width is then 0 and the height still
    // that of the font. On failure *size is left as it was.
    if (!dc || !size || count < 0 || (count > 0 && !s)) return FALSE;
    if (!text::RealizeForDC(*dc, r)) return FALSE;
    size->cx = count > 0 ? text::LogicalWidth(r, Bytes(s), count) : 0;
    size->cy = text::LogicalHeight(r);
    return TRUE;
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR s, int count, LPSIZE size) {
    return GetTextExtentPoint32A(hdc, s, count, size);
}

BOOL WINAPI GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) {
    gdi::DC* dc = DCOf(hdc);
    text::Realized r;
    // The caller's array must hold last - first + 1 widths; codes 65 to 67 fill widths[0] to
    // widths[2].
    if (!dc || !widths || first > last || last - first > 0xFFFF) return FALSE;
    if (!text::RealizeForDC(*dc, r)) return FALSE;
    // The end is tested after the body, because c <= last would always hold if last were the
    // largest UINT.
    for (UINT c = first;; ++c) {
        // Codes beyond one byte have no glyph: they measure as the default.
        uint8_t b = c <= 0xFF ? static_cast<uint8_t>(c) : 0x1F;
        // Advances are in device pixels; dividing by the scale returns to logical units, so 12
        // pixels at a scale of 2 report 6.
        widths[c - first] = static_cast<INT>(std::lround(r.strike->Advance(b) / r.sx));
        if (c == last) break;
    }
    return TRUE;
}

BOOL WINAPI GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT widths) {
    return GetCharWidth32A(hdc, first, last, widths);
}

int WINAPI GetTextFaceA(HDC hdc, int size, LPSTR face) {
    gdi::DC* dc = DCOf(hdc);
    if (!dc) return 0;
    gdi::Font* f = gdi::GetFont(dc->s.font);
    if (!f) f = gdi::GetFont(text::StockFont(SYSTEM_FONT));
    if (!f) return 0;
    // The name is read from the impl, so the same fallback and late building as in RealizeForDC
    // are needed here.
    if (!f->impl) f->impl = text::CreateFontImpl(f->lf);
    const std::string& name = f->impl->faceName;
    if (!face) return static_cast<int>(name.size()) + 1;  // the size the name needs
    if (size <= 0) return 0;
    // One byte is kept for the null: "System" in a buffer of 4 becomes "Sys" and returns 3.
    size_t n = std::min(name.size(), static_cast<size_t>(size - 1));
    std::memcpy(face, name.data(), n);
    face[n] = '\0';
    return static_cast<int>(n);  // the terminating null not counted
}

int WINAPI SetTextCharacterExtra(HDC hdc, int extra) {
    gdi::DC* dc = DCOf(hdc);
    // Zero and small negative extras are legal results, so failure needs a value of its own.
    if (!dc) return static_cast<int>(0x80000000u);
    int old = dc->s.charExtra;
    // Stored in logical units; RealizeForDC converts it at each use, so a later change of mapping
    // is followed.
    dc->s.charExtra = extra;
    return old;
}

int WINAPI GetTextCharacterExtra(HDC hdc) {
    gdi::DC* dc = DCOf(hdc);
    if (!dc) return static_cast<int>(0x80000000u);
    return dc->s.charExtra;
}

BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR s, UINT count,
                        const INT* dx) {
    gdi::DC* dc = DCOf(hdc);
    // The cast makes counts above 0x7FFFFFFF negative, which refuses them before they reach the
    // int parameter below. A count of zero goes on, since ETO_OPAQUE fills its rectangle even
    // without text.
    if (!dc || static_cast<int>(count) < 0 || (count > 0 && !s)) return FALSE;
    text::Realized r;
    if (!text::RealizeForDC(*dc, r)) return FALSE;
    return text::OutputText(*dc, r, x, y, dc->s.textAlign, options, rect, Bytes(s),
                            static_cast<int>(count), count ? dx : nullptr)
               ? TRUE
               : FALSE;
}

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR s, int count) {
    if (count < 0) return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, s, static_cast<UINT>(count), nullptr);
}
