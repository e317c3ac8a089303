// The message queue: sent messages (direct, re-entrant calls), posted
// messages, input turned into messages when it is retrieved, the quit flag
// and WM_PAINT, generated only when the queue holds nothing else.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "backend/backend.h"
#include "core/clock.h"
#include "core/screen.h"
#include "messages_internal.h"
#include "wm.h"

namespace plat::wm {
void CollectGarbage();
}

namespace plat::wm {
namespace {

// A posted message, its extra information (GetMessageExtraInfo) and the
// program that sent it over the channel.
struct Posted {
    MSG msg;
    LPARAM extra = 0;
    std::shared_ptr<const MessageSender> sender;
};

struct Queue {
    std::deque<Posted> posted;
    std::deque<MSG> input;  // input already turned into messages
    bool quit = false;
    int quitCode = 0;
    int sendDepth = 0;
    DWORD lastTime = 0;
    POINT lastPos{0, 0};
    LPARAM extraInfo = 0;                         // of the message last retrieved
    std::shared_ptr<const MessageSender> sender;  // of the message last retrieved
};

Queue& queue() {
    static Queue q;
    return q;
}

bool matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd == reinterpret_cast<HWND>(-1)) {
        if (m.hwnd) return false;
    } else if (hwnd && m.hwnd != hwnd) {
        return false;
    }
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

const MSG& msgOf(const MSG& m) {
    return m;
}
const MSG& msgOf(const Posted& p) {
    return p.msg;
}
LPARAM extraOf(const MSG&) {
    return 0;
}
LPARAM extraOf(const Posted& p) {
    return p.extra;
}
std::shared_ptr<const MessageSender> senderOf(const MSG&) {
    return nullptr;
}
std::shared_ptr<const MessageSender> senderOf(const Posted& p) {
    return p.sender;
}

// Takes the first message that matches; a removed one's extra information
// and sender become the queue's.
template <class Entry>
bool takeFrom(std::deque<Entry>& q, MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!matches(msgOf(*it), hwnd, lo, hi)) continue;
        *out = msgOf(*it);
        if (remove) {
            queue().extraInfo = extraOf(*it);
            queue().sender = senderOf(*it);
            q.erase(it);
        }
        return true;
    }
    return false;
}

void stamp(MSG& m) {
    if (!m.time) m.time = clock::Peek();
    if (m.pt.x == 0 && m.pt.y == 0) GetCursorPos(&m.pt);
}

}  // namespace

LRESULT Send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!w || !w->proc) return 0;
    WNDPROC proc = w->proc;
    HWND hwnd = w->handle;
    ++w->busy;
    ++queue().sendDepth;
    LRESULT r = proc(hwnd, msg, wParam, lParam);
    --queue().sendDepth;
    --w->busy;
    if (w->busy == 0 && w->destroyed) CollectGarbage();
    return r;
}

void PostToQueue(const MSG& msg, LPARAM extraInfo, std::shared_ptr<const MessageSender> sender) {
    Queue& q = queue();
    MSG m = msg;
    stamp(m);
    if (m.message == WM_MOUSEMOVE) {
        // A posted move replaces an undelivered one for the same window.
        for (auto& p : q.posted) {
            if (p.msg.message == WM_MOUSEMOVE && p.msg.hwnd == m.hwnd) {
                p = {m, extraInfo, std::move(sender)};
                return;
            }
        }
    }
    q.posted.push_back({m, extraInfo, std::move(sender)});
}

void PostFront(const MSG& msg) {
    MSG m = msg;
    stamp(m);
    queue().posted.push_front({m, 0, nullptr});
}

void RemoveMessagesFor(HWND hwnd) {
    Queue& q = queue();
    auto gone = [hwnd](const auto& e) { return msgOf(e).hwnd == hwnd; };
    q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), gone), q.posted.end());
    q.input.erase(std::remove_if(q.input.begin(), q.input.end(), gone), q.input.end());
}

// Looks for a message without waiting; removes it when asked.
bool PeekQueue(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    Queue& q = queue();
    if (takeFrom(q.posted, out, hwnd, lo, hi, remove)) return true;
    // Input is turned into messages one event at a time, in order.
    while (true) {
        if (takeFrom(q.input, out, hwnd, lo, hi, remove)) {
            if (remove) SyncKeyStateFrom(*out);
            q.lastTime = out->time;
            q.lastPos = out->pt;
            return true;
        }
        if (!CookInput(q.input)) break;
    }
    if (remove) {
        q.extraInfo = 0;
        q.sender = nullptr;
    }
    if (q.quit) {
        out->hwnd = nullptr;
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(q.quitCode);
        out->lParam = 0;
        out->time = clock::Peek();
        GetCursorPos(&out->pt);
        if (remove) q.quit = false;
        return true;
    }
    if (!q.posted.empty() || !q.input.empty()) return false;
    bool wantPaint = (lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi);
    if (!wantPaint) return false;
    while (Window* w = NextWindowToPaint()) {
        if (w->update.Empty() && !w->internalPaint) {
            // Only the frame needs painting: do it here, as Win32 does.
            SendNcPaint(w);
            continue;
        }
        if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && w->handle != hwnd) return false;
        out->hwnd = w->handle;
        out->message = WM_PAINT;
        out->wParam = 0;
        out->lParam = 0;
        out->time = clock::Peek();
        GetCursorPos(&out->pt);
        return true;
    }
    return false;
}

