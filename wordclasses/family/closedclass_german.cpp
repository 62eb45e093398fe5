/*
 * Serves the German article, preposition and pronoun questions from the shared German tables. The
 * list tests are plain look-ups; only the segment test works on the table keys, splitting them at
 * '@' to learn a case.
 */
#include "wordclasses/family/closedclass_german.h"

#include <cstring>

#include "wordclasses/family/closedclass_tables.h"

int CGermanArticle::IsArticle(CString word) { return IsListedWord(GermanArticleForms, word); }

const PrepositionRow* CGermanPreposition::GetPrepositionTable() { return GermanPrepositionTable; }
int CGermanPreposition::GetPrepositionCount() { return GermanPrepositionCount; }

int CGermanPreposition::GetSegmentPreposition(CMultiwordPart* segment, int index, int headIndex,
                                              CString& preposition, CString& caseName) {
  preposition.Empty();
  caseName.Empty();
  if (segment == nullptr || (segment->m_Flags & 0x10) == 0 || index <= headIndex) return 0;
  const CString& word = segment->m_Text;
  if (word.IsEmpty()) return 0;
  // The rows of one word stand together (the word, then '@' or the end of the key).
  int rows = 0;
  CString onlyCase;
  // The count includes the closing empty entry, hence the minus one.
  for (int r = 0; r < GermanPrepositionCount - 1; ++r) {
    const char* key = GermanPrepositionTable[r].key;
    const std::size_t n = static_cast<std::size_t>(word.GetLength());
    // Comparing n characters alone would also accept a longer word with the same start, so the key
    // must end or reach '@' right there.
    if (std::strncmp(key, word, n) != 0 || (key[n] != '\0' && key[n] != '@')) continue;
    ++rows;
    onlyCase = key[n] == '@' ? CString(key + n + 1) : CString();
  }
  if (rows == 0) return 0;
  preposition = word;
  // With rows "wegen@dat" and "wegen@gen" rows is 2, and the case kept from the last row is
  // dropped as ambiguous.
  if (rows == 1) caseName = onlyCase;
  return 1;
}

int CGermanPronoun::IsReflexivePronoun(CString word) {
  return IsListedWord(GermanReflexivePronouns, word);
}

int CGermanPronoun::GetPlaceholderCase(CString word, int&, CString& caseName) {
  caseName.Empty();
  for (const PlaceholderRow* row = GermanPlaceholders; *row->word != '\0'; ++row) {
    if (word == row->word) {
      caseName = row->caseName;
      return 1;
    }
  }
  return 0;
}
