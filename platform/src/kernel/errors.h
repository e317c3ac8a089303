// Win32 error codes for failed Linux calls, and the thread's last error.
#pragma once

#include <cstdint>

namespace plat::kernel {

// The Win32 error code for an errno value. ENOENT reads as
// ERROR_FILE_NOT_FOUND; callers that know a folder is missing say so.
uint32_t ErrorFromErrno(int err);
// SetLastError(ErrorFromErrno(err)).
void SetErrorFromErrno(int err);
// ERROR_FILE_NOT_FOUND when the folder of linuxPath exists, else
// ERROR_PATH_NOT_FOUND: what Win32 reports for a name that is not there.
uint32_t NotFoundError(const char* linuxPath);
// SetErrorFromErrno, with ENOENT and ENOTDIR refined by NotFoundError.
void SetErrorForPath(int err, const char* linuxPath);

}  // namespace plat::kernel
