/*
 * Converts German complement values between written notation, numeric codes and the phrases shown
 * to the user, and turns values of other languages into German ones. A code from 0 up to
 * GermanPrepositionCount is an index into GermanPrepositionTable, 124 is a preposition kept as
 * "word@case" in m_Text, and 999 is free text or an unwanted transfer. Reading tries keywords
 * first, then table rows, then literal words. The transfer constructor looks at the type asked for
 * before the source code and falls back to CopyFrom. The list classes only wrap the constructors.
 */
#include "wordclasses/complements/germanvalues.h"

#include <memory>
#include <string>
#include <string_view>

#include "lexicon/complements/valuenotation.h"
#include "lexicon/conditions/termlists.h"
#include "lexicon/words/casenames.h"
#include "wordclasses/complements/valuehelpers.h"
#include "wordclasses/complements/valuetables.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/family/closedclass_tables.h"

using complements::StartsWith;

namespace {

// The code doubles as the table index, so moving a row in GermanPrepositionTable changes what its
// code means.
bool IsRow(int code) { return code >= 0 && code < GermanPrepositionCount; }

// The row's word and case; both empty when code is no row.
void RowEntry(int code, CString& word, CString& caseName) {
  word.Empty();
  caseName.Empty();
  if (IsRow(code)) SplitWordAtCase(GermanPrepositionTable[code].key, word, caseName);
}

// The first row of the contraction table whose "preposition article" occurs in text is
// replaced by its contraction (contract), or the other way round; one replacement only.
CString ReplaceContraction(const CString& text, bool contract) {
  std::string s = text.str();
  // The table must end with a row whose contraction is the empty string, or the loop runs past its
  // end. With a row of in, das and ins, contracting turns "in das Haus" into "ins Haus", and the
  // other direction restores it.
  for (const GermanContraction* row = GermanContractions; row->contraction[0] != '\0'; ++row) {
    const std::string pair = std::string(row->preposition) + " " + row->article;
    // One branch makes a temporary, so the conditional yields one in either case; the const
    // reference keeps it alive until the end of this pass.
    const std::string& from = contract ? pair : std::string(row->contraction);
    const std::string& to = contract ? std::string(row->contraction) : pair;
    const std::size_t at = s.find(from);
    if (at == std::string::npos) continue;
    s.replace(at, from.size(), to);
    break;
  }
  return CString(s);
}

// Apostrophes and double quotes trimmed from both ends; "0" stands for an absent part.
std::string ListPart(std::string text) {
  while (!text.empty() && (text.front() == '\'' || text.front() == '"')) text.erase(0, 1);
  while (!text.empty() && (text.back() == '\'' || text.back() == '"')) text.pop_back();
  // The test follows the trimming, so a quoted '0' also counts as absent, while '10' stays.
  return text == "0" ? std::string() : text;
}

// Picks by case code, from 100 for nominative to 103 for genitive; a code outside that range, such
// as -1, gets other.
const char* ByCase(int caseCode, const char* nom, const char* acc, const char* dat, const char* gen,
                   const char* other) {
  switch (caseCode) {
    case 100:
      return nom;
    case 101:
      return acc;
    case 102:
      return dat;
    case 103:
      return gen;
    default:
      return other;
  }
}

}  // namespace

// Code and text are set before parsing because ParseNotation leaves both untouched when it
// recognises nothing. That is how unknown notation survives as 999 with its full text; a null
// pointer gives 999 with empty text.
CGermanFillerValue::CGermanFillerValue(const char* notation)
    : CFillerValue(999, notation != nullptr ? CString(notation) : CString()) {
  ParseNotation(0, notation);
}

CPreposition* CGermanFillerValue::NewPreposition() { return new CGermanPreposition; }
int CGermanFillerValue::GetPrepCase(CString& preposition, CString& caseName) {
  return complements::TablePrepCase(*this, GermanPrepositionTable, GermanPrepositionCount,
                                    preposition, caseName);
}
int CGermanFillerValue::GetLanguage() { return 0; }

