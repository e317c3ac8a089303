// What /proc tells of a process: its parent, threads, start and processor
// times from /proc/<pid>/stat, and its executable. A process id names a
// process only while it runs; its start (clock ticks since the boot) and its
// serial (where the system gives one) tell it from any process that takes
// the id after it has ended, so the handles and the messages of the layer
// keep them to know a process for good.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "windows.h"

namespace plat::process {

// The start of a process that could not be told.
constexpr uint64_t kUnknownStart = UINT64_MAX;

struct ProcStat {
    char state = 0;
    DWORD parent = 0;
    DWORD threads = 0;
    uint64_t startTicks = 0;   // since the boot
    uint64_t userTicks = 0;    // processor time spent in the program
    uint64_t kernelTicks = 0;  // and in the system for it
    std::string name;          // the name the process goes by
};

// False when there is no such process (it ended meanwhile).
bool ReadProcStat(pid_t pid, ProcStat& out);

// A FILETIME of a value in 100-nanosecond units (one below zero is 0), and
// the value of one.
FILETIME FileTimeOf(int64_t hundredNanos);
int64_t FileTimeValue(const FILETIME& ft);

// A start, in clock ticks since the boot, as a FILETIME. The boot's time is
// read once, when first needed, so every start this process converts lies
// on one scale, whatever the wall clock does meanwhile.
FILETIME StartFileTime(uint64_t startTicks);
// Clock ticks as a FILETIME span (100-nanosecond units).
FILETIME TicksFileTime(uint64_t ticks);

// The real path of a process's executable ("" when it cannot be told);
// *denied when the user may not know it (another user's process).
std::string ImageOf(pid_t pid, bool* denied = nullptr);

// The number the system gives the process a descriptor holds (pidfd) for
// good: no other process of this boot ever has it (the inode of the process
// file system). 0 where the system has none (before Linux 6.9), where only
// the id and the start tell processes apart, and not within a clock tick.
uint64_t ProcessSerial(int pidfd);

// A process as it runs now, told for certain: its start, serial and
// executable, read while a descriptor holds the process (pidfd_open), so
// that they are its own even when the id is taken meanwhile by another.
// False when there is no such process or it has ended.
struct Running {
    uint64_t startTicks = kUnknownStart;
    uint64_t serial = 0;
    std::string image;
    bool denied = false;  // its executable may not be known
};
bool ReadRunning(pid_t pid, Running& out);
// The same through a descriptor that already holds the process (pidfd).
bool ReadRunningHeld(int pidfd, pid_t pid, Running& out);
// A child of this process not collected yet (its id stays its own until
// then), whether it has ended or not; false when it cannot be read.
bool ReadChild(pid_t pid, Running& out);

}  // namespace plat::process
