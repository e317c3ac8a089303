// The design program started through its own WinMain in the headless
// harness, with helpers to reach its frame, menus and design windows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/harness.h"
#include "model/document.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "resources/template_ids.h"
#include "shell/command_ids.h"
#include "shell/shell.h"
#include "windows.h"

namespace shelltest {

// Every WM_COMMAND id the frame received, recorded in front of its procedure.
inline std::vector<uint16_t> gCommands;
inline WNDPROC gFrameProc = nullptr;

inline LRESULT CALLBACK RecordingFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) gCommands.push_back(LOWORD(wParam));
    return CallWindowProcA(gFrameProc, hwnd, msg, wParam, lParam);
}

class ProgramTest : public ::testing::Test {
protected:
    static harness::Options ProgramOptions() {
        harness::Options o;
        o.appDir = VDECK_APP_DIR;
        o.width = 1024;
        o.height = 768;
        return o;
    }

    void SetUp() override {
        gCommands.clear();
        // A question that no test answers is answered No, so that nothing
        // opens behind a test's back.
        session.OnModal([this](harness::ModalEvent& e, intptr_t& r) {
            if (e.kind != "messagebox") return false;
            boxes.push_back(e.text);
            r = IDNO;
            return true;
        });
        // The file, colour and font choosers, the property sheet and the
        // design's dialogs are cancelled unless a test answers them.
        session.OnModal([](harness::ModalEvent& e, intptr_t& r) {
            bool design = e.kind == "dialog" && e.id != DIALOG_SPLASH && e.id != DIALOG_ABOUT;
            if (e.kind != "openfile" && e.kind != "savefile" && e.kind != "color" &&
                e.kind != "font" && e.kind != "propertysheet" && !design)
                return false;
            r = 0;
            return true;
        });
        session.Start([] {
            return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""),
                           SW_SHOWDEFAULT);
        });
        session.Run();
        ASSERT_TRUE(IsWindow(gFrameWindow));
        gFrameProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(gFrameWindow, GWLP_WNDPROC));
        SetWindowLongPtrA(gFrameWindow, GWLP_WNDPROC,
                          reinterpret_cast<LONG_PTR>(RecordingFrameProc));
    }

    void TearDown() override {
        if (!session.Exited() && IsWindow(gFrameWindow)) {
            // Leave without questions: nothing is modified any more.
            for (HWND w : DesignWindows()) {
                DocumentRecord* doc = DocumentOf(w);
                if (doc && doc->settings) SetSettingU8(doc->settings, DS_MODIFIED, 0);
            }
            PostMessageA(gFrameWindow, WM_CLOSE, 0, 0);
            session.Run();
        }
    }

    static std::vector<HWND> DesignWindows() {
        std::vector<HWND> out;
        if (!gClientWindow) return out;
        for (HWND w = GetWindow(gClientWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(w, cls, sizeof(cls));
            if (std::string(cls) == "DocumentClass") out.push_back(w);
        }
        return out;
    }

    static HWND ActiveDesign() {
        return reinterpret_cast<HWND>(SendMessageA(gClientWindow, WM_MDIGETACTIVE, 0, 0));
    }

    static DocumentRecord* DocumentOf(HWND design) {
        HWND plan = reinterpret_cast<HWND>(GetWindowLongPtrA(design, 0));
        return plan ? reinterpret_cast<DocumentRecord*>(GetWindowLongPtrA(plan, 0)) : nullptr;
    }

    static std::string Title(HWND w) {
        char buf[256] = {};
        GetWindowTextA(w, buf, sizeof(buf));
        return buf;
    }

    static int OpenPopups() {
        int n = 0;
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char cls[32] = {};
            GetClassNameA(w, cls, sizeof(cls));
            if (std::string(cls) == "#32768" && IsWindowVisible(w)) ++n;
        }
        return n;
    }

    // The centre of an item of the frame's bar, or of a pop-up, on the screen.
    static POINT ItemCentre(HMENU menu, int position) {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(gFrameWindow, menu, static_cast<UINT>(position), &r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // The bar position of a top-level menu: a maximised design window puts
    // its system menu first.
    static int BarPosition(int menu) { return GetMenuItemCount(gMainMenu) == 8 ? menu + 1 : menu; }

    static int PositionOf(HMENU menu, UINT id) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            if (GetMenuItemID(menu, i) == id) return i;
        return -1;
    }

    // Opens a top-level menu (0 File ... 6 Help) with the mouse.
    HMENU OpenMenu(int menu) {
        int pos = BarPosition(menu);
        POINT p = ItemCentre(gMainMenu, pos);
        session.Click(p.x, p.y);
        session.Run();
        return GetSubMenu(gMainMenu, pos);
    }

    // Chooses an item of an open pop-up with the mouse.
    void ChooseItem(HMENU popup, UINT id) {
        int pos = PositionOf(popup, id);
        ASSERT_GE(pos, 0) << "no item " << id;
        POINT p = ItemCentre(popup, pos);
        session.Click(p.x, p.y);
        session.Run();
    }

    void Command(uint16_t id, LPARAM lParam = 0) {
        session.Call([id, lParam] { SendFrameCommand(id, lParam); });
        session.Run();
    }

    void CtrlKey(int vk) {
        session.KeyDown(VK_CONTROL);
        session.Key(vk);
        session.KeyUp(VK_CONTROL);
        session.Run();
    }

    static std::string Shot(const std::string& name) {
        return std::string(VDECK_SCREENSHOT_DIR) + "/" + name;
    }

    harness::Session session{ProgramOptions()};
    std::vector<std::string> boxes;  // the texts of the message boxes shown
};

}  // namespace shelltest
