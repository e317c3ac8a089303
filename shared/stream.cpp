// The reading half of the stream layer.
#include "shared/stream.h"

#include <cstring>
#include <utility>
#include <vector>

HFILE gFileRef = HFILE_ERROR;
uint8_t gUsePrivateScrap = 0;
uint8_t* gPrivateScrap = nullptr;
int32_t gPrivateScrapSize = 0;
int32_t gPrivateScrapMark = 0;
int32_t gReadVersion = 0;
int32_t gWriteVersion = FILE_VERSION_10351;
int16_t gHeaderWord = 0;
uint8_t gStreamEnded = 0;
uint8_t gStreamFailed = 0;
bool (*gStreamFlush)() = nullptr;

uint16_t SwapShort(uint16_t v) {
    return uint16_t((v << 8) | (v >> 8));
}

uint32_t SwapLong(uint32_t v) {
    return (v << 24) | ((v << 8) & 0x00FF0000u) | ((v >> 8) & 0x0000FF00u) | (v >> 24);
}

float SwapFloat(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    bits = SwapLong(bits);
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

void ResetStreamState() {
    gStreamEnded = 0;
    gStreamFailed = 0;
}

namespace {

// Copies n bytes out of the scrap, or nothing when fewer remain.
bool ReadScrap(void* buffer, int32_t n) {
    if (!gPrivateScrap || gPrivateScrapMark < 0 || gPrivateScrapMark > gPrivateScrapSize ||
        n > gPrivateScrapSize - gPrivateScrapMark) {
        return false;
    }
    std::memcpy(buffer, gPrivateScrap + gPrivateScrapMark, size_t(n));
    gPrivateScrapMark += n;
    return true;
}

// File reads come out of a buffer filled in blocks: a design is thousands of
// values of 2 and 4 bytes. The buffer holds bytes of sReadFile that lie
// before the file's own position; sReadAt is the next one to hand out.
constexpr int32_t kReadBufferSize = 64 * 1024;
uint8_t sReadBuffer[kReadBufferSize];
int32_t sReadAt = 0;
int32_t sReadEnd = 0;
HFILE sReadFile = HFILE_ERROR;

// The length of the file opened for reading, taken once at the open, and the
// file's own position, followed as the stream reads and skips: the count
// checks ask for what remains at every count, and asking the system for the
// position each time would be a seek per object. Both are 64-bit, whatever
// the file's size.
int64_t sReadLength = -1;
int64_t sFilePosition = -1;

HANDLE HandleOf(HFILE file) {
    return reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file));
}

// The file's position moved by `by` bytes (0: where it is); -1 on failure.
int64_t MoveFilePosition(HFILE file, int64_t by) {
    LONG high = LONG(by >> 32);
    const DWORD low = SetFilePointer(HandleOf(file), LONG(uint32_t(by)), &high, FILE_CURRENT);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) return -1;
    return int64_t((uint64_t(uint32_t(high)) << 32) | low);
}

int64_t FileLength(HFILE file) {
    DWORD high = 0;
    const DWORD low = GetFileSize(HandleOf(file), &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) return -1;
    return int64_t((uint64_t(high) << 32) | low);
}

// Where the file's next bytes that may not be zero begin, at `from` or
// after it: the end of a hole that starts there (a stretch of zeros the
// file system keeps without storing it), the file's end when the hole goes
// on to it, `from` itself when the file holds data there or cannot tell.
int64_t NextDataAt(HFILE file, int64_t from) {
    const int64_t length = FileLength(file);
    if (from < 0 || length <= from) return from;
    FILE_ALLOCATED_RANGE_BUFFER query{}, range{};
    query.FileOffset.QuadPart = from;
    query.Length.QuadPart = length - from;
    DWORD got = 0;
    if (!DeviceIoControl(HandleOf(file), FSCTL_QUERY_ALLOCATED_RANGES, &query, sizeof query, &range,
                         sizeof range, &got, nullptr) &&
        GetLastError() != ERROR_MORE_DATA) {
        return from;
    }
    if (got < sizeof range) return length;
    return range.FileOffset.QuadPart > from ? range.FileOffset.QuadPart : from;
}

void DropReadBuffer() {
    sReadAt = sReadEnd = 0;
}

void ForgetReadFile() {
    DropReadBuffer();
    sReadFile = HFILE_ERROR;
    sReadLength = -1;
    sFilePosition = -1;
}

// The stream's file from its first read, with its length and position asked
// once.
void AdoptReadFile() {
    ForgetReadFile();
    sReadFile = gFileRef;
    sFilePosition = MoveFilePosition(gFileRef, 0);
    sReadLength = FileLength(gFileRef);
}

void Advance(UINT got) {
    if (got != UINT(HFILE_ERROR) && sFilePosition >= 0) sFilePosition += got;
}

// The length of the run of zero bytes that starts at p, at most n.
int32_t ZeroRun(const uint8_t* p, int32_t n) {
    static const uint8_t kZeros[4096] = {};
    int32_t run = 0;
    while (n - run >= int32_t(sizeof kZeros) && std::memcmp(p + run, kZeros, sizeof kZeros) == 0)
        run += int32_t(sizeof kZeros);
    while (run < n && p[run] == 0) ++run;
    return run;
}