bool QueueEmpty() {
    Queue& q = queue();
    return q.posted.empty() && q.input.empty() && !q.quit && !HaveRawInput();
}

void SetQuit(int code) {
    queue().quit = true;
    queue().quitCode = code;
}

DWORD LastMessageTime() {
    return queue().lastTime;
}
POINT LastMessagePos() {
    return queue().lastPos;
}
int SendDepth() {
    return queue().sendDepth;
}

void ClearQueue() {
    Queue& q = queue();
    q.posted.clear();
    q.input.clear();
    q.quit = false;
}

// Waits until input may be there. False: nothing will ever come.
bool WaitForInput() {
    screen::Flush(true);
    Backend& b = GetBackend();
    if (b.Pump(-1)) return true;
    return false;
}

void FatalStall(const char* what) {
    StallHandler h = GetStallHandler();
    if (h) h(what);
    std::fprintf(stderr, "platform: %s\n", what);
    std::abort();
}

bool PumpOne(MSG& msg) {
    if (!GetMessageA(&msg, nullptr, 0, 0)) return false;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

namespace {
StallHandler gStallHandler = nullptr;
}  // namespace
void SetStallHandler(StallHandler h) {
    gStallHandler = h;
}
StallHandler GetStallHandler() {
    return gStallHandler;
}

}  // namespace plat::wm

using namespace plat;
using namespace plat::wm;

namespace {

struct MessageWait {
    MessageWait() { MessageWaitBegins(); }
    ~MessageWait() { MessageWaitEnds(); }
    MessageWait(const MessageWait&) = delete;
    MessageWait& operator=(const MessageWait&) = delete;
};

}  // namespace

LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // A registered message is posted, here as to the other programs, so
        // that a broadcast arrives the same way wherever it is heard.
        if (msg >= 0xC000 && msg <= 0xFFFF) return PostMessageA(hwnd, msg, wParam, lParam);
        std::vector<HWND> tops;
        for (Window* w : Desktop()->children) tops.push_back(w->handle);
        for (HWND h : tops)
            if (Window* w = FromHandle(h)) Send(w, msg, wParam, lParam);
        BroadcastToPeers(msg, wParam, lParam);
        return 1;
    }
    Window* w = FromHandle(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return Send(w, msg, wParam, lParam);
}

BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        for (Window* w : Desktop()->children)
            PostToQueue(MSG{w->handle, msg, wParam, lParam, 0, {}});
        // A registered message is meant for the other programs too: when it
        // reaches none of them, the post fails.
        if (!BroadcastToPeers(msg, wParam, lParam) && msg >= 0xC000 && msg <= 0xFFFF) {
            SetLastError(ERROR_PIPE_NOT_CONNECTED);
            return FALSE;
        }
        return TRUE;
    }
    if (hwnd && !FromHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    PostToQueue(MSG{hwnd, msg, wParam, lParam, 0, {}});
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
    SetQuit(exitCode);
}

BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT lo, UINT hi, UINT remove) {
    if (!msg) return FALSE;
    PumpInput();
    return PeekQueue(msg, hwnd, lo, hi, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT lo, UINT hi) {
    if (!msg) return FALSE;
    MessageWait waiting;
    while (true) {
        PumpInput();
        if (PeekQueue(msg, hwnd, lo, hi, true)) return msg->message != WM_QUIT;
        // No input will ever arrive in a headless run without a script.
        if (!WaitForInput()) FatalStall("GetMessage waits for input that can never come");
    }
}

BOOL WINAPI WaitMessage() {
    MessageWait waiting;
    PumpInput();
    if (!QueueEmpty()) return TRUE;
    MSG m;
    if (PeekQueue(&m, nullptr, 0, 0, false)) return TRUE;
    if (!WaitForInput()) FatalStall("WaitMessage waits for input that can never come");
    return TRUE;
}

BOOL WINAPI InSendMessage() {
    return FALSE;
}

DWORD WINAPI GetMessagePos() {
    POINT p = LastMessagePos();
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

LONG WINAPI GetMessageTime() {
    return static_cast<LONG>(LastMessageTime());
}

namespace plat::wm {

const MessageSender* CurrentMessageSender() {
    return queue().sender.get();
}

}  // namespace plat::wm

LPARAM WINAPI GetMessageExtraInfo() {
    return queue().extraInfo;
}

LPARAM WINAPI SetMessageExtraInfo(LPARAM lParam) {
    const LPARAM old = queue().extraInfo;
    queue().extraInfo = lParam;
    return old;
}

LRESULT WINAPI DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    Window* w = FromHandle(msg->hwnd);
    if (!w) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD)>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    if (msg->message == WM_PAINT) w->internalPaint = false;
    return Send(w, msg->message, msg->wParam, msg->lParam);
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    Window* w = FromHandle(hwnd);
    if (w) ++w->busy;
    LRESULT r = proc(hwnd, msg, wParam, lParam);
    if (w) {
        // A window destroyed meanwhile waits in the graveyard until here.
        --w->busy;
        if (w->busy == 0 && w->destroyed) CollectGarbage();
    }
    return r;
}
