// The layer among other X clients, in this process on an Xvfb of its own
// with the X11 backend: the clipboard is the CLIPBOARD selection, served to
// other clients (xclip) with its text converted and read from theirs, and
// another client's window over the layer's covers it for hit tests and for
// the mouse.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "windows.h"
#include "x11_clipboard.h"

using namespace x11test;

namespace {

using Clock = std::chrono::steady_clock;

// Lets the layer read its display (and answer what other clients ask of it).
void Pump(std::chrono::milliseconds time = 0ms) {
    const auto end = Clock::now() + time;
    do {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        std::this_thread::sleep_for(1ms);
    } while (Clock::now() < end);
}

// A program run on the display with a text on its input, the layer pumped
// until it ends (it may ask the layer for its clipboard): its output, or
// "(stuck)" when it did not end in time.
std::string RunPumping(const Xvfb& x, const std::vector<std::string>& argv,
                       const std::string& input = "") {
    int fd = -1;
    pid_t pid = SpawnWithPipes(x, argv, input, &fd);
    if (pid <= 0) return "(not started)";
    fcntl(fd, F_SETFL, O_NONBLOCK);
    std::string got;
    auto drain = [&] {
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, size_t(n));
    };
    const auto end = Clock::now() + 5s;
    int status = 0;
    bool ended = false;
    while (!ended && Clock::now() < end) {
        Pump();
        drain();
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    drain();
    close(fd);
    if (!ended) {
        Kill(pid);
        return "(stuck)";
    }
    return got;
}

void Copy(const std::string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(h), text.c_str(), text.size() + 1);
    GlobalUnlock(h);
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), h);
    CloseClipboard();
}

std::string Paste() {
    if (!OpenClipboard(nullptr)) return "(not opened)";
    std::string text = "(none)";
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

Window Owner(const Xvfb& x) {
    return XGetSelectionOwner(x.Dpy(), XInternAtom(x.Dpy(), "CLIPBOARD", False));
}

class OnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x_.Up()) << "Xvfb did not come up";
        setenv("DISPLAY", x_.Name().c_str(), 1);
        plat::SetBackend(plat::MakeX11Backend());
        ASSERT_TRUE(plat::EnsureBackend()) << "the X11 backend did not open";
    }
    // The layer lets go of the display before its server goes.
    void TearDown() override { harness::ShutdownLayer(); }

    Xvfb x_{"800x600x24"};
};

// The mouse messages a window got, and whether it takes the capture at a
// press.
std::vector<std::string> gMouse;
bool gCaptureAtPress = false;

LRESULT CALLBACK MouseProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN) {
        gMouse.push_back("down");
        if (gCaptureAtPress) SetCapture(hwnd);
        return 0;
    }
    if (msg == WM_LBUTTONUP) {
        gMouse.push_back("up");
        ReleaseCapture();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// cp1252 "Prix 12 € é", a second line, as the programs keep it.
const std::string kOurs = "Prix 12 \x80 \xE9\r\nligne 2";

}  // namespace

TEST_F(OnX11, CopiedTextIsServedToOtherClientsInTheirEncodings) {
    Copy(kOurs);
    const std::vector<std::string> xclip{"xclip", "-o", "-selection", "clipboard"};
    EXPECT_EQ(RunPumping(x_, xclip), "Prix 12 \xE2\x82\xAC \xC3\xA9\nligne 2") << "UTF8_STRING";
    auto as = [&](const char* target) {
        std::vector<std::string> argv = xclip;
        argv.insert(argv.end(), {"-t", target});
        return RunPumping(x_, argv);
    };
    EXPECT_EQ(as("STRING"), "Prix 12 ? \xE9\nligne 2") << "ISO 8859-1 has no euro sign";
    EXPECT_EQ(as("TEXT"), "Prix 12 \xE2\x82\xAC \xC3\xA9\nligne 2");
    const std::string targets = as("TARGETS");
    for (const char* t : {"TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING", "STRING", "TEXT"})
        EXPECT_NE(targets.find(t), std::string::npos) << t << " not offered: " << targets;
    EXPECT_EQ(as("image/png"), "") << "a target not offered is refused";

    // Several targets at once (MULTIPLE): those not offered come back None.
    Display* dpy = x_.Dpy();
    auto atom = [dpy](const char* name) { return XInternAtom(dpy, name, False); };
    Window asker = XCreateSimpleWindow(dpy, x_.Root(), 0, 0, 1, 1, 0, 0, 0);
    const Atom text = atom("ASKED_TEXT"), picture = atom("ASKED_PICTURE");
    long pairs[4] = {long(atom("UTF8_STRING")), long(text), long(atom("image/png")), long(picture)};
    XChangeProperty(dpy, asker, atom("ASKED"), atom("ATOM_PAIR"), 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(pairs), 4);
    XConvertSelection(dpy, atom("CLIPBOARD"), atom("MULTIPLE"), atom("ASKED"), asker, CurrentTime);
    XSync(dpy, False);
    XEvent answer{};
    ASSERT_TRUE(Eventually(
        [&] {
            Pump();
            return XCheckTypedWindowEvent(dpy, asker, SelectionNotify, &answer) == True;
        },
        2000ms))
        << "MULTIPLE went unanswered";
    EXPECT_EQ(answer.xselection.property, atom("ASKED"));
    auto property = [&](Atom name, std::string& out) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        XGetWindowProperty(dpy, asker, name, 0, 1024, False, AnyPropertyType, &type, &format,
                           &count, &after, &data);
        if (data && format == 8) out.assign(reinterpret_cast<char*>(data), count);
        if (data && format == 32) {
            for (unsigned long i = 0; i < count; ++i)
                out += std::to_string(reinterpret_cast<long*>(data)[i]) + " ";
        }
        if (data) XFree(data);
    };
    std::string converted, list;
    property(text, converted);
    property(atom("ASKED"), list);
    EXPECT_EQ(converted, "Prix 12 \xE2\x82\xAC \xC3\xA9\nligne 2");
    EXPECT_EQ(list, std::to_string(pairs[0]) + " " + std::to_string(text) + " 0 " +
                        std::to_string(picture) + " ");
    XDestroyWindow(dpy, asker);
    EXPECT_EQ(Paste(), kOurs) << "the program's own text, read back";

    // Emptied, the clipboard is still the program's, with no text on it.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(RunPumping(x_, xclip), "");
    EXPECT_EQ(Paste(), "(none)");
}

