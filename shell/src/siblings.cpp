// The sibling programs: estimating through the estimator V!3DEST, printing
// through the print manager PRTQUEUE, and the object the furniture program
// leaves when it closes. The programs are found beside the running
// executable and started from an argument vector, never through a shell;
// the hand-off files lie in the program folder.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/files.h"
#include "model/document.h"
#include "model/operations.h"
#include "model/selection.h"
#include "model/settings.h"
#include "resources/command_ids.h"
#include "shared/message_sender.h"
#include "shell/shell.h"
#include "shell/src/commands.h"

HANDLE gEstimatorProcess = nullptr;

namespace {

using R = CommandResult;

constexpr const char* kUpdateText =
    "Wardle is already open.  Are you sure you want to update Wardle with your most recent "
    "design changes?\n\nNOTE:  This will erase and update all values in Wardle.  Be sure to "
    "save your work in Wardle before erasing and updating its contents.";
constexpr const char* kWardleCaption = "Wardle Cannot Open";
constexpr const char* kWriteFailedText =
    "An error occurred while writing the estimator file for use with Wardle.";
constexpr const char* kOpenFailedText =
    "An error was detected while opening Wardle.  Please make sure your software was properly "
    "installed and enough memory is available.";
constexpr const char* kUpdateCaption = "Wardle Cannot Update";
constexpr const char* kUpdateFailedText =
    "An error occurred while updating Wardle with your most recent design changes: Wardle "
    "could not be reached.  Please close Wardle and estimate again.";
constexpr const char* kPrintFailedText =
    "An error occurred while attempting to print.  Please make sure your software was properly "
    "installed and enough memory is available.";

// What the last 5308 made of the print hand-off file.
bool gPrintFileWritten = false;

// The programs this program started, the latest last: their process
// handles, which hold each process itself, however late its message comes
// and whichever process has taken its id since. The estimator's is among
// them (gEstimatorProcess).
std::vector<HANDLE> gStarted;
constexpr size_t kStartedKept = 64;

// The folder of the running executable, without a trailing separator.
std::string ExecutableFolder() {
    std::string file(4096, '\0');
    DWORD n = GetModuleFileNameA(nullptr, file.data(), static_cast<DWORD>(file.size()));
    if (n == 0 || n >= file.size()) return "";
    file.resize(n);
    size_t cut = file.find_last_of("/\\");
    return cut == std::string::npos ? "" : file.substr(0, cut);
}

// Keeps the handle of a program started, letting go of the oldest when
// there are too many (never the running estimator's).
void KeepStarted(HANDLE process) {
    if (gStarted.size() >= kStartedKept) {
        auto oldest = std::find_if(gStarted.begin(), gStarted.end(),
                                   [](HANDLE h) { return h != gEstimatorProcess; });
        CloseHandle(*oldest);
        gStarted.erase(oldest);
    }
    gStarted.push_back(process);
}

// Starts the sibling program name (e.g. "V!3DEST.EXE") that lies beside the
// running executable with the one argument given; a process handle, which
// stays this module's (KeepStarted), or null.
HANDLE StartSibling(const char* name, const std::string& argument) {
    std::string folder = ExecutableFolder();
    if (folder.empty()) return nullptr;
    std::string program = folder + "\\" + name;
    const char* argv[] = {program.c_str(), argument.c_str(), nullptr};
    intptr_t started = _spawnv(_P_NOWAIT, program.c_str(), argv);
    if (started == -1) return nullptr;
    HANDLE process = reinterpret_cast<HANDLE>(started);
    KeepStarted(process);
    return process;
}

// Later starts begin in the program folder, as the hand-off files do.
void EnterProgramFolder() {
    SetCurrentDirectoryA(gAppDirectory);
}

void DeselectEverything() {
    SelectOnLayers(FirstLayer(), SELECT_MODE_DESELECT, true);
}

// The estimator counts as gone once its process has ended, even when it
// never said "CLOSING SPREADSHEET".
void ForgetEndedEstimator() {
    if (!gEstimatorProcess) return;
    DWORD code = STILL_ACTIVE;
    if (GetExitCodeProcess(gEstimatorProcess, &code) && code == STILL_ACTIVE) return;
    ForgetEstimator();
}

R Estimate() {
    if (!gCurrentDocument || !gAppDirectory[0]) return R::Done;
    ForgetEndedEstimator();
    if (gEstimatorOpen &&
        MessageBoxA(gFrameWindow, kUpdateText, "Update Wardle?", MB_YESNO) != IDYES)
        return R::Done;
    EnterProgramFolder();
    DeselectEverything();
    const std::string file = std::string(gAppDirectory) + "\\V!EST.TMP";
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    bool written = WriteEstimatorFile(file.c_str());
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    if (!written) {
        MessageBoxA(nullptr, kWriteFailedText, kWardleCaption, MB_OK);
        return R::Done;
    }
    if (gEstimatorOpen) {
        // A notification: the estimator reloads the file in its own time.
        // It names the estimator this program started, so that the sheets
        // of other design programs on the desktop stay as they are. One that
        // reaches no other program leaves the sheet as it was: the user is
        // told.
        if (!PostMessageA(HWND_BROADCAST, gSSUpdateMsg, EstimatorProcessId(), 0))
            MessageBoxA(nullptr, kUpdateFailedText, kUpdateCaption, MB_OK);
        return R::Done;
    }
    HANDLE process = StartSibling("V!3DEST.EXE", file);
    if (!process) {
        MessageBoxA(nullptr, kOpenFailedText, kWardleCaption, MB_OK);
        return R::Done;
    }
    gEstimatorProcess = process;
    gEstimatorOpen = 1;
    return R::Done;
}

// 5308: the whole design into "\PRINT.TMP", its modified mark kept.
R WritePrintFile() {
    gPrintFileWritten = false;
    DesignSettings* s = CurrentSettings();
    if (!gCurrentDocument || !gPlanWindow || !s || !gAppDirectory[0]) return R::Done;
    const uint32_t modified = Get(s, DS_MODIFIED);
    gFileName = std::string(gAppDirectory) + "\\PRINT.TMP";
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    gPrintFileWritten = DesignFileWrite(gFileName.c_str());
    if (!gPrintFileWritten) MessageBeep(0);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SendMessageA(gFrameWindow, WM_COMMAND, CMD_PLAN_OF_WORKING_FLOOR, 0);
    if (DesignSettings* now = CurrentSettings()) Set(now, DS_MODIFIED, modified);
    return R::Done;
}

R Print(uint8_t mode) {
    if (!gCurrentDocument || !gAppDirectory[0]) return R::Done;
    DeselectEverything();
    gPrintFileWritten = false;
    SendMessageA(gFrameWindow, WM_COMMAND, CMD_WRITE_PRINT_FILE, 0);
    // Printing whatever an old hand-off file holds would print the wrong
    // design: a failed write ends the command with the print error.
    if (!gPrintFileWritten) {
        MessageBoxA(nullptr, kPrintFailedText, "Print Manager Cannot Open", MB_OK);
        return R::Done;
    }
    EnterProgramFolder();
    HANDLE process = StartSibling("PRTQUEUE.EXE", PrintHandOffArgument(gAppDirectory, mode));
    if (!process) {
        MessageBoxA(nullptr, kPrintFailedText, "Print Manager Cannot Open", MB_OK);
        return R::Done;
    }
    // The print manager runs on its own; only its handle is kept, among
    // the programs this one started.
    return R::Done;
}

}  // namespace

