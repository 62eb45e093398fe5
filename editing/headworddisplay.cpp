#include "editing/headworddisplay.h"

namespace {

// Index of " num" that ends the text or stands before a blank; -1 when none.
int FindNumberMark(const CString& text) {
  for (int at = text.Find(" num"); at >= 0; at = text.Find(" num", at + 1)) {
    const int behind = at + 4;
    if (behind == text.GetLength() || text[behind] == ' ') return at;
  }
  return -1;
}

// Inserts angle brackets around the word at at + 1 of the given length.
void BracketAt(CString& text, int at, int length) {
  text.Insert(at + 1 + length, '>');
  text.Insert(at + 1, '<');
}

}  // namespace

CString HeadwordWithNumberMarks(CString headword) {
  if (const int at = headword.Find(" num1"); at >= 0) {
    BracketAt(headword, at, 4);
    if (const int second = headword.Find(" num2"); second >= 0) BracketAt(headword, second, 4);
  } else if (const int mark = FindNumberMark(headword); mark >= 0) {
    BracketAt(headword, mark, 3);
  }
  return headword;
}
