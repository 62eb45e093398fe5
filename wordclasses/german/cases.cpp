// Case names, case forms, placeholders, attributive endings and small tests, and the label
// of a spelling variant.
#include <cstring>
#include <iterator>
#include <string>

#include "wordclasses/german/germangrammar.h"

namespace {

// The column order is fixed: GetCaseForm picks a form by its index. An empty string marks a case
// with no form, as in most genitives. Each form must fit 15 characters and its terminator.
struct PronounCases {
  char forms[4][16];  // nominative, genitive, dative, accusative
};

// Sorted by the nominative (bytes) for the bisection.
constexpr PronounCases PronounCaseTable[] = {
    {{"Sie", "", "Ihr", "Sie"}},
    {{"alles", "", "alles", "alles"}},
    {{"das", "des", "dem", "das"}},
    {{"du", "", "dir", "dich"}},
    {{"einander", "einander", "einander", "einander"}},
    {{"er", "", "ihm", "ihn"}},
    {{"es", "", "ihm", "es"}},
    {{"etwas", "", "etwas", "etwas"}},
    {{"gar nichts", "", "gar nichts", "gar nichts"}},
    {{"ich", "", "mir", "mich"}},
    {{"ihr", "", "euch", "euch"}},
    {{"nichts", "", "nichts", "nichts"}},
    {{"sie", "", "ihr", "sie"}},
    {{"was", "", "was", "was"}},
    {{"wir", "", "uns", "uns"}},
};

// Shared by both MatchEndingTable functions, so an ending added here changes both.
const char* const NounFormEndingList[] = {"ens", "nen", "ien", "ial", "al", "en",
                                          "er",  "es",  "ns",  "e",   "n",  "s"};

// Bisection by bytes, so case counts: "Sie" and "sie" are different entries. For "sie" the probes
// are "etwas", "nichts", "was" and then "sie". An entry placed out of byte order could be missed.
const PronounCases* FindPronoun(const CString& word) {
  if (word.GetLength() >= 64) return nullptr;
  int low = 0, high = static_cast<int>(std::size(PronounCaseTable)) - 1;
  while (low <= high) {
    const int mid = (low + high) / 2;
    const int c = std::strcmp(word, PronounCaseTable[mid].forms[0]);
    if (c == 0) return &PronounCaseTable[mid];
    if (c < 0)
      high = mid - 1;
    else
      low = mid + 1;
  }
  return nullptr;
}

CString Resource(int id) {
  CString text;
  text.LoadString(static_cast<UINT>(id));
  return text;
}

}  // namespace

// Each text has three consecutive resource ids, one for each value of lang. Mask 8 with uiOffset
// 10000 gives lang 1 and bit 3, so the label is resource 720, a colon and resource 678. A mask of
// zero or less gives an empty label.
CString CGermanGrammar::GetLabel(int spellingMask, int uiOffset, CString& out) {
  out.Empty();
  if (spellingMask <= 0) return out;
  const int lang = uiOffset == 10000 ? 1 : uiOffset == 40000 ? 2 : 0;
  if (spellingMask == 0x10000) {
    out = Resource(716 + lang);
    return out;
  }
  // Finds the highest set bit; lower ones are ignored. Mask 12 is halved to 6, 3 and 1, which
  // gives bit 3.
  int bit = 0;
  for (int m = spellingMask; m > 1; m >>= 1) ++bit;
  out = Resource(719 + lang);
  // Indexed by bit number. Entry 8 breaks the steps of three, so the ids cannot be computed from
  // the bit.
  static const int kRuleBase[16] = {668, 671, 674, 677, 680, 683, 686, 689,
                                    713, 692, 695, 698, 701, 704, 707, 710};
  // Bits above 15 have no table entry and get the heading alone.
  if (bit <= 15) out += ": " + Resource(kRuleBase[bit] + lang);
  return out;
}

// Here uiOffset is added to the id directly: "dat" with 10000 loads 10427. An unknown keyword
// loads nothing and leaves the brackets empty, as in "mit ()".
CString CGermanGrammar::GetCaseName(CString preposition, CString caseKeyword, int uiOffset,
                                    CString& out) {
  int id = 0;
  if (caseKeyword == "nom")
    id = 425;
  else if (caseKeyword == "acc")
    id = 426;
  else if (caseKeyword == "dat")
    id = 427;
  else if (caseKeyword == "gen")
    id = 428;
  const CString name = id ? Resource(id + uiOffset) : CString();
  out = preposition + " (" + name + ")";
  return out;
}

