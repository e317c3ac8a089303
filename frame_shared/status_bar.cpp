// The status bar along the bottom of the frame: one line of help text, the
// progress bar of a final-quality render and the wave texts that long
// operations step while they run.
#include "frame_shared/status_bar.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "files/upcalls.h"
#include "frame_shared/drawing.h"
#include "frame_shared/frame_state.h"
#include "model/program.h"
#include "model/records.h"
#include "model/settings.h"

namespace {

// The wave state the three texts share: the step shown next and the tick of
// the last step.
uint32_t gWaveStep = 0;
uint32_t gWaveTick = 0;

// The capital runs to the last letter and back, and neither end is listed twice, so the wrap to
// the first text continues the wave: 11 letters give 2 * 11 - 2 = 20 texts.
constexpr const char* kOpeningFile[] = {
    "Opening file", "oPening file", "opEning file", "opeNing file", "openIng file",
    "openiNg file", "openinG file", "opening File", "opening fIle", "opening fiLe",
    "opening filE", "opening fiLe", "opening fIle", "opening File", "openinG file",
    "openiNg file", "openIng file", "opeNing file", "opEning file", "oPening file",
};

constexpr const char* kRendering[] = {
    "Rendering", "rEndering", "reNdering", "renDering", "rendEring", "rendeRing",
    "renderIng", "renderiNg", "renderinG", "renderiNg", "renderIng", "rendeRing",
    "rendEring", "renDering", "reNdering", "rEndering",
};

// Only the first word waves; the O of the second stays a capital throughout.
constexpr const char* kPreparingOrbisk[] = {
    "Preparing Orbisk", "pReparing Orbisk", "prEparing Orbisk", "preParing Orbisk",
    "prepAring Orbisk", "prepaRing Orbisk", "preparIng Orbisk", "prepariNg Orbisk",
    "preparinG Orbisk", "prepariNg Orbisk", "preparIng Orbisk", "prepaRing Orbisk",
    "prepAring Orbisk", "preParing Orbisk", "prEparing Orbisk", "pReparing Orbisk",
};

// One step of a wave, at most one per 100 ms. The step counter is shared,
// so a step left over from a longer wave starts a shorter one afresh.
template <size_t N>
void WaveStep(const char* const (&texts)[N]) {
    uint32_t now = GetTickCount();
    // The subtraction wraps along with the tick count: from 0xFFFFFFF0 to 0x00000064 is 116 ms, so
    // a step is drawn. A gap of exactly 100 ms is still too short.
    if (static_cast<int32_t>(now - gWaveTick) <= 100) return;
    // Step 18 of the 20 opening texts is past the end of a 16-text wave and becomes 0, while a
    // leftover step 5 is in range and carries on from there.
    if (gWaveStep >= N) gWaveStep = 0;
    ClearStatusBar();
    DrawStatusText(texts[gWaveStep]);
    ++gWaveStep;
    if (gWaveStep > N - 1) gWaveStep = 0;
    gWaveTick = now;
}

// The font, background mode and colour are set on the DC and not stored anywhere, so later drawing
// finds them only if the window keeps its own DC between GetDC calls.
void CreateStatusFont(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    HFONT font = CreateFontA(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 52, "Arial");
    if (font) SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    ReleaseDC(hwnd, dc);
}

}  // namespace