TEST_F(OnX11, AnotherClientsTextIsPastedUntilTheProgramCopiesAgain) {
    Copy("ours");
    const Window ours = Owner(x_);
    ASSERT_NE(ours, 0u);
    pid_t xclip = SpawnWithPipes(x_, {"xclip", "-quiet", "-selection", "clipboard", "-i"},
                                 "XCLIP42 \xC3\xA9\xE2\x82\xAC\nnext \xE4\xB8\xAD", nullptr);
    ASSERT_GT(xclip, 0) << "no xclip";
    ASSERT_TRUE(Eventually([&] { return Owner(x_) != ours && Owner(x_) != 0; }))
        << "xclip did not take the clipboard";
    // UTF-8 in cp1252, a character it cannot hold as '?', lines in CR LF.
    EXPECT_EQ(Paste(), "XCLIP42 \xE9\x80\r\nnext ?");

    // A copy takes the clipboard back: xclip, having lost it, ends.
    Copy("again");
    int st = 0;
    EXPECT_TRUE(WaitExit(xclip, st, 3000ms)) << "xclip kept the clipboard";
    if (waitpid(xclip, &st, WNOHANG) == 0) Kill(xclip);
    EXPECT_EQ(Owner(x_), ours);
    EXPECT_EQ(RunPumping(x_, {"xclip", "-o", "-selection", "clipboard"}), "again");
}

TEST_F(OnX11, WithNoOwnerOrASilentOneAPasteGetsNothingAtOnce) {
    // With no owner the server answers at once: the paste waits for no
    // answer (half a second), however slowly a loaded machine runs it.
    auto start = Clock::now();
    EXPECT_EQ(Paste(), "(none)");
    EXPECT_LT(Clock::now() - start, 400ms) << "no owner, yet the paste waited for an answer";

    // An owner that never answers (this test's own connection) is waited
    // for a short while only.
    Display* dpy = x_.Dpy();
    Window silent = XCreateSimpleWindow(dpy, x_.Root(), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy, XInternAtom(dpy, "CLIPBOARD", False), silent, CurrentTime);
    XSync(dpy, False);
    start = Clock::now();
    EXPECT_EQ(Paste(), "(none)");
    const auto waited = Clock::now() - start;
    EXPECT_GT(waited, 200ms);
    EXPECT_LT(waited, 2500ms) << "the paste waited too long for a silent owner";
    XDestroyWindow(dpy, silent);
    XSync(dpy, False);
}

TEST_F(OnX11, AnotherClientsWindowOverTheLayersCoversIt) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = MouseProc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Covered";
    ASSERT_TRUE(RegisterClassA(&wc));
    HWND w = CreateWindowExA(0, "Covered", "Covered", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    // Shown on the display, where xdotool's pointer finds it.
    ASSERT_TRUE(Eventually([&] {
        Pump();
        return x_.WaitForWindow("Covered", 1ms) != 0;
    })) << "the layer's window did not map";
    ASSERT_EQ(WindowFromPoint(POINT{350, 200}), w);

    // The other client's window over the right half of the layer's.
    Display* dpy = x_.Dpy();
    Window other = XCreateSimpleWindow(dpy, x_.Root(), 300, 100, 300, 300, 0, 0, 0xC04000);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = 300;
    hints.y = 100;
    hints.width = hints.height = 300;
    XSetWMNormalHints(dpy, other, &hints);
    XMapRaised(dpy, other);
    XSync(dpy, False);
    Eventually([&] {
        Pump();
        return WindowFromPoint(POINT{350, 200}) == nullptr;
    });
    EXPECT_EQ(WindowFromPoint(POINT{350, 200}), nullptr) << "covered by the other window";
    EXPECT_EQ(WindowFromPoint(POINT{150, 200}), w) << "beside the other window";

    // A press on the layer's window released over the other window: no
    // release for the window below, unless it holds the capture. The
    // release comes once the press has reached the window (and its capture
    // is taken), and is looked for once the layer has read it.
    auto pressAndRelease = [&] {
        RunPumping(x_, {"xdotool", "mousemove", "150", "200", "mousedown", "1"});
        EXPECT_TRUE(Eventually([&] {
            Pump();
            return !gMouse.empty();
        })) << "no press";
        RunPumping(x_, {"xdotool", "mousemove", "350", "200", "mouseup", "1"});
        EXPECT_TRUE(Eventually([&] { return !(GetAsyncKeyState(VK_LBUTTON) & 0x8000); }))
            << "the layer did not see the release";
        Pump();
    };
    pressAndRelease();
    EXPECT_EQ(gMouse, (std::vector<std::string>{"down"}));
    gMouse.clear();
    gCaptureAtPress = true;
    pressAndRelease();
    EXPECT_EQ(gMouse, (std::vector<std::string>{"down", "up"}));
    gCaptureAtPress = false;

    // Gone, the other window covers nothing.
    XDestroyWindow(dpy, other);
    XSync(dpy, False);
    EXPECT_EQ(WindowFromPoint(POINT{350, 200}), w);
    DestroyWindow(w);
}
