// Processes, libraries and registered messages.
#pragma once

#include <stdarg.h>

#include "windef.h"
#include "winbase.h"

// ---- Starting programs ----------------------------------------------------------
// The command line names a program by its absolute path; "X.EXE" starts the
// executable "X" in the same folder. The rest of the line is handed to the
// program as its one argument. Returns a value above 31 on success, else an
// error code (ERROR_FILE_NOT_FOUND for a missing program).
UINT WINAPI WinExec(LPCSTR commandLine, UINT showCommand);

// Starts program (an absolute path; "X.EXE" is the executable "X" beside it)
// with the argument vector argv (argv[0] first, a null pointer last), never
// through a shell; the program gets its executable's path as argv[0] and the
// other arguments unchanged. Only _P_NOWAIT: returns a process handle (as
// intptr_t) for GetExitCodeProcess and CloseHandle, or -1 with errno set.
#define _P_NOWAIT 1
intptr_t _spawnv(int mode, const char* program, const char* const* argv);

// STILL_ACTIVE while the process runs; the exit status once it has ended
// (128 plus the signal's number when a signal ended it). Never waits.
#define STILL_ACTIVE 259
BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// The id of a started or opened process, as that process's
// GetCurrentProcessId answers; 0 (ERROR_INVALID_HANDLE) for what is no
// process handle.
DWORD WINAPI GetProcessId(HANDLE process);
// This process's id.
DWORD WINAPI GetCurrentProcessId(void);
// Forgets a process handle; a process still running is collected later.
BOOL WINAPI CloseHandle(HANDLE object);

// A handle to the process processId for its id, its times and its
// executable's name (only these rights; any other is ERROR_ACCESS_DENIED): a
// running process of this user, or the program whose message over the
// channel is being handled (GetMessageExtraInfo names it), as it was when the
// message came, even when it has ended since. nullptr with
// ERROR_INVALID_PARAMETER when there is no such process, ERROR_ACCESS_DENIED
// for one whose executable this user may not know (another user's).
// GetExitCodeProcess answers only for handles of started programs.
// CloseHandle forgets it.
#define PROCESS_QUERY_INFORMATION 0x0400
#define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
HANDLE WINAPI OpenProcess(DWORD access, BOOL inheritHandle, DWORD processId);
// When the process was created; once a started program has ended, when it
// ended (else zero) and the processor time it spent in the system and in
// its own code (for a running process, so far). A process id goes to
// another process once its process has ended: the creation time tells the
// two apart. ERROR_INVALID_HANDLE for what is no process handle.
BOOL WINAPI GetProcessTimes(HANDLE process, LPFILETIME creationTime, LPFILETIME exitTime,
                            LPFILETIME kernelTime, LPFILETIME userTime);
// Whether two handles name one object: two process handles, one process
// (not merely one id: a process that took the id of an ended one is
// another); other handles, the same live handle.
BOOL WINAPI CompareObjectHandles(HANDLE first, HANDLE second);
// The full path of the process's executable, every link resolved as when the
// process started it, spelled as GetModuleFileNameA spells this program's.
// flags: 0 only. *size: the buffer's size in, the length without the
// terminator out; ERROR_INSUFFICIENT_BUFFER when the buffer is too small.
BOOL WINAPI QueryFullProcessImageNameA(HANDLE process, DWORD flags, LPSTR exeName, PDWORD size);

// Looks for fileName (with extension added when its last component has
// none) in each folder of path (folders separated by ';'; the layer searches
// no default path: a null path is ERROR_INVALID_PARAMETER). A name ending in
// ".EXE" finds the program WinExec starts for it: the executable "X" beside
// "X.EXE", else the file itself. Returns the length of the path found (as
// the programs spell it) and sets *filePart to its last component; the size
// needed, terminator included, when bufferLength is too small; 0 with
// ERROR_FILE_NOT_FOUND when there is none.
DWORD WINAPI SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD bufferLength,
                         LPSTR buffer, LPSTR* filePart);

#define ERROR_BAD_FORMAT 11L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_DLL_INIT_FAILED 1114L

// ---- Libraries ----------------------------------------------------------------------
// A library is a shared object named by its absolute path; a name without an
// extension gets ".DLL", as in Win32.
HMODULE WINAPI LoadLibraryA(LPCSTR fileName);
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);
BOOL WINAPI FreeLibrary(HMODULE module);

// ---- System message texts -----------------------------------------------------------
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

#define LANG_NEUTRAL 0x00
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(primary, sub) ((((WORD)(sub)) << 10) | (WORD)(primary))

// FORMAT_MESSAGE_FROM_SYSTEM texts for the error codes the layer sets; with
// FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer receives a LocalAlloc'ed text. The
// inserts ("%1") take strings from arguments (an array of them with
// FORMAT_MESSAGE_ARGUMENT_ARRAY, else a va_list), and stay as they are with
// FORMAT_MESSAGE_IGNORE_INSERTS or without arguments.
DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                            LPSTR buffer, DWORD size, va_list* arguments);

// ---- Registered messages --------------------------------------------------------------
// The same id (0xC000 to 0xFFFF) for the same name, ignoring case, in every
// program of the system; 0 for a missing or over-long name.
UINT WINAPI RegisterWindowMessageA(LPCSTR name);

#define LoadLibrary LoadLibraryA
#define FormatMessage FormatMessageA
#define RegisterWindowMessage RegisterWindowMessageA
#define QueryFullProcessImageName QueryFullProcessImageNameA
#define SearchPath SearchPathA
