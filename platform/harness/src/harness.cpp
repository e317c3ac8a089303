/*
 * Runs the program under test on a thread of its own and passes a single turn between it and the
 * test, so that the two never run at once. Input methods append events to the headless backend's
 * script; Start, Run and RunUntilPolling then give the program the turn until it waits, stalls or
 * exits. The layer's wait, poll and stall handlers are static functions that find the session
 * through gActive and decide when the turn goes back. Without Start, the same handlers serve a
 * message loop on the test's own thread. The destructor undoes the constructor's global changes,
 * after the program's thread has been joined.
 */
#include "plat/harness.h"

#include <png.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/headless.h"
#include "core/clock.h"
#include "core/runtime.h"
#include "core/screen.h"
#include "listener.h"
#include "user/messages_internal.h"
#include "user/wm.h"
#include "wgl/wgl.h"

namespace fs = std::filesystem;

namespace harness {
namespace {

// A function-local static, built at first use, so a test binary may set its reporter from a static
// initialiser. It stays empty until SetFailureReporter, and report then falls back to stderr.
std::function<void(const std::string&)>& reporter() {
    static std::function<void(const std::string&)> r;
    return r;
}

void report(const std::string& what) {
    if (reporter())
        reporter()(what);
    else
        std::fprintf(stderr, "harness: %s\n", what.c_str());
}

// Thrown on the program's thread to unwind it when the session ends.
struct Terminate {};
// Thrown where a wait can never end (direct mode).
struct Stuck {};

// The handlers given to the layer are plain functions without a context argument, so this pointer
// is their way to the session. They check it for null, as it is set only while a session lives.
Session::Impl* gActive = nullptr;

// ---- Scratch folders -------------------------------------------------------
//
// Each session's program folder is $TMPDIR/vdeck-test-<pid>-XXXXXX (/tmp when
// TMPDIR is unset or not a folder). It goes when
// the session ends; when the process ends without unwinding the sessions
// (exit() with a session alive, a benchmark's session kept for the process's
// life), an exit handler removes what is left; and a process that could run
// neither (killed, aborted) leaves folders that the next session of any test
// process removes, once no process of that pid lives.

// The folder that holds the scratch folders, read at each use so that a test
// can give its sessions a parent no other test process sweeps.
std::string ScratchParent() {
    const char* tmp = getenv("TMPDIR");
    std::error_code ec;
    if (tmp && *tmp && fs::is_directory(tmp, ec)) return tmp;
    return "/tmp";
}
constexpr const char* kScratchPrefix = "vdeck-test-";

bool KeepScratchFolders() {
    return getenv("VDECK_KEEP_TEST_DIRS") != nullptr;
}

// The mutex and the set below are allocated and never freed, because the exit handler
// RemoveLiveScratch still uses them at a time when ordinary statics may already be destroyed.
std::mutex& scratchMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::set<std::string>& liveScratch() {
    static auto* folders = new std::set<std::string>;
    return *folders;
}

// The pid a scratch folder's name carries, or 0 for a name of another form.
pid_t ScratchOwner(const std::string& name) {
    const std::string prefix = kScratchPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    size_t at = prefix.size(), end = at;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
    // At least one digit and a dash after it are required: "vdeck-test-4211-aB3xYz" gives 4211,
    // "vdeck-test--x" gives 0. The limit of nine digits keeps the number at 999999999 or less,
    // which fits a 32-bit pid, so neither stol nor the cast can overflow.
    if (end == at || end - at > 9 || end >= name.size() || name[end] != '-') return 0;
    return static_cast<pid_t>(std::stol(name.substr(at, end - at)));
}

void RemoveLiveScratch() {
    if (KeepScratchFolders()) return;
    std::lock_guard<std::mutex> lock(scratchMutex());
    std::error_code ec;
    // A forked child that exits leaves its parent's folders alone.
    for (const std::string& f : liveScratch())
        if (ScratchOwner(fs::path(f).filename().string()) == getpid()) fs::remove_all(f, ec);
    liveScratch().clear();
}

// Sweeps the parent folder for folders of dead processes. Errors end the loop or are ignored,
// since a sweep that fails must not fail the test that happened to start it.
void RemoveStaleScratch() {
    if (KeepScratchFolders()) return;
    std::error_code ec;
    for (fs::directory_iterator it(ScratchParent(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = ScratchOwner(name);
        // This process's own folders may belong to a live session. Zero must not reach kill, where
        // it means the caller's whole process group instead of one process.
        if (owner <= 0 || owner == getpid()) continue;
        // Signal 0 sends nothing and only asks whether the pid exists. Only ESRCH proves that it
        // is gone; EPERM, for instance, means a living process of another user.
        if (kill(owner, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to ask
        std::error_code ignored;
        if (it->is_directory(ignored)) fs::remove_all(it->path(), ignored);
    }
}

}  // namespace

std::string MakeScratchFolder() {
    // The static's initialiser runs once per process, so the exit handler is registered once
    // however many folders are made.
    static const bool once = [] {
        std::atexit(RemoveLiveScratch);
        return true;
    }();
    (void)once;
    RemoveStaleScratch();
    std::string pattern =
        ScratchParent() + "/" + kScratchPrefix + std::to_string(getpid()) + "-XXXXXX";
    // mkdtemp writes the chosen letters over the six X's, so it needs a writable, null-terminated
    // copy of the pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const char* dir = mkdtemp(name.data());
    if (!dir) return {};
    std::lock_guard<std::mutex> lock(scratchMutex());
    liveScratch().insert(dir);
    return dir;
}

void RemoveScratchFolder(const std::string& folder) {
    if (folder.empty()) return;
    {
        // The folder leaves the set even when it is kept on disk, and the lock is released before
        // the deletion, which can take long.
        std::lock_guard<std::mutex> lock(scratchMutex());
        liveScratch().erase(folder);
    }
    if (KeepScratchFolders()) return;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

namespace {

// Functions handed to Session::Call. Scripted events hold raw pointers to them, so each has its
// own allocation: the vector may move its elements as it grows, but the functions stay where they
// are. They are freed together when the session ends, after the script has been cleared.
std::vector<std::unique_ptr<std::function<void()>>>& pendingCalls() {
    static std::vector<std::unique_ptr<std::function<void()>>> calls;
    return calls;
}

}  // namespace

// The state of one session and the turn-taking between its two threads. programTurn, changed under
// m and announced through cv, says whose turn it is; the other thread sleeps in cv.wait. Since
// only one side runs at a time, the test can read the remaining fields without the lock once it
// has the turn back.
struct Session::Impl {
    Options opt;
    std::string folder;
    std::string oldCwd;
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;

    bool threaded = false;
    std::thread thread;
    std::thread::id programId;
    std::mutex m;
    std::condition_variable cv;
    bool programTurn = false;
    bool exited = false;
    int exitCode = 0;
    bool terminating = false;
    // Why the program gave up its turn: Idle from onWait, Polling from a busy loop that used up
    // stallMs. It goes back to None only when the program resumes, so the test can read it in
    // between.
    enum class Wait { None, Idle, Polling } wait = Wait::None;
    // The backend's count of delivered events at the last look, and the virtual time from which
    // the stall limit is measured. noteInput moves the time forward whenever the count has
    // changed.
    uint64_t deliveredSeen = 0;
    uint32_t lastInput = 0;
    plat::ModalListener* previousListener = nullptr;
    int beeps = 0;

    // False in direct mode, where the handlers then take the branch for the test's own thread.
    bool onProgramThread() const { return threaded && std::this_thread::get_id() == programId; }

    // Sets a variable and remembers its old value for the destructor. An unset variable is kept as
    // nullopt, apart from one set to an empty text, so that it can be unset again.
    void setEnv(const char* name, const std::string& value) {
        const char* old = getenv(name);
        savedEnv.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }

    // Program thread: hand the turn to the test and wait for it back.
    void yieldToTest(Wait why) {
        std::unique_lock<std::mutex> lock(m);
        wait = why;
        programTurn = false;
        cv.notify_all();
        cv.wait(lock, [this] { return programTurn; });
        wait = Wait::None;
        // The stall limit starts afresh with each turn; otherwise a program that had just stalled
        // would stall again at its next poll, before using the input the test has scripted
        // meanwhile.
        lastInput = plat::clock::Peek();
        // The destructor sets terminating and then gives the turn one last time. The exception
        // unwinds the program from inside its wait, up to the catch in Start.
        if (terminating) throw Terminate{};
    }

    // Test thread: let the program run until it hands the turn back.
    void resumeProgram() {
        std::unique_lock<std::mutex> lock(m);
        // A finished thread would never hand the turn back, so without this check the wait below
        // would not end.
        if (exited) return;
        programTurn = true;
        cv.notify_all();
        cv.wait(lock, [this] { return !programTurn; });
    }

    void noteInput() {
        uint64_t d = plat::headless::Delivered();
        if (d != deliveredSeen) {
            deliveredSeen = d;
            lastInput = plat::clock::Peek();
        }
    }

    // Called by the layer when it would wait for input. On the program's thread it returns true
    // once the test has given the turn back; otherwise it returns false without waiting.
    static bool onWait(int) {
        Impl* s = gActive;
        if (!s || !s->onProgramThread()) return false;
        s->noteInput();
        s->yieldToTest(Wait::Idle);
        return true;
    }

    static void onPoll() {
        Impl* s = gActive;
        if (!s) return;
        s->noteInput();
        uint32_t now = plat::clock::Peek();
        // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100
        // it is 0x200, that is 512 ms.
        if (now - s->lastInput < s->opt.stallMs) return;
        if (s->onProgramThread()) {
            s->yieldToTest(Wait::Polling);
            return;
        }
        // In direct mode there is no other thread to hand the turn to, so the stall is a failure
        // at once. Stuck unwinds out of the program's loop to RunUntilPolling, which catches it.
        report("a busy loop waits for input that never comes (" + std::to_string(s->opt.stallMs) +
               " ms of virtual time without input)");
        s->lastInput = now;
        throw Stuck{};
    }

    static void onBeep() {
        if (gActive) ++gActive->beeps;
    }

    // Reports on either thread and then unwinds: Terminate ends the program's thread through
    // Start's catch, Stuck ends the loop of RunUntilPolling.
    static void onStall(const char* what) {
        Impl* s = gActive;
        if (s && s->onProgramThread()) {
            report(what);
            throw Terminate{};
        }
        report(what);
        throw Stuck{};
    }

    void enqueue(plat::headless::Event e) { plat::headless::Enqueue(e); }
};

Session::Session(Options options) : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    s.opt = options;
    if (gActive) report("two harness sessions at once");
    gActive = &s;

    s.folder = MakeScratchFolder();
    std::error_code ec;
    // The copy comes before the change of directory below, so a relative appDir is read against
    // the test's own directory.
    if (!options.appDir.empty() && fs::is_directory(options.appDir)) {
        for (const fs::directory_entry& e : fs::directory_iterator(options.appDir, ec)) {
            const std::string name = e.path().filename().string();
            // This test comes first, so the two catalogue folders stay out even when appEntries
            // names them. Both filters look only at the top-level names; what is chosen is copied
            // with everything in it.
            if (!options.catalogue && (name == "TEXTURES" || name == "Objects")) continue;
            const auto& only = options.appEntries;
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
            fs::copy(e.path(), fs::path(s.folder) / name, fs::copy_options::recursive, ec);
        }
    }
    fs::create_directories(fs::path(s.folder) / ".windows", ec);
    fs::create_directories(fs::path(s.folder) / ".ipc", ec);
    s.oldCwd = fs::current_path(ec).string();
    fs::current_path(s.folder, ec);
    s.setEnv("PLATFORM_BACKEND", "headless");
    s.setEnv("PLATFORM_WINDOWS_DIR", s.folder + "/.windows");
    s.setEnv("PLATFORM_IPC_DIR", s.folder + "/.ipc");

    if (!options.programFile.empty())
        plat::runtime::SetProgramFile((fs::path(s.folder) / options.programFile).string());
    // A program run here was started by the test: its starter is this
    // process, from which the test's stand-ins for other programs
    // (harness::Peer) speak.
    plat::runtime::SetStartedBy(static_cast<uint32_t>(getpid()));
    plat::clock::UseVirtual(true);
    plat::clock::SetStep(options.clockStepMs);
    plat::wgl::SetAvailable(options.openGL);
    plat::SetHeadlessScreenSize(options.width, options.height);
    plat::SetBackend(plat::MakeHeadlessBackend());
    plat::EnsureBackend();
    // Nothing of an earlier session stays on the screen.
    plat::screen::Clear(GetSysColor(COLOR_BACKGROUND));
    plat::headless::ClearScript();
    plat::headless::SetWaitHandler(&Impl::onWait);
    plat::headless::SetPollHandler(&Impl::onPoll);
    plat::headless::SetBeepHandler(&Impl::onBeep);
    plat::wm::SetStallHandler(&Impl::onStall);
    listener::Clear();
    s.previousListener = listener::Install();
    // The counter is read rather than assumed to be zero, so that events of an earlier session do
    // not count as new input here.
    s.deliveredSeen = plat::headless::Delivered();
    s.lastInput = plat::clock::Peek();
}

Session::~Session() {
    Impl& s = *impl_;
    if (s.threaded) {
        if (!s.exited) {
            // A program still waiting is woken to unwind itself, so that its destructors run on
            // its own thread; resumeProgram returns when that thread has marked itself exited, and
            // the join follows.
            s.terminating = true;
            s.resumeProgram();
        }
        if (s.thread.joinable()) s.thread.join();
    }
    // From here on no thread counts as the program's, so a wait or poll during the shutdown does
    // not try to hand over a turn that nobody would return.
    s.threaded = false;
    try {
        plat::runtime::Shutdown();
    } catch (...) {
        report("the layer's shutdown threw");
    }
    plat::headless::ClearScript();
    plat::headless::SetWaitHandler(nullptr);
    plat::headless::SetPollHandler(nullptr);
    plat::headless::SetBeepHandler(nullptr);
    plat::wm::SetStallHandler(nullptr);
    listener::Clear();
    plat::SetModalListener(s.previousListener);
    plat::wm::ClearQueue();
    // Only after ClearScript above, because scripted Call events point at these functions.
    pendingCalls().clear();
    plat::clock::UseVirtual(false);
    plat::wgl::SetAvailable(true);
    plat::runtime::SetProgramFile("");
    plat::runtime::SetStartedBy(0);
    std::error_code ec;
    // Leaves the session's folder before it is deleted, so the process is not left in a directory
    // that no longer exists.
    fs::current_path(s.oldCwd, ec);
    // Restored newest first, so that a variable saved twice ends with its oldest value, the one
    // from before the session.
    for (auto it = s.savedEnv.rbegin(); it != s.savedEnv.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
    RemoveScratchFolder(s.folder);
    gActive = nullptr;
}

const std::string& Session::Folder() const {
    return impl_->folder;
}

void Session::Start(std::function<int()> entry) {
    Impl& s = *impl_;
    if (s.threaded) {
        report("Start called twice");
        return;
    }
    s.threaded = true;
    s.thread = std::thread([&s, entry] {
        {
            std::unique_lock<std::mutex> lock(s.m);
            // The thread does nothing until its first turn, which resumeProgram gives at the end
            // of Start.
            s.cv.wait(lock, [&s] { return s.programTurn; });
        }
        try {
            // Stays 0 when entry is unwound by an exception, so ExitCode tells something only of a
            // program that returned.
            s.exitCode = entry();
        } catch (const Terminate&) {
        } catch (const std::exception& e) {
            report(std::string("the program threw: ") + e.what());
        }
        // The thread's OpenGL context, if any, must not die with it.
        plat::wgl::ReleaseThread();
        // The exit is marked and the turn handed back under one lock. Without this the test would
        // sleep on in resumeProgram, as no further yield can come from this thread.
        std::unique_lock<std::mutex> lock(s.m);
        s.exited = true;
        s.programTurn = false;
        s.cv.notify_all();
    });
    // Set while the new thread still waits for its turn, so the id is in place before entry can
    // reach a handler that compares it.
    s.programId = s.thread.get_id();
    s.resumeProgram();
}

// With a program thread, this gives one turn and tells how it ended; an exited program returns
// false at once. In direct mode it pumps messages itself and returns false in every case, a stall
// having been reported by the handler that threw.
bool Session::RunUntilPolling() {
    Impl& s = *impl_;
    if (s.threaded) {
        s.resumeProgram();
        return !s.exited && s.wait == Impl::Wait::Polling;
    }
    // Direct mode: dispatch what the queue holds and what the script brings.
    MSG m;
    try {
        while (true) {
            if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
                // WM_QUIT ends the pump as it would end a program's own message loop, and its
                // wParam becomes the exit code.
                if (m.message == WM_QUIT) {
                    s.exited = true;
                    s.exitCode = static_cast<int>(m.wParam);
                    break;
                }
                TranslateMessage(&m);
                DispatchMessageA(&m);
                continue;
            }
            // An empty PeekMessageA alone does not mean the end: a poll may use up a scripted
            // event that yields no message, such as a Pause. The loop stops only when script and
            // queue are both empty.
            if (plat::headless::Pending() == 0 && plat::wm::QueueEmpty()) break;
        }
    } catch (const Stuck&) {
    }
    return false;
}

void Session::Run() {
    if (RunUntilPolling())
        report("the program is stuck in a busy loop waiting for input that never comes");
}

bool Session::Exited() const {
    return impl_->exited;
}
int Session::ExitCode() const {
    return impl_->exitCode;
}

// ---- Input ----------------------------------------------------------------------------

using plat::headless::Event;

// Like the other input methods, this only appends to the script. Nothing reaches the program until
// it polls during Start, Run or RunUntilPolling.
void Session::Move(int x, int y) {
    Event e;
    e.kind = Event::Move;
    e.x = x;
    e.y = y;
    impl_->enqueue(e);
}

void Session::Press(int x, int y, int button) {
    Event e;
    e.kind = Event::ButtonDown;
    e.x = x;
    e.y = y;
    e.button = button;
    impl_->enqueue(e);
}

void Session::Release(int x, int y, int button) {
    Event e;
    e.kind = Event::ButtonUp;
    e.x = x;
    e.y = y;
    e.button = button;
    impl_->enqueue(e);
}

void Session::Click(int x, int y, int button) {
    Press(x, y, button);
    Release(x, y, button);
}

void Session::DoubleClick(int x, int y, int button) {
    Click(x, y, button);
    Click(x, y, button);
}

void Session::Drag(int x0, int y0, int x1, int y1, int steps, int button) {
    Move(x0, y0);
    Press(x0, y0, button);
    // With at least one step the pointer is always moved to the end point before the button is
    // released there.
    steps = std::max(1, steps);
    // Multiplying before dividing spreads the rounding and makes the last step land exactly on the
    // end: from 10 to 20 in 4 steps x takes the values 12, 15, 17 and 20.
    for (int i = 1; i <= steps; ++i) Move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    Release(x1, y1, button);
}

void Session::KeyDown(int vk, int ch) {
    Event e;
    e.kind = Event::KeyDown;
    e.vk = vk;
    e.ch = ch;
    impl_->enqueue(e);
}

void Session::KeyUp(int vk) {
    Event e;
    e.kind = Event::KeyUp;
    e.vk = vk;
    impl_->enqueue(e);
}

void Session::Key(int vk, int ch) {
    KeyDown(vk, ch);
    KeyUp(vk);
}

namespace {

// Finds the key that types a character, or 0 when the table has none. Both characters of a key
// give the same code, and Shift is not part of the answer: 'a' and 'A' both give 'A', which is the
// virtual key code of that letter in Windows.
int vkForChar(unsigned char c) {
    if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
    if (c >= 'A' && c <= 'Z') return c;
    if (c >= '0' && c <= '9') return c;
    switch (c) {
        case ' ': return VK_SPACE;
        case '\r':
        case '\n': return VK_RETURN;
        case '\t': return VK_TAB;
        case 8: return VK_BACK;
        case 27: return VK_ESCAPE;
        case ';':
        case ':': return VK_OEM_1;
        case '=':
        case '+': return VK_OEM_PLUS;
        case ',':
        case '<': return VK_OEM_COMMA;
        case '-':
        case '_': return VK_OEM_MINUS;
        case '.':
        case '>': return VK_OEM_PERIOD;
        case '/':
        case '?': return VK_OEM_2;
        case '`':
        case '~': return VK_OEM_3;
        case '[':
        case '{': return VK_OEM_4;
        case '\\':
        case '|': return VK_OEM_5;
        case ']':
        case '}': return VK_OEM_6;
        case '\'':
        case '"': return VK_OEM_7;
        default: return 0;
    }
}

}  // namespace

void Session::Type(const std::string& text) {
    // Read as unsigned char so that cp1252 characters above 0x7F stay positive when stored as the
    // event's character.
    for (unsigned char c : text) {
        int vk = vkForChar(c);
        if (vk) {
            // The character travels with the key, which is how ':' and ';' stay apart although
            // they share a key. A line feed is sent as a carriage return, the character that the
            // Enter key produces in Windows.
            Key(vk, c == '\n' ? '\r' : c);
        } else {
            // Characters without an entry, such as '!' or accented letters, go in as a bare
            // character with no key down or up around them.
            Event e;
            e.kind = Event::Char;
            e.ch = c;
            impl_->enqueue(e);
        }
    }
}

void Session::Wheel(int delta) {
    Event e;
    e.kind = Event::Wheel;
    e.delta = delta;
    impl_->enqueue(e);
}

void Session::Pause(uint32_t ms) {
    Event e;
    // A Call event without a function, there only to carry the gap.
    e.kind = Event::Call;
    e.gapMs = ms;
    impl_->enqueue(e);
}

void Session::CloseDisplay() {
    Event e;
    e.kind = Event::Close;
    impl_->enqueue(e);
}

void Session::ResizeDisplay(int width, int height) {
    Event e;
    e.kind = Event::Resize;
    e.x = width;
    e.y = height;
    impl_->enqueue(e);
}

void Session::Call(std::function<void()> fn) {
    pendingCalls().push_back(std::make_unique<std::function<void()>>(std::move(fn)));
    Event e;
    e.kind = Event::Call;
    // The event takes a plain function pointer and an argument. A lambda without captures converts
    // to such a pointer and calls the stored function, which may itself have captures.
    e.call = [](void* p) { (*static_cast<std::function<void()>*>(p))(); };
    e.arg = pendingCalls().back().get();
    impl_->enqueue(e);
}

// ---- Modal loops ---------------------------------------------------------------------------

void Session::OnModal(ModalHandler handler) {
    AddModalHandler(std::move(handler));
}

// The handler is not used up by its first match: it goes on answering dialogs with this id until
// the handlers are cleared. before runs while the dialog's window still exists, so it can fill in
// or inspect controls.
void Session::AnswerDialog(int templateId, intptr_t result, std::function<void(HWND)> before) {
    OnModal([templateId, result, before](ModalEvent& e, intptr_t& r) {
        if (e.kind != "dialog" || e.id != templateId) return false;
        if (before) before(e.hwnd);
        r = result;
        return true;
    });
}

void Session::AnswerMessageBox(const std::string& textPart, int button) {
    OnModal([textPart, button](ModalEvent& e, intptr_t& r) {
        // The text is matched by a case-sensitive search for a part of it; the caption is not
        // looked at.
        if (e.kind != "messagebox" || e.text.find(textPart) == std::string::npos) return false;
        r = button;
        return true;
    });
}

void Session::AnswerWindow(const std::string& className, intptr_t result,
                           std::function<void(HWND)> before) {
    OnModal([className, result, before](ModalEvent& e, intptr_t& r) {
        if (e.kind != "window" || lstrcmpiA(e.text.c_str(), className.c_str()) != 0) return false;
        if (before) before(e.hwnd);
        r = result;
        return true;
    });
}

const std::vector<ModalEvent>& Session::ModalLog() const {
    return harness::ModalLog();
}

// ---- Reading back -----------------------------------------------------------------------------

COLORREF Session::Pixel(int x, int y) const {
    const plat::Surface& s = plat::screen::Get();
    // A point off the screen gives CLR_INVALID, which no real colour equals, instead of reading
    // outside the surface.
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
    return plat::PixelToColor(s.Row32(y)[x]);
}

bool Session::SavePng(const std::string& path) const {
    const plat::Surface& s = plat::screen::Get();
    return WritePng(path, reinterpret_cast<const uint32_t*>(s.bits), s.width, s.height, s.stride);
}

int Session::Beeps() const {
    return impl_->beeps;
}

uint32_t Session::Now() const {
    return plat::clock::Peek();
}

void ShutdownLayer() {
    plat::runtime::Shutdown();
}

void SetFailureReporter(std::function<void(const std::string&)> r) {
    reporter() = std::move(r);
}

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              ptrdiff_t strideBytes) {
    // Checked before the file is opened, so a refused call neither creates nor truncates anything.
    if (!pixels || width <= 0 || height <= 0) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        // The stride counts bytes, not pixels, so the step to row y is made on a byte pointer;
        // rows may be padded beyond width * 4.
        const uint32_t* src = reinterpret_cast<const uint32_t*>(
            reinterpret_cast<const uint8_t*>(pixels) + strideBytes * y);
        for (int x = 0; x < width; ++x) {
            // Each pixel is 0x00RRGGBB read as a number, and PNG wants the bytes in the order red,
            // green, blue: 0x00FF8040 becomes 255, 128, 64. The top byte is dropped.
            row[x * 3] = static_cast<png_byte>((src[x] >> 16) & 0xFF);
            row[x * 3 + 1] = static_cast<png_byte>((src[x] >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<png_byte>(src[x] & 0xFF);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return true;
}

}  // namespace harness