// Handled messages also go on to DefWindowProcA, whose result is returned for them.
LRESULT CALLBACK StatusBarDispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: CreateStatusFont(hwnd); break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            // ClearStatusBar gets its own DC and does not use the one in ps, so it fills the whole
            // client area even when only a part needs painting.
            ClearStatusBar();
            DrawStatusText("Press F1 for Help");
            // What the bar shows now is the default text.
            gLastStatusId = -1;
            EndPaint(hwnd, &ps);
            break;
        }
        default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void ClearStatusBar() {
    if (!gStatusBarWindow) return;
    HDC dc = GetDC(gStatusBarWindow);
    if (!dc) return;
    RECT r;
    GetClientRect(gStatusBarWindow, &r);
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
    // The stock brush stands in if none could be created. It belongs to the system, so only a
    // created brush is deleted below.
    FillRect(dc, &r, brush ? brush : static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    if (brush) DeleteObject(brush);
    ReleaseDC(gStatusBarWindow, dc);
}

// Nothing is erased here: a caller that replaces a text calls ClearStatusBar first, as WaveStep
// does.
void DrawStatusText(const char* text) {
    if (!gStatusBarWindow || !text || gMetafileMode) return;
    MoveToInWindow(gStatusBarWindow, 5, 10);
    DrawStringInWindow(gStatusBarWindow, text);
}

// Fills from the left edge in proportion to done and erases nothing, so a smaller done than before
// leaves the longer bar standing. Example: a client width of 204 leaves 200 inside the margins;
// 100 faces with shadows and 4 final passes make 100 * 2 * 3 = 600, so done = 300 puts the right
// edge at 2 + 100 + 2 = 104.
void ShowRenderProgress(int32_t done, uint32_t total) {
    if (!gStatusBarWindow || !gCurrentDocument || !gCurrentDocument->settings) return;
    const DesignSettings* s = gCurrentDocument->settings;
    // 64 bits wide, so that neither the multiplied face count nor width * done below overflows.
    int64_t faces = total;
    if (GetSettingU8(s, DS_SHADOWS)) faces *= 2;
    if (gFinalQuality) {
        // The factor for 4, 15 and 24 passes is one less than the count; any other count takes 7.
        switch (GetFinalPassCount(GetSettingU32(s, DS_FINAL_PASSES))) {
            case 4: faces *= 3; break;
            case 15: faces *= 14; break;
            case 24: faces *= 23; break;
            default: faces *= 7; break;
        }
    }
    // A render of no faces would otherwise divide by zero below.
    faces = std::max<int64_t>(faces, 1);
    RECT r;
    GetClientRect(gStatusBarWindow, &r);
    InflateRect(&r, -2, -2);
    int64_t width = r.right - r.left;
    int64_t right = r.left + width * done / faces + 2;
    // Clamped because a done far beyond faces could give an edge that does not fit a LONG.
    r.right = static_cast<LONG>(std::clamp<int64_t>(right, INT_MIN, INT_MAX));
    HDC dc = GetDC(gStatusBarWindow);
    if (!dc) return;
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
    FillRect(dc, &r, brush ? brush : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (brush) DeleteObject(brush);
    ReleaseDC(gStatusBarWindow, dc);
}

// Also puts the shared step back to 0, so the next wave begins with its first text whichever one
// ran before.
void ResetStatusBar() {
    ClearStatusBar();
    gWaveStep = 0;
    gWaveTick = 0;
}

// The three waves share one tick as well as one step, so a call to one within 100 ms of a step of
// another draws nothing.
void AnimateOpeningFile() {
    WaveStep(kOpeningFile);
}
void AnimateRendering() {
    WaveStep(kRendering);
}
void AnimatePreparingOrbisk() {
    WaveStep(kPreparingOrbisk);
}

uint8_t gFinalQuality = 0;
char gStatusHintText[STATUS_TEXT_SIZE] = "";
char gStatusMessageText[STATUS_TEXT_SIZE] = "";
char gStatusTextBuffer[STATUS_TEXT_SIZE] = "";
int32_t gLastStatusId = -1;

// A return of 0 has two meanings: for another id, a null buffer or size 0 the buffer is left
// untouched, but for an empty hint it receives an empty string.
int GetHintStatusText(int32_t id, char* buffer, size_t size) {
    if (id != -4 || !buffer || size == 0) return 0;
    size_t n = strnlen(gStatusHintText, sizeof(gStatusHintText));
    // Leaves room for the terminator: with size 4, "Pointer" is copied as "Poi" and 3 is returned.
    if (n >= size) n = size - 1;
    memcpy(buffer, gStatusHintText, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

int GetMessageStatusText(int32_t id, char* buffer, size_t size) {
    if (id != -3 || !buffer || size == 0) return 0;
    // The search stops at the array's end, so a text without a terminator is not read past its 256
    // bytes.
    size_t n = strnlen(gStatusMessageText, sizeof(gStatusMessageText));
    if (n >= size) n = size - 1;
    memcpy(buffer, gStatusMessageText, n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

// Connects the reset and the opening wave only; the other two waves are not entered in
// gFileUpcalls here.
void ConnectStatusBar() {
    gFileUpcalls.ResetStatusBar = ResetStatusBar;
    gFileUpcalls.AnimateOpeningFile = AnimateOpeningFile;
}
