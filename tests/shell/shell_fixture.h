// The design program (program_fixture.h) with helpers to reach its frame,
// menus and design windows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/harness.h"
#include "program_fixture.h"
#include "model/document.h"
#include "model/settings.h"
#include "planview/planview.h"
#include "resources/template_ids.h"
#include "resources/command_ids.h"
#include "shell/shell.h"
#include "windows.h"

namespace shelltest {

// Every WM_COMMAND id the frame received.
inline std::vector<uint16_t> gCommands;

class ProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        gCommands.clear();
        ProgramFixture::SetUp();
    }
    void OnFrameCommand(uint16_t id, LPARAM lParam) override {
        ProgramFixture::OnFrameCommand(id, lParam);
        gCommands.push_back(id);
    }
    void OnMessageBox(const harness::ModalEvent& box) override { boxes.push_back(box.text); }

    static HWND ActiveDesign() {
        return reinterpret_cast<HWND>(SendMessageA(gClientWindow, WM_MDIGETACTIVE, 0, 0));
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
        S().Click(p.x, p.y);
        S().Run();
        return GetSubMenu(gMainMenu, pos);
    }

    // Chooses an item of an open pop-up with the mouse.
    void ChooseItem(HMENU popup, UINT id) {
        int pos = PositionOf(popup, id);
        ASSERT_GE(pos, 0) << "no item " << id;
        POINT p = ItemCentre(popup, pos);
        S().Click(p.x, p.y);
        S().Run();
    }

    void Command(uint16_t id, LPARAM lParam = 0) {
        S().Call([id, lParam] { SendFrameCommand(id, lParam); });
        S().Run();
    }

    static std::string Shot(const std::string& name) {
        return std::string(VDECK_SCREENSHOT_DIR) + "/" + name;
    }

    std::vector<std::string> boxes;  // the texts of the message boxes shown
};

}  // namespace shelltest