// Returns the new code, or the present one for null or unrecognised notation. A branch that
// matches also sets m_Text: empty for keywords and table rows, the words for 117 and 124.
int CGermanFillerValue::ParseNotation(int, const char* notation) {
  if (notation == nullptr) return m_Code;
  if (const int code = ReadKeyword(GermanFillerKeywords, notation); code >= 0) {
    m_Text.Empty();
    return m_Code = code;
  }
  const CString text(notation);
  if (StartsWith(text, "p(")) {
    CGermanPreposition table;
    CString word, caseName;
    table.ParsePrepNotation(notation, word, caseName);
    // The table holds a few prepositions in their list form; the others by their words.
    int row = table.FindTableEntry(word, caseName);
    // A list is looked up as written first, then once more as plain words. If both lookups fail,
    // m_Text keeps the list form, not the converted words.
    if (row < 0 && StartsWith(word, "[")) {
      CString words;
      WordsFromNotation(word, words);
      row = table.FindTableEntry(words, caseName);
    }
    if (row >= 0) {
      m_Text.Empty();
      return m_Code = row;
    }
    m_Text = word;
    if (!caseName.IsEmpty()) {
      // Splitting first drops a case already attached to the word, so the text does not end up
      // with two: "auf@dat" read with acc is stored as "auf@acc".
      CString bare, oldCase;
      SplitWordAtCase(word, bare, oldCase);
      m_Text = bare + "@" + caseName;
    }
    return m_Code = 124;
  }
  if (StartsWith(text, "ptcl(")) {
    CString words;
    WordsFromNotation(complements::Inside(text, 5), words);
    // Particle words are kept contracted, as GetUserText shows them for 117; GetNotation expands
    // them again before writing.
    m_Text = ReplaceContraction(words, true);
    return m_Code = 117;
  }
  return m_Code;
}

// 999 is answered before the keyword lookup so that free text comes back as it was read. A 124
// holding "auf@acc" gives p(['auf'|acc]); a row gives the same form from its table entry, and a
// missing case drops the bar with it.
CString CGermanFillerValue::GetNotation() {
  if (m_Code == 999) return m_Text;
  if (const char* keyword = WrittenKeyword(GermanFillerKeywords, m_Code)) return keyword;
  if (m_Code == 117) {
    CString notation;
    NotationFromWords(ReplaceContraction(m_Text, false), notation);
    return "ptcl(" + notation + ")";
  }
  CString word, caseName;
  if (m_Code == 124)
    SplitWordAtCase(m_Text, word, caseName);
  else if (IsRow(m_Code))
    RowEntry(m_Code, word, caseName);
  if (word.IsEmpty()) return "n";  // nothing a preposition could be written from
  if (caseName.IsEmpty()) return "p(['" + word + "'])";
  return "p(['" + word + "'|" + caseName + "])";
}

// Gives 1 for a person or living being, 0 for a thing and 2 when the restriction does not decide.
// Whole strings are compared, so the negated "^Unbelebtes" needs its own line; a restriction with
// a negated person counts as a thing.
int CGermanFillerValue::GetSemanticClass(const CString& restriction) {
  if (restriction.IsEmpty()) return 2;
  static const char* const persons[] = {"Mensch", "menschlich", "denkendes Wesen", "Lebendes",
                                        nullptr};
  for (const char* const* p = persons; *p != nullptr; ++p)
    if (restriction == *p) return 1;
  if (restriction == "^Unbelebtes") return 1;
  if (restriction == "Unbelebtes") return 0;
  return complements::HasNegatedPart(restriction, persons) ? 0 : 2;
}

int CGermanFillerValue::IsNominal(void* context) {
  if (complements::FailsContext(context, *this)) return 0;
  return (m_Code >= 100 && m_Code <= 103) || m_Code == 109;
}

