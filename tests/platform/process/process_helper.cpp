// A small program that the process tests start with WinExec. What it does
// depends on the name it was started under:
//   echo...: writes its arguments and the id of a registered message to the
//            file its argument names (a Win32 path), one per line;
//   peer...: joins the channel, broadcasts "VDECK TEST READY", answers the
//            first "VDECK TEST PING" (wParam n) with "VDECK TEST PONG"
//            (wParam n + 1, lParam its process id) and ends; gives up after
//            ten seconds.
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>

#include "windows.h"

namespace {

UINT gPing = 0;
bool gPinged = false;
WPARAM gPingValue = 0;

LRESULT CALLBACK PeerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == gPing && gPing) {
        gPinged = true;
        gPingValue = wParam;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int echo(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string out;
    for (int i = 0; i < argc; ++i) out += std::string(argv[i]) + "\n";
    out += std::to_string(RegisterWindowMessageA("Closing Spreadsheet")) + "\n";
    HFILE f = _lcreat(argv[1], 0);
    if (f == HFILE_ERROR) return 3;
    _lwrite(f, out.data(), static_cast<UINT>(out.size()));
    _lclose(f);
    return 0;
}

int peer() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PeerProc;
    wc.lpszClassName = "Peer";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, "Peer", "peer", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
    gPing = RegisterWindowMessageA("vdeck test ping");
    UINT ready = RegisterWindowMessageA("VDECK TEST READY");
    UINT pong = RegisterWindowMessageA("VDECK TEST PONG");
    PostMessageA(HWND_BROADCAST, ready, 0, 0);
    for (int waited = 0; waited < 10000 && !gPinged; waited += 5) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(5);
    }
    if (!gPinged) return 4;
    PostMessageA(HWND_BROADCAST, pong, gPingValue + 1, static_cast<LPARAM>(getpid()));
    DestroyWindow(w);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* base = strrchr(argv[0], '/');
    std::string name = base ? base + 1 : argv[0];
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.rfind("echo", 0) == 0) return echo(argc, argv);
    if (name.rfind("peer", 0) == 0) return peer();
    return 1;
}
