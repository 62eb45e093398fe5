/*
 * Turns a document's text into screen lines and maps between character positions and columns on
 * them. LayOut takes the text one '\n'-ended paragraph at a time, has BreakLines split it, and
 * shifts the resulting spans to document positions. The other functions work on those lines, which
 * describe the text only until it changes, so lay out again after an edit.
 */
#include "platform/richtext/layout.h"

#include <algorithm>
#include <string>

#include "platform/richtext/document.h"
#include "platform/richtext/linebreaks.h"
#include "platform/richtext/txmessages.h"
#include "platform/win/codepage.h"

namespace richtext {
namespace {

char32_t CharAt(const Document& doc, int position) {
  return win::Cp1252ToUnicode(
      static_cast<unsigned char>(doc.Text()[static_cast<std::size_t>(position)]));
}

}  // namespace

std::vector<Line> LayOut(const Document& doc, int columns) {
  std::vector<Line> lines;
  const std::string& text = doc.Text();
  int start = 0;
  for (int para = 0; para < doc.ParagraphCount(); ++para) {
    const std::size_t found = text.find('\n', static_cast<std::size_t>(start));
    const int end = found == std::string::npos ? doc.Length() : static_cast<int>(found);
    // Twips become whole columns: 720 / 120 gives 6, leaving 74 of 80 columns for text. A negative
    // indent counts as 0.
    const int indent = std::max(0, doc.Paragraph(para).values[0] / kCharWidthTwips);
    std::u32string chars;
    chars.reserve(static_cast<std::size_t>(end - start));
    for (int at = start; at < end; ++at) chars.push_back(CharAt(doc, at));
    // BreakLines takes 0 as "do not wrap", so an indent as wide as the area must still leave a
    // width of 1.
    const int width = columns < 1 ? 0 : std::max(1, columns - indent);
    const std::vector<LineSpan> spans = BreakLines(chars, width);
    for (std::size_t i = 0; i < spans.size(); ++i)
      lines.push_back(Line{start + static_cast<int>(spans[i].start),
                           start + static_cast<int>(spans[i].end), para, indent,
                           i + 1 == spans.size()});
    start = end + 1;
  }
  return lines;
}

int LineOf(const std::vector<Line>& lines, int position) {
  const auto after = std::upper_bound(lines.begin(), lines.end(), position,
                                      [](int p, const Line& line) { return p < line.start; });
  return std::max(0, static_cast<int>(after - lines.begin()) - 1);
}

int ColumnOf(const Document& doc, const Line& line, int position) {
  int column = 0;
  for (int at = line.start; at < std::min(position, line.end); ++at)
    column += CellWidth(CharAt(doc, at));
  return column;
}

int PositionAt(const Document& doc, const Line& line, int column) {
  // A wrapped line's end is also the next line's start, where LineOf would put the caret, so stop
  // one character earlier.
  const int most = line.last ? line.end : std::max(line.start, line.end - 1);
  int at = line.start;
  for (int cells = 0; at < most; ++at) {
    cells += CellWidth(CharAt(doc, at));
    if (cells > column) break;
  }
  return at;
}

}  // namespace richtext
