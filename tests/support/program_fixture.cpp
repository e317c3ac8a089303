/*
 * Starts the program's WinMain in a harness session, answers its modal windows by default and puts
 * a recording procedure in front of the frame's own. That procedure is a plain function, so it
 * reaches the running test through gProgram, which is set before the program starts. Input helpers
 * first hand work to the session and then run it until the program settles.
 */
#include "program_fixture.h"

#include <string>

#include "model/settings.h"
#include "program_folder.h"
#include "resources/template_ids.h"
#include "shell/shell.h"

namespace {

ProgramFixture* gProgram = nullptr;
WNDPROC gFrameProc = nullptr;

LRESULT CALLBACK RecordingFrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The low word of wParam is the command id; the notification code in the high word is dropped.
    // Recording comes first, so a command that opens a modal loop is already listed while the loop
    // runs.
    if (msg == WM_COMMAND && gProgram) gProgram->OnFrameCommand(LOWORD(wParam), lParam);
    return CallWindowProcA(gFrameProc, hwnd, msg, wParam, lParam);
}

}  // namespace

harness::Options ProgramFixture::ProgramOptions() const {
    harness::Options o;
    o.appDir = VDECK_APP_DIR;
    o.appEntries = program_folder::Entries();
    o.width = 1024;
    o.height = 768;
    return o;
}

void ProgramFixture::SetUp() {
    session_ = std::make_unique<harness::Session>(ProgramOptions());
    gProgram = this;
    // Returning true makes r the answer; returning false leaves the window to run, as the splash
    // and about dialogs do.
    S().OnModal([this](harness::ModalEvent& e, intptr_t& r) {
        if (e.kind == "messagebox") {
            OnMessageBox(e);
            r = IDNO;
            return true;
        }
        const bool chooser = e.kind == "openfile" || e.kind == "savefile";
        if (chooser && showChoosers_) return false;
        if (chooser || e.kind == "color" || e.kind == "font") {
            r = 0;
            return true;
        }
        // The design's dialogs and the property sheet are cancelled too,
        // unless a test lets them run for its input.
        bool design = (e.kind == "dialog" && e.id != DIALOG_SPLASH && e.id != DIALOG_ABOUT) ||
                      e.kind == "propertysheet";
        if (design && !showDialogs_) {
            r = 0;
            return true;
        }
        return false;
    });
    S().Start([] {
        char none[] = "";
        return WinMain(GetModuleHandleA(nullptr), nullptr, none, SW_SHOWDEFAULT);
    });
    S().Run();
    ASSERT_TRUE(IsWindow(gFrameWindow));
    // Subclassed only once the frame exists, so commands sent during startup are not recorded.
    Do([] {
        gFrameProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            gFrameWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingFrameProc)));
    });
}

void ProgramFixture::TearDown() {
    // gProgram stays set until the session is gone, since closing can still send commands to the
    // frame.
    if (session_) Quit();
    session_.reset();
    gProgram = nullptr;
}

void ProgramFixture::Do(const std::function<void()>& fn) {
    S().Call(fn);
    S().Run();
}

void ProgramFixture::Key(int vk) {
    S().Key(vk);
    S().Run();
}

void ProgramFixture::CtrlKey(int vk) {
    S().KeyDown(VK_CONTROL);
    S().Key(vk);
    S().KeyUp(VK_CONTROL);
    S().Run();
}

void ProgramFixture::Quit() {
    if (S().Exited() || !IsWindow(gFrameWindow)) return;
    for (HWND w : DesignWindows()) {
        DocumentRecord* doc = DocumentOf(w);
        if (doc && doc->settings) Set(doc->settings, DS_MODIFIED, 0);
    }
    // Posted, so the call returns before the close is handled in the run that follows.
    S().Call([] { PostMessageA(gFrameWindow, WM_CLOSE, 0, 0); });
    S().Run();
}

std::vector<HWND> ProgramFixture::DesignWindows() {
    std::vector<HWND> out;
    if (!gClientWindow) return out;
    for (HWND w = GetWindow(gClientWindow, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[32] = {};
        GetClassNameA(w, cls, sizeof(cls));
        if (std::string(cls) == "DocumentClass") out.push_back(w);
    }
    return out;
}

// Two steps: the design window's extra bytes at 0 hold the plan window, whose own hold the record;
// null if either is unset.
DocumentRecord* ProgramFixture::DocumentOf(HWND design) {
    HWND plan = design ? reinterpret_cast<HWND>(GetWindowLongPtrA(design, 0)) : nullptr;
    return plan ? reinterpret_cast<DocumentRecord*>(GetWindowLongPtrA(plan, 0)) : nullptr;
}
