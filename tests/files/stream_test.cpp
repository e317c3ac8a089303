// The stream layer: byte order, short reads, the private scrap, checked
// writes and counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "bytes_read.h"
#include "files/stream_write.h"
#include "plat/harness.h"

namespace {

class StreamTest : public ::testing::Test {
protected:
    void TearDown() override {
        CloseStreamFile();
        FreePrivateScrap();
        gUsePrivateScrap = 0;
        ResetStreamState();
    }
    std::string Path(const std::string& name) const { return session.Folder() + "/" + name; }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<uint8_t> Read(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Starts a scrap of its own.
    static void StartScrap() {
        FreePrivateScrap();
        ResetStreamState();
        gUsePrivateScrap = 1;
        gPrivateScrapMark = 0;
    }
    static std::vector<uint8_t> Scrap() {
        return std::vector<uint8_t>(gPrivateScrap, gPrivateScrap + gPrivateScrapSize);
    }
    harness::Session session;
};

TEST_F(StreamTest, ValuesAreStoredMostSignificantByteFirst) {
    EXPECT_EQ(SwapShort(0x00C8), 0xC800);
    EXPECT_EQ(SwapLong(0x0000286F), 0x6F280000u);
    float one = 1.0f;
    uint32_t bits;
    float swapped = SwapFloat(one);
    std::memcpy(&bits, &swapped, 4);
    EXPECT_EQ(bits, 0x0000803Fu);

    ASSERT_TRUE(CreateStreamFile(Path("values").c_str()));
    EXPECT_TRUE(WriteShort(int16_t(200)));
    EXPECT_TRUE(WriteLong(int32_t(10351)));
    EXPECT_TRUE(WriteFloat(1.0f));
    EXPECT_TRUE(WriteShort(int16_t(-1)));
    ASSERT_TRUE(CloseStreamFile());
    const std::vector<uint8_t> want = {0x00, 0xC8, 0x00, 0x00, 0x28, 0x6F,
                                       0x3F, 0x80, 0x00, 0x00, 0xFF, 0xFF};
    EXPECT_EQ(Read("values"), want);

    ASSERT_TRUE(OpenStreamFileForRead(Path("values").c_str()));
    int16_t s = 0;
    int32_t l = 0;
    float f = 0;
    uint16_t u = 0;
    EXPECT_TRUE(ReadShort(&s) && ReadLong(&l) && ReadFloat(&f) && ReadShort(&u));
    EXPECT_EQ(s, 200);
    EXPECT_EQ(l, 10351);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(u, 0xFFFF);
    EXPECT_EQ(GetMark(gFileRef), 12);
    EXPECT_EQ(GetLength(gFileRef), 12);
    EXPECT_EQ(GetMark(gFileRef), 12);  // the length leaves the position alone
}

TEST_F(StreamTest, AShortReadKeepsItsDestinationAndEndsTheData) {
    Write("short", {0x12, 0x34, 0x56});
    ASSERT_TRUE(OpenStreamFileForRead(Path("short").c_str()));
    int16_t first = 0;
    ASSERT_TRUE(ReadShort(&first));
    int16_t value = 0x7777;
    EXPECT_FALSE(ReadShort(&value));  // one byte left
    EXPECT_EQ(value, 0x7777);
    EXPECT_EQ(gStreamEnded, 1);
    // Once ended, nothing more is read.
    uint8_t b = 0;
    EXPECT_FALSE(ReadSome(&b, 1));
}

TEST_F(StreamTest, AMissingDestinationReadsNothing) {
    Write("four", {0, 0, 0, 7, 0, 0, 0, 9});
    ASSERT_TRUE(OpenStreamFileForRead(Path("four").c_str()));
    EXPECT_FALSE(ReadLong(static_cast<int32_t*>(nullptr)));
    EXPECT_EQ(GetMark(gFileRef), 0);
    EXPECT_EQ(gStreamEnded, 0);
    int32_t v = 0;
    EXPECT_TRUE(ReadLong(&v));
    EXPECT_EQ(v, 7);
}

TEST_F(StreamTest, TheHeaderIsLeftAloneWhenTheFileIsTooShort) {
    Write("header", {0, 0, 0x28});
    gReadVersion = 4242;
    ASSERT_TRUE(OpenStreamFileForRead(Path("header").c_str()));
    EXPECT_FALSE(DoReadHeader());
    EXPECT_EQ(gReadVersion, 4242);
    Write("header", {0, 0, 0x28, 0x6E, 0, 2});
    ASSERT_TRUE(OpenStreamFileForRead(Path("header").c_str()));
    EXPECT_TRUE(DoReadHeader());
    EXPECT_EQ(gReadVersion, 10350);
    EXPECT_EQ(gHeaderWord, 2);
}

TEST_F(StreamTest, TheScrapReadsBackWhatWasWrittenAndNothingBeyond) {
    StartScrap();
    ASSERT_TRUE(WriteShort(int16_t(200)));
    ASSERT_TRUE(WriteFloat(-2.5f));
    uint8_t raw[3] = {1, 2, 3};
    ASSERT_TRUE(WriteSome(raw, 3));
    ASSERT_TRUE(WriteShort(int16_t(400)));
    EXPECT_EQ(gPrivateScrapSize, 11);
    EXPECT_EQ(gPrivateScrapMark, 11);
    const std::vector<uint8_t> want = {0x00, 0xC8, 0xC0, 0x20, 0x00, 0x00, 1, 2, 3, 0x01, 0x90};
    EXPECT_EQ(Scrap(), want);

    gPrivateScrapMark = 0;
    ResetStreamState();
    int16_t tag = 0;
    float f = 0;
    uint8_t back[3] = {};
    EXPECT_TRUE(ReadShort(&tag) && ReadFloat(&f) && ReadSome(back, 3));
    EXPECT_EQ(tag, 200);
    EXPECT_EQ(f, -2.5f);
    EXPECT_EQ(GetStreamBytesLeft(), 2);
    EXPECT_TRUE(ReadShort(&tag));
    EXPECT_EQ(tag, 400);  // the end tag is the scrap's last two bytes
    int16_t past = 55;
    EXPECT_FALSE(ReadShort(&past));
    EXPECT_EQ(past, 55);
    EXPECT_EQ(gPrivateScrapMark, 11);
    EXPECT_EQ(gStreamEnded, 1);
}

TEST_F(StreamTest, AFailedWriteIsReportedAndSticks) {
    Write("readonly", {1, 2, 3});
    // Values wait in the buffer: the file refuses them when the close flushes.
    ResetStreamState();
    gFileRef = _lopen(Path("readonly").c_str(), OF_READ);
    ASSERT_NE(gFileRef, HFILE_ERROR);
    EXPECT_TRUE(WriteLong(int32_t(1)));
    EXPECT_FALSE(CloseStreamFile());
    EXPECT_EQ(gStreamFailed, 1);
    // A block larger than the buffer goes to the file at once, and fails at
    // once; later writes fail too, also those the buffer could take.
    ResetStreamState();
    gFileRef = _lopen(Path("readonly").c_str(), OF_READ);
    ASSERT_NE(gFileRef, HFILE_ERROR);
    const std::vector<uint8_t> block(100000, 7);
    EXPECT_FALSE(WriteSome(block.data(), int32_t(block.size())));
    EXPECT_EQ(gStreamFailed, 1);
    EXPECT_FALSE(WriteShort(int16_t(1)));
    CloseStreamFile();
    EXPECT_EQ(gStreamFailed, 1);
    EXPECT_EQ(Read("readonly"), (std::vector<uint8_t>{1, 2, 3}));
}

// Values written one by one reach the file as they were written, in order,
// also past the size of the buffer.
TEST_F(StreamTest, BufferedValuesReachTheFileInOrder) {
    ASSERT_TRUE(CreateStreamFile(Path("many").c_str()));
    std::vector<uint8_t> expected;
    for (int i = 0; i < 40000; ++i) {
        ASSERT_TRUE(WriteShort(uint16_t(i)));
        expected.push_back(uint8_t(i >> 8));
        expected.push_back(uint8_t(i));
        if (i % 9999 == 0) {
            const std::vector<uint8_t> raw(70000, uint8_t(i));
            ASSERT_TRUE(WriteSome(raw.data(), int32_t(raw.size())));
            expected.insert(expected.end(), raw.begin(), raw.end());
        }
    }
    ASSERT_TRUE(CloseStreamFile());
    EXPECT_TRUE(Read("many") == expected);
}

TEST_F(StreamTest, AFileWrittenAgainHoldsOnlyTheNewBytes) {
    Write("old", std::vector<uint8_t>(100, 0xAA));
    ASSERT_TRUE(CreateStreamFile(Path("old").c_str()));
    ASSERT_TRUE(WriteShort(int16_t(400)));
    ASSERT_TRUE(CloseStreamFile());
    EXPECT_EQ(Read("old"), (std::vector<uint8_t>{0x01, 0x90}));
}

// Writes gather in blocks: a device that takes no bytes fails the block that
// filled, and the close fails for the bytes still gathered.
TEST_F(StreamTest, AFullDiskFailsTheBlockOrTheClose) {
    ASSERT_TRUE(CreateStreamFile("/dev/full"));
    EXPECT_TRUE(WriteLong(int32_t(1)));
    EXPECT_FALSE(CloseStreamFile());
    ASSERT_TRUE(CreateStreamFile("/dev/full"));
    const std::vector<uint8_t> block(70000, 7);
    EXPECT_FALSE(WriteSome(block.data(), int32_t(block.size())));
    EXPECT_EQ(gStreamFailed, 1);
    CloseStreamFile();
}

// Reads and skips come out of the read-ahead block at the file's positions.
TEST_F(StreamTest, ReadsAndSkipsKeepTheirPlaceAcrossBlocks) {
    std::vector<uint8_t> bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    Write("big", bytes);
    ASSERT_TRUE(OpenStreamFileForRead(Path("big").c_str()));
    uint8_t b = 0;
    ASSERT_TRUE(ReadSome(&b, 1));
    EXPECT_TRUE(SkipSome(65534));
    EXPECT_EQ(GetMark(gFileRef), 65535);
    ASSERT_TRUE(ReadSome(&b, 1));
    EXPECT_EQ(b, bytes[65535]);
    EXPECT_EQ(GetMark(gFileRef), 65536);
    EXPECT_TRUE(SkipSome(100000));
    EXPECT_EQ(GetMark(gFileRef), 165536);
    EXPECT_EQ(GetStreamBytesLeft(), int32_t(bytes.size()) - 165536);
    ASSERT_TRUE(ReadSome(&b, 1));
    EXPECT_EQ(b, bytes[165536]);
    EXPECT_EQ(GetMark(gFileRef), 165537);
    std::vector<uint8_t> rest(bytes.size() - 165537);
    ASSERT_TRUE(ReadSome(rest.data(), int32_t(rest.size())));
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), bytes.begin() + 165537));
    EXPECT_EQ(GetMark(gFileRef), int32_t(bytes.size()));
    EXPECT_EQ(GetStreamBytesLeft(), 0);
    EXPECT_FALSE(ReadSome(&b, 1));
    EXPECT_EQ(GetLength(gFileRef), int32_t(bytes.size()));
    // A block larger than the read-ahead block, read at a place inside it.
    ASSERT_TRUE(OpenStreamFileForRead(Path("big").c_str()));
    ASSERT_TRUE(SkipSome(10));
    std::vector<uint8_t> large(150000);
    ASSERT_TRUE(ReadSome(large.data(), int32_t(large.size())));
    EXPECT_TRUE(std::equal(large.begin(), large.end(), bytes.begin() + 10));
    EXPECT_EQ(GetMark(gFileRef), 150010);
    EXPECT_EQ(GetStreamBytesLeft(), int32_t(bytes.size()) - 150010);
}

