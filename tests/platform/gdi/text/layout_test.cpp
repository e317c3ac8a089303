// DrawText's line layout with a fixed-width measure: every byte is 10 wide.
#include <gtest/gtest.h>

#include "gdi/text/layout.h"
#include "gdi/text/prefixes.h"

namespace plat::text {
namespace {

int Measure(const std::string& s) {
    return 10 * static_cast<int>(s.size());
}

// StripPrefixes runs first, so the widths are those of the text without its '&' signs. Only each
// line's text is kept; a test that needs the marks calls LayoutLines itself.
std::vector<std::string> Lines(const std::string& text, UINT format, int width) {
    LayoutParams p;
    p.format = format;
    p.maxWidth = width;
    p.tabWidth = 40;
    std::vector<std::string> out;
    for (auto& l : LayoutLines(StripPrefixes(text, format), p, Measure)) out.push_back(l.text);
    return out;
}

using V = std::vector<std::string>;

TEST(TextLayout, HardBreaksAndSingleLine) {
    EXPECT_EQ(Lines("ab\r\ncd\ne\rf", 0, 1000), (V{"ab", "cd", "e", "f"}));
    // The break bytes vanish without leaving a space, so the two parts join.
    EXPECT_EQ(Lines("ab\r\ncd", DT_SINGLELINE, 1000), (V{"abcd"}));
    // Empty text still gives one line, an empty one.
    EXPECT_EQ(Lines("", 0, 1000), (V{""}));
    EXPECT_EQ(Lines("a\n\nb", 0, 1000), (V{"a", "", "b"}));
}

// A line takes words while they fit. "one two" is 7 bytes, 70 wide, so it fills a width of 70
// exactly and breaks at 60. Both spaces of "one  two" go at the break, and neither line keeps one.
TEST(TextLayout, WordBreakFillsLinesGreedily) {
    struct Case {
        const char* text;
        UINT format;
        int width;
        V lines;
    } cases[] = {
        {"one two three", DT_WORDBREAK, 70, {"one two", "three"}},
        {"one two three", DT_WORDBREAK, 60, {"one", "two", "three"}},
        {"one  two", DT_WORDBREAK, 30, {"one", "two"}},
        {"one two three", DT_WORDBREAK, 1000, {"one two three"}},
        // A word wider than the line stays whole, or breaks like an edit control.
        {"abcdefgh ij", DT_WORDBREAK, 30, {"abcdefgh", "ij"}},
        {"abcdefgh ij", DT_WORDBREAK | DT_EDITCONTROL, 30, {"abc", "def", "gh", "ij"}},
        // Without DT_WORDBREAK nothing is broken; DT_SINGLELINE wins.
        {"one two three", 0, 30, {"one two three"}},
        {"one two\nthree", DT_WORDBREAK | DT_SINGLELINE, 30, {"one twothree"}},
        {"ab cd\nef gh", DT_WORDBREAK, 20, {"ab", "cd", "ef", "gh"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.format, c.width), c.lines) << c.text;
}

TEST(TextLayout, PrefixesMarkTheFollowingCharacter) {
    TextLine t = StripPrefixes("&File && &Edit&", 0);
    EXPECT_EQ(t.text, "File & Edit");
    // Marks are byte indexes into the stripped text: 'F' is 0 and 'E' is 7. The '&' from the
    // doubled pair gets no mark, and the trailing one disappears.
    EXPECT_EQ(t.marks, (std::vector<int>{0, 7}));
    EXPECT_EQ(StripPrefixes("&File", DT_NOPREFIX).text, "&File");
    TextLine hidden = StripPrefixes("&File", DT_HIDEPREFIX);
    EXPECT_EQ(hidden.text, "File");
    EXPECT_TRUE(hidden.marks.empty());
}

// Captions, menu items and DrawText share the one reading of '&'.
TEST(TextLayout, TheMnemonicIsTheFirstSinglyPrefixedCharacter) {
    // Pairs are read from the left, so "a&&&b" is a literal '&' followed by a prefixed 'b'. A 0
    // means there is no mnemonic.
    struct Case {
        const char* text;
        char mnemonic;
    } cases[] = {
        {"&File", 'F'},   {"Save &as", 'a'}, {"&&Both &x", 'x'}, {"a&&&b", 'b'}, {"&&", 0},
        {"trailing&", 0}, {"", 0},           {"&a &b", 'a'},
    };
    for (const Case& c : cases) EXPECT_EQ(MnemonicChar(c.text), c.mnemonic) << c.text;
}

TEST(TextLayout, MarksFollowTheirLineAfterBreaking) {
    LayoutParams p;
    p.format = DT_WORDBREAK;
    p.maxWidth = 40;
    auto lines = LayoutLines(StripPrefixes("ab &cd", 0), p, Measure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].marks.empty());
    // In "ab cd" the mark is at 3; it is counted anew from the start of the second line.
    EXPECT_EQ(lines[1].marks, (std::vector<int>{0}));
}

TEST(TextLayout, TabsExpandToStops) {
    LayoutParams p;
    p.format = DT_EXPANDTABS;
    p.tabWidth = 40;
    EXPECT_EQ(LineWidth("a\tb", p, Measure), 50);
    // "abcd" ends right on the stop at 40, so the tab goes on to 80 and 'b' ends at 90.
    EXPECT_EQ(LineWidth("abcd\tb", p, Measure), 90);
    EXPECT_EQ(LineWidth("\t\t", p, Measure), 80);
    p.format = 0;
    EXPECT_EQ(LineWidth("a\tb", p, Measure), 30);
}

TEST(TextLayout, EndEllipsisCutsLinesThatDoNotFit) {
    // The dots take 30 of the 60, which leaves room for three letters.
    EXPECT_EQ(Lines("abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 60), (V{"abc..."}));
    EXPECT_EQ(Lines("abcdef", DT_SINGLELINE | DT_END_ELLIPSIS, 60), (V{"abcdef"}));
    // The dots stay whole even where they alone are too wide.
    EXPECT_EQ(Lines("abcdefghij", DT_SINGLELINE | DT_END_ELLIPSIS, 20), (V{"..."}));
}

}  // namespace
}  // namespace plat::text
