// The writing half of the stream layer.
#include "files/stream_write.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "plat/replace_file.h"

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

bool BeginReplacingFile(const char* target, bool dropKept) {
    CloseStreamFile();
    if (!target || !*target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const HANDLE made =
        plat::CreateReplacement(target, dropKept ? plat::KeptCopy::Goes : plat::KeptCopy::Stays);
    if (made == INVALID_HANDLE_VALUE) return false;
    // The scratch file's handle is also its HFILE, which the stream layer
    // writes.
    AdoptStreamFile(HFILE(reinterpret_cast<INT_PTR>(made)));
    SetLastError(ERROR_SUCCESS);
    return true;
}

bool FinishReplacingFile(bool written) {
    // The buffered bytes go to the scratch file, which stays open: the
    // layer renames it before the handle closes.
    gStreamFlush = nullptr;
    if (gFileRef != HFILE_ERROR && !gStreamFailed) FlushFileBuffer();
    const HFILE file = std::exchange(gFileRef, HFILE_ERROR);
    if (file == HFILE_ERROR) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    if (gStreamFailed || !written) {
        // The first write that failed tells why. Closed without its commit,
        // the scratch file goes and the target stays as it was.
        const DWORD error = gStreamFailed ? sWriteError : ERROR_SUCCESS;
        _lclose(file);
        SetLastError(error);
        return false;
    }
    // The commit's error when it fails: the flush, the rename, the folder.
    return plat::CommitReplacement(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file))) != FALSE;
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
