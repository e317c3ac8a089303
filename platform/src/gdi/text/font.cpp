/*
 * Turns a LOGFONT into a font object and that object into a strike sized for a device scale, then
 * measures text with it. NewFontImpl settles the face once, and Realize picks pixel sizes through
 * ChooseSize and fetches the strike. The metric and width functions read that strike without
 * checking it, so they may run only after Realize has returned true. Two memos shorten repeated
 * work: one shared by the module for the last face, and one in each font for its last strike.
 */
#include "font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::text {
namespace {

// The default size of a font whose height is 0: about 12 pixels at 96 dpi.
constexpr int kDefaultEm = 12;

// Negative values become 0 and halves round up, so 2.5 gives 3.
int RoundPositive(double v) {
    return static_cast<int>(std::lround(std::max(0.0, v)));
}

// The limits are tested before rounding, so a huge or infinite value never reaches the integer
// conversion.
int ClampPpem(double v) {
    if (!(v >= 1)) return 1;  // also NaN
    if (v > kMaxPpem) return kMaxPpem;
    return static_cast<int>(std::lround(v));
}

// The integer em whose cell height comes nearest to a wanted cell height
// (the smaller em on a tie).
int EmForCell(const FaceUnits& u, double cell) {
    // Inverts the cell formula, then tries the whole sizes on either side. With 2048 units per em
    // and ascent plus descent of 2288, a cell of 20 gives 17.9, so 17 and 18 are compared.
    double em = cell * u.unitsPerEm / (u.winAscent + u.winDescent);
    int lo = ClampPpem(std::floor(em)), hi = ClampPpem(std::ceil(em));
    auto cellOf = [&](int p) {
        double scale = static_cast<double>(p) / u.unitsPerEm;
        return CellPixels(u.winAscent, scale) + CellPixels(u.winDescent, scale);
    };
    return std::abs(cellOf(hi) - cell) < std::abs(cellOf(lo) - cell) ? hi : lo;
}

// The face chosen for the last request: fonts made one after another with
// the same face name, pitch, weight class and slant (a label's font made
// for each label) take it without matching again.
struct FaceMemo {
    bool valid = false;
    char name[LF_FACESIZE] = {};
    BYTE pitchAndFamily = 0;
    bool bold = false, italic = false;
    FaceChoice face;
    FaceUnits units;
    std::string faceName;

    // The name is compared exactly, so another letter case misses here and goes on to MatchFace.
    // Weight counts only as bold or not: 700 and 900 share an entry.
    bool Matches(const LOGFONTA& lf, bool b, bool i) const {
        return valid && lf.lfPitchAndFamily == pitchAndFamily && b == bold && i == italic &&
               std::strcmp(lf.lfFaceName, name) == 0;
    }
};

FaceMemo& faceMemo() {
    static FaceMemo m;
    return m;
}

}  // namespace

void ForgetFaceMemo() {
    faceMemo() = FaceMemo{};
}

// The caller owns the returned object. The name is terminated in the copy first, because the
// comparison and the matching below both read it from there.
gdi::FontImpl* NewFontImpl(const LOGFONTA& lf) {
    auto* f = new gdi::FontImpl();
    f->lf = lf;
    f->lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    bool bold = WantsBold(lf.lfWeight), italic = lf.lfItalic != 0;
    FaceMemo& m = faceMemo();
    if (!m.Matches(f->lf, bold, italic)) {
        m.valid = true;
        std::memcpy(m.name, f->lf.lfFaceName, LF_FACESIZE);
        m.pitchAndFamily = lf.lfPitchAndFamily;
        m.bold = bold;
        m.italic = italic;
        m.face = MatchFace(f->lf.lfFaceName, lf.lfPitchAndFamily, bold, italic);
        m.units = GetFaceUnits(m.face.file, m.face.index);
        m.faceName = ReportedFaceName(f->lf.lfFaceName, m.face);
    }
    f->face = m.face;
    f->units = m.units;
    f->faceName = m.faceName;
    // A style is synthesised only when it was asked for and the chosen face lacks it, so a face
    // that is already bold is not thickened again.
    f->synthBold = bold && !f->face.bold;
    f->synthItalic = italic && !f->face.italic;
    return f;
}

// A negative height is the em itself, a positive one the whole cell, and 0 the default. A height
// of -12 at a scale of 1.25 gives 15 pixels per em.
void ChooseSize(const gdi::FontImpl& f, double sx, double sy, int& ppemX, int& ppemY) {
    const FaceUnits& u = f.units;
    // Heights beyond any sensible size are capped before scaling.
    double h = std::clamp<double>(f.lf.lfHeight, -1e6, 1e6);
    if (h < 0)
        ppemY = ClampPpem(-h * sy);
    else if (h > 0)
        ppemY = EmForCell(u, h * sy);
    else
        ppemY = ClampPpem(kDefaultEm * sy);
    // The width asks for an average character width, whatever its sign. Without a face average, a
    // character is taken as half an em. Width 0 keeps the font's proportions, so ppemY 12 with sx
    // 2 and sy 1 gives ppemX 24.
    double w = std::min<double>(std::abs(static_cast<double>(f.lf.lfWidth)), 1e6);
    if (w > 0 && u.avgCharWidth > 0)
        ppemX = ClampPpem(w * sx * u.unitsPerEm / u.avgCharWidth);
    else if (w > 0)
        ppemX = ClampPpem(w * sx * 2);
    else
        ppemX = ClampPpem(ppemY * sx / sy);
}

