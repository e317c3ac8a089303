// Processes, libraries and registered messages.
#pragma once

#include <stdarg.h>

#include "windef.h"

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
// The id of a started process, as that process's GetCurrentProcessId
// answers; 0 (ERROR_INVALID_HANDLE) for what is no process handle.
DWORD WINAPI GetProcessId(HANDLE process);
// This process's id.
DWORD WINAPI GetCurrentProcessId(void);
// Forgets a process handle; a process still running is collected later.
BOOL WINAPI CloseHandle(HANDLE object);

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
// FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer receives a LocalAlloc'ed text.
DWORD WINAPI FormatMessageA(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                            LPSTR buffer, DWORD size, va_list* arguments);

// ---- Registered messages --------------------------------------------------------------
// The same id (0xC000 to 0xFFFF) for the same name, ignoring case, in every
// program of the system; 0 for a missing or over-long name.
UINT WINAPI RegisterWindowMessageA(LPCSTR name);

#define LoadLibrary LoadLibraryA
#define FormatMessage FormatMessageA
#define RegisterWindowMessage RegisterWindowMessageA
