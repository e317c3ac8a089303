// The tool help snapshot of the running processes: each with its id, its
// parent's id and its executable's name. Include after windows.h.
#pragma once

#include "windef.h"

// The processes of the system as they are when the snapshot is taken (the
// other kinds of snapshot do not exist here).
#define TH32CS_SNAPPROCESS 0x00000002

typedef struct tagPROCESSENTRY32 {
    DWORD dwSize;  // set to sizeof(PROCESSENTRY32) before the first call
    DWORD cntUsage;
    DWORD th32ProcessID;
    ULONG_PTR th32DefaultHeapID;
    DWORD th32ModuleID;
    DWORD cntThreads;
    // The process that started this one; for a program the test harness
    // runs in its own process, the test's process.
    DWORD th32ParentProcessID;
    LONG pcPriClassBase;
    DWORD dwFlags;
    CHAR szExeFile[MAX_PATH];  // the last component of its executable's path
} PROCESSENTRY32, *LPPROCESSENTRY32;

// flags: TH32CS_SNAPPROCESS (processId is ignored); anything else is
// INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER. CloseHandle frees it.
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD flags, DWORD processId);
// The first and the next process of the snapshot; FALSE with
// ERROR_NO_MORE_FILES after the last, ERROR_BAD_LENGTH when dwSize is too
// small, ERROR_INVALID_HANDLE for what is no snapshot.
BOOL WINAPI Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry);
BOOL WINAPI Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry);
