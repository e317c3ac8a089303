// The operations of the process that change files on the disk, seen at the
// C library's calls: a binary that links file_operations.cpp passes the
// linker --wrap for each call (FILE_OPERATION_WRAPS in CMakeLists.txt), so
// every call of the code linked into it, the layer's included, goes through
// here first. A test records what a command does to the disk, and can kill
// the process as any one of those operations starts, so that every point at
// which a program can die in the command is tried.
//
// Counted: making a file (an open with O_CREAT or O_TRUNC), writing,
// flushing, renaming, removing, making a folder, changing a file's mode,
// owner or size, and linking.
#pragma once

#include <string>
#include <vector>

namespace file_operations {

struct Operation {
    std::string call;  // "write", "fsync", "rename", ...
    std::string path;  // the file it works on (a rename's: where it goes)
};

// Starts recording. With killAt > 0 the process is killed (SIGKILL) as the
// killAt-th operation from now starts, before it is made.
void Record(int killAt = 0);
// Ends the recording: the operations made since Record, in order.
std::vector<Operation> Stop();

}  // namespace file_operations