bool Realize(gdi::FontImpl& f, double sx, double sy, Realized& out) {
    if (!(sx > 0) || !std::isfinite(sx)) sx = 1;
    if (!(sy > 0) || !std::isfinite(sy)) sy = 1;
    out.font = &f;
    out.sx = sx;
    out.sy = sy;
    // The remainder keeps the sign of the escapement, so negative angles are shifted by a full
    // turn: -900 becomes 2700.
    int esc = static_cast<int>(f.lf.lfEscapement % 3600);
    out.angle = esc < 0 ? esc + 3600 : esc;
    // The font's request never changes, so the same scale picks the same
    // strike again.
    if (f.memoStrike && f.memoEpoch == StrikeEpoch() && f.memoSx == sx && f.memoSy == sy) {
        f.memoStrike->Touch();
        out.strike = f.memoStrike;
        return true;
    }
    int ppemX = 1, ppemY = 1;
    ChooseSize(f, sx, sy, ppemX, ppemY);
    out.strike = GetStrike(f.face.file, f.face.index, ppemX, ppemY, f.synthBold, f.synthItalic,
                           f.face.fixedPitch);
    f.memoStrike = out.strike;
    // Read after GetStrike, so that a change of epoch during that call does not spoil the new
    // memo. A null strike is stored as well, but the test above rejects it and the next call tries
    // again.
    f.memoEpoch = StrikeEpoch();
    f.memoSx = sx;
    f.memoSy = sy;
    return out.strike != nullptr;
}

void LogicalMetrics(const Realized& r, TEXTMETRICA& tm) {
    std::memset(&tm, 0, sizeof tm);
    const StrikeMetrics& m = r.strike->Metrics();
    const LOGFONTA& lf = r.font->lf;
    tm.tmAscent = RoundPositive(m.ascent / r.sy);
    tm.tmDescent = RoundPositive(m.descent / r.sy);
    // Adds the rounded parts instead of rounding the sum. Ascent 11 and descent 3 at scale 2 give
    // 6 + 2 = 8, not 7; LogicalHeight has to compute it the same way.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - RoundPositive(m.ppemY / r.sy));
    tm.tmExternalLeading = RoundPositive(m.externalLeading / r.sy);
    tm.tmAveCharWidth = RoundPositive(m.aveCharWidth / r.sx);
    tm.tmMaxCharWidth = RoundPositive(m.maxCharWidth / r.sx);
    tm.tmWeight = lf.lfWeight > 0 ? std::min<LONG>(lf.lfWeight, 1000) : FW_NORMAL;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = lf.lfItalic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    BYTE family = r.font->face.cls == FamilyClass::Serif  ? FF_ROMAN
                  : r.font->face.cls == FamilyClass::Mono ? FF_MODERN
                                                          : FF_SWISS;
    // TMPF_FIXED_PITCH set means variable pitch.
    BYTE pitch = r.strike->FixedPitch() ? 0 : TMPF_FIXED_PITCH;
    tm.tmPitchAndFamily = static_cast<BYTE>(family | pitch | TMPF_VECTOR | TMPF_TRUETYPE);
    tm.tmCharSet = (lf.lfCharSet == SYMBOL_CHARSET || lf.lfCharSet == OEM_CHARSET)
                       ? lf.lfCharSet
                       : static_cast<BYTE>(ANSI_CHARSET);
}

int DeviceWidth(Realized& r, const uint8_t* s, int n) {
    long w = 0;
    // The character extra is added after every byte, the last one included.
    for (int i = 0; i < n; ++i) w += r.strike->Advance(s[i]) + r.extraDev;
    return static_cast<int>(std::clamp<long>(w, -0x3FFFFFFF, 0x3FFFFFFF));
}

int LogicalHeight(const Realized& r) {
    const StrikeMetrics& m = r.strike->Metrics();
    return RoundPositive(m.ascent / r.sy) + RoundPositive(m.descent / r.sy);
}

// Rounds once for the whole run: three advances of 5 at scale 2 give 8, where rounding each would
// give 9. Widths of pieces therefore need not add up to the width of the whole.
int LogicalWidth(Realized& r, const uint8_t* s, int n) {
    return static_cast<int>(std::lround(DeviceWidth(r, s, n) / r.sx));
}

}  // namespace plat::text
