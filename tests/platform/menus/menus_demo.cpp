// A small MDI program for looking at menus and maximised children by eye,
// under X11 (Xvfb) or headless: a frame with a menu bar, accelerators and
// two document windows, the second maximised. Not a test.
#include "plat/resource_registry.h"
#include "windows.h"

namespace {

// Null until FrameProc handles WM_CREATE; messages that come earlier reach DefFrameProcA with a
// null client.
HWND gClient = nullptr;
HACCEL gAccel = nullptr;

// Paints the window's title in its centre and leaves the rest to DefMDIChildProcA, not
// DefWindowProcA, because activating and maximising an MDI child depend on it.
LRESULT CALLBACK DocProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(hdc, &r, GetSysColorBrush(COLOR_WINDOW));
        char title[64];
        GetWindowTextA(hwnd, title, sizeof(title));
        // DT_VCENTER takes effect only together with DT_SINGLELINE; -1 means the text ends at its
        // null.
        DrawTextA(hdc, title, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefMDIChildProcA(hwnd, msg, wParam, lParam);
}

// Commands not handled here break out of the switch instead of returning 0, because DefFrameProcA
// must see them: it activates a child picked from the Window menu and passes on the system
// commands of a maximised child.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE: {
            // Sub-menu 2 is Window (File is 0, Edit 1), where the MDI client lists its children.
            // Their ids count up from 25000, so Design1 gets 25000 and Design2 25001; the menu's
            // own ids must stay clear of that range, and the highest is 5401.
            CLIENTCREATESTRUCT ccs{GetSubMenu(GetMenu(hwnd), 2), 25000};
            // The client starts with no size. DefFrameProcA fits it to the frame on WM_SIZE, so
            // that message must keep falling through to it.
            gClient = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                                      0, 0, 0, hwnd, reinterpret_cast<HMENU>(1), nullptr, &ccs);
            return 0;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                // Destroying the frame brings WM_DESTROY, whose PostQuitMessage ends the loop in
                // WinMain.
                case 3: DestroyWindow(hwnd); return 0;
                case 5400: SendMessageA(gClient, WM_MDICASCADE, 0, 0); return 0;
                case 5401: SendMessageA(gClient, WM_MDITILE, MDITILE_VERTICAL, 0); return 0;
                default: break;
            }
            break;
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: break;
    }
    return DefFrameProcA(hwnd, gClient, msg, wParam, lParam);
}

void addResources() {
    // The menu tree is written as a flat list: MF_POPUP starts a level with the entries after it,
    // and MF_END marks the last entry of a level. So "&BMP..." closes Export and the separator
    // after it is in File again, which "E&xit" closes. Help carries both flags: it is the last
    // title of the bar, and its own items still follow.
    plat::res::AddMenu(128, {
                                {"&File", 0, MF_POPUP},
                                {"&New\tCtrl+N", 2, 0},
                                {"&Open...\tCtrl+O", 4, 0},
                                {"&Save\tCtrl+S", 5, MF_GRAYED},
                                {"Export", 0, MF_POPUP},
                                {"&DXF...", 5095, 0},
                                {"&BMP...", 5245, MF_END},
                                {nullptr, 0, MF_SEPARATOR},
                                {"E&xit", 3, MF_END},
                                {"&Edit", 0, MF_POPUP},
                                {"&Undo\tCtrl+Z", 16, MF_GRAYED},
                                {nullptr, 0, MF_SEPARATOR},
                                {"Cu&t\tCtrl+X", 18, 0},
                                {"&Copy\tCtrl+C", 19, 0},
                                {"&Paste\tCtrl+V", 20, 0},
                                {nullptr, 0, MF_SEPARATOR},
                                {"&Grid Visible", 5044, MF_CHECKED | MF_END},
                                {"&Window", 0, MF_POPUP},
                                {"&Cascade", 5400, 0},
                                {"&Tile", 5401, MF_END},
                                {"&Help", 0, MF_POPUP | MF_END},
                                {"&About...", 5113, MF_END},
                            });
    plat::res::AddAccelerators("DemoAccel", {{FVIRTKEY | FCONTROL, 'N', 2}});
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Must come before LoadAcceleratorsA and LoadMenuA, which look up "DemoAccel" and 128.
    addResources();
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A system colour used as a class brush is its index plus one, so that index 0 is not taken
    // for a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "DemoFrame";
    RegisterClassA(&wc);
    // RegisterClassA has copied the frame's class by now, so wc can be changed and used again for
    // the documents.
    wc.lpfnWndProc = DocProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DemoDoc";
    RegisterClassA(&wc);
    gAccel = LoadAcceleratorsA(instance, "DemoAccel");
    // WM_CREATE runs inside this call, so gClient is set when it returns. The menu has to be
    // passed here, because that handler reads the Window sub-menu from it.
    HWND frame =
        CreateWindowExA(0, "DemoFrame", "Menus", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640,
                        480, nullptr, LoadMenuA(instance, MAKEINTRESOURCE(128)), instance, nullptr);
    ShowWindow(frame, SW_SHOWMAXIMIZED);
    for (const char* title : {"Design1", "Design2"}) {
        MDICREATESTRUCTA mcs{"DemoDoc", title, instance, CW_USEDEFAULT, CW_USEDEFAULT, 400,
                             300,       0,     0};
        SendMessageA(gClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs));
    }
    // A newly created child becomes the active one, so this is Design2, the last of the loop.
    HWND active = reinterpret_cast<HWND>(SendMessageA(gClient, WM_MDIGETACTIVE, 0, 0));
    SendMessageA(gClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(active), 0);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0)) {
        // A message that either call translates has already been acted on and must not be
        // dispatched as well. The MDI keys, such as Ctrl+F6, are tried before the program's own
        // table.
        if (TranslateMDISysAccel(gClient, &m) || TranslateAcceleratorA(frame, gAccel, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return static_cast<int>(m.wParam);
}
