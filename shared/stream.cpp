// The reading half of the stream layer.
#include "shared/stream.h"

#include <algorithm>
#include <cstring>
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

// The open file's bytes pass through one buffer, so that the small fields of
// a record cost no system call each: a file opened for reading is read ahead
// in blocks, and a file whose writes are buffered gathers them until the
// block is full or the file is closed.
constexpr size_t kFileBlock = 64 * 1024;

enum class FileMode { Direct, Read, Write };

struct FileBuffer {
    FileMode mode = FileMode::Direct;
    std::vector<uint8_t> bytes;  // read ahead, or written and not passed on
    size_t at = 0;               // reads: the next byte of `bytes` to take
    int32_t length = 0;          // reads: the file's length
    int32_t filePos = 0;         // reads: the file's own position
};

FileBuffer sFile;

void ForgetFileBuffer() {
    sFile.mode = FileMode::Direct;
    sFile.bytes.clear();
    sFile.at = 0;
}

size_t BufferedLeft() {
    return sFile.mode == FileMode::Read ? sFile.bytes.size() - sFile.at : 0;
}

// Hands the written bytes gathered so far to the file.
bool FlushWrites() {
    if (sFile.mode != FileMode::Write || sFile.bytes.empty()) return true;
    const UINT n = UINT(sFile.bytes.size());
    const UINT done = _lwrite(gFileRef, reinterpret_cast<const char*>(sFile.bytes.data()), n);
    sFile.bytes.clear();
    return done != UINT(HFILE_ERROR) && done == n;
}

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

// Reads n bytes out of the read-ahead block, refilling it from the file; a
// short read takes nothing.
bool ReadBuffered(void* buffer, int32_t n) {
    if (BufferedLeft() < size_t(n)) {
        sFile.bytes.erase(sFile.bytes.begin(), sFile.bytes.begin() + std::ptrdiff_t(sFile.at));
        sFile.at = 0;
        const size_t have = sFile.bytes.size();
        const size_t want = std::max(kFileBlock, size_t(n) - have);
        sFile.bytes.resize(have + want);
        const UINT got = _lread(gFileRef, sFile.bytes.data() + have, UINT(want));
        const size_t read = got == UINT(HFILE_ERROR) ? 0 : got;
        sFile.bytes.resize(have + read);
        sFile.filePos += int32_t(read);
        if (sFile.bytes.size() < size_t(n)) return false;
    }
    std::memcpy(buffer, sFile.bytes.data() + sFile.at, size_t(n));
    sFile.at += size_t(n);
    return true;
}

// Reads n bytes of the file into a scratch buffer first, so that a short read
// leaves the destination as it was.
bool ReadFile(void* buffer, int32_t n) {
    if (gFileRef == HFILE_ERROR) return false;
    if (sFile.mode == FileMode::Read) return ReadBuffered(buffer, n);
    uint8_t small[16];
    std::vector<uint8_t> large;
    uint8_t* scratch = small;
    if (size_t(n) > sizeof small) {
        large.resize(size_t(n));
        scratch = large.data();
    }
    UINT got = _lread(gFileRef, scratch, UINT(n));
    if (got == UINT(HFILE_ERROR) || got != UINT(n)) return false;
    std::memcpy(buffer, scratch, size_t(n));
    return true;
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
    if (!ReadSome(b, 2)) return false;
    *destination = uint16_t(BigEndian(b, 2));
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
    if (!ReadSome(b, 4)) return false;
    *destination = BigEndian(b, 4);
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

bool SkipSome(int32_t n) {
    if (n == 0) return true;
    if (!CheckStreamCount(n, 1)) return false;
    if (gUsePrivateScrap) {
        gPrivateScrapMark += n;
        return true;
    }
    const size_t buffered = BufferedLeft();
    if (buffered >= size_t(n)) {
        sFile.at += size_t(n);
        return true;
    }
    const LONG moved = _llseek(gFileRef, n - int32_t(buffered), FILE_CURRENT);
    if (moved == HFILE_ERROR) {
        gStreamEnded = 1;
        return false;
    }
    if (sFile.mode == FileMode::Read) {
        sFile.bytes.clear();
        sFile.at = 0;
        sFile.filePos = moved;
    }
    return true;
}

int32_t GetLength(HFILE file) {
    LONG here = _llseek(file, 0, FILE_CURRENT);
    if (here == HFILE_ERROR) return -1;
    LONG end = _llseek(file, 0, FILE_END);
    _llseek(file, here, FILE_BEGIN);
    return end;
}

int32_t GetMark(HFILE file) {
    // The bytes read ahead are still ahead of the stream.
    if (file == gFileRef && sFile.mode == FileMode::Read && file != HFILE_ERROR)
        return sFile.filePos - int32_t(BufferedLeft());
    if (file == gFileRef && sFile.mode == FileMode::Write && !FlushWrites()) {
        gStreamFailed = 1;
        return -1;
    }
    return _llseek(file, 0, FILE_CURRENT);
}

int32_t GetStreamBytesLeft() {
    if (gUsePrivateScrap) {
        if (!gPrivateScrap || gPrivateScrapMark < 0 || gPrivateScrapMark > gPrivateScrapSize) {
            return 0;
        }
        return gPrivateScrapSize - gPrivateScrapMark;
    }
    if (sFile.mode == FileMode::Read) {
        const int32_t mark = GetMark(gFileRef);
        return mark > sFile.length ? 0 : sFile.length - mark;
    }
    int32_t length = GetLength(gFileRef);
    int32_t mark = GetMark(gFileRef);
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
    const int32_t length = GetLength(gFileRef);
    if (length >= 0) {
        sFile.mode = FileMode::Read;
        sFile.length = length;
        sFile.filePos = 0;
    }
    return true;
}

void BufferStreamWrites() {
    ForgetFileBuffer();
    if (gFileRef != HFILE_ERROR) sFile.mode = FileMode::Write;
}

bool WriteStreamFile(const void* buffer, int32_t n) {
    if (gFileRef == HFILE_ERROR || n < 0) return false;
    if (sFile.mode != FileMode::Write) {
        const UINT done = _lwrite(gFileRef, static_cast<const char*>(buffer), UINT(n));
        return done != UINT(HFILE_ERROR) && done == UINT(n);
    }
    const auto* p = static_cast<const uint8_t*>(buffer);
    sFile.bytes.insert(sFile.bytes.end(), p, p + n);
    return sFile.bytes.size() < kFileBlock || FlushWrites();
}

bool CloseStreamFile() {
    if (gFileRef == HFILE_ERROR) {
        ForgetFileBuffer();
        return true;
    }
    const bool flushed = FlushWrites();
    ForgetFileBuffer();
    HFILE file = gFileRef;
    gFileRef = HFILE_ERROR;
    return _lclose(file) != HFILE_ERROR && flushed;
}
