// French, Spanish and English filler values: texts for the user, semantic classes, tests,
// type labels and the transfer from values of other languages.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "lexicon/complements/valuenotation.h"
#include "wordclasses/complements/englishvalues.h"
#include "wordclasses/complements/foreignshared.h"
#include "wordclasses/complements/frenchvalues.h"
#include "wordclasses/complements/germanvalues.h"
#include "wordclasses/complements/spanishvalues.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/family/closedclass_french.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/family/closedclass_tables.h"

namespace {

// Checks what the three foreign languages' filler values show, answer, read and take over from
// other languages, mostly in tables of input and expected result. A value's code is either a row
// of its language's preposition table or a kind such as 100 for a noun phrase or 124 for a literal
// preposition. Expected rows are looked up by key at run time, so a reordered table does not break
// the tests. The last part walks each preposition table row by row and compares it with what the
// values answer.
int FrenchRow(const char* key) { return CFrenchPreposition().FindTableEntry(key); }
int EnglishRow(const char* key) { return CEnglishPreposition().FindTableEntry(key); }
int GermanRow(const char* key) { return CGermanPreposition().FindTableEntry(key); }

struct TextCase {
  int code, role, caseCode;
  const char* restriction;
  const char* text;
};

// One driver serves all three languages. valueText reaches only the codes 111, 116, 117 and 124,
// and every other value is built with empty text, so cases that need different texts need separate
// calls.
template <class Value>
void ExpectTexts(std::initializer_list<TextCase> cases, const char* valueText = "") {
  for (const TextCase& c : cases) {
    Value v(c.code, c.code == 124 || c.code == 111 || c.code == 116 || c.code == 117
                        ? CString(valueText)
                        : CString());
    CString out;
    // The closing 1 asks for the full text with its placeholder. The comparison is exact,
    // including trailing blanks.
    EXPECT_EQ(v.GetUserText(c.role, c.caseCode, c.restriction, out, 1), c.text)
        << c.code << "/" << c.role << "/" << c.caseCode << " " << c.restriction;
  }
}

// The restriction picks the placeholder: a human one gives "qqn", the same one negated with ^
// gives "qch", and an empty one gives both joined by a slash. A word that is no known class stands
// for itself. Case 102 puts the preposition in front, in brackets except for the inanimate class.
TEST(FrenchFillerValue, UserTexts) {
  ExpectTexts<CFrenchFillerValue>({
      {100, 1024, 101, "", "se"},
      {100, 2, 101, "\xEAtre humain", "qqn"},
      {100, 4, 102, "\xEAtre humain", "(\xE0) qn"},
      {100, 4, 102, "inanim\xE9", "\xE0 qc"},
      {100, 2, 101, "^\xEAtre humain", "qch"},
      {100, 2, 101, "v\xE9hicule", "v\xE9hicule"},
      {100, 4, 102, "v\xE9hicule", "(\xE0) v\xE9hicule"},
      {100, 4, 102, "", "(\xE0) qn/qc"},
      {135, 2, 101, "", "qqn/qch"},
      {129, 16, 101, "", "que ..."},
      {111, 16, 101, "", "de faire qch"},
  });
  // The value's own text replaces the default "de" that an infinitive with empty text gets in the
  // table above.
  CFrenchFillerValue pour(111, "pour");
  CString out;
  EXPECT_EQ(pour.GetUserText(16, 101, "", out, 1), "pour faire qch");
  CFrenchFillerValue avec(FrenchRow("avec"), CString());
  EXPECT_EQ(avec.GetUserText(16, 101, "", out, 1), "avec qqn/qch");
  EXPECT_EQ(avec.GetUserText(16, 101, "", out, 0), "avec");
  // The table key doubles the apostrophe, while the user must see a single one.
  CFrenchFillerValue after(FrenchRow("d''apr\xE8s"), CString());
  EXPECT_EQ(after.GetUserText(16, 101, "", out, 0), "d'apr\xE8s");
  // A literal keeps its placeholder even with a final 0, unlike the row "avec", which is then
  // reduced to the bare word.
  CFrenchFillerValue literal(124, "outre");
  EXPECT_EQ(literal.GetUserText(16, 101, "", out, 0), "outre qqn/qch");
}

// Restrictions are given in French here too. The personal "a" depends on the case: role 2 with
// case 101 gives "a alguien", with case 100 just "alguien". The reflexive role 1024 yields no
// text, where French yields "se".
TEST(SpanishFillerValue, UserTexts) {
  ExpectTexts<CSpanishFillerValue>({
      {100, 1024, 101, "", ""},
      {100, 2, 101, "\xEAtre humain", "a alguien"},
      {100, 2, 100, "\xEAtre humain", "alguien"},
      {100, 4, 102, "inanim\xE9", "(a) algo"},
      {100, 2, 101, "", "a alguien/algo"},
      {100, 1, 100, "", "alguien/algo"},
      {140, 16, 101, "", "a hacer una cosa"},
      {141, 16, 101, "", "de hacer una cosa"},
      {131, 16, 101, "", "cuando/d\xF3nde ..."},
  });
}

// English reads its restrictions in English. As subject (role 1) the text is "They" even for an
// odd restriction, and case 103 appends the genitive: "vehicle" becomes "vehicle's".
TEST(EnglishFillerValue, UserTexts) {
  ExpectTexts<CEnglishFillerValue>({
      {100, 1, 100, "human being", "They"},
      {100, 1, 100, "odd", "They"},
      {100, 1024, 101, "", "oneself"},
      {100, 16384, 101, "", ""},
      {100, 2, 101, "human being", "s.o."},
      {100, 2, 101, "non human thing", "s.th."},
      {100, 2, 101, "^human being", "s.th."},
      {100, 4, 102, "", "(to) s.o./s.th."},
      {100, 4, 102, "vehicle", "(to) vehicle"},
      {100, 2, 103, "vehicle", "vehicle's"},
      {113, 2, 101, "human being", "(to) s.o."},
      {119, 16, 101, "", "\xA0n units"},
      {134, 16, 101, "", "whether ... "},
      {104, 4096, 100, "red", "red"},
  });
  // Codes 116 and 117 take their word from the value, so they run in a call of their own with
  // "up".
  ExpectTexts<CEnglishFillerValue>({{117, 16, 101, "", "up"}, {116, 16, 101, "", "up it was ..."}},
                                   "up");
  CEnglishFillerValue with(EnglishRow("with"), CString());
  CString out;
  EXPECT_EQ(with.GetUserText(16, 101, "", out, 1), "with s.o./s.th.");
  // Case 102 still adds "(to)" after a literal preposition, and the final 0 does not remove the
  // placeholder.
  CEnglishFillerValue literal(124, "amid");
  EXPECT_EQ(literal.GetUserText(16, 102, "", out, 0), "amid (to) s.o./s.th.");
}

TEST(ForeignFillerValues, TestsAndLabels) {
  // Only the address matters: a non-null context restricts the tests to marked values, and the 0
  // stored here plays no part. The object is const, so nothing may write through the cast pointer.
  const int anyContext = 0;
  CEnglishFillerValue it(101, CString()), with(EnglishRow("with"), CString()), wh(134, CString()),
      p(123, CString());
  EXPECT_EQ(it.IsNominal(nullptr), 1);
  EXPECT_EQ(it.IsNominal(const_cast<int*>(&anyContext)), 0);  // not marked
  EXPECT_EQ(with.IsNominal(nullptr), 0);
  EXPECT_EQ(with.IsNominalOrPrepositional(nullptr), 1);
  EXPECT_EQ(p.IsNominalOrPrepositional(nullptr), 1);
  EXPECT_EQ(wh.IsClausal(nullptr), 1);
  EXPECT_EQ(it.IsClausal(nullptr), 0);
  // French does not mirror English: a noun phrase is nominal but fails the wider
  // nominal-or-prepositional test, and a que clause does not count as clausal. Callers can't take
  // the wider test as including the narrower one.
  CFrenchFillerValue n(100, CString()), que(129, CString());
  EXPECT_EQ(n.IsNominal(nullptr), 1);
  EXPECT_EQ(n.IsNominalOrPrepositional(nullptr), 0);
  EXPECT_EQ(que.IsClausal(nullptr), 0);

  // The label is written into the argument and also returned. Spanish values use French labels,
  // English ones English labels.
  CString label;
  EXPECT_EQ(que.GetTypeLabel(label), "phrase avec que");
  EXPECT_EQ(CSpanishFillerValue(132, CString()).GetTypeLabel(label), "participe pass\xE9");
  EXPECT_EQ(with.GetTypeLabel(label), "preposition");
  EXPECT_EQ(wh.GetTypeLabel(label), "question");
  EXPECT_EQ(it.GetLanguage(), 1);
  EXPECT_EQ(n.GetLanguage(), 4);
  EXPECT_EQ(CSpanishFillerValue(100, CString()).GetLanguage(), 2);
}

// The type value steers the transfer. Type 105 looks for the counterpart of the source, so German
// "mit" becomes the row of "avec"; 101 forces a noun phrase; 104 gives free text, 999; a row
// number selects that row; 128 makes a literal from the type's own text.
TEST(ForeignFillerValues, Transfer) {
  const struct {
    int language;  // target
    // The table owns these sources as raw pointers, and the loop frees each one at the end of its
    // pass.
    CFillerValue* source;
    int type;
    int code;
    const char* text;
  } cases[] = {
      {4, new CGermanFillerValue(112, CString()), 105, 129, ""},
      {4, new CGermanFillerValue(113, CString()), 105, 130, ""},
      {4, new CGermanFillerValue(GermanRow("mit@dat"), CString()), 105, FrenchRow("avec"), ""},
      {4, new CGermanFillerValue(GermanRow("abseits@gen"), CString()), 105, 124, "abseits@gen"},
      {4, new CGermanFillerValue(GermanRow("mit@dat"), CString()), 101, 100, ""},
      {4, new CGermanFillerValue(100, CString()), 104, 999, ""},
      {4, new CGermanFillerValue(110, CString()), FrenchRow("sur"), FrenchRow("sur"), ""},
      {4, new CGermanFillerValue(100, CString()), 128, 124, "outre"},
      {1, new CGermanFillerValue(104, CString()), 107, 112, ""},
      {1, new CGermanFillerValue(111, CString()), 108, 110, ""},
      {1, new CGermanFillerValue(GermanRow("mit@dat"), CString()), 105, EnglishRow("with"), ""},
      {1, new CGermanFillerValue(102, CString()), 105, 101, ""},
      {1, new CGermanFillerValue(117, "hin"), 105, 999, ""},
      {2, new CFrenchFillerValue(FrenchRow("avec"), CString()), 105, 124, "avec"},
      {2, new CEnglishFillerValue(112, CString()), 105, 129, ""},
  };
  for (const auto& c : cases) {
    // Only the 128 case hands its expected text to the type. For "abseits@gen" the type stays
    // empty, so the literal found in the result must have come from the source's row.
    CPartTypeValue type(c.type, c.code == 124 && c.type == 128 ? CString(c.text) : CString());
    std::unique_ptr<CFillerValue> v;
    // A target number without a branch here would leave v null and crash at the first check, so a
    // new language needs its own line.
    if (c.language == 4) v = std::make_unique<CFrenchFillerValue>(c.source, &type);
    if (c.language == 1) v = std::make_unique<CEnglishFillerValue>(c.source, &type);
    if (c.language == 2) v = std::make_unique<CSpanishFillerValue>(c.source, &type);
    EXPECT_EQ(v->m_Code, c.code) << c.language << ": " << c.source->m_Code << " -> " << c.type;
    EXPECT_EQ(v->m_Text, c.text) << c.language << ": " << c.source->m_Code << " -> " << c.type;
    delete c.source;
  }
}

// An unknown word is treated differently by language: French falls back to free text, 999, while
// English takes it for a literal preposition, 124.
TEST(ForeignFillerValues, ReadingNotations) {
  EXPECT_EQ(CSpanishFillerValue("infa").m_Code, 140);
  EXPECT_EQ(CFrenchFillerValue("infa").m_Code, 999);  // only Spanish knows it
  EXPECT_EQ(CEnglishFillerValue("infa").m_Code, 124);
  EXPECT_EQ(CSpanishFillerValue("inf").m_Code, 111);
  CSpanishFillerValue para("inf('para')");
  EXPECT_EQ(para.m_Code, 111);
  EXPECT_EQ(para.m_Text, "para");
  // The parts of a particle list are joined with a blank.
  CEnglishFillerValue up("pt(['up'|'to'])");
  EXPECT_EQ(up.m_Code, 117);
  EXPECT_EQ(up.m_Text, "up to");
  EXPECT_EQ(CEnglishFillerValue("with").m_Code, EnglishRow("with"));  // a bare word notation
  EXPECT_EQ(CEnglishFillerValue("p('with')").m_Code, EnglishRow("with"));
  // A row is written in its short pair form, so "au moyen de" comes out as [au|moyen], and an
  // apostrophe is doubled inside the quotes.
  EXPECT_EQ(CFrenchFillerValue("p([au|moyen])").GetNotation(), "p([au|moyen])");
  EXPECT_EQ(CFrenchFillerValue(FrenchRow("au moyen de"), CString()).GetNotation(), "p([au|moyen])");
  EXPECT_EQ(CFrenchFillerValue(FrenchRow("jusqu'\xE0"), CString()).GetNotation(),
            "p('jusqu''\xE0')");
  // The notation "quesj" reads as the same code as "que", so the difference is lost on writing.
  EXPECT_EQ(CFrenchFillerValue("quesj").GetNotation(), "que");
}

// Each language's value answers for the preposition it yields exactly what its
// preposition table says: every row (the end row yields none), literal prepositions with
// and without a case, and codes that are no row.
template <class Value>
void ExpectPrepCasesOfTable(Value& value) {
  // NewPreposition hands over ownership. A failed ASSERT leaves only this function, and the caller
  // goes on to the next language.
  const std::unique_ptr<CPreposition> table(value.NewPreposition());
  ASSERT_NE(table, nullptr);
  const int rows = table->GetPrepositionCount();
  ASSERT_GT(rows, 1);
  std::vector<std::pair<int, CString>> cases;
  // Two codes before the first row and two from the row count onwards check the bounds as well.
  for (int code = -2; code <= rows + 1; ++code) cases.emplace_back(code, "");
  // These kinds carry a text that looks like a preposition, which must be ignored: only 124 reads
  // its text.
  for (const int code : {100, 101, 104, 111, 117, 999}) cases.emplace_back(code, "an@dat");
  for (const char* text : {"an@dat", "wegen", "", "@gen", "l'on@", "x@y@z", "\xE0 c\xF4t\xE9"})
    cases.emplace_back(124, text);
  int withCase = 0;
  for (const auto& [code, text] : cases) {
    // The caller's value is overwritten in place and keeps the last case afterwards.
    value.m_Code = code;
    value.m_Text = text;
    // Starting from "old" shows that both outputs are cleared even when no preposition is found.
    CString word("old"), caseName("old");
    CString expectedWord, expectedCase;
    if (code == 124)
      SplitWordAtCase(text, expectedWord, expectedCase);
    else
      table->GetTableEntry(code, expectedWord, expectedCase);
    // Success depends on the word alone, so a case without a word still expects 0.
    EXPECT_EQ(value.GetPrepCase(word, caseName), expectedWord.IsEmpty() ? 0 : 1)
        << code << " " << text.GetString();
    EXPECT_EQ(word, expectedWord) << code << " " << text.GetString();
    EXPECT_EQ(caseName, expectedCase) << code << " " << text.GetString();
    if (code >= 0 && code < rows && !expectedCase.IsEmpty()) ++withCase;
  }
  // The German table is recognised by its row count, as the template does not know its language.
  // Without this check the comparison could pass with every case empty.
  if (rows == GermanPrepositionCount) {
    EXPECT_GT(withCase, 0);
  }  // "an@dat" rows were read
}

TEST(FillerValue, PrepCaseOfEveryLanguageReadsItsTable) {
  CGermanFillerValue german("n");
  CEnglishFillerValue english;
  CFrenchFillerValue french;
  CSpanishFillerValue spanish;
  ExpectPrepCasesOfTable(german);
  ExpectPrepCasesOfTable(english);
  ExpectPrepCasesOfTable(french);
  ExpectPrepCasesOfTable(spanish);
  // The row words the transfers ask for are the same words.
  for (const complements::ForeignLanguage* lang :
       {&complements::English, &complements::French, &complements::Spanish}) {
    const std::unique_ptr<CPreposition> table(lang->newPreposition());
    // The range runs one code past either end, where both lookups must still agree.
    for (int code = -1; code <= lang->rows; ++code) {
      CString word, caseName;
      table->GetTableEntry(code, word, caseName);
      EXPECT_EQ(complements::RowWord(*lang, code), word) << lang->language << " " << code;
    }
  }
  // A row's word comes back without its case.
  german.m_Code = GermanRow("mit@dat");
  // m_Text still holds the last literal of the table run, so getting "mit" also shows that a row
  // ignores the text.
  CString word, caseName;
  ASSERT_EQ(german.GetPrepCase(word, caseName), 1);
  EXPECT_EQ(word, "mit");
  EXPECT_EQ(caseName, "dat");
}

}  // namespace
