// The clipboard calls in the headless harness, where the clipboard is the
// process's own: they work only between OpenClipboard and CloseClipboard,
// for one opener at a time; a text put there is read back whole, and
// EmptyClipboard leaves nothing to read.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plat/harness.h"
#include "windows.h"

namespace {

HGLOBAL block(const char* bytes, size_t size) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    return h;
}

std::string read() {
    HANDLE h = GetClipboardData(CF_TEXT);
    if (!h) return "(none)";
    std::string text = static_cast<const char*>(GlobalLock(h));
    GlobalUnlock(h);
    return text;
}

}  // namespace

TEST(Clipboard, TextGoesInAndComesOutOnlyWhileItIsOpen) {
    harness::Session session;
    HGLOBAL lines = block("one\r\ntwo", 9);
    EXPECT_EQ(SetClipboardData(CF_TEXT, lines), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
    EXPECT_FALSE(EmptyClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "opened twice";
    EXPECT_EQ(read(), "(none)") << "text before any was put there";
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, lines), lines);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(CloseClipboard()) << "closed twice";
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "read while closed";

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(read(), "one\r\ntwo");
    // A block without its closing NUL is read to its end, no further.
    EXPECT_NE(SetClipboardData(CF_TEXT, block("abc", 3)), nullptr);
    EXPECT_EQ(read(), "abc");
    // Only text is held.
    HGLOBAL other = block("x", 2);
    EXPECT_EQ(SetClipboardData(CF_TEXT + 1, other), nullptr);
    GlobalFree(other);
    EXPECT_EQ(GetClipboardData(CF_TEXT + 1), nullptr);
    EXPECT_EQ(read(), "abc");
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(read(), "(none)") << "emptied";
    EXPECT_TRUE(CloseClipboard());
}
