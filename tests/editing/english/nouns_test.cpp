// The English noun and proper-noun edit words: number texts, plural lemmas, complements and
// their partners in a translation, the defaults of new nouns and the plural set by the
// dialogs.

#include <gtest/gtest.h>

#include "editing_other/english/editenglishnoun.h"
#include "englishtestsupport.h"
#include "lexicon/complements/partvalue.h"
#include "wordclasses/english/words/englishnoun.h"
#include "wordclasses/english/words/englishpropernoun.h"

namespace {

using englishtest::AddSegment;
using englishtest::AddTextSlot;
using englishtest::Str;

constexpr int kEnglishUi = 10000;

class EnglishNounTest : public ::testing::Test {
 protected:
  void SetWord(const char* base, int number, const char* plural = "") {
    word_.m_BaseForm = base;
    word_.m_Number = number;
    word_.m_PluralForm = plural;
  }

  englishtest::ResourceScope resources_;
  CEnglishNoun word_;
  CEditEnglishNoun noun_{&word_, nullptr, 0};
};

TEST_F(EnglishNounTest, NumberTextsByKind) {
  struct Case {
    int number;
    const char* plural;
    int editable;
    int uiOffset;
    const char* text;
  };
  const Case cases[] = {
      {1, "", 1, kEnglishUi, "only sg."},
      {2, "", 0, kEnglishUi, "only pl."},
      {3, "", 1, kEnglishUi, "sg. and pl."},
      {1, "", 1, 0, "nur Sg."},
      {3, "", 0, 0, "Sg. u. Pl."},
      // A regular plural only where it can be edited.
      {4, "", 0, kEnglishUi, ""},
      {0, "", 0, kEnglishUi, ""},
  };
  for (const Case& c : cases) {
    SetWord("city", c.number, c.plural);
    CString out = "old";
    EXPECT_EQ(Str(noun_.InflectionText(out, c.editable, c.uiOffset)), c.text) << c.number;
  }
}

TEST_F(EnglishNounTest, LemmaForms) {
  struct Case {
    const char* plural;
    const char* text;
    int form;
    const char* lemma;
  };
  const Case cases[] = {
      {"", "analysis", 2, "analyses"},
      {"", "city", 1, "cities"},
      {"mice", "mouse", 1, "mice"},
      {"mice", "mouse", 2, "mouses"},
      {"mice", "mouse", 0, "mouse"},
      {"", "half--", 0, "half-"},
      {"feet--", "foot", 1, "feet-"},
      {"", "-", 0, "-"},
      {"", "--", 0, "-"},
      {"", "", 2, ""},
  };
  for (const Case& c : cases) {
    SetWord(c.text, 5, c.plural);
    CString out;
    EXPECT_EQ(Str(noun_.MakeLemmaText(c.text, c.form, out)), c.lemma) << c.text << " " << c.form;
  }
}

TEST_F(EnglishNounTest, CopiesNumberAndPlural) {
  CEnglishNoun other;
  other.m_Number = 5;
  other.m_PluralForm = "geese";
  SetWord("goose", 4);
  noun_.CopyAttributes(&other);
  EXPECT_EQ(word_.m_Number, 5);
  EXPECT_EQ(Str(word_.m_PluralForm), "geese");
  noun_.CopyAttributes(nullptr);  // nothing to copy from
  EXPECT_EQ(word_.m_Number, 5);
}

// The English dialogs have no templates under the French interface (offset 40000): the
// edit answers unchanged.
TEST_F(EnglishNounTest, DialogsWithoutATemplateAnswerUnchanged) {
  EXPECT_EQ(noun_.OpenDialog(nullptr, 0, 40000, 0), kEditUnchanged);
  EXPECT_EQ(noun_.OpenDialog(nullptr, 1, 40000, 1), kEditUnchanged);
}

TEST_F(EnglishNounTest, RebuildsComplementsInOrder) {
  AddTextSlot(word_, 16, "old");
  noun_.SetComplementRoles(0x4012);
  ASSERT_EQ(word_.GetSlotCount(), 3);
  EXPECT_EQ(word_.GetSlot(0)->m_Code, 2);
  EXPECT_EQ(word_.GetSlot(1)->m_Code, 2);
  EXPECT_EQ(word_.GetSlot(2)->m_Code, 0x4000);
  CString notation;
  EXPECT_EQ(Str(word_.GetSlot(0)->GetNotation(notation)).find("(n)") != std::string::npos, true)
      << Str(notation);
  noun_.SetComplementRoles(0);
  EXPECT_EQ(word_.GetSlotCount(), 0);
}

TEST_F(EnglishNounTest, SetFormsReplacesTheGenericTerm) {
  word_.m_SemTypes.Add(new CStringElement("old"));
  word_.m_SemTypes.Add(new CStringElement("older"));
  noun_.SetForms("children", 5, 2, "person", 0);
  EXPECT_EQ(word_.m_Number, 5);
  EXPECT_EQ(Str(word_.m_PluralForm), "children");
  EXPECT_EQ(word_.GetSlotCount(), 1);
  ASSERT_EQ(word_.m_SemTypes.GetSize(), 1);
  EXPECT_EQ(Str(*static_cast<CStringElement*>(word_.m_SemTypes[0])), "person");
  noun_.SetForms("", 1, 0, "", 0);
  EXPECT_EQ(word_.m_SemTypes.GetSize(), 0);
}

TEST_F(EnglishNounTest, PluralOfAOneWordNounIsTakenWhole) {
  SetWord("tooth", 4);
  noun_.SetPlural("teeth", 5, 0);
  EXPECT_EQ(Str(word_.m_PluralForm), "teeth");
  EXPECT_EQ(word_.m_Number, 5);
  // A blank alone makes no segments of a one-word noun.
  noun_.SetPlural("two words", 5, 0);
  EXPECT_EQ(Str(word_.m_PluralForm), "two words");
}

// Partner complements of an English noun for the complements of a translation's source.
struct PartnerCase {
  int sourceRole;
  int assigned;
  int role;
  const char* notation;
};

TEST_F(EnglishNounTest, PartnerComplementsOfANounWithoutComplements) {
  const PartnerCase cases[] = {
      {2, 0, 2, "x"},
      {2, 2, 16, "pc(of)"},
      {2, 0x12, -1, "keep"},
      {16, 0, 16, "x"},
      {16, 16, 2, "pc(of)"},
      {16, 0x12, -1, "keep"},
      {0x4000, 0x12, 0x4000, "keep"},
      {1, 0, -1, "keep"},
      {4, 0, -1, "keep"},
      {2, 0x102, 16, "pc(of)"},  // only the low byte counts
      {2, 0x100, 2, "x"},
  };
  for (const PartnerCase& c : cases) {
    CString notation = "keep";
    EXPECT_EQ(noun_.DefaultTargetComplement(c.sourceRole, c.assigned, notation), c.role)
        << c.sourceRole << " " << c.assigned;
    EXPECT_EQ(Str(notation), c.notation) << c.sourceRole << " " << c.assigned;
  }
}

TEST_F(EnglishNounTest, PartnerComplementsTakeThePrepositionOfTheSecondObject) {
  englishtest::AddTextSlot(word_, 2, "of s.o.");
  CComplementSlot* second = englishtest::AddTextSlot(word_, 2, "for s.th.");
  second->m_pValues = std::make_unique<CPartValueList>();
  second->m_pValues->Add(new CFillerValue(124, "for"));
  ASSERT_EQ(word_.GetSlotMask(), 2 | 16);
  const PartnerCase cases[] = {
      {2, 0, 2, "x"},        {2, 2, 16, "pc('for')"}, {16, 0, 16, "pc('for')"},
      {16, 16, 2, "pc(of)"}, {16, 0x12, -1, "keep"},
  };
  for (const PartnerCase& c : cases) {
    CString notation = "keep";
    EXPECT_EQ(noun_.DefaultTargetComplement(c.sourceRole, c.assigned, notation), c.role)
        << c.sourceRole << " " << c.assigned;
    EXPECT_EQ(Str(notation), c.notation) << c.sourceRole << " " << c.assigned;
  }
}

TEST_F(EnglishNounTest, PlaceholdersAddComplements) {
  noun_.AddPlaceholderComplement("", "of", 0);  // "of someone": an object
  ASSERT_EQ(word_.GetSlotCount(), 1);
  EXPECT_EQ(word_.GetSlot(0)->m_Code, 2);
  noun_.AddPlaceholderComplement("", "of", 0);  // a second "of": a complement
  ASSERT_EQ(word_.GetSlotCount(), 2);
  EXPECT_EQ(word_.GetSlot(1)->m_Code, 16);
  noun_.AddPlaceholderComplement("", "with", 0);  // there is a complement already
  EXPECT_EQ(word_.GetSlotCount(), 2);
  noun_.AddPlaceholderComplement("acc", "", 0);
  EXPECT_EQ(word_.GetSlotCount(), 2);
  word_.DeleteAllSlots();
  noun_.AddPlaceholderComplement("gen", "", 0);  // "someone's"
  ASSERT_EQ(word_.GetSlotCount(), 1);
  EXPECT_EQ(word_.GetSlot(0)->m_Code, 2);
}

TEST_F(EnglishNounTest, UsageTextGroupsGenitivesAppositionsAndTheRest) {
  word_.m_BaseForm = "house";
  word_.m_Lemma = "house";
  CString out = "old";
  EXPECT_EQ(Str(noun_.GetSyntaxText(out)), "");  // no complements
  AddTextSlot(word_, 2, "of s.o.");
  AddTextSlot(word_, 2, "s.o.'s", 0);  // optional: "(s.o.'s)"
  AddTextSlot(word_, 0x4000, "Smith");
  AddTextSlot(word_, 2, "");  // an empty text is left out
  AddTextSlot(word_, 2, "s.o.'s");
  EXPECT_EQ(Str(noun_.GetSyntaxText(out)), "(s.o.'s) s.o.'s house Smith of s.o.");
}

TEST_F(EnglishNounTest, UsageTextOfATranslationsSlots) {
  word_.m_BaseForm = "house";
  word_.m_Lemma = "house";
  CEnglishNoun source;
  CComplementSlot* obj = AddTextSlot(source, 2, "of s.o.");
  CComplementSlot* nid = AddTextSlot(source, 0x4000, "Smith");
  CComplementSlot* del = AddTextSlot(source, 2, "s.o.'s");
  // The translation's own slots: unlinked ones before the first linked one always count.
  AddTextSlot(word_, 2, "own");
  englishtest::AddLinkedSlot(word_, obj, 999)->m_Text = "linked";
  englishtest::AddLinkedSlot(word_, nid, 105)->m_Text = "x";      // x: left out
  englishtest::AddLinkedSlot(word_, del, 0)->m_Text = "no part";  // left out
  AddTextSlot(word_, 2, "after");  // after a linked slot, without a part: left out
  CString out;
  EXPECT_EQ(Str(noun_.GetSyntaxText(out)), "house own (linked)");

  // Called on the source word with the translation: the texts of the linked slots.
  CEnglishNoun target;
  englishtest::AddLinkedSlot(target, obj, 999);
  englishtest::AddLinkedSlot(target, nid, 104);  // does not count, but its text is literal
  englishtest::AddLinkedSlot(target, del, 555);
  CEditEnglishNoun sourceNoun(&source, nullptr, 0);
  source.m_BaseForm = "Haus";
  source.m_Lemma = "Haus";
  EXPECT_EQ(Str(sourceNoun.GetTransferSyntaxText(&target, out)), "s.o.'s Haus Smith of s.o.");
  // Nothing counts: no text.
  CEnglishNoun uncounted;
  englishtest::AddLinkedSlot(uncounted, nid, 105);
  EXPECT_EQ(Str(sourceNoun.GetTransferSyntaxText(&uncounted, out)), "");
  EXPECT_EQ(Str(sourceNoun.GetTransferSyntaxText(nullptr, out)), "");
}

TEST(EnglishProperNoun, NumberTextsAndDefaults) {
  englishtest::ResourceScope resources;
  CEnglishProperNoun word;
  word.m_BaseForm = "Alp";
  word.m_Lemma = "Alp";
  CEditEnglishProperNoun proper(&word, nullptr);
  CString out;
  word.m_Number = 1;
  EXPECT_EQ(Str(proper.InflectionText(out, 0, kEnglishUi)), "only sg.");
  word.m_Number = 2;
  EXPECT_EQ(Str(proper.InflectionText(out, 1, kEnglishUi)), "only pl.");
  word.m_Number = 3;
  EXPECT_EQ(Str(proper.InflectionText(out, 0, kEnglishUi)), "");
  proper.SetDefaults(0);
  EXPECT_EQ(word.m_Number, 3);
  word.m_SemTypes.Add(new CStringElement("old"));
  proper.SetNumberAndSemType(1, "river");
  EXPECT_EQ(word.m_Number, 1);
  ASSERT_EQ(word.m_SemTypes.GetSize(), 1);
  EXPECT_EQ(Str(*static_cast<CStringElement*>(word.m_SemTypes[0])), "river");
  EXPECT_EQ(proper.OpenDialog(nullptr, 0, 40000, 1), kEditUnchanged);
}

// The defaults of a new noun come from existing entries.
class EnglishNounDefaults : public englishtest::EnglishDictionaryTest {
 protected:
  void Default(const char* base, const char* lemma = nullptr) {
    word_.m_BaseForm = base;
    word_.m_Lemma = lemma != nullptr ? lemma : base;
    word_.m_Number = -1;
    word_.m_PluralForm = "old";
    noun_.SetDefaults(0);
  }
  CEnglishNoun word_;
  CEditEnglishNoun noun_{&word_, nullptr, 0};
};

TEST_F(EnglishNounDefaults, TakeNumberAndPluralFromAnExistingEntry) {
  Attach(63, "system.lxd");
  PutNoun(0, 10, "sheep", "sgpl");
  PutNoun(63, 11, "Scissors", "pl");
  PutNoun(0, 12, "mouse", "");
  ASSERT_EQ(LexAddWordForm(handle_, 0, "mice", "mouse"), 0);
  ASSERT_EQ(LexAddWordForm(handle_, 0, "geese", "goose"), 0);

  Default("sheep");
  EXPECT_EQ(word_.m_Number, 3);
  EXPECT_EQ(Str(word_.m_PluralForm), "sheep");
  Default("scissors");  // the system dictionary, ignoring case
  EXPECT_EQ(word_.m_Number, 2);
  EXPECT_EQ(Str(word_.m_PluralForm), "");
  Default("mouse");
  EXPECT_EQ(word_.m_Number, 4);
  // The plural of a known noun is a plural-only noun.
  Default("mice");
  EXPECT_EQ(word_.m_Number, 2);
  EXPECT_EQ(Str(word_.m_PluralForm), "");
  // A base form the engine knows without a noun entry: the regular rule.
  Default("geese");
  EXPECT_EQ(word_.m_Number, 4);
  EXPECT_EQ(Str(word_.m_PluralForm), "");
  Default("table");
  EXPECT_EQ(word_.m_Number, 4);

  CString plural;
  int kind = 0;
  EXPECT_EQ(noun_.LookupNoun("sheep", 1, nullptr, &kind), 0);  // no plural buffer
  EXPECT_EQ(noun_.LookupNoun("", 1, &plural, &kind), 0);
  EXPECT_EQ(noun_.LookupNoun("sheep", 2, &plural, &kind), 0);  // no proper-noun sense
}

// The engine's base form of a word is the same for every dictionary the look-up searches:
// it is asked for once. A dictionary that is never walked shows each time it is asked.
TEST_F(EnglishNounDefaults, TheBaseFormIsAskedForOnceForAllDictionaries) {
  Attach(63, "system.lxd");
  Attach(5, "forms.lxd");
  PutNoun(63, 11, "goose", "");
  ASSERT_EQ(LexAddWordForm(handle_, 5, "geese", "goose"), 0);
  const struct Case {
    const char* word;
    int found;
  } cases[] = {{"zebras", 0}, {"geese", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const unsigned long long before = lexstore::StatementsStartedForTesting(handle_, 5);
    CString plural;
    int kind = 0;
    EXPECT_EQ(noun_.LookupNoun(c.word, 1, &plural, &kind), c.found);
    EXPECT_EQ(lexstore::StatementsStartedForTesting(handle_, 5) - before, 1u);
  }
}

}  // namespace