// Pronouns are tried first, and plural is ignored for them. Other words are treated as nouns.
CString CGermanGrammar::GetCaseForm(CString& out, const CString& word, int caseCode, int plural) {
  out.Empty();
  if (const PronounCases* p = FindPronoun(word)) {
    // Case codes and table columns are ordered differently, hence the mapping: "ich" with 101
    // takes column 3, "mich". An unknown code leaves out empty.
    const int column = caseCode == 100   ? 0
                       : caseCode == 101 ? 3
                       : caseCode == 102 ? 2
                       : caseCode == 103 ? 1
                                         : -1;
    if (column >= 0) out = p->forms[column];
    return out;
  }
  CString nomSg, genSg, nomPl, datPl;
  if (plural) {
    GetNounForms(word, 0, "", nomSg, genSg, nomPl, datPl, 0);
    // Only the dative plural has a form of its own; other codes share the nominative plural.
    out = caseCode == 102 ? datPl : nomPl;
  } else if (caseCode == 103) {
    GetNounForms(word, 0, "", nomSg, genSg, nomPl, datPl, 0);
    out = genSg;
  } else {
    // The remaining singular cases use the word itself, capitalised. strncpy adds no terminator
    // when the word fills all 63 bytes, so it is set by hand.
    char buffer[64];
    std::strncpy(buffer, word, 63);
    buffer[63] = '\0';
    out = CapitalizeNoun(buffer);
  }
  return out;
}

CString CGermanGrammar::GetCasePlaceholder(int caseCode, CString& out) {
  switch (caseCode) {
    case 100:
      out = "jemand/etwas";
      break;
    case 101:
      out = "jemanden/etwas";
      break;
    case 102:
      out = "jemandem/etwas";
      break;
    case 103:
      out = "jemandes/etwas";
      break;
    // An unknown code leaves the caller's text in out.
    default:
      break;
  }
  return out;
}

// Case code -1 selects the endings used without an article, as in "guter"; codes 100 to 103 select
// those after a definite article. "hoch" changes its stem first, so gender 1, number 1 and code
// 101 give "hohen".
CString CGermanGrammar::GetAttributiveEnding(CString adjective, int gender, int number,
                                             int caseCode, CString& out) {
  const CString stem = adjective == "hoch" ? CString("hoh") : adjective;
  const char* ending = "";
  if (number == 2) {
    ending = caseCode == -1 ? "e" : "en";
  } else {
    switch (caseCode) {
      case 100:
        ending = "e";
        break;
      case 101:
        ending = gender == 1 ? "en" : "e";
        break;
      case 102:
      case 103:
        ending = "en";
        break;
      case -1:
        ending = gender == 1 ? "er" : gender == 2 ? "e" : gender == 4 ? "es" : "";
        break;
      default:
        break;
    }
  }
  out = stem + ending;
  return out;
}

// Compares whole words, so at most one ending can fit and the list order does not matter: "Kind"
// and "Kinder" give "er". No match gives an empty text.
CString CGermanGrammar::MatchEndingTableA(CString stem, CString form, CString& out) {
  out.Empty();
  for (const char* e : NounFormEndingList)
    if (stem + e == form) {
      out = e;
      break;
    }
  return out;
}

// The reverse step: a listed ending is joined to the stem, so "Kind" and "er" give "Kinder". Other
// text is taken as a complete form and returned unchanged.
CString CGermanGrammar::MatchEndingTableB(CString stem, CString formOrEnding, CString& out) {
  out = formOrEnding;
  for (const char* e : NounFormEndingList)
    if (formOrEnding == e) {
      out = stem + formOrEnding;
      break;
    }
  return out;
}

// Looks at the first character only, in lower case; an empty text or another letter gives 0.
int CGermanGrammar::GenderFromLetter(CString letter) {
  if (letter.IsEmpty()) return 0;
  switch (letter[0]) {
    case 'm':
      return 1;
    case 'f':
      return 2;
    case 'n':
      return 4;
    default:
      return 0;
  }
}

// Tests the first five characters only: a vowel, one letter three times, a vowel. "afffa" gives 1,
// but a triple further into the word gives 0.
int CGermanGrammar::HasTripleLetter(CString text) {
  if (text.GetLength() < 5) return 0;
  const char* vowels = "aeiou\xE4\xF6\xFCy";
  // strchr also finds the terminating zero, so a zero character is ruled out first.
  const auto vowel = [&](char c) { return c && std::strchr(vowels, c); };
  return vowel(text[0]) && vowel(text[4]) && text[1] == text[2] && text[2] == text[3] ? 1 : 0;
}
