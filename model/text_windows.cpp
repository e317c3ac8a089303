// The edit windows of text objects: made over their object, committed with
// an alignment, and the end of editing.
#include "model/document.h"
#include "model/text_windows.h"

#include <vector>

#include "model/operations.h"
#include "model/program.h"
#include "model/projection.h"
#include "model/settings.h"
#include "shared/rounding.h"

DWORD TextEditStyle(int alignment) {
    if (alignment == TEXT_ALIGN_RIGHT) return TEXT_EDIT_STYLE | ES_RIGHT;
    if (alignment == TEXT_ALIGN_CENTER) return TEXT_EDIT_STYLE | ES_CENTER;
    return TEXT_EDIT_STYLE | ES_LEFT;
}

HWND CreateTextEdit(DWORD style, int x, int y, int width, int height, HWND parent) {
    // For a child window the menu argument carries the control id, here 1. The window starts
    // without text; CommitTextEdit fills it afterwards.
    return CreateWindowExA(0, "EDIT", nullptr, style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(1), gAppInstance, nullptr);
}

void EndEditChild() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->textEditWindow) return;
    // SendMessageA returns only once the message is handled, so the edit window has reacted to
    // losing activation before empty texts are deleted.
    SendMessageA(doc->textEditWindow, WM_ACTIVATE, WA_INACTIVE, 0);
    if (gPlanWindow) SendMessageA(gPlanWindow, WM_ACTIVATE, WA_ACTIVE, 0);
    DoSelectedObjectCommandOnLayers(doc->firstLayer, OP_DELETE_EMPTY_TEXT, 0);
    // Cleared last; a further call then returns at the check above.
    doc->textEditWindow = nullptr;
}

HWND CommitTextEdit(HWND edit, int16_t alignment, ObjectRecord* text) {
    DesignSettings* s = CurrentSettings();
    int length = edit ? GetWindowTextLengthA(edit) : 0;
    // An empty edit window is handed back before EndEditChild is called, so the editing in
    // progress goes on.
    if (length <= 0 || !s || !text) return edit;
    EndEditChild();
    std::vector<char> content(static_cast<size_t>(length) + 1, '\0');
    // The size passed counts the terminating null, hence length + 1, which is also the size of the
    // buffer.
    GetWindowTextA(edit, content.data(), length + 1);
    int first = 0, second = 2;
    GetOrientationAxes(GetViewOrientation(s), &first, &second);
    // box3D holds the elevation, x and depth minima, then the maxima.
    const int slot[3] = {1, 0, 2};
    // The slots map a model axis to its place in box3D. For axes 0 and 2 they are 1 and 2, so
    // left, top, right and bottom come from box3D[1], [2], [4] and [5].
    RECT r{RoundToI16(text->box3D[slot[first]]), RoundToI16(text->box3D[slot[second]]),
           RoundToI16(text->box3D[3 + slot[first]]), RoundToI16(text->box3D[3 + slot[second]])};
    // Each side moves in by 3: a box 100 wide gives a window 94 wide.
    InflateRect(&r, -3, -3);
    auto oldFont = reinterpret_cast<HFONT>(SendMessageA(edit, WM_GETFONT, 0, 0));
    LOGFONTA lf = gTextFont;
    // A control without a font of its own reports null, and the description then stays that of
    // gTextFont.
    if (oldFont) GetObjectA(oldFont, sizeof(lf), &lf);
    HFONT font = CreateFontIndirectA(&lf);
    DWORD style = TextEditStyle(alignment);
    HWND made =
        CreateTextEdit(style, r.left, r.top, r.right - r.left, r.bottom - r.top, gPlanWindow);
    // On failure the old window and its font are still intact, since both are destroyed only
    // further down. Only the font created here has to be released.
    if (!made) {
        if (font) DeleteObject(font);
        return nullptr;
    }
    HDC dc = GetDC(made);
    SetBkMode(dc, TRANSPARENT);
    ReleaseDC(made, dc);
    DestroyWindow(edit);
    // The text owns its font: the old control's goes with the old control.
    if (oldFont) DeleteObject(oldFont);
    SetWindowTextA(made, content.data());
    if (font) SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return made;
}
