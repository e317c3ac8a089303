// The modal listener: the layer tells the installed listener, and only it,
// of every modal loop; the harness's listener comes and goes with a session.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/harness.h"
#include "plat/modal.h"
#include "plat/resource_registry.h"
#include "windows.h"

namespace {

constexpr int kTemplate = 4711;

// Answers every loop at once and keeps the kinds it heard.
struct Recorder final : plat::ModalListener {
    std::vector<std::string> kinds;
    bool ModalStarts(plat::ModalEvent& e, intptr_t& result) override {
        kinds.push_back(e.kind);
        result = e.kind == "messagebox" ? IDNO : e.kind == "dialog" ? 7 : 0;
        return true;
    }
};

INT_PTR CALLBACK QuietProc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG;
}

}  // namespace

TEST(ModalListener, TheInstalledListenerAloneHearsAndAnswersEachLoop) {
    harness::Session session;
    plat::res::DialogDesc desc;
    desc.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    desc.cx = 100;
    desc.cy = 50;
    desc.caption = "Quiet";
    plat::res::AddDialog(kTemplate, desc);
    HWND owner = CreateWindowExA(0, "STATIC", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                 300, nullptr, nullptr, nullptr, nullptr);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 5, "&Item");

    Recorder mine;
    plat::ModalListener* harnessListener = plat::SetModalListener(&mine);
    EXPECT_NE(harnessListener, nullptr);
    EXPECT_EQ(MessageBoxA(owner, "Text", "Caption", MB_YESNO), IDNO);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kTemplate), owner, QuietProc, 0), 7);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, owner, nullptr), 0);
    plat::SetModalListener(harnessListener);

    EXPECT_EQ(mine.kinds, (std::vector<std::string>{"messagebox", "dialog", "menu"}));
    EXPECT_TRUE(session.ModalLog().empty());
    DestroyMenu(menu);
}

TEST(ModalListener, ASessionsListenerLeavesWithItAndNoneIsLeftBehind) {
    EXPECT_EQ(plat::CurrentModalListener(), nullptr);
    {
        harness::Session session;
        EXPECT_NE(plat::CurrentModalListener(), nullptr);
    }
    EXPECT_EQ(plat::CurrentModalListener(), nullptr);
    // Headless with nobody to answer, a box answers with its default button.
    EXPECT_EQ(MessageBoxA(nullptr, "Text", "Caption", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_TRUE(harness::ModalLog().empty());
}