int CGermanFillerValue::IsNominalOrPrepositional(void* context) {
  if (complements::FailsContext(context, *this)) return 0;
  // A 124 counts by its code alone; what remains, table rows included, is left to GetPrepCase.
  if ((m_Code >= 100 && m_Code <= 103) || m_Code == 109 || m_Code == 124) return 1;
  CString word, caseName;
  return GetPrepCase(word, caseName);
}

int CGermanFillerValue::IsClausal(void* context) {
  if (complements::FailsContext(context, *this)) return 0;
  return m_Code == 105 || m_Code == 106 || m_Code == 108 || (m_Code >= 110 && m_Code <= 114);
}

CString& CGermanFillerValue::GetTypeLabel(CString& out) {
  out = LabelOfCode(GermanTypeLabels, IsRow(m_Code) ? 124 : m_Code);
  return out;
}

// Compares the case only, not the preposition: "auf@acc" and "in@acc" match, and so do two
// prepositions that both lack a case. Values that are neither 124 nor a row give 0. The other
// value has to be German, since its code is looked up in the German table.
int CGermanFillerValue::SameCase(CFillerValue* other) {
  if (other == nullptr) return 0;
  const auto caseOf = [](CFillerValue* v, CString& caseName) {
    CString word;
    if (v->m_Code == 124) {
      SplitWordAtCase(v->m_Text, word, caseName);
      return true;
    }
    if (!IsRow(v->m_Code)) return false;
    RowEntry(v->m_Code, word, caseName);
    return true;
  };
  CString mine, theirs;
  if (!caseOf(this, mine) || !caseOf(other, theirs)) return 0;
  return mine == theirs ? 1 : 0;
}

// The first rule that fits wins: "sie" for role 1, the short forms for a person or a thing, the
// double form for an unusable restriction, a pronoun for perspron, and last the restriction itself
// in the wanted case.
CString& CGermanFillerValue::NounText(int role, int caseCode, const CString& restriction,
                                      CString& out) {
  if (role == 1) return out = "sie";
  switch (GetSemanticClass(restriction)) {
    case 1:
      return out = ByCase(caseCode, "jd.", "jdn.", "jdm.", "jds.", "jd.");
    case 0:
      return out = "etw.";
    default:
      break;
  }
  if (!complements::Usable(restriction))
    return out = ByCase(caseCode, "jd./etw.", "jdn./etw.", "jdm./etw.", "jds./etw.", "jd./etw.");
  if (restriction == "perspron")
    return out = ByCase(caseCode, "er/sie/..", "ihn/sie/...", "ihm/ihr/..", "", "ihn/sie/...");
  const std::string& r = restriction.str();
  if (r.find_first_of("<>)") == std::string::npos) {
    CString form;
    GetCaseForm(form, restriction, caseCode, m_Code == 135 ? 1 : 0);
    std::string s = form.str();
    // Removes the first bracketed part with its brackets: in "Tag(e)s" open is 3 and close is 5,
    // so three characters go and "Tags" remains.
    const std::size_t open = s.find('('), close = s.find(')');
    if (open != std::string::npos && close != std::string::npos && open < close)
      s.erase(open, close - open + 1);
    return out = CString(s);
  }
  // Text with angle brackets or a closing bracket is not inflected; it yields an empty string
  // unless it contains filler_sem.
  return out = r.find("filler_sem") != std::string::npos ? restriction : CString();
}

