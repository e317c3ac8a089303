// The writing half of the stream layer.
#include "files/stream_write.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The system's error of the write that failed first, while gStreamFailed is
// set: later calls (the drawing that goes on around an export, the close)
// set errors of their own.
DWORD sWriteError = ERROR_SUCCESS;

void FailStream(DWORD error) {
    if (!gStreamFailed) sWriteError = error;
    gStreamFailed = 1;
}

bool WriteScrap(const void* buffer, int32_t n) {
    if (gPrivateScrapMark < 0 || gPrivateScrapMark > gPrivateScrapSize ||
        n > INT32_MAX - gPrivateScrapMark) {
        FreePrivateScrap();
        return false;
    }
    const int32_t end = gPrivateScrapMark + n;
    if (end > gPrivateScrapSize) {
        void* grown = std::realloc(gPrivateScrap, size_t(end));
        if (!grown) {
            FreePrivateScrap();
            return false;
        }
        gPrivateScrap = static_cast<uint8_t*>(grown);
        std::memset(gPrivateScrap + gPrivateScrapSize, 0, size_t(end - gPrivateScrapSize));
        gPrivateScrapSize = end;
    }
    std::memcpy(gPrivateScrap + gPrivateScrapMark, buffer, size_t(n));
    gPrivateScrapMark = end;
    return true;
}

// File writes gather in a buffer and go to the file in blocks: a design is
// thousands of values of 2 and 4 bytes.
constexpr int32_t kFileBufferSize = 64 * 1024;
uint8_t sFileBuffer[kFileBufferSize];
int32_t sFileBuffered = 0;

bool WriteFileNow(const void* buffer, int32_t n) {
    if (gFileRef == HFILE_ERROR) return false;
    UINT done = _lwrite(gFileRef, static_cast<const char*>(buffer), UINT(n));
    return done != UINT(HFILE_ERROR) && done == UINT(n);
}

// Writes the buffered bytes; a failure sets gStreamFailed.
bool FlushFileBuffer() {
    const int32_t n = sFileBuffered;
    sFileBuffered = 0;
    if (n == 0) return !gStreamFailed;
    if (!WriteFileNow(sFileBuffer, n)) FailStream(GetLastError());
    return !gStreamFailed;
}

bool WriteFile(const void* buffer, int32_t n) {
    if (gFileRef == HFILE_ERROR) return false;
    if (n > kFileBufferSize - sFileBuffered && !FlushFileBuffer()) return false;
    if (n >= kFileBufferSize) return WriteFileNow(buffer, n);
    std::memcpy(sFileBuffer + sFileBuffered, buffer, size_t(n));
    sFileBuffered += n;
    gStreamFlush = FlushFileBuffer;
    return true;
}

bool PutBigEndian(uint32_t v, int n) {
    uint8_t b[4];
    for (int i = 0; i < n; ++i) b[i] = uint8_t(v >> (8 * (n - 1 - i)));
    return WriteSome(b, n);
}

}  // namespace

bool WriteSome(const void* buffer, int32_t n) {
    if (n == 0) return !gStreamFailed;
    if (gStreamFailed) return false;
    if (n < 0 || !buffer) {
        FailStream(ERROR_INVALID_PARAMETER);
        return false;
    }
    bool ok = gUsePrivateScrap ? WriteScrap(buffer, n) : WriteFile(buffer, n);
    if (!ok) FailStream(gUsePrivateScrap ? DWORD(ERROR_NOT_ENOUGH_MEMORY) : GetLastError());
    return ok;
}

bool WriteShort(uint16_t v) {
    return PutBigEndian(v, 2);
}
bool WriteShort(int16_t v) {
    return PutBigEndian(uint16_t(v), 2);
}
bool WriteLong(uint32_t v) {
    return PutBigEndian(v, 4);
}
bool WriteLong(int32_t v) {
    return PutBigEndian(uint32_t(v), 4);
}

bool WriteFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return PutBigEndian(bits, 4);
}

bool DoWriteHeader() {
    bool ok = WriteLong(gWriteVersion);
    return WriteShort(int16_t(2)) && ok;
}

namespace {

// The open file becomes the stream file, with a fresh stream state.
void AdoptStreamFile(HFILE file) {
    ResetStreamState();
    gUsePrivateScrap = 0;
    sFileBuffered = 0;
    sWriteError = ERROR_SUCCESS;
    gFileRef = file;
}

}  // namespace

bool CreateStreamFile(const char* path) {
    CloseStreamFile();
    AdoptStreamFile(path ? _lcreat(path, 0) : HFILE_ERROR);
    return gFileRef != HFILE_ERROR;
}

namespace {

std::string sReplacedTarget;
std::string sScratchFile;

HANDLE HandleOf(HFILE file) {
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file));
}

// The path of the file that an open file is, every link on the way
// resolved; `fallback` when the system cannot tell.
std::string FinalPath(HFILE file, const char* fallback) {
    char path[MAX_PATH] = {};
    const DWORD n = GetFinalPathNameByHandleA(HandleOf(file), path, sizeof path, 0);
    return n > 0 && n < sizeof path ? std::string(path, n) : std::string(fallback);
}

}  // namespace

bool BeginReplacingFile(const char* target) {
    CloseStreamFile();
    sReplacedTarget.clear();
    sScratchFile.clear();
    if (!target || !*target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // The file that the target names, through its links: the new file takes
    // its place there, so that a link stays a link and goes on naming it.
    const HFILE existing = _lopen(target, OF_READ | OF_SHARE_DENY_NONE);
    sReplacedTarget = existing != HFILE_ERROR ? FinalPath(existing, target) : target;
    // A read-only file is not replaced; it is refused before anything is made.
    const DWORD attributes = GetFileAttributesA(sReplacedTarget.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        if (existing != HFILE_ERROR) _lclose(existing);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    sScratchFile = sReplacedTarget + "~";
    DeleteFileA(sScratchFile.c_str());
    // The scratch file is made with the target's mode, owner and group from
    // the start (the target as template), so that what it holds is never open
    // to more users than the target is, and the file that replaces the
    // target keeps them.
    const HANDLE made =
        CreateFileA(sScratchFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, existing != HFILE_ERROR ? HandleOf(existing) : nullptr);
    const DWORD error = GetLastError();
    if (existing != HFILE_ERROR) _lclose(existing);
    if (made == INVALID_HANDLE_VALUE) {
        SetLastError(error);
        return false;
    }
    // The file's handle is also its HFILE, which the stream layer writes.
    AdoptStreamFile(HFILE(reinterpret_cast<INT_PTR>(made)));
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool FinishReplacingFile(bool written) {
    // The first write that failed tells why; else the close or the rename.
    DWORD error = gStreamFailed ? sWriteError : ERROR_SUCCESS;
    bool ok = !gStreamFailed && written;
    const bool closed = CloseStreamFile();
    if (!closed && error == ERROR_SUCCESS) error = gStreamFailed ? sWriteError : GetLastError();
    ok = ok && closed;
    if (ok &&
        !MoveFileExA(sScratchFile.c_str(), sReplacedTarget.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        DeleteFileA(sScratchFile.c_str());
        SetLastError(error);
    }
    sReplacedTarget.clear();
    sScratchFile.clear();
    return ok;
}

DWORD StreamWriteError() {
    return gStreamFailed ? sWriteError : ERROR_SUCCESS;
}

void FreePrivateScrap() {
    std::free(gPrivateScrap);
    gPrivateScrap = nullptr;
    gPrivateScrapSize = 0;
    gPrivateScrapMark = 0;
}
