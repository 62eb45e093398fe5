#include "platform/richtext/linebreaks.h"

#include <algorithm>
#include <iterator>

namespace richtext {
namespace {

bool IsBlank(char32_t ch) { return ch == U' ' || ch == U'\t'; }

struct Range {
  char32_t first, last;
};

// Marks that combine with the character before them, and the invisible format characters.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x2060, 0x2064}, {0x20D0, 0x20FF},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF},
};

// East Asian wide and full-width characters, and the pictographs shown two cells wide.
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <std::size_t N>
bool In(const Range (&table)[N], char32_t ch) {
  const Range* const end = std::end(table);
  const Range* it = std::lower_bound(std::begin(table), end, ch,
                                     [](const Range& r, char32_t c) { return r.last < c; });
  return it != end && it->first <= ch;
}

}  // namespace

int CellWidth(char32_t ch) {
  if (ch < 0x300) return 1;
  if (In(kZeroWidth, ch)) return 0;
  return In(kWide, ch) ? 2 : 1;
}

std::vector<LineSpan> BreakLines(std::u32string_view text, int width) {
  const std::size_t n = text.size();
  if (width < 1) return {LineSpan{0, n}};
  std::vector<LineSpan> lines;
  std::size_t from = 0;
  for (;;) {
    int cells = 0;
    std::size_t next = n;       // where the next line starts; n: the rest fits
    std::size_t wordStart = 0;  // the last word that follows blanks on this line, 0: none
    for (std::size_t at = from; at < n; ++at) {
      const char32_t ch = text[at];
      const int w = CellWidth(ch);
      if (IsBlank(ch)) {
        cells += w;  // blanks at the line's end take no room; only a word after them does
        continue;
      }
      if (at > from && IsBlank(text[at - 1])) wordStart = at;
      // The blanks before this word count only once the word joins the line.
      if (cells + w > width) {
        if (wordStart > from)
          next = wordStart;
        else
          next = std::max(at, from + 1);  // a word wider than the line: cut at the edge
        break;
      }
      cells += w;
    }
    lines.push_back(LineSpan{from, next});
    if (next >= n) return lines;
    from = next;
  }
}

}  // namespace richtext