int32_t Buffered(HFILE file) {
    return file == sReadFile ? sReadEnd - sReadAt : 0;
}

// Reads n bytes of the file, or none when fewer remain: a short read leaves
// the destination as it was (and the position at the end of the file).
bool ReadFile(void* buffer, int32_t n) {
    if (gFileRef == HFILE_ERROR) return false;
    if (sReadFile != gFileRef) AdoptReadFile();
    if (n > kReadBufferSize - sReadAt) {
        // Keep what is left at the front, so that n bytes can follow it.
        std::memmove(sReadBuffer, sReadBuffer + sReadAt, size_t(sReadEnd - sReadAt));
        sReadEnd -= sReadAt;
        sReadAt = 0;
    }
    if (n > kReadBufferSize) {
        // A block larger than the buffer: what is buffered, then the rest.
        std::vector<uint8_t> scratch(static_cast<size_t>(n));
        const int32_t have = sReadEnd;
        std::memcpy(scratch.data(), sReadBuffer, size_t(have));
        sReadEnd = 0;
        UINT got = _lread(gFileRef, scratch.data() + have, UINT(n - have));
        Advance(got);
        if (got == UINT(HFILE_ERROR) || got != UINT(n - have)) return false;
        std::memcpy(buffer, scratch.data(), size_t(n));
        return true;
    }
    while (sReadEnd - sReadAt < n) {
        UINT got = _lread(gFileRef, sReadBuffer + sReadEnd, UINT(kReadBufferSize - sReadEnd));
        Advance(got);
        if (got == UINT(HFILE_ERROR) || got == 0) {
            sReadAt = sReadEnd;  // the bytes left are consumed, as a short read does
            return false;
        }
        sReadEnd += int32_t(got);
    }
    std::memcpy(buffer, sReadBuffer + sReadAt, size_t(n));
    sReadAt += n;
    return true;
}

// The next n bytes where the read-ahead block holds them all, taken as
// ReadSome would take them; null when ReadSome has to look further (the
// scrap, the end of the block, no file, a stream that ended). Most values of
// a file come straight from here.
const uint8_t* TakeBuffered(int32_t n) {
    if (gUsePrivateScrap || gStreamEnded || gFileRef == HFILE_ERROR || sReadFile != gFileRef ||
        sReadEnd - sReadAt < n) {
        return nullptr;
    }
    const uint8_t* bytes = sReadBuffer + sReadAt;
    sReadAt += n;
    return bytes;
}

uint32_t BigEndian(const uint8_t* b, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[i];
    return v;
}

}  // namespace

bool ReadSome(void* buffer, int32_t n) {
    if (n == 0) return true;
    if (n < 0) {
        gStreamEnded = 1;
        return false;
    }
    if (!buffer || gStreamEnded) {
        gStreamEnded = 1;
        return false;
    }
    bool ok = gUsePrivateScrap ? ReadScrap(buffer, n) : ReadFile(buffer, n);
    if (!ok) gStreamEnded = 1;
    return ok;
}

bool ReadShort(uint16_t* destination) {
    if (!destination) return false;
    uint8_t b[2];
    const uint8_t* p = TakeBuffered(2);
    if (!p) {
        if (!ReadSome(b, 2)) return false;
        p = b;
    }
    *destination = uint16_t((p[0] << 8) | p[1]);
    return true;
}

bool ReadShort(int16_t* destination) {
    if (!destination) return false;
    uint16_t v;
    if (!ReadShort(&v)) return false;
    *destination = int16_t(v);
    return true;
}

bool ReadLong(uint32_t* destination) {
    if (!destination) return false;
    uint8_t b[4];
    const uint8_t* p = TakeBuffered(4);
    if (!p) {
        if (!ReadSome(b, 4)) return false;
        p = b;
    }
    *destination = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    return true;
}

bool ReadLong(int32_t* destination) {
    if (!destination) return false;
    uint32_t v;
    if (!ReadLong(&v)) return false;
    *destination = int32_t(v);
    return true;
}

bool ReadFloat(float* destination) {
    if (!destination) return false;
    uint32_t bits;
    if (!ReadLong(&bits)) return false;
    std::memcpy(destination, &bits, sizeof bits);
    return true;
}

const uint8_t* TakeStreamBytes(int32_t n) {
    if (n <= 0 || gStreamEnded) return nullptr;
    if (!gUsePrivateScrap) return TakeBuffered(n);
    if (!gPrivateScrap || gPrivateScrapMark < 0 || gPrivateScrapMark > gPrivateScrapSize ||
        n > gPrivateScrapSize - gPrivateScrapMark) {
        return nullptr;
    }
    const uint8_t* bytes = gPrivateScrap + gPrivateScrapMark;
    gPrivateScrapMark += n;
    return bytes;
}

