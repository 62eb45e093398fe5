/*
 * Answers spelling questions about English words and loads the preposition table into a combo box.
 * The plural rule works on the last letters of the word and uses the vowel test to decide about a
 * final y. No method keeps state between calls, so they can be called in any order.
 */
#include "editing_other/english/englishgrammar.h"

#include <cstring>
#include <memory>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/winmsg.h"
#include "wordclasses/family/closedclass_english.h"

namespace {

// Windows-1252: ä ö ü é.
constexpr char kVowels[] = "aeiouy\xe4\xf6\xfc\xe9";

}  // namespace

int CEnglishGrammar::IsVowel(char c) {
  // strchr also finds the terminating zero of kVowels, so '\0' has to be excluded first. Capital
  // letters do not count as vowels.
  return c != '\0' && std::strchr(kVowels, c) != nullptr ? 1 : 0;
}

int CEnglishGrammar::HasVowel(CString text) {
  for (int i = 0; i < text.GetLength(); ++i)
    if (IsVowel(text[i])) return 1;
  return 0;
}

int CEnglishGrammar::IsTo(CString text) { return text == "to" ? 1 : 0; }

CString& CEnglishGrammar::GetPlural(CString word, CString& out, int endingOnly) {
  const int n = word.GetLength();
  if (n == 0) return out = "";
  const char last = word[n - 1];
  // A one-letter word has no letter before its last: it takes "s" whatever the letter.
  const char before = n >= 2 ? word[n - 2] : '\0';
  CString stem = word;
  const char* ending = "s";
  if (n == 1) {
    ending = "s";
  } else if (last == 'h') {
    ending = before == 'c' || before == 's' ? "es" : "s";
  } else if (last == 'x' || last == 'z') {
    ending = "es";
  } else if (last == 's') {
    // "crisis" loses three letters and gets "ses", giving "crises"; "bus" just adds "es".
    if (EndsWith(word.GetString(), "sis")) {
      stem = word.Left(n - 3);
      ending = "ses";
    } else {
      ending = "es";
    }
  } else if (last == 'y' && !IsVowel(before)) {
    // "city" becomes "cit" plus "ies", whereas "day" has a vowel before the y and keeps the plain
    // "s".
    stem = word.Left(n - 1);
    ending = "ies";
  }
  return out = endingOnly ? CString(ending) : stem + ending;
}

void CEnglishGrammar::FillPrepositionCombo(CWnd* combo, int /*ignored*/) {
  if (combo == nullptr) return;
  const auto table = std::make_unique<CEnglishPreposition>();
  CString word, caseName;
  // Row -1 starts the walk, and a negative result ends it.
  for (int row = table->GetNextTableEntry(-1, word, caseName); row >= 0;
       row = table->GetNextTableEntry(row, word, caseName))
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(word.GetString()));
}
