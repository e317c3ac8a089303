/*
 * Turns text and DT_ format flags into the lines to draw, each with the positions of its
 * underlined characters. StripPrefixes yields the TextLine that LayoutLines takes; LayoutLines
 * splits it at hard breaks, wraps at spaces and shortens with dots. Marks are byte indices into
 * their own line, so a step that cuts text must also shift or drop them. Widths come from the
 * caller's measure function, and no state is kept between calls.
 */
#include "layout.h"

#include <algorithm>

#include "prefixes.h"

namespace plat::text {
namespace {

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

// Takes bytes b up to, but not including, e and rebases the marks: with marks 2 and 7, the slice 5
// to 9 keeps one mark, at 2.
TextLine Slice(const TextLine& t, size_t b, size_t e) {
    TextLine l;
    l.text = t.text.substr(b, e - b);
    for (int m : t.marks)
        if (m >= static_cast<int>(b) && m < static_cast<int>(e))
            l.marks.push_back(m - static_cast<int>(b));
    return l;
}

// Hard lines: CR LF, LF and CR end a line, unless DT_SINGLELINE, where
// they are dropped.
std::vector<TextLine> HardLines(const TextLine& t, bool single) {
    std::vector<TextLine> lines;
    if (single) {
        TextLine l;
        for (size_t i = 0; i < t.text.size(); ++i) {
            if (IsBreak(t.text[i])) continue;
            // Dropped breaks shift what follows, so the mark takes its place in the new text: in
            // "a\r\nb" mark 3 becomes 1.
            if (std::find(t.marks.begin(), t.marks.end(), static_cast<int>(i)) != t.marks.end())
                l.marks.push_back(static_cast<int>(l.text.size()));
            l.text += t.text[i];
        }
        lines.push_back(std::move(l));
        return lines;
    }
    size_t start = 0;
    // The end of the text counts as a break too, so empty text gives one empty line and "a\n"
    // gives "a" and an empty line.
    for (size_t i = 0; i <= t.text.size(); ++i) {
        if (i < t.text.size() && !IsBreak(t.text[i])) continue;
        lines.push_back(Slice(t, start, i));
        if (i + 1 < t.text.size() && t.text[i] == '\r' && t.text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

size_t TrimEnd(const std::string& s, size_t b, size_t e) {
    while (e > b && s[e - 1] == ' ') --e;
    return e;
}

// Breaks one hard line at spaces so that each piece fits; a word longer
// than the width stays whole, or is broken between characters for
// DT_EDITCONTROL.
void WrapLine(const TextLine& line, const LayoutParams& p, const MeasureFn& measure,
              std::vector<TextLine>& out) {
    const std::string& s = line.text;
    auto width = [&](size_t b, size_t e) { return LineWidth(s.substr(b, e - b), p, measure); };
    size_t start = 0;
    do {
        size_t fit = std::string::npos;  // end of the longest fitting piece
        size_t i = start;
        while (i <= s.size()) {
            size_t wordEnd = i;
            while (wordEnd < s.size() && s[wordEnd] != ' ') ++wordEnd;
            size_t end = TrimEnd(s, start, wordEnd);
            // Trailing spaces are not measured. At 10 pixels a character and a width of 70, "the
            // quick" needs 90, so the line ends after "the".
            if (end > start && width(start, end) > p.maxWidth) break;
            fit = wordEnd;
            if (wordEnd >= s.size()) break;
            i = wordEnd + 1;
        }
        size_t end;
        if (fit == std::string::npos) {
            // The first word alone is too wide.
            size_t wordEnd = start;
            while (wordEnd < s.size() && s[wordEnd] != ' ') ++wordEnd;
            end = wordEnd;
            if (p.format & DT_EDITCONTROL) {
                // Takes at least one character, or a width narrower than that would loop forever.
                end = start + 1;
                while (end < wordEnd && width(start, end + 1) <= p.maxWidth) ++end;
            }
        } else {
            end = fit;
        }
        // Spaces at the break belong to neither line, but those at the start of the hard line
        // stay.
        out.push_back(Slice(line, start, TrimEnd(s, start, end)));
        start = end;
        while (start < s.size() && s[start] == ' ') ++start;
    } while (start < s.size());
}

// Cuts a line that is too wide and ends it with "...".
void EndEllipsis(TextLine& line, const LayoutParams& p, const MeasureFn& measure) {
    if (LineWidth(line.text, p, measure) <= p.maxWidth) return;
    int dots = measure("...");
    size_t keep = line.text.size();
    while (keep > 0 && LineWidth(line.text.substr(0, keep), p, measure) + dots > p.maxWidth) --keep;
    line.text = line.text.substr(0, keep) + "...";
    line.marks.erase(std::remove_if(line.marks.begin(), line.marks.end(),
                                    [&](int m) { return m >= static_cast<int>(keep); }),
                     line.marks.end());
}

}  // namespace

TextLine StripPrefixes(const std::string& text, UINT format) {
    if (format & DT_NOPREFIX) return TextLine{text, {}};
    TextLine t = ParsePrefixes(text);
    // Hidden prefixes and prefixed line breaks underline nothing.
    std::erase_if(t.marks, [&](int m) {
        return (format & DT_HIDEPREFIX) || IsBreak(t.text[static_cast<size_t>(m)]);
    });
    return t;
}

int LineWidth(const std::string& line, const LayoutParams& p, const MeasureFn& measure) {
    if (!(p.format & DT_EXPANDTABS) || line.find('\t') == std::string::npos) return measure(line);
    int x = 0;
    size_t start = 0;
    // Guards the division below against a tab width of zero.
    int tab = std::max(1, p.tabWidth);
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != '\t') continue;
        if (i > start) x += measure(line.substr(start, i - start));
        // Moves to the next stop strictly to the right: with stops every 40, 25 goes to 40 and 40
        // goes to 80.
        if (i < line.size()) x = (x / tab + 1) * tab;
        start = i + 1;
    }
    return x;
}

std::vector<TextLine> LayoutLines(const TextLine& text, const LayoutParams& p,
                                  const MeasureFn& measure) {
    std::vector<TextLine> lines;
    bool wrap = (p.format & DT_WORDBREAK) && !(p.format & DT_SINGLELINE) && !p.noWrap;
    for (TextLine& hard : HardLines(text, p.format & DT_SINGLELINE)) {
        if (wrap && !hard.text.empty())
            WrapLine(hard, p, measure, lines);
        else
            lines.push_back(std::move(hard));
    }
    // Runs after wrapping, so a long word that WrapLine left whole is shortened on its own line.
    if (p.format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (TextLine& l : lines) EndEllipsis(l, p, measure);
    return lines;
}

}  // namespace plat::text