CString& CGermanFillerValue::RowText(int caseCode, const CString& restriction, CString& out,
                                     int final) {
  (void)caseCode;
  CString word, caseName;
  RowEntry(m_Code, word, caseName);
  std::string before = word.str(), after;
  // The list form holds a preposition in two parts that enclose the noun. With um and willen and
  // final set, the result is "um", the placeholder, then "willen"; without final it is "um
  // willen".
  if (StartsWith(word, "[")) {
    std::string head, rest;
    SplitListHead(word.str(), head, rest);
    before = ListPart(head);
    // The second part may itself be a list, of which only the first element is used.
    if (!rest.empty() && rest.front() == '[') {
      std::string next, tail;
      SplitListHead(rest, next, tail);
      rest = next;
    }
    after = rest == "[]" ? std::string() : ListPart(rest);
  }
  out = CString(before);
  if (final && (!before.empty() || !after.empty())) {
    CString placeholder;
    GetTextForCode(0, 100, CaseNameToCode(caseName), restriction, placeholder);
    if (!out.IsEmpty()) out += " ";
    out += placeholder;
  }
  if (!after.empty()) out += " " + CString(after);
  return out;
}

CString& CGermanFillerValue::GetUserText(int role, int caseCode, const CString& restriction,
                                         CString& out, int final) {
  out.Empty();
  // This role is answered before the code is looked at: a row with the word auf gives "auf sich",
  // any other value plain "sich".
  if (role == 1024) {
    CString word, caseName;
    if (IsRow(m_Code)) RowEntry(m_Code, word, caseName);
    return out = word.IsEmpty() ? CString("sich") : word + " sich";
  }
  if (role == 16384) return out;
  const bool usable = complements::Usable(restriction);
  CString text;
  switch (m_Code) {
    case 100:
    case 135:
      return NounText(role, caseCode, restriction, out);
    case 101:
    case 102:
      return out = "es";
    case 103:
      return out = "es/ alles/ nichts/ etwas";
    case 104:
      return out = usable ? restriction : CString("gut/schlecht/...");
    case 105: {
      if (!usable) return out = "getan";
      CString infinitive;
      InfinitiveFromStem(infinitive, restriction);
      char participle[256] = {};
      // The limit keeps the infinitive well inside the 256-byte buffer, whose size is not passed
      // on. A longer one skips the call and leaves the zeroed buffer, so out becomes empty.
      if (infinitive.GetLength() < 180)
        GetPastParticiple("", nullptr, infinitive, 0, participle, nullptr);
      return out = participle;
    }
    case 106:
    case 111: {
      const char* lead = m_Code == 106 ? "zu " : "etwas zu ";
      if (!usable) return out = m_Code == 106 ? "zu tun" : "etwas zu tun";
      CString infinitive;
      InfinitiveFromStem(infinitive, restriction);
      // When the stem gives no verb of the dictionary, out keeps the empty text set at the start;
      // "zu tun" stands only for an unusable restriction.
      if (!infinitive.IsEmpty() && LemmaExists(infinitive)) out = lead + infinitive;
      return out;
    }
    case 107:
      return out = "dort/dann";
    case 108:
      return out = "getan";
    case 127:
      return out = "getan werden";
    case 110:
      return out = "etwas tun";
    case 109:
      if (GetSemanticClass(restriction) == 1) return out = "jdn.";
      if (restriction.IsEmpty()) return out = "jdn./etw.";
      GetCaseForm(out, restriction, 101, 0);
      return out;
    case 112:
    case 114:
      return out = caseCode == 100 ? "dass ...," : "dass ...";
    case 113:
      return out = caseCode == 100 ? "ob ...," : "ob ...";
    case 115:
      return out = "sich";
    case 117:
      return out = m_Text;
    case 125:
      return out = "um ...";
    case 126:
      return out = "es, etwas zu tun";
    case 128:
      if (GetSemanticClass(restriction) == 1) return out = "jdm.";
      if (!usable) return out = "jdm./etw.";
      GetCaseForm(out, restriction, 102, 0);
      return out;
    case 133:
      return out = role == 2 ? "-" : "";
    case 124: {
      CString word, caseName;
      SplitWordAtCase(m_Text, word, caseName);
      out = word;
      if (!word.IsEmpty() && final) {
        CString placeholder;
        GetTextForCode(0, 100, caseName.IsEmpty() ? -1 : CaseNameToCode(caseName), restriction,
                       placeholder);
        out += " " + placeholder;
      }
      return out;
    }
    default:
      if (IsRow(m_Code)) return RowText(caseCode, restriction, out, final);
      return out;
  }
}

