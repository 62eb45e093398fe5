/*
 * Gives the complement classes just enough of a language to run. Notation enters through a slot or
 * a syntax part, whose CreateValueList chooses the list class; the list creates a value and
 * ParseInto sets its code and text. The GetNotation methods go the opposite way, and the user
 * texts are rendered from the same two fields. Codes below 100 are rows of the preposition table,
 * 124 is a preposition kept as text, and 999 is any other text.
 */
#pragma once
// A small language for the complement model's tests: a five-row preposition table, filler
// and complement-type values with a few keywords, their lists, a slot with a role table
// (German semantic types) and a syntax part. The texts it renders are short markers so
// that the tests see which value spoke and with which final flag.

#include <memory>

#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/semtypetable.h"
#include "lexicon/words/closedclass.h"

namespace testlang {

// The position of a row is the code of its value, so inserting or moving rows changes results in
// the tests: mit@dat has to remain 3. The number of rows must stay below 100, where the keyword
// codes begin.
inline const PrepositionRow kRows[] = {
    {"an@acc", 1, {"", "", "", "", "", ""}},  {"an@dat", 1, {"", "", "", "", "", ""}},
    {"auf@acc", 1, {"", "", "", "", "", ""}}, {"mit@dat", 1, {"", "", "", "", "", ""}},
    {"", 0, {"", "", "", "", "", ""}},
};

class Preposition : public CPreposition {
 public:
  const PrepositionRow* GetPrepositionTable() override { return kRows; }
  // Has to agree with the length of kRows, and the empty last row is included.
  int GetPrepositionCount() override { return 5; }
};

// Keywords: n 100, a 104, en 115, x 105; p(...) a row, else 124; anything else 999.
inline int ParseInto(CPartValue& v, const char* notation) {
  const CString t(notation);
  static const struct {
    const char* keyword;
    int code;
  } keywords[] = {{"n", 100},   {"a", 104},   {"en", 115},  {"x", 105},
                  {"nom", 100}, {"acc", 101}, {"dat", 102}, {"gen", 103}};
  for (const auto& k : keywords) {
    // The comparison covers the whole text, so "nomx" matches nothing here and ends as 999. n and
    // nom share code 100; which of them is written back depends on the value class.
    if (t == k.keyword) {
      // Removes text left by an earlier parse, since the text takes part in comparing values.
      v.m_Text.Empty();
      return v.m_Code = k.code;
    }
  }
  if (t.Left(2) == "p(" || t.Left(3) == "pc(") {
    Preposition prep;
    CString word, caseName;
    prep.ParsePrepNotation(t, word, caseName);
    const int row = prep.FindTableEntry(word, caseName);
    if (row >= 0) {
      v.m_Text.Empty();
      return v.m_Code = row;
    }
    // The '@' is where SplitWordAtCase later divides the text. For p('zu',dat) there is no row, so
    // the text becomes "zu@dat" under code 124; without a case it is the bare word.
    v.m_Text = caseName.IsEmpty() ? word : word + "@" + caseName;
    return v.m_Code = 124;
  }
  v.m_Text = t;
  return v.m_Code = 999;
}

inline CString PrepNotation(const CString& word, const CString& caseName) {
  // Leaving out the comma when there is no case lets p('versus') be read back with an empty case.
  return caseName.IsEmpty() ? "p('" + word + "')" : "p('" + word + "'," + caseName + ")";
}

class Filler : public CFillerValue {
 public:
  using CFillerValue::CFillerValue;

