/*
 * Pins down the handle rules of the Global and Local memory calls. A moveable block has a handle
 * that survives resizing and a pointer obtained by locking, while a fixed block's handle is its
 * pointer. Each test carries its blocks through a sequence in which lock counts, sizes and the
 * last error depend on the calls before, so the order of the lines matters.
 */
#include <windows.h>

#include <gtest/gtest.h>

TEST(GlobalMemory, MoveableRoundTrip) {
    HGLOBAL h = GlobalAlloc(GHND, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0) << i;  // zero-initialised
    memcpy(p, "0123456789abcdef", 16);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
    // FALSE means either that the count reached zero or that the call failed; only the last error
    // tells them apart, so it is checked after each call.
    EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

    // Growing keeps the contents and the handle; the new bytes are zeroed on request.
    EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    // Locked again because resizing may have moved the memory, leaving the old pointer stale.
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(memcmp(p, "0123456789abcdef", 16), 0);
    EXPECT_EQ(p[4095], 0);
    EXPECT_EQ(GlobalSize(h), 4096u);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);  // freed: the handle finds nothing
    EXPECT_EQ(GlobalFree(h), h);        // and freeing again is refused, harmlessly
}

TEST(GlobalMemory, FixedBlocksAreTheirPointers) {
    HGLOBAL h = GlobalAlloc(GPTR, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), h);
    // Fixed blocks keep no lock count, so unlocking one reports TRUE.
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_EQ(GlobalHandle(h), h);
    // A fixed block grows only where it is unless it may move.
    EXPECT_EQ(GlobalReAlloc(h, 5, 0), h);
    EXPECT_EQ(GlobalSize(h), 5u);
    EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_ZEROINIT), h);  // within what it had
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
    // The refused growth must leave the block as it was, still 8 bytes.
    EXPECT_EQ(GlobalSize(h), 8u);
    static_cast<char*>(h)[0] = 'k';
    // The block may now have a new address, and so a new handle; only the returned one is used
    // from here on.
    HGLOBAL moved = GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(static_cast<char*>(moved)[0], 'k');
    EXPECT_EQ(GlobalSize(moved), size_t(1) << 20);
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(GlobalMemory, LockedMoveableBlocksStayPut) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
    void* p = GlobalLock(h);
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
    // This second lock raises the count to two, hence the two unlocks below.
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    GlobalUnlock(h);
    // The same request succeeds once nothing holds a pointer into the block.
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), h);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, DiscardingAndZeroSizes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    EXPECT_EQ(GlobalReAlloc(h, 32, GMEM_MOVEABLE), h);  // revived
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalUnlock(h);
    // Discarding needs a lock count of zero, so the unlock must come first. The handle stays valid
    // without memory.
    EXPECT_EQ(GlobalDiscard(h), h);
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalFree(h), nullptr);
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 0);
    EXPECT_NE(fixed, nullptr);
    EXPECT_EQ(GlobalFree(fixed), nullptr);
}

TEST(GlobalMemory, NullAndForeignHandlesAreHarmless) {
    int local = 0;
    void* foreign = &local;
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    // A failed free returns the handle it was given; success returns null.
    EXPECT_EQ(GlobalFree(foreign), foreign);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalLock(foreign), nullptr);
    EXPECT_FALSE(GlobalUnlock(foreign));
    EXPECT_EQ(GlobalSize(foreign), 0u);
    EXPECT_EQ(GlobalFlags(foreign), static_cast<UINT>(GMEM_INVALID_HANDLE));
    EXPECT_EQ(GlobalHandle(foreign), nullptr);
    EXPECT_EQ(GlobalReAlloc(foreign, 10, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(LocalFree(reinterpret_cast<HLOCAL>(uintptr_t(0x12345))),
              reinterpret_cast<HLOCAL>(uintptr_t(0x12345)));
    // The largest possible size: adding even one byte of bookkeeping to it would wrap round to a
    // tiny request.
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, ~SIZE_T(0)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
}

TEST(LocalMemory, WorksLikeGlobal) {
    HLOCAL h = LocalAlloc(LHND, 4);
    auto* p = static_cast<char*>(LocalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[3], 0);
    EXPECT_EQ(LocalHandle(p), h);
    EXPECT_EQ(LocalFlags(h) & LMEM_LOCKCOUNT, 1u);
    LocalUnlock(h);
    EXPECT_EQ(LocalReAlloc(h, 100, LMEM_MOVEABLE), h);
    EXPECT_EQ(LocalSize(h), 100u);
    // With LMEM_MODIFY only the attributes change and the size of 0 is ignored.
    HLOCAL m = LocalReAlloc(h, 0, LMEM_MODIFY | LMEM_DISCARDABLE);
    EXPECT_EQ(m, h);
    EXPECT_TRUE(LocalFlags(h) & LMEM_DISCARDABLE);
    EXPECT_EQ(LocalFree(h), nullptr);
    HLOCAL f = LocalAlloc(LPTR, 8);
    EXPECT_EQ(LocalLock(f), f);
    EXPECT_EQ(LocalFree(f), nullptr);
}
