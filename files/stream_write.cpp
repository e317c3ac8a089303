// The writing half of the stream layer.
#include "files/stream_write.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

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
    if (!WriteFileNow(sFileBuffer, n)) gStreamFailed = 1;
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
    if (n < 0 || !buffer || gStreamFailed) {
        gStreamFailed = 1;
        return false;
    }
    bool ok = gUsePrivateScrap ? WriteScrap(buffer, n) : WriteFile(buffer, n);
    if (!ok) gStreamFailed = 1;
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

bool CreateStreamFile(const char* path) {
    CloseStreamFile();
    ResetStreamState();
    gUsePrivateScrap = 0;
    sFileBuffered = 0;
    gFileRef = path ? _lcreat(path, 0) : HFILE_ERROR;
    return gFileRef != HFILE_ERROR;
}

namespace {

std::string sReplacedTarget;
std::string sScratchFile;

}  // namespace

bool BeginReplacingFile(const char* target) {
    CloseStreamFile();
    sReplacedTarget = target ? target : "";
    sScratchFile = sReplacedTarget.empty() ? "" : sReplacedTarget + "~";
    if (sScratchFile.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    DeleteFileA(sScratchFile.c_str());
    SetLastError(ERROR_SUCCESS);
    return CreateStreamFile(sScratchFile.c_str());
}

bool FinishReplacingFile(bool written) {
    // A failed write has set the error already; the close and the rename set
    // their own.
    bool ok = !gStreamFailed && written;
    ok = CloseStreamFile() && ok;
    ok =
        ok && MoveFileExA(sScratchFile.c_str(), sReplacedTarget.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) {
        const DWORD error = GetLastError();
        DeleteFileA(sScratchFile.c_str());
        SetLastError(error);
    }
    sReplacedTarget.clear();
    sScratchFile.clear();
    return ok;
}

void FreePrivateScrap() {
    std::free(gPrivateScrap);
    gPrivateScrap = nullptr;
    gPrivateScrapSize = 0;
    gPrivateScrapMark = 0;
}