  CString GetNotation() override {
    if (m_Code == 100) return "n";
    if (m_Code == 104) return "a";
    if (m_Code == 115) return "en";
    if (m_Code == 105) return "x";
    if (m_Code == 999) return m_Text;
    CString word, caseName;
    // Fills in the word for both kinds of preposition, from the table for a row and from the text
    // for code 124.
    GetPrepCase(word, caseName);
    return PrepNotation(word, caseName);
  }
  CPreposition* NewPreposition() override { return new Preposition; }
  int IsNominal(void* context) override {
    // With a context, a value counts only if it has been marked. The tests use this to see whether
    // a list passes the context on.
    if (context != nullptr && !m_Marked) return 0;
    return m_Code == 100;
  }
  int IsNominalOrPrepositional(void* context) override {
    if (context != nullptr && !m_Marked) return 0;
    return m_Code == 100 || m_Code < 100 || m_Code == 124;
  }
  int IsClausal(void* context) override {
    if (context != nullptr && !m_Marked) return 0;
    return m_Code == 115;
  }
  int ParseNotation(int, const char* notation) override { return ParseInto(*this, notation); }
  CString& GetUserText(int role, int caseCode, const CString& restriction, CString& out,
                       int final) override {
    out.Empty();
    if (m_Code == 100) {
      out = restriction.IsEmpty() ? CString("s.o.") : restriction;
      if (caseCode == 102) out = "(to) " + out;
      // Comes after the case so that "They" replaces the whole text, including a "(to)" put in
      // front of it.
      if (role == 1) out = "They";
    } else if (m_Code == 999) {
      out = m_Text;
    } else if (m_Code < 100 || m_Code == 124) {
      CString word, caseName;
      GetPrepCase(word, caseName);
      out = word;
      if (final) {
        // Needs a buffer of its own, because the nested call returns to this method and empties
        // its output, which would lose the preposition. Case -1 and role 0 keep "(to)" and "They"
        // out of the placeholder.
        CString placeholder;
        out += " " + GetTextForCode(0, 100, -1, restriction, placeholder);
      }
    }
    return out;
  }
  CString& GetTypeLabel(CString& out) override {
    out = m_Code == 100 ? "nominal" : (m_Code < 100 || m_Code == 124) ? "preposition" : "";
    return out;
  }
  int GetLanguage() override { return 9; }
  int SameCase(CFillerValue* other) override {
    // The cases themselves are not compared: any two table rows count as alike, and so do two
    // literals, but a row and a literal do not. The list uses the answer to decide where a shared
    // placeholder goes.
    return (m_Code < 100 && other->m_Code < 100) || (m_Code == 124 && other->m_Code == 124);
  }
};

class FillerList : public CFillerValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override { return new Filler(code, text); }
  CPartValue* NewParsedValue(int, const char* notation) override {
    auto* v = new Filler;
    v->ParseNotation(0, notation);
    return v;
  }
};

class TypeValue : public CPartTypeValue {
 public:
  using CPartTypeValue::CPartTypeValue;
  CString GetNotation() override {
    static const char* const cases[] = {"nom", "acc", "dat", "gen"};
    // The range check above keeps the index between 0 and 3, so 102 gives "dat".
    if (m_Code >= 100 && m_Code <= 103) return cases[m_Code - 100];
    if (m_Code == 105) return "x";
    if (m_Code == 999) return m_Text;
    CString word, caseName;
    if (m_Code == 124) {
      word = m_Text;
    } else {
      Preposition prep;
      // The case is fetched along with the word but not written, so row 3 comes out as pc('mit').
      prep.GetTableEntry(m_Code, word, caseName);
    }
    return "pc('" + word + "')";
  }
  // Syntax parts parse their values through this method, while fillers use ParseNotation. Both end
  // in ParseInto, so the codes are the same.
  int ParseKeyword(const char* keyword) override { return ParseInto(*this, keyword); }
};

class TypeList : public CPartTypeValueList {
 public:
  CPartValue* NewValue(int code, const CString& text) override { return new TypeValue(code, text); }
  CPartValue* NewParsedValue(int, const char* notation) override {
    auto* v = new TypeValue;
    v->ParseKeyword(notation);
    return v;
  }
};

// The third column is the default case of the role, and -1 leaves the case to the values. The slot
// is given no row count, so the empty last row marks the end and must stay last.
inline const RoleTableRow kRoles[] = {
    {"subj", 1, 100, -1, "subj"},   {"obj", 2, -1, -1, "obj"},
    {"iobj", 4, 102, -1, "iobj"},   {"comp", 16, -1, -1, "comp"},
    {"rflx", 1024, -1, -1, "rflx"}, {"pred", 4096, -1, -1, "pred"},
    {"nid", 16384, -1, -1, "nid"},  {"", 0, -1, -1, ""},
};

// German restrictions; a label writes back as its code.
class Slot : public CComplementSlot {
 public:
  explicit Slot(const char* notation = nullptr, int language = 0) {
    // Parsing has to be started here and not in the base constructor, where virtual calls would
    // not yet reach the overrides below. For the same reason, overrides in a class derived from
    // Slot would not take part.
    if (notation != nullptr) Parse(notation, language);
  }
  CPartValueList* CreateValueList() override { return new FillerList; }
  CString GetSemTypeCode() override {
    // The 1 switches the part of speech filter off, so the 3 from GetPartOfSpeech excludes
    // nothing. An empty label would match the first record without a label, so this should be
    // asked only when a restriction is set.
    const char* code = SemTypeCodeFromLabel(m_SemType, 0, GetPartOfSpeech(), 1);
    return code[0] != '\0' ? CString(code) : m_SemType;
  }
  int GetLanguage() override { return 0; }
  int GetPartOfSpeech() override { return 3; }
  const RoleTableRow* GetRoleTable() override { return kRoles; }
};

class Part : public CSyntaxPart {
 public:
  // Without this override the part has no list and InitFromText leaves m_pValues null, as the test
  // with a plain CSyntaxPart shows.
  CPartValueList* CreateValueList() override { return new TypeList; }
};

}  // namespace testlang