// Values read the same wherever they fall: inside the read-ahead block, or
// across its end.
TEST_F(StreamTest, ValuesReadAlikeAcrossTheEndOfABlock) {
    std::vector<uint8_t> bytes(140001);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 13 + (i >> 8));
    Write("values", bytes);
    for (const size_t lead : {size_t(0), size_t(1), size_t(3)}) {
        ASSERT_TRUE(OpenStreamFileForRead(Path("values").c_str()));
        std::vector<uint8_t> skipped(lead + 1);
        ASSERT_TRUE(ReadSome(skipped.data(), int32_t(lead)));
        size_t at = lead;
        auto be = [&](size_t n) {
            uint32_t v = 0;
            for (size_t i = 0; i < n; ++i) v = (v << 8) | bytes[at + i];
            at += n;
            return v;
        };
        while (at + 6 <= bytes.size()) {
            uint16_t s = 0;
            uint32_t l = 0;
            ASSERT_TRUE(ReadShort(&s));
            ASSERT_EQ(s, be(2)) << "lead " << lead << " at " << at;
            ASSERT_TRUE(ReadLong(&l));
            ASSERT_EQ(l, be(4)) << "lead " << lead << " at " << at;
        }
        uint32_t last = 7;
        if (bytes.size() - at < 4) {
            EXPECT_FALSE(ReadLong(&last));
            EXPECT_EQ(last, 7u) << "a short read leaves its destination";
        }
        CloseStreamFile();
    }
}

