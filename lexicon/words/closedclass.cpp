/*
 * Looks up prepositions in a language's table and reads them out of the lexicon notation. The
 * lookups are methods of CRest, but the rows come from the virtual table functions of
 * CPreposition, reached through TableOf. Rows are addressed by index: a search yields one, and the
 * entry and equivalent getters turn it into a word and a case keyword. The generic articles,
 * prepositions and pronouns at the end answer "no" until a language class overrides them.
 */
#include "lexicon/words/closedclass.h"
#include "lexicon/text/textparts.h"

#include <cstring>
#include <string>

namespace {

// The defaults stand for "no table": with null rows, Has refuses every index.
struct TableView {
  const PrepositionRow* rows = nullptr;
  int count = -1;
  bool Has(int row) const { return rows != nullptr && row >= 0 && row < count; }
};

// Only a preposition kind has a table; every other CRest word answers "no table".
TableView TableOf(const CRest& word) {
  // The const is cast away because the table functions are not const; the word itself is not
  // changed here.
  auto* prep = dynamic_cast<CPreposition*>(const_cast<CRest*>(&word));
  if (prep == nullptr) return {};
  return {prep->GetPrepositionTable(), prep->GetPrepositionCount()};
}

// "an@dat" gives "an" and "dat". Without an '@' caseName is not touched, so callers empty it
// first.
void SplitAtCase(const char* text, CString& word, CString& caseName) {
  const char* at = text == nullptr ? nullptr : std::strchr(text, '@');
  if (at == nullptr) {
    word = text;
    return;
  }
  word = CString(text, static_cast<int>(at - text));
  caseName = at + 1;
}

void DropLast(std::string& s, std::size_t n = 1) { s.resize(s.size() > n ? s.size() - n : 0); }

void Unquote(std::string& s) { s = lextext::Unquote(s); }

void CutAt(std::string& s, char ch) {
  const std::size_t pos = s.find(ch);
  if (pos != std::string::npos) s.resize(pos);
}

// "word,case": the case after the first comma, the word before it.
void SplitComma(std::string& s, CString& caseName) {
  const std::size_t comma = s.find(',');
  if (comma == std::string::npos) return;
  caseName = CString(s.substr(comma + 1));
  s.resize(comma);
}

}  // namespace

void CRest::GetTableEntry(int row, CString& word, CString& caseName) const {
  word.Empty();
  caseName.Empty();
  const TableView t = TableOf(*this);
  if (t.Has(row)) SplitAtCase(t.rows[row].key, word, caseName);
}

void CRest::GetTableEquivalent(int row, int language, CString& word, CString& caseName) const {
  word.Empty();
  caseName.Empty();
  const TableView t = TableOf(*this);
  if (t.Has(row) && language >= 0 && language < 6)
    SplitAtCase(t.rows[row].equivalent[language], word, caseName);
}

// Bisection by byte order. The end row's empty key breaks that order, but mid rounds down, so a
// non-empty key meets that row only when it is greater than the row before it, and the search then
// ends with -1.
int CRest::FindTableEntry(const CString& key) const {
  const TableView t = TableOf(*this);
  if (t.rows == nullptr) return -1;
  int lo = 0, hi = t.count - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    const int c = std::strcmp(key, t.rows[mid].key);  // compares as unsigned char
    if (c == 0) return mid;
    if (c < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  return -1;
}

// The match is exact: "an" with "dat" looks for "an@dat", and a bare "an" does not find that row.
int CRest::FindTableEntry(const CString& word, const CString& caseName) const {
  return FindTableEntry(caseName.IsEmpty() ? word : word + "@" + caseName);
}

// Start with row -1 and pass each result back in to walk the offered rows; -1 ends the walk.
int CRest::GetNextTableEntry(int row, CString& word, CString& caseName) const {
  word.Empty();
  caseName.Empty();
  const TableView t = TableOf(*this);
  if (t.rows == nullptr || row < -1 || row >= t.count) return -1;
  for (int r = row + 1; r < t.count; ++r) {
    if (t.rows[r].offered != 0) {
      SplitAtCase(t.rows[r].key, word, caseName);
      return r;
    }
  }
  return -1;
}

// The outputs are emptied before the search, so they must not be the same objects as word and
// caseName. A key that is not found leaves both empty.
CString& CRest::MapTableEntry(const CString& word, const CString& caseName, int language,
                              CString& outWord, CString& outCase) const {
  outWord.Empty();
  outCase.Empty();
  const int row = FindTableEntry(word, caseName);
  if (row >= 0) GetTableEquivalent(row, language, outWord, outCase);
  return outWord;
}

// Reads three forms; anything else leaves both results empty. text must not point into either
// output, since they are emptied first. "pc('an',dat)" loses its opening and last character,
// splits at the comma into 'an' and dat, and then loses its quotes.
void CRest::ParsePrepNotation(const char* text, CString& preposition, CString& caseName) const {
  preposition.Empty();
  caseName.Empty();
  if (text == nullptr) return;
  const std::string_view t(text);
  std::string rest;
  if (t.starts_with("pc(")) {
    rest = t.substr(3);
    DropLast(rest);
    SplitComma(rest, caseName);
    Unquote(rest);
    CutAt(rest, ')');
  } else if (t.starts_with("p([")) {
    // "p(['an'|dat])" gives "an" and "dat": two closing characters go, and the last bar separates
    // the case. This test must precede the one for "p(", which would match as well.
    rest = t.substr(3);
    DropLast(rest, 2);
    const std::size_t bar = rest.rfind('|');
    if (bar != std::string::npos) {
      caseName = CString(rest.substr(bar + 1));
      rest.resize(bar);
    }
    Unquote(rest);
  } else if (t.starts_with("p(")) {
    rest = t.substr(2);
    DropLast(rest);
    SplitComma(rest, caseName);
    Unquote(rest);
    CutAt(rest, ')');
    if (!rest.empty() && rest.back() == '\'') rest.pop_back();
  } else {
    return;
  }
  preposition = CString(rest);
}

int CArticle::IsArticle(CString) { return 0; }

// Null and -1 make every table lookup in CRest come back empty or with -1.
const PrepositionRow* CPreposition::GetPrepositionTable() { return nullptr; }
int CPreposition::GetPrepositionCount() { return -1; }
int CPreposition::GetSegmentPreposition(CMultiwordPart*, int, int, CString&, CString&) { return 0; }

int CPronoun::IsReflexivePronoun(CString) { return 0; }
int CPronoun::GetPlaceholderCase(CString, int&, CString&) { return 0; }