bool SkipSome(int32_t n) {
    if (n == 0) return true;
    if (!CheckStreamCount(n, 1)) return false;
    if (gUsePrivateScrap) {
        gPrivateScrapMark += n;
        return true;
    }
    const int32_t buffered = Buffered(gFileRef);
    if (n <= buffered) {
        sReadAt += n;
        return true;
    }
    DropReadBuffer();
    const int64_t at = MoveFilePosition(gFileRef, n - buffered);
    if (gFileRef == sReadFile) sFilePosition = at;
    if (at < 0) {
        gStreamEnded = 1;
        return false;
    }
    return true;
}

void SkipZeroShorts() {
    if (gStreamEnded) return;
    if (gUsePrivateScrap) {
        if (!gPrivateScrap || gPrivateScrapMark < 0 || gPrivateScrapMark > gPrivateScrapSize)
            return;
        const int32_t run =
            ZeroRun(gPrivateScrap + gPrivateScrapMark, gPrivateScrapSize - gPrivateScrapMark);
        gPrivateScrapMark += run & ~1;
        return;
    }
    if (gFileRef == HFILE_ERROR) return;
    if (sReadFile != gFileRef) AdoptReadFile();
    for (;;) {
        const int32_t held = sReadEnd - sReadAt;
        const int32_t run = ZeroRun(sReadBuffer + sReadAt, held);
        sReadAt += run & ~1;
        if (run < held) return;  // a byte that is not zero ends the run
        // The run goes on to the end of what is held: the odd byte left (a
        // zero whose pair is not read yet) moves to the front, and the next
        // block follows it.
        int32_t left = sReadEnd - sReadAt;
        std::memmove(sReadBuffer, sReadBuffer + sReadAt, size_t(left));
        sReadAt = 0;
        sReadEnd = left;
        // A hole from here on is zeros too: passed by a seek to its end, not
        // read. Its pairs go with the odd byte held; a byte left over from
        // them is held as that byte was.
        const int64_t at = sFilePosition;
        const int64_t data = at >= 0 ? NextDataAt(gFileRef, at) : at;
        if (data > at) {
            const int64_t moved = MoveFilePosition(gFileRef, data - at);
            sFilePosition = moved;
            if (moved != data) {
                gStreamEnded = 1;  // the stream stands at no known place
                return;
            }
            left = int32_t((left + (data - at)) & 1);
            sReadBuffer[0] = 0;
            sReadEnd = left;
        }
        const UINT got = _lread(gFileRef, sReadBuffer + left, UINT(kReadBufferSize - left));
        Advance(got);
        if (got == UINT(HFILE_ERROR) || got == 0) return;
        sReadEnd += int32_t(got);
    }
}

int64_t GetLength(HFILE file) {
    return FileLength(file);
}

int64_t GetMark(HFILE file) {
    if (file == sReadFile && sFilePosition >= 0) return sFilePosition - Buffered(file);
    const int64_t here = MoveFilePosition(file, 0);
    return here < 0 ? -1 : here - Buffered(file);
}

int64_t GetStreamBytesLeft() {
    if (gUsePrivateScrap) {
        if (!gPrivateScrap || gPrivateScrapMark < 0 || gPrivateScrapMark > gPrivateScrapSize) {
            return 0;
        }
        return gPrivateScrapSize - gPrivateScrapMark;
    }
    const int64_t length =
        sReadFile == gFileRef && sReadLength >= 0 ? sReadLength : GetLength(gFileRef);
    const int64_t mark = GetMark(gFileRef);
    if (length < 0 || mark < 0 || mark > length) return 0;
    return length - mark;
}

bool CheckStreamCount(int32_t count, int32_t recordSize) {
    if (recordSize < 1) recordSize = 1;
    if (count < 0 || gStreamEnded || count > GetStreamBytesLeft() / recordSize) {
        gStreamEnded = 1;
        return false;
    }
    return true;
}

bool DoReadHeader() {
    uint8_t b[6];
    if (!ReadSome(b, 6)) return false;
    gReadVersion = int32_t(BigEndian(b, 4));
    gHeaderWord = int16_t(BigEndian(b + 4, 2));
    return true;
}

bool OpenStreamFileForRead(const char* path) {
    CloseStreamFile();
    ResetStreamState();
    gUsePrivateScrap = 0;
    gFileRef = path ? _lopen(path, OF_READ | OF_SHARE_DENY_WRITE) : HFILE_ERROR;
    if (gFileRef == HFILE_ERROR) return false;
    AdoptReadFile();
    // No file of the formats is that long: it reads as one that ends at
    // once, so its reader refuses it as damaged before reading any of it.
    if (sReadLength > STREAM_FILE_LIMIT) gStreamEnded = 1;
    return true;
}

bool CloseStreamFile() {
    ForgetReadFile();
    bool (*flush)() = std::exchange(gStreamFlush, nullptr);
    if (gFileRef == HFILE_ERROR) return true;
    const bool flushed = !flush || flush();
    HFILE file = gFileRef;
    gFileRef = HFILE_ERROR;
    const bool closed = _lclose(file) != HFILE_ERROR;
    return flushed && closed;
}