TEST_F(StreamTest, CountsAreCheckedAgainstTheBytesLeft) {
    Write("ten", std::vector<uint8_t>(10, 0));
    struct Case {
        int32_t count, size;
        bool ok;
    } cases[] = {{0, 113, true}, {-1, 1, false}, {5, 2, true},          {6, 2, false},
                 {10, 1, true},  {11, 1, false}, {INT32_MIN, 2, false}, {INT32_MAX, 1, false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenStreamFileForRead(Path("ten").c_str()));
        EXPECT_EQ(CheckStreamCount(c.count, c.size), c.ok) << c.count << " of " << c.size;
        EXPECT_EQ(gStreamEnded, c.ok ? 0 : 1);
        CloseStreamFile();
    }
}

}  // namespace

namespace {

// A file of `size` bytes, zeros but for the bytes written at their places;
// what is not written is a hole where the file system keeps holes.
void WriteSparse(const std::string& path, uint64_t size,
                 const std::vector<std::pair<uint64_t, std::vector<uint8_t>>>& pieces) {
    { std::ofstream(path, std::ios::binary); }
    std::filesystem::resize_file(path, size);
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    for (const auto& [at, bytes] : pieces) {
        f.seekp(std::streamoff(at));
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
}

}  // namespace

// A run of zeros passes a hole in the file without reading it, to where the
// run ends: in data after the hole (an odd zero before it pairing with the
// data's first byte, as it would with zeros read), or at the file's end.
// Zeros on disk before and after the hole count with it.
TEST_F(StreamTest, ARunOfZerosPassesAHoleWithoutReadingIt) {
    constexpr uint64_t G = 1ull << 30;
    const std::vector<uint8_t> stored(100000, 0);  // zeros on disk, over a block's end
    struct Case {
        const char* what;
        uint64_t size;
        std::vector<std::pair<uint64_t, std::vector<uint8_t>>> pieces;
        int32_t next;  // the short read after the run; -1 none
        int64_t mark;  // the place after it
    } cases[] = {
        {"data at an even place", G + 4, {{G, {0x12, 0x34, 0x56, 0x78}}}, 0x1234, int64_t(G) + 2},
        {"data at an odd place", G + 3, {{G + 1, {0x12, 0x34}}}, 0x0012, int64_t(G) + 2},
        {"zeros on disk, a hole, data",
         G + 2,
         {{0, stored}, {G, {0xAB, 0xCD}}},
         0xABCD,
         int64_t(G) + 2},
        {"a hole to the end", G, {}, -1, -1},
        {"an odd hole to the end", G + 1, {}, -1, -1},
        {"a hole, then zeros on disk to the end", G + 100000, {{G, stored}}, -1, -1},
    };
    for (const Case& c : cases) {
        const std::string path = Path("sparse");
        WriteSparse(path, c.size, c.pieces);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        if (uint64_t(st.st_blocks) * 512 >= c.size)
            GTEST_SKIP() << "the file system keeps no holes";
        ASSERT_TRUE(OpenStreamFileForRead(path.c_str())) << c.what;
        const uint64_t read = BytesReadByProcess();
        SkipZeroShorts();
        uint16_t v = 0;
        const bool got = ReadShort(&v);
        EXPECT_LT(BytesReadByProcess() - read, 16u << 20) << c.what << ": the hole was read";
        EXPECT_EQ(got, c.next >= 0) << c.what;
        if (got) {
            EXPECT_EQ(v, uint16_t(c.next)) << c.what;
        }
        EXPECT_EQ(gStreamEnded != 0, c.next < 0) << c.what;
        if (got) {
            EXPECT_EQ(GetMark(gFileRef), c.mark) << c.what;
        }
        CloseStreamFile();
        ResetStreamState();
        std::filesystem::remove(path);
    }
}