WPARAM EstimatorProcessId() {
    return gEstimatorProcess ? GetProcessId(gEstimatorProcess) : 0;
}

bool SentByProgramThisOneStarted() {
    HANDLE sender = OpenMessageSender();
    if (!sender) return false;
    const bool started = std::any_of(gStarted.begin(), gStarted.end(),
                                     [&](HANDLE h) { return CompareObjectHandles(sender, h); });
    CloseHandle(sender);
    return started;
}

bool FromOwnEstimator(WPARAM named) {
    return named != 0 && named == EstimatorProcessId() && MessageFromProcess(gEstimatorProcess);
}

void ForgetEstimator() {
    gEstimatorOpen = 0;
    gEstimatorProcess = nullptr;
}

void ForgetStartedPrograms() {
    ForgetEstimator();
    for (HANDLE h : gStarted) CloseHandle(h);
    gStarted.clear();
}

namespace {

// The real path of a file, every link resolved; "" when it cannot be opened.
std::string FinalPathOf(const char* file) {
    HANDLE h = CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "";
    std::string path(4096, '\0');
    DWORD n = GetFinalPathNameByHandleA(h, path.data(), static_cast<DWORD>(path.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    if (n == 0 || n >= path.size()) return "";
    path.resize(n);
    return path;
}

// The executable of a running process (or of the one whose message is being
// handled); "" when it cannot be told.
std::string ProcessImage(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) return "";
    std::string image(4096, '\0');
    DWORD size = static_cast<DWORD>(image.size());
    BOOL ok = QueryFullProcessImageNameA(process, 0, image.data(), &size);
    CloseHandle(process);
    if (!ok) return "";
    image.resize(size);
    return image;
}

}  // namespace

bool IsFurnitureProgram(DWORD processId) {
    if (!processId) return false;
    // "V!3DJWK.EXE" beside this program, as starting it would find it.
    const std::string folder = ExecutableFolder();
    std::string found(4096, '\0');
    DWORD n = folder.empty() ? 0
                             : SearchPathA(folder.c_str(), "V!3DJWK.EXE", nullptr,
                                           static_cast<DWORD>(found.size()), found.data(), nullptr);
    if (n == 0 || n >= found.size()) return false;
    // Both paths with every link resolved, so that the program folder is
    // known however it was reached; a copy of the program in another folder,
    // or a hard link to it there, is another path.
    const std::string furniture = FinalPathOf(found.c_str());
    return !furniture.empty() && ProcessImage(processId) == furniture;
}

std::string PrintHandOffArgument(const std::string& folder, uint8_t mode) {
    std::string argument = folder + "\\PRINT.TMP";
    // The mode byte follows the file name when the whole command line
    // (folder + "\PRTQUEUE.EXE " + argument) has 1 to 1189 characters.
    size_t line = folder.size() + 14 + argument.size();
    if (line >= 1 && line <= 1189) argument += static_cast<char>(mode);
    return argument;
}

CommandResult RunSiblingCommand(uint16_t id, LPARAM) {
    switch (id) {
        case CMD_ESTIMATE: return Estimate();
        case CMD_PRINT_FIT: return Print(2);
        case CMD_PRINT_SCALE: return Print(3);
        case CMD_WRITE_PRINT_FILE: return WritePrintFile();
        default: return R::NotMine;
    }
}

void TakeFurnitureResult() {
    if (!gCurrentDocument || !gAppDirectory[0]) return;
    const std::string file = std::string(gAppDirectory) + "\\V!3DJWK.TMP";
    // Only what the file brings is selected, centred and grouped: the
    // user's own selection stays where it was.
    DeselectEverything();
    gImporting = 1;
    const uint64_t chain = ObjectChainSerial();
    bool read = ReadObjectFile(file.c_str());
    gImporting = 0;
    if (ObjectChainSerial() != chain) MarkDesignModified();  // the furniture arrived
    if (!read) return;
    float bounds[4];
    CenterOnLot(true, bounds);
    if (gFrameWindow) SendMessageA(gFrameWindow, WM_COMMAND, CMD_GROUP_QUIET, 0);
}
