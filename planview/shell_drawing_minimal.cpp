// The few shared drawing routines and status texts of the shell that the
// plan drawing needs, until the shell's own drawing routines and status
// line land; they replace this file.
#include <cstring>

#include "model/settings.h"
#include "planview/planview.h"
#include "shell/shell.h"

char gStatusHintText[STATUS_TEXT_SIZE] = "";
char gStatusTextBuffer[STATUS_TEXT_SIZE] = "";

// Writes at the target DC's current position, which the caller must set beforehand. In metafile
// mode with a metafile DC open, the text goes there and dc is ignored.
void DrawString(HDC dc, const char* text) {
    HDC target = gMetafileMode && gMetafileDC ? gMetafileDC : dc;
    if (!target || !text) return;
    // With TA_UPDATECP, TextOutA ignores its 0, 0 and moves the current position past the text, so
    // successive calls continue on one baseline.
    const UINT align = SetTextAlign(target, TA_BASELINE | TA_UPDATECP);
    const int mode = SetBkMode(target, TRANSPARENT);
    TextOutA(target, 0, 0, text, int(std::strlen(text)));
    SetBkMode(target, mode);
    SetTextAlign(target, align);
}

// The result includes 2 units beyond the measured extent, so a null argument or failed measurement
// yields 2, not 0.
int32_t GetTextWidth(HDC dc, const char* text) {
    if (!dc || !text) return 2;
    SIZE size{};
    if (!GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size)) return 2;
    return size.cx + 2;
}

// Callers may pass null for measures they don't need; the others become 0 if the metrics can't be
// read.
void GetFontInfo(HDC dc, uint16_t* ascent, uint16_t* descent, uint16_t* maxWidth,
                 uint16_t* leading) {
    TEXTMETRICA tm{};
    const bool ok = dc && GetTextMetricsA(dc, &tm);
    if (ascent) *ascent = ok ? uint16_t(tm.tmAscent) : 0;
    if (descent) *descent = ok ? uint16_t(tm.tmDescent) : 0;
    if (maxWidth) *maxWidth = ok ? uint16_t(tm.tmMaxCharWidth) : 0;
    if (leading) *leading = ok ? uint16_t(tm.tmExternalLeading) : 0;
}

void FillBackgroundRect(HDC dc, const RECT* rect) {
    const DesignSettings* s = gCurrentDocument ? gCurrentDocument->settings : nullptr;
    if (!dc || !rect || !s) return;
    const RGB16 c = GetSettingRGB(s, DS_BACKGROUND_COLOR);
    // Dividing by 257 maps 16-bit channels exactly onto 8 bits: 65535 gives 255, 32896 gives 128.
    HBRUSH brush = CreateSolidBrush(RGB(c.red / 257, c.green / 257, c.blue / 257));
    if (!brush) return;
    FillRect(dc, rect, brush);
    DeleteObject(brush);
}

// Uses the DC's selected pen and leaves the current position at the top left corner.
void DrawRectOutline(HDC dc, const RECT* rect) {
    if (!dc || !rect) return;
    MoveToEx(dc, rect->left, rect->top, nullptr);
    LineTo(dc, rect->right, rect->top);
    LineTo(dc, rect->right, rect->bottom);
    LineTo(dc, rect->left, rect->bottom);
    LineTo(dc, rect->left, rect->top);
}
