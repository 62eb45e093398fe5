#pragma once
// The lines a document is laid out in: each paragraph from its left indent, broken at
// blanks so that no line is wider than the text area (linebreaks.h). The control scrolls,
// pages and maps points by these lines, and a display draws them, so both agree on where a
// character is. The document's text is not changed.

#include <vector>

namespace richtext {

class Document;

struct Line {
  int start = 0;      // [start, end): the characters of the line, the blanks it breaks at
  int end = 0;        // included; the last line of a paragraph ends at its '\n'
  int paragraph = 0;  //
  int indent = 0;     // columns: the paragraph's left indent
  bool last = true;   // the last line of its paragraph
};

// The document's lines in an area `columns` characters wide (< 1: a line per paragraph).
// Every document has at least one line.
std::vector<Line> LayOut(const Document& doc, int columns);

// The line that shows the caret at `position`: a position where a line breaks belongs to
// the line after it.
int LineOf(const std::vector<Line>& lines, int position);

// The columns from the line's start to `position` (in the line), past the indent.
int ColumnOf(const Document& doc, const Line& line, int position);

// The position at `column` (past the indent) of a line: at most its end, and on a line that
// breaks before its paragraph ends, at most its last character.
int PositionAt(const Document& doc, const Line& line, int column);

}  // namespace richtext
