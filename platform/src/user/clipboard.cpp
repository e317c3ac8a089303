// The clipboard calls. The clipboard holds text (CF_TEXT) and is the
// display's, shared with other programs (backend.h): SetClipboardData
// offers a text to all of them at once, GetClipboardData reads what the
// program that holds the clipboard offers. A block handed to
// SetClipboardData, and each block GetClipboardData hands out, belongs to
// the clipboard until the clipboard's next change or the program's end.
#include <cstring>
#include <string>

#include "backend/backend.h"
#include "core/runtime.h"
#include "windows.h"

namespace {

struct State {
    bool open = false;
    HGLOBAL block = nullptr;  // the text block the clipboard holds
};

State& state() {
    static State s;
    return s;
}

void dropBlock() {
    State& s = state();
    if (s.block) GlobalFree(s.block);
    s.block = nullptr;
}

void shutdownClipboard() {
    dropBlock();
    state() = State{};
}

bool isOpen() {
    if (state().open) return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

// The text of a block up to its first NUL, never beyond its size.
std::string textOf(HGLOBAL block) {
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (!p) return {};
    std::string text(p, strnlen(p, GlobalSize(block)));
    GlobalUnlock(block);
    return text;
}

HGLOBAL blockOf(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (char* p = static_cast<char*>(GlobalLock(block))) {
        memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
    }
    return block;
}

}  // namespace

BOOL WINAPI OpenClipboard(HWND owner) {
    (void)owner;
    State& s = state();
    plat::runtime::AtShutdown(shutdownClipboard);
    if (s.open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    s.open = true;
    return TRUE;
}

BOOL WINAPI CloseClipboard() {
    if (!isOpen()) return FALSE;
    state().open = false;
    return TRUE;
}

BOOL WINAPI EmptyClipboard() {
    if (!isOpen()) return FALSE;
    dropBlock();
    plat::GetBackend().PutClipboardText(nullptr);
    return TRUE;
}

HANDLE WINAPI SetClipboardData(UINT format, HANDLE memory) {
    if (!isOpen()) return nullptr;
    // Text only, and given at once (no rendering on request).
    if (format != CF_TEXT || !memory || !GlobalSize(memory)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const std::string text = textOf(memory);
    if (memory != state().block) dropBlock();
    state().block = memory;
    plat::GetBackend().PutClipboardText(&text);
    return memory;
}

HANDLE WINAPI GetClipboardData(UINT format) {
    if (!isOpen()) return nullptr;
    std::string text;
    if (format != CF_TEXT || !plat::GetBackend().GetClipboardText(text)) return nullptr;
    dropBlock();
    state().block = blockOf(text);
    return state().block;
}
