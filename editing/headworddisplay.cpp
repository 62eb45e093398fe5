#include "editing/headworddisplay.h"

namespace {

// Index of `mark` (" num", " num1" ...) where it is a word of its own: it ends the text or
// stands before a blank ("Foo num10" holds none); -1 when none.
int FindNumberMark(const CString& text, const char* mark, int from = 0) {
  const int length = CString(mark).GetLength();
  for (int at = text.Find(mark, from); at >= 0; at = text.Find(mark, at + 1)) {
    const int behind = at + length;
    if (behind == text.GetLength() || text[behind] == ' ') return at;
  }
  return -1;
}

// Inserts angle brackets around the word at at + 1 of the given length.
void BracketAt(CString& text, int at, int length) {
  text.Insert(at + 1 + length, '>');
  text.Insert(at + 1, '<');
}

// Removes the brackets of one placeholder name (without brackets) wherever it stands as a
// word of its own after a blank.
void UnbracketAll(CString& text, const char* name) {
  const CString bracketed = CString(" <") + name + ">";
  for (int at = text.Find(bracketed); at >= 0; at = text.Find(bracketed, at + 1)) {
    const int behind = at + bracketed.GetLength();
    if (behind != text.GetLength() && text[behind] != ' ') continue;
    text.Delete(behind - 1);
    text.Delete(at + 1);
  }
}

}  // namespace

CString HeadwordFromDisplay(CString text, bool french) {
  for (const char* name : {"num1", "num2", "num"}) UnbracketAll(text, name);
  if (french && text.GetLength() > 1 && text[0] == '\'' && (text[1] == 'h' || text[1] == 'H'))
    text.Delete(0);
  return text;
}

CString HeadwordWithNumberMarks(CString headword) {
  if (const int at = FindNumberMark(headword, " num1"); at >= 0) {
    BracketAt(headword, at, 4);
    if (const int second = FindNumberMark(headword, " num2"); second >= 0)
      BracketAt(headword, second, 4);
  } else if (const int mark = FindNumberMark(headword, " num"); mark >= 0) {
    BracketAt(headword, mark, 3);
  }
  return headword;
}