// Maps the source code to a German one when no type steers the transfer: 113 becomes 128, 107
// becomes 112, and 117 or 118 end as 999. The early returns leave m_Text alone, which relies on
// being called from the constructor, before any text is stored.
void CGermanFillerValue::CopyFrom(CFillerValue* source) {
  switch (source->m_Code) {
    case 102:
    case 105:
      m_Code = 111;
      return;
    case 104:
      m_Code = 104;
      return;
    case 107:
      m_Code = 112;
      return;
    case 108:
      m_Code = 101;
      return;
    case 113:
      m_Code = 128;
      return;
    case 115:
      m_Code = 105;
      return;
    case 117:
    case 118:
      m_Code = 999;
      return;
    case 120:
    case 121:
      m_Code = 114;
      return;
    case 134:
      m_Code = 113;
      return;
    default:
      break;
  }
  CString word, caseName;
  // The source's own table translates word and case into German, and ParseNotation then finds the
  // row or stores a 124. Without a table or a German counterpart, the foreign word and case are
  // kept as 124.
  if (source->GetPrepCase(word, caseName)) {
    const std::unique_ptr<CPreposition> table(source->NewPreposition());
    CString german, germanCase;
    if (table) table->MapTableEntry(word, caseName, 0, german, germanCase);
    if (!german.IsEmpty()) {
      ParseNotation(0, "p(['" + german + "'|" + germanCase + "])");
    } else {
      m_Code = 124;
      m_Text = caseName.IsEmpty() ? word : word + "@" + caseName;
    }
    return;
  }
  m_Code = source->m_Code;
  m_Text = source->m_Text;
}

// The order of the tests decides: first what type asks for, then what source is. A 105 asked for
// as 108 becomes 110, but a type that is a table row gives that row whatever the source. A null
// type counts as 105, the plain copy; a null source leaves the default value.
CGermanFillerValue::CGermanFillerValue(CFillerValue* source, CPartValue* type) {
  if (source == nullptr) return;
  const int b = type != nullptr ? type->m_Code : 105;
  if (b == 105) {
    CopyFrom(source);
    return;
  }
  const int a = source->m_Code;
  CString word, caseName;
  const bool yieldsPreposition = source->GetPrepCase(word, caseName) != 0;
  CString rowWord, rowCase;
  if (IsRow(b)) RowEntry(b, rowWord, rowCase);
  if (b == 104) {
    // InitFromSource leaves a value with 999 out of the slot and counts it as dropped.
    m_Code = 999;
  } else if (b == 128) {
    // Only the literal preposition of the type ("word@case") is given: it is read as one.
    m_Code = 124;
    m_Text = type->m_Text;
  } else if (yieldsPreposition && b >= 100 && b <= 103) {
    m_Code = 100;
  } else if (yieldsPreposition && b == 132) {
    m_Code = 109;
  } else if (b == 133) {
    m_Code = 133;
  } else if (IsRow(b) && !rowWord.IsEmpty()) {
    // The code is enough, as a row's word and case are read from the table when needed.
    m_Code = b;
  } else if (a == 100) {
    m_Code = 100;
  } else if (a == 104) {
    m_Code = b == 107 ? 112 : 104;
  } else if (a == 105) {
    // Types 112 to 121 give 100, while a type without a branch here, such as 101, gives 111, shown
    // as "etwas zu tun".
    if (b == 107 || b == 111)
      m_Code = 114;
    else if (b == 108)
      m_Code = 110;
    else if (b == 109)
      m_Code = 125;
    else if (b == 110)
      m_Code = 126;
    else if (b >= 112 && b <= 121)
      m_Code = 100;
    else if (b == 122)
      m_Code = 127;
    else if (b == 123)
      m_Code = 105;
    else
      m_Code = 111;
  } else if (a == 111 || a == 121) {
    // Types 107 to 111 map as for a 105; the others keep the source code.
    if (b == 107 || b == 111)
      m_Code = 114;
    else if (b == 108)
      m_Code = 110;
    else if (b == 109)
      m_Code = 125;
    else if (b == 110)
      m_Code = 126;
    else
      m_Code = a;
  } else if (a == 113) {
    m_Code = 128;
  } else if (a == 115) {
    m_Code = b == 107 ? 112 : 105;
  } else if (a == 120) {
    // As its neighbour 121, but a clause (114) where that keeps its own code, as the copy
    // of a 120 gives.
    if (b == 107 || b == 111)
      m_Code = 114;
    else if (b == 108)
      m_Code = 110;
    else if (b == 109)
      m_Code = 125;
    else if (b == 110)
      m_Code = 126;
    else
      m_Code = 114;
  } else if (a == 134) {
    m_Code = 113;
  } else if (b >= 100 && b <= 103) {
    // Reached only by source codes without a branch above: a 106 asked for as 101 becomes 100,
    // while a 105 asked for as 101 has already become 111.
    m_Code = 100;
  } else {
    CopyFrom(source);
  }
}

