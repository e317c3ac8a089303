// DrawText: formats text in a rectangle with the DC's font, colours and
// background mode.
#include <algorithm>
#include <cstring>

#include "gdi/raster.h"
#include "layout.h"
#include "text_dc.h"

namespace plat::text {
namespace {

// Holds references to the DC, font and layout of one DrawTextA call, so it must not outlive that
// call.
struct Painter {
    gdi::DC& dc;
    Realized& r;
    const LayoutParams& p;
    const RECT* clip;  // logical; null for DT_NOCLIP

    int Width(const std::string& s) {
        return LogicalWidth(r, reinterpret_cast<const uint8_t*>(s.data()),
                            static_cast<int>(s.size()));
    }

    // Draws one line at (x, y), top left, tabs expanded when asked.
    void Line(const TextLine& line, int x, int y) {
        // The clip pointer doubles as the switch: null leaves ETO_CLIPPED off, and Mark hands the
        // same pointer to FillTextRect, so text and underline are cut alike.
        UINT options = clip ? ETO_CLIPPED : 0;
        auto run = [&](size_t b, size_t e, int at) {
            if (e > b)
                OutputText(dc, r, x + at, y, TA_LEFT | TA_TOP, options, clip,
                           reinterpret_cast<const uint8_t*>(line.text.data()) + b,
                           static_cast<int>(e - b), nullptr);
        };
        if (!(p.format & DT_EXPANDTABS)) {
            run(0, line.text.size(), 0);
        } else {
            // A tab width of 0 would divide by zero below, so 1 is the least.
            int at = 0, tab = std::max(1, p.tabWidth);
            size_t start = 0;
            // The loop runs one step past the end so that the piece after the last tab is drawn
            // too.
            for (size_t i = 0; i <= line.text.size(); ++i) {
                if (i < line.text.size() && line.text[i] != '\t') continue;
                run(start, i, at);
                at += Width(line.text.substr(start, i - start));
                // A tab moves to the next stop strictly to the right: with stops 40 apart, a piece
                // ending at 15 continues at 40, and one ending at exactly 40 continues at 80.
                if (i < line.text.size()) at = (at / tab + 1) * tab;
                start = i + 1;
            }
        }
        for (int m : line.marks) Mark(line, m, x, y);
    }

    // Underlines the character a '&' prefix marked.
    void Mark(const TextLine& line, int m, int x, int y) {
        if (line.text[m] == '\t') return;
        int left = x + LineWidth(line.text.substr(0, m), p, [&](auto& s) { return Width(s); });
        int right = left + Width(line.text.substr(m, 1));
        // The rectangle has no height because only its left and right edges are kept after
        // conversion. Top and bottom come from the strike's metrics, which are already device
        // pixels measured from the baseline.
        RECT lr{left, y, right, y};
        RECT dr = DeviceRect(dc, lr);
        const StrikeMetrics& sm = r.strike->Metrics();
        POINT top = gdi::LogicalToDevicePoint(dc, x, y);
        int base = top.y + sm.ascent;
        dr.top = base + sm.underlineTop;
        dr.bottom = dr.top + sm.underlineThickness;
        FillTextRect(dc, dr, clip);
    }
};

}  // namespace
}  // namespace plat::text

using namespace plat;

// Measures and lays out in logical units, then either reports the size (DT_CALCRECT) or paints
// line by line. Returns 0 when the DC, string or rectangle is missing or the font cannot be
// realised.
int WINAPI DrawTextA(HDC hdc, LPCSTR str, int count, LPRECT rect, UINT format) {
    gdi::DC* dc = gdi::GetDC(hdc);
    if (!dc || !str || !rect) return 0;
    text::Realized r;
    if (!text::RealizeForDC(*dc, r)) return 0;
    size_t n = count < 0 ? std::strlen(str) : static_cast<size_t>(count);
    TEXTMETRICA tm;
    text::LogicalMetrics(r, tm);

    text::LayoutParams p;
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        tabChars = static_cast<int>((format >> 8) & 0xFF);
        if (tabChars == 0) tabChars = 8;
        // With DT_TABSTOP, bits 8 to 15 carry the tab size. They are cleared once read, or a size
        // of 4 (0x400) would also act as DT_CALCRECT.
        format &= ~0xFF00u;
    }
    p.format = format;
    p.maxWidth = rect->right - rect->left;
    p.tabWidth = tabChars * std::max<LONG>(1, tm.tmAveCharWidth);
    bool updateCp = dc->s.textAlign & TA_UPDATECP;
    p.noWrap = updateCp;
    auto measure = [&](const std::string& s) {
        return text::LogicalWidth(r, reinterpret_cast<const uint8_t*>(s.data()),
                                  static_cast<int>(s.size()));
    };
    text::TextLine all = text::StripPrefixes(std::string(str, n), format);
    std::vector<text::TextLine> lines = text::LayoutLines(all, p, measure);
    int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    int total = lineHeight * static_cast<int>(lines.size());

    // Leaves before any drawing: only the right and bottom edges change, and the current position
    // stays put.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (auto& l : lines) widest = std::max(widest, text::LineWidth(l.text, p, measure));
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    int y = rect->top;
    bool single = format & DT_SINGLELINE;
    // Vertical placement needs DT_SINGLELINE, and centring wins over bottom. A 16 high line in a
    // 100 high rectangle starts 42 below the top; a line taller than the rectangle starts above
    // it.
    if (single && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        y = rect->bottom - lineHeight;
    int firstY = y;

    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    text::Painter painter{*dc, r, p, clip};
    // With TA_UPDATECP the current position supplies x only; y still comes from the rectangle, and
    // centre and right alignment are ignored.
    int x0 = updateCp ? dc->s.curPos.x : rect->left;
    int lastRight = x0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // An edit control does not show a last line that is cut off.
        if ((format & DT_EDITCONTROL) && i > 0 && y + lineHeight > rect->bottom) break;
        int w = text::LineWidth(lines[i].text, p, measure);
        int x = x0;
        if (!updateCp && (format & DT_CENTER))
            x = rect->left + (p.maxWidth - w) / 2;
        else if (!updateCp && (format & DT_RIGHT))
            x = rect->right - w;
        painter.Line(lines[i], x, y);
        lastRight = x + w;
        y += lineHeight;
    }
    if (updateCp) dc->s.curPos.x = lastRight;
    // For a placed single line the result reaches from the rectangle's top to the line's bottom:
    // 42 + 16 = 58 in the centred case above.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return firstY - rect->top + lineHeight;
    return total;
}
