#pragma once
// CEnglishGrammar: the English rules every English edit word shares, held as a data-less
// virtual base next to the word's generic edit class. Texts are Windows-1252 bytes and the
// rules are case-sensitive.
//
// The rules never read outside their text: a one-letter or empty word is answered as a
// word without a letter before its last, and texts of any length are worked on whole.

#include "lexicon/words/lextools.h"
#include "platform/classlib/cstring.h"

class CWnd;

class CEnglishGrammar : public virtual CLexTools {
 public:
  CEnglishGrammar() = default;

  // The regular plural of a noun (church -> churches, city -> cities, crisis -> crises);
  // with endingOnly the ending alone ("es", "ies", "ses", "s"), where "ies" and "ses" stand
  // for the letters they replace as well. An empty word gives an empty text, a one-letter
  // word its letter plus "s". Returns out.
  CString& GetPlural(CString word, CString& out, int endingOnly);
  // The vowels are "aeiouy" and ä, ö, ü, é.
  int IsVowel(char c);
  int HasVowel(CString text);
  int IsTo(CString text);  // 1 for "to"
  // Adds the offered English prepositions to a combo box, in table order.
  void FillPrepositionCombo(CWnd* combo, int ignored);
};