// Differs from the filler's ParseNotation in two ways: a preposition outside the table gets 128
// instead of 124, and text that matches nothing is stored here as 999 rather than by the
// constructor. The transfer constructor copies the text of a 128 into a 124 unchanged, so both
// must use the form "word@case".
int CGermanPartTypeValue::ParseKeyword(const char* keyword) {
  if (keyword == nullptr) return m_Code;
  if (const int code = ReadKeyword(GermanTypeKeywords, keyword); code >= 0) {
    m_Text.Empty();
    return m_Code = code;
  }
  const CString text(keyword);
  if (StartsWith(text, "pc(") || StartsWith(text, "p(")) {
    CGermanPreposition table;
    CString word, caseName;
    table.ParsePrepNotation(keyword, word, caseName);
    const int row = table.FindTableEntry(word, caseName);
    if (row >= 0) {
      m_Text.Empty();
      return m_Code = row;
    }
    m_Text = caseName.IsEmpty() ? word : word + "@" + caseName;
    return m_Code = 128;
  }
  m_Text = text;
  return m_Code = 999;
}

CString CGermanPartTypeValue::GetNotation() {
  if (const char* keyword = WrittenKeyword(GermanTypeKeywords, m_Code)) return keyword;
  if (m_Code == 999) return m_Text;
  CString word, caseName;
  if (IsRow(m_Code)) RowEntry(m_Code, word, caseName);
  // A code that is no row, such as 128, has its word in m_Text; "auf@acc" is written as
  // pc('auf',acc).
  if (word.IsEmpty()) SplitWordAtCase(m_Text, word, caseName);
  if (word.IsEmpty()) return "x";  // no preposition to write: the complement is taken as it is
  if (caseName.IsEmpty()) return "pc('" + word + "')";
  return "pc('" + word + "'," + caseName + ")";
}

CPartValue* CGermanPartTypeValueList::NewValue(int code, const CString& text) {
  return new CGermanPartTypeValue(code, text);
}
CPartValue* CGermanPartTypeValueList::NewParsedValue(int, const char* keyword) {
  return new CGermanPartTypeValue(keyword);
}

CPartValue* CGermanFillerValueList::NewValue(int code, const CString& text) {
  return new CGermanFillerValue(code, text);
}
// Passing the notation alone selects the parsing constructor; the code argument is ignored.
CPartValue* CGermanFillerValueList::NewParsedValue(int, const char* notation) {
  return new CGermanFillerValue(notation);
}
