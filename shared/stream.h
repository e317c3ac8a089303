// The stream layer: big-endian 16-bit and 32-bit integers and 32-bit floats,
// and raw blocks of bytes, read from the one open file or from the program's
// private scrap. Both programs compile this reading half; the design program
// adds the writers (files/stream_write.h).
//
// Only one stream is open at a time; its state lives in the globals below.
// File reads come out of a buffer filled in blocks (GetMark counts what it
// still holds as unread); the stream's own calls are the only ones that move
// the position of gFileRef while it is open.
// A read that cannot be completed leaves its destination untouched and sets
// gStreamEnded, which every record loop tests, so a cut-off or damaged file
// can never make a reader act on stale bytes.
#pragma once

#include <windows.h>

#include <cstdint>

// The file that the primitives read or write; HFILE_ERROR when none is open.
extern HFILE gFileRef;
// 1: the primitives read and write gPrivateScrap instead of gFileRef.
extern uint8_t gUsePrivateScrap;
// The private scrap: a heap block (malloc) of gPrivateScrapSize bytes, or none.
extern uint8_t* gPrivateScrap;
extern int32_t gPrivateScrapSize;
// The read or write position in the scrap, in bytes from its start.
extern int32_t gPrivateScrapMark;

// The file header: the version read (every reader branches on it), the
// version the writers write, and the header's second field (never tested).
extern int32_t gReadVersion;
extern int32_t gWriteVersion;
extern int16_t gHeaderWord;

// Set when a read met the end of the data, or a value that the remaining data
// cannot hold; cleared by ResetStreamState. Every read loop ends on it.
extern uint8_t gStreamEnded;
// Set when a write failed (disk full, no memory for the scrap); cleared by
// ResetStreamState.
extern uint8_t gStreamFailed;
// Set by the writing half (files/stream_write.h) while it holds bytes not yet
// written to gFileRef: CloseStreamFile calls it before the close, and a false
// answer makes the close report failure.
extern bool (*gStreamFlush)();

// The design file versions.
inline constexpr int32_t FILE_VERSION_10000 = 10000;
inline constexpr int32_t FILE_VERSION_10300 = 10300;
inline constexpr int32_t FILE_VERSION_10350 = 10350;
inline constexpr int32_t FILE_VERSION_10351 = 10351;

// Record tags of design files, templates, the scrap and the estimator hand-off.
enum : int16_t {
    TAG_LAYER = 100,
    TAG_OBJECT = 200,
    TAG_WALL_CHILD = 201,
    TAG_GROUP_BEGIN = 202,
    TAG_GROUP_END = 203,
    TAG_DECK_CHILD = 204,
    TAG_DIMENSION_TEXT = 300,
    TAG_DIMENSION = 301,
    TAG_END = 400,
};

// ---- Byte order ------------------------------------------------------------
uint16_t SwapShort(uint16_t v);
uint32_t SwapLong(uint32_t v);
// The float whose four bytes are those of v in reverse order.
float SwapFloat(float v);

// ---- Reading ---------------------------------------------------------------
// Clears gStreamEnded and gStreamFailed (at the start of every stream use).
void ResetStreamState();
// Reads n raw bytes. When fewer than n bytes remain, the destination is left
// as it was, gStreamEnded is set and the result is false. n <= 0 reads nothing.
bool ReadSome(void* buffer, int32_t n);
// Big-endian values. A missing destination reads nothing and keeps the
// position; a short read keeps the destination and sets gStreamEnded.
bool ReadShort(int16_t* destination);
bool ReadShort(uint16_t* destination);
bool ReadLong(int32_t* destination);
bool ReadLong(uint32_t* destination);
bool ReadFloat(float* destination);
// The next n bytes where the stream holds them at hand (the file's read-ahead
// block, or the scrap), taken as ReadSome would take them; none, and nothing
// taken, where ReadSome would have to read further or would fail: the
// caller then reads the values one by one. A record read from here has the
// values ReadShort, ReadLong and ReadFloat would have given it.
const uint8_t* TakeStreamBytes(int32_t n);
// Moves n bytes on without keeping them (n <= remaining, else gStreamEnded).
bool SkipSome(int32_t n);
// Moves past the whole pairs of zero bytes that come next: the record loops
// read each as the unknown tag 0 and go on, so a run of zeros (a hole in a
// file) is passed at once instead of one tag at a time. The stream stands
// where the loop would have read its next tag after them.
void SkipZeroShorts();

// The length in bytes of an open file (its position is kept); -1 on failure.
int64_t GetLength(HFILE file);
// The current position in an open file; -1 on failure.
int64_t GetMark(HFILE file);
// The bytes that remain to be read in the current stream (file or scrap).
int64_t GetStreamBytesLeft();
// A count read from the stream is usable when it is not negative and the
// remaining bytes can hold `count` records of at least `recordSize` bytes.
// Otherwise gStreamEnded is set and the result is false.
bool CheckStreamCount(int32_t count, int32_t recordSize);

// The header: the long version into gReadVersion and the short into
// gHeaderWord. False (and both left as they were) when the data ends first.
bool DoReadHeader();

// The longest file that the formats can hold: every count and length in them
// is a 32-bit number.
inline constexpr int64_t STREAM_FILE_LIMIT = INT32_MAX;

// Opens a file for reading (shared deny-write) into gFileRef, closing any
// file still open, and resets the stream state; false when it cannot be
// opened. CloseStreamFile closes it. A file longer than STREAM_FILE_LIMIT
// opens as ended (gStreamEnded), so that no read of it succeeds.
bool OpenStreamFileForRead(const char* path);
// Writes what the writing half still holds, then closes gFileRef; false when
// either failed (a write may not have reached the disk). Nothing happens when
// no file is open.
bool CloseStreamFile();
