// What the dialog and control tests share: a headless session helper, the
// showcase dialog and the places of things on the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/harness.h"
#include "showcase.h"
#include "windows.h"

namespace uitest {

// The centre of a dialog item, in screen coordinates.
inline POINT ItemCentre(HWND dlg, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline bool HasCommand(const Record& r, int id, int code) {
    std::string want = std::to_string(id) + ":" + std::to_string(code);
    for (auto& c : r.commands)
        if (c == want) return true;
    return false;
}

inline int WindowIsButton(HWND hwnd) {
    char name[16] = {};
    GetClassNameA(hwnd, name, sizeof(name));
    return std::string(name) == "Button" ? 1 : 0;
}

// Where test pictures go (the build directory's tests folder).
inline std::string ShotPath(const std::string& name) {
    return std::string(VDECK_BINARY_DIR) + "/" + name;
}

}  // namespace uitest
