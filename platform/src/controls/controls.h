// What the standard controls, the dialog manager and the message box share:
// class registration, per-window state, notifications, colours and the
// small drawing pieces of the Windows 95 look.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "windows.h"

namespace plat::ctl {

// ---- Classes ---------------------------------------------------------------------
void RegisterControlClasses();

// Each control keeps its state in a C++ object whose pointer sits in the
// first window-data slot; the object lives from WM_NCCREATE to WM_NCDESTROY.
template <class T>
T* StateOf(HWND hwnd) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, 0));
}
template <class T>
T* AttachState(HWND hwnd) {
    T* s = new T();
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(s));
    return s;
}
template <class T>
void DetachState(HWND hwnd) {
    delete StateOf<T>(hwnd);
    SetWindowLongPtrA(hwnd, 0, 0);
}

// Answers WM_PAINT: the control draws itself whole into its paint DC (it
// erases nothing in WM_ERASEBKGND, so the paint covers every pixel).
template <class Paint>
LRESULT PaintWith(HWND hwnd, Paint paint) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    paint(hwnd, hdc);
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);

// The class of the list that a combo box drops down.
constexpr const char* kComboListClass = "ComboLBox";

// ---- Talking to the parent ----------------------------------------------------------
// WM_COMMAND to the parent: HIWORD the code, LOWORD the id, lParam the control.
void Notify(HWND control, int code);
// Asks the parent for the colours of a control (WM_CTLCOLOR*); falls back
// to the system's when the parent gives no brush.
HBRUSH ControlColor(HWND control, HDC hdc, UINT ctlColorMsg);
// The window a control reports to: its parent, or for the list of a combo
// box, the combo box.
HWND NotifyTarget(HWND control);

// ---- Fonts ----------------------------------------------------------------------------
// The font a control draws with when it was given none.
HFONT DefaultFont();
// The font of the dialog manager's units (MS Sans Serif 8).
HFONT DialogFont();
// Height of the font's cell and its average character width.
SIZE FontCell(HFONT font);

// What was measured of the last few fonts, by their description: the
// measurements of a font depend on nothing else, and a handle that was
// deleted and made again may name another font, so it is no key. Many
// windows share few fonts (every text of a design has a field of its own).
// The store is fixed: the entry used longest ago makes room.
template <class Measures, size_t N = 16>
class FontMemo {
public:
    // The description of font into key; false for a handle that is no font.
    static bool Describe(HFONT font, LOGFONTA& key) {
        std::memset(&key, 0, sizeof key);
        if (GetObjectA(font, sizeof key, &key) != sizeof key) return false;
        // The name ends at its terminator: what follows it names nothing.
        key.lfFaceName[LF_FACESIZE - 1] = 0;
        const size_t end = std::strlen(key.lfFaceName);
        std::memset(key.lfFaceName + end, 0, LF_FACESIZE - end);
        return true;
    }
    const Measures* Find(const LOGFONTA& key) {
        for (size_t i = 0; i < used_; ++i) {
            if (std::memcmp(&entries_[i].key, &key, sizeof key)) continue;
            entries_[i].lastUse = ++clock_;
            return &entries_[i].measures;
        }
        return nullptr;
    }
    void Keep(const LOGFONTA& key, const Measures& measures) {
        size_t slot = used_;
        if (used_ < N) {
            ++used_;
        } else {
            slot = 0;
            for (size_t i = 1; i < N; ++i)
                if (entries_[i].lastUse < entries_[slot].lastUse) slot = i;
        }
        Entry& e = entries_[slot];
        e.key = key;
        e.measures = measures;
        e.lastUse = ++clock_;
    }
    void Clear() { used_ = 0; }

private:
    struct Entry {
        LOGFONTA key;
        Measures measures;
        uint64_t lastUse;
    };
    Entry entries_[N] = {};
    size_t used_ = 0;
    uint64_t clock_ = 0;
};

// ---- Drawing ----------------------------------------------------------------------------
void Fill(HDC hdc, const RECT& r, int sysColor);
// Text of a disabled control: embossed grey.
void DrawDisabledText(HDC hdc, const char* text, RECT r, UINT format);
// A black triangle pointing in a direction (0 up, 1 down, 2 left, 3 right),
// centred in r; grey with a white shadow when disabled.
void DrawArrow(HDC hdc, const RECT& r, int direction, bool enabled);
// A raised push-button face (a scroll arrow, a combo button), pressed flat.
void DrawPushFace(HDC hdc, const RECT& r, bool pressed);

// The four pictures of message boxes and standard icons (IDI_HAND,
// IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK and IDI_APPLICATION), 32 x 32
// at (x, y); false for other ids.
bool DrawStandardIcon(HDC hdc, int x, int y, int iconId);
// The IDI_ id of a standard icon handle (LoadIcon(NULL, IDI_...)), or 0.
int StandardIconId(HICON icon);

// ---- Text -------------------------------------------------------------------------------
// The mnemonic of a caption: the character after a single '&', lower-cased;
// 0 when there is none.
int Mnemonic(const std::string& text);
std::string WindowText(HWND hwnd);
std::string ClassName(HWND hwnd);
bool IsClass(HWND hwnd, const char* name);

// ---- Dialog manager (dialog.cpp) ----------------------------------------------------------
// The dialog a control belongs to for keyboard navigation, or null.
HWND OwningDialog(HWND control);
// The push button that Enter presses in a dialog now: the focused push
// button, else the default one (DM_GETDEFID); null when there is none.
HWND CurrentDefaultButton(HWND dialog);

// ---- Scroll bars (scrollbar.cpp) ---------------------------------------------------------
// Shared between window scroll bars and the scroll bar control.
struct ScrollState {
    int min = 0, max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
    UINT disabledArrows = 0;  // ESB_DISABLE_* bits
    bool visible = true;      // window scroll bars
};

}  // namespace plat::ctl
