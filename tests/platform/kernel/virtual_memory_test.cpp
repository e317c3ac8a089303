/*
 * Checks how VirtualAlloc and VirtualFree reserve, commit, decommit and release address space. The
 * tests write marker bytes and read them back: a page that kept its marker was left alone, and one
 * that reads as zero was committed afresh. Failures are checked by result and last error together,
 * forbidden access by a process that must die, and large pages by reading the system's own list of
 * mappings. The tests release their reservations at the end with a size of zero.
 */
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

constexpr SIZE_T kPage = 4096;
// Reservations start on multiples of 64 KiB, which is 16 pages; commits work in single pages.
constexpr uintptr_t kGranularity = 64 * 1024;
constexpr SIZE_T kLargePage = SIZE_T(2) << 20;

uintptr_t At(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

bool AllZero(const char* p, SIZE_T n) {
    for (SIZE_T i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// The flags of the system's mapping that holds `p` (smaps' VmFlags), or ""
// when there is none.
std::string MappingFlags(const void* p) {
    // The listing gives each mapping a header line with its address range, followed by attribute
    // lines. A header sets whether p lies inside, with the end exclusive, and the next VmFlags
    // line then belongs to that mapping. Some attribute names also begin with a hex digit, such as
    // the A of AnonHugePages, so the dash is checked too.
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool in = false;
    while (std::getline(smaps, line)) {
        uintptr_t start, end;
        char dash;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-')
            in = start <= At(p) && At(p) < end;
        else if (in && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return "";
}

}  // namespace

TEST(VirtualMemory, ReservedPagesAreCommittedAndDecommittedInParts) {
    char* base = static_cast<char*>(VirtualAlloc(nullptr, 16 * kPage, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(At(base) % kGranularity, 0u) << "a reservation starts on the granularity";

    // A commit covers every page the range touches and returns the first.
    char* part =
        static_cast<char*>(VirtualAlloc(base + 2 * kPage + 100, kPage, MEM_COMMIT, PAGE_READWRITE));
    // The range runs from byte 8292 up to 12388 of the reservation. Page 3 starts at 12288, so the
    // single page asked for touches pages 2 and 3, and both are committed.
    ASSERT_EQ(part, base + 2 * kPage);
    EXPECT_TRUE(AllZero(part, 2 * kPage)) << "committed memory reads as zero";
    memset(part, 'x', 2 * kPage);

    // Committing committed pages keeps what they hold.
    EXPECT_EQ(VirtualAlloc(base, 8 * kPage, MEM_COMMIT, PAGE_READWRITE), base);
    EXPECT_EQ(part[0], 'x');
    EXPECT_EQ(part[2 * kPage - 1], 'x');

    // A decommit drops the contents; committed again, the pages are zero.
    EXPECT_TRUE(VirtualFree(part, kPage, MEM_DECOMMIT));
    ASSERT_EQ(VirtualAlloc(part, kPage, MEM_COMMIT, PAGE_READWRITE), part);
    EXPECT_TRUE(AllZero(part, kPage));
    EXPECT_EQ(part[kPage], 'x') << "the next page was not decommitted";

    // Without a size, the whole reservation that starts at the address.
    EXPECT_TRUE(VirtualFree(base, 0, MEM_DECOMMIT));
    // Read-only is enough for the check that follows. Page 3 still held 'x' before the decommit
    // without a size, so finding zeros everywhere shows that it reached the whole reservation.
    ASSERT_EQ(VirtualAlloc(base, 16 * kPage, MEM_COMMIT, PAGE_READONLY), base);
    EXPECT_TRUE(AllZero(base, 16 * kPage));
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(VirtualMemory, ACommitWithoutAnAddressReservesToo) {
    // 3 * 4096 + 1 is 12289 bytes, which takes four pages; the fill below writes to the last byte
    // of the fourth.
    char* p = static_cast<char*>(VirtualAlloc(nullptr, 3 * kPage + 1, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AllZero(p, 4 * kPage)) << "the size rounded up to whole pages";
    memset(p, 1, 4 * kPage);
    EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
}

TEST(VirtualMemory, AReservationAtAnAddressStartsOnTheGranularityAndTakesNoneInUse) {
    char* base =
        static_cast<char*>(VirtualAlloc(nullptr, kGranularity, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(base, nullptr);
    // Taken: a second reservation over it fails.
    SetLastError(0);
    EXPECT_EQ(VirtualAlloc(base + kPage, kPage, MEM_RESERVE, PAGE_NOACCESS), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));
    // The release has to come first, as the same addresses are asked for again. The test relies on
    // nothing else in the process taking them in between.
    ASSERT_TRUE(VirtualFree(base, 0, MEM_RELEASE));

    // Free again: the address is rounded down to the granularity.
    char* again = static_cast<char*>(
        VirtualAlloc(base + kPage + 5, kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_EQ(again, base);
    // The address asked for, base + 4101, must be usable although the allocation now starts at
    // base: rounding the start down does not cut the end.
    again[kPage + 5] = 1;
    EXPECT_TRUE(VirtualFree(again, 0, MEM_RELEASE));
}

TEST(VirtualMemory, CallsOutsideAReservationOrOfTheWrongFormFailAndChangeNothing) {
    char* base = static_cast<char*>(VirtualAlloc(nullptr, 4 * kPage, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(base, nullptr);
    // Only the first of the four pages is committed. Its 'k' is looked at again after all the
    // failed calls.
    ASSERT_EQ(VirtualAlloc(base, kPage, MEM_COMMIT, PAGE_READWRITE), base);
    base[0] = 'k';
    // Reserved while base is still held, so it lies elsewhere, then released to leave an address
    // that belongs to no reservation.
    char* gone = static_cast<char*>(VirtualAlloc(nullptr, kPage, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(VirtualFree(gone, 0, MEM_RELEASE));

    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers and receive both
        // addresses as arguments.
        BOOL (*call)(char* base, char* gone);
        DWORD error;
    };
    const Case cases[] = {
        {"a commit where nothing is reserved",
         [](char*, char* g) -> BOOL {
             return VirtualAlloc(g, kPage, MEM_COMMIT, PAGE_READWRITE) != nullptr;
         },
         ERROR_INVALID_ADDRESS},
        {"a commit past the reservation's end",
         [](char* b, char*) -> BOOL {
             // Three pages in and two long ends at page 5 of a reservation of 4, so even the page
             // that lies inside must not be committed.
             return VirtualAlloc(b + 3 * kPage, 2 * kPage, MEM_COMMIT, PAGE_READWRITE) != nullptr;
         },
         ERROR_INVALID_ADDRESS},
        {"a decommit past the reservation's end",
         [](char* b, char*) -> BOOL { return VirtualFree(b, 5 * kPage, MEM_DECOMMIT); },
         ERROR_INVALID_ADDRESS},
        {"a decommit of no size inside the reservation",
         [](char* b, char*) -> BOOL { return VirtualFree(b + kPage, 0, MEM_DECOMMIT); },
         ERROR_INVALID_ADDRESS},
        {"a release with a size",
         [](char* b, char*) -> BOOL { return VirtualFree(b, 4 * kPage, MEM_RELEASE); },
         ERROR_INVALID_PARAMETER},
        {"a release inside the reservation",
         [](char* b, char*) -> BOOL { return VirtualFree(b + kPage, 0, MEM_RELEASE); },
         ERROR_INVALID_ADDRESS},
        {"a release of a released reservation",
         [](char*, char* g) -> BOOL { return VirtualFree(g, 0, MEM_RELEASE); },
         ERROR_INVALID_ADDRESS},
        {"a decommit and release together",
         [](char* b, char*) -> BOOL { return VirtualFree(b, 0, MEM_DECOMMIT | MEM_RELEASE); },
         ERROR_INVALID_PARAMETER},
        {"an allocation neither reserved nor committed",
         [](char*, char*) -> BOOL {
             return VirtualAlloc(nullptr, kPage, 0, PAGE_READWRITE) != nullptr;
         },
         ERROR_INVALID_PARAMETER},
        {"an allocation of no bytes",
         [](char*, char*) -> BOOL {
             return VirtualAlloc(nullptr, 0, MEM_COMMIT, PAGE_READWRITE) != nullptr;
         },
         ERROR_INVALID_PARAMETER},
        {"an access the layer does not know",
         [](char* b, char*) -> BOOL {
             return VirtualAlloc(b, kPage, MEM_COMMIT, 0x100) != nullptr;
         },
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // Cleared before each call, so that an error left by the previous case cannot pass for
        // this one's.
        SetLastError(0);
        EXPECT_FALSE(c.call(base, gone)) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    EXPECT_EQ(base[0], 'k') << "a failed call changed the committed page";
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(VirtualMemoryDeathTest, PagesNotCommittedCannotBeTouched) {
    // In this style the child process runs the test again from its start up to the statement that
    // must die, so it makes its own reservation and commits.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char* base = static_cast<char*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(base, nullptr);
    // The volatile access keeps the compiler from dropping a store whose value is never read. The
    // empty pattern accepts any output.
    EXPECT_DEATH(*reinterpret_cast<volatile char*>(base) = 1, "") << "reserved only";
    ASSERT_EQ(VirtualAlloc(base, 2 * kPage, MEM_COMMIT, PAGE_READWRITE), base);
    base[kPage] = 1;
    ASSERT_TRUE(VirtualFree(base + kPage, kPage, MEM_DECOMMIT));
    EXPECT_DEATH(*reinterpret_cast<volatile char*>(base + kPage) = 1, "") << "decommitted";
    // The decommit took only the second page, so the first must still be writable.
    base[0] = 1;
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(VirtualMemory, CommittedWholeLargePagesAskToBeBackedByThem) {
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "the system has no large pages to ask for";
    char* base =
        static_cast<char*>(VirtualAlloc(nullptr, 2 * kLargePage, MEM_RESERVE, PAGE_NOACCESS));
    ASSERT_NE(base, nullptr);
    // Rounds up to the next multiple of 2 MiB. That moves the start by less than 2 MiB, so a whole
    // large page still fits in the 4 MiB reserved.
    char* large = reinterpret_cast<char*>((At(base) + kLargePage - 1) & ~(kLargePage - 1));
    ASSERT_EQ(VirtualAlloc(large, kLargePage, MEM_COMMIT, PAGE_READWRITE), large);
    const std::string flags = MappingFlags(large);
    ASSERT_NE(flags, "") << "no mapping holds the committed large page";
    // The flag hg says that large pages were asked for, not that the system has supplied any. The
    // leading space makes it match at the start of a flag.
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}
