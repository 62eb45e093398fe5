#pragma once
// CLexTools: the small text routines shared by the word classes, the edit words and a few
// dialogs, which all hold it as one virtual base, plus one virtual operation, the label
// of a code. Texts are Windows-1252 bytes.

#include "platform/classlib/cstring.h"

class CLexTools {
 public:
  CLexTools() = default;

  // Label of a code for the interface offset uiOffset (0, 10000 or 40000). The base has
  // no labels: it empties label and returns it. The first slot of the virtual table.
  virtual CString GetLabel(int code, int uiOffset, CString& label);
  virtual ~CLexTools() = default;

  // b when a is empty, a when b is empty, else a + separator + b, or a + altSeparator + b
  // when a already contains separator.
  CString JoinTexts(CString a, CString b, CString separator, CString altSeparator);
  CString MakeLower(CString text);
  // Umlauts by hand, every other byte through the C library's current locale.
  char ToLowerChar(char c);
  char ToUpperChar(char c);
  // French "s'" (either case) at the start becomes "se "; 1 when it did, else 0.
  int ExpandFrenchReflexive(CString& text, int language);
  static int IsNumber(CString text);
  // Runs of blanks and control characters (8, 9, 10, 12, 13) keep only their first
  // character; leading and trailing white space goes. Returns text.
  CString& CollapseWhiteSpace(CString& text);
  // 1 when text holds a blank and one of "([<;,:!?".
  int IsPhraseText(const CString& text);
  static int EndsWith(const char* text, const char* suffix);
  void DoubleQuotes(CString text, CString& out);
  // Each pair of adjacent apostrophes becomes one, scanning from the left.
  void UndoubleQuotes(CString text, CString& out);
  // Every run of apostrophes becomes one.
  void UndoubleQuotesInPlace(char* buffer);
  static int GetLongestWordLength(CString text);
  // With k words before the last and s their total length: s + 3k + 2.
  int GetNotationLength(CString text);
};
