// Fields of nouns and proper nouns: what a click on each opens, what kind each is, and how
// a field is copied from another edit word.

#include <gtest/gtest.h>

#include "nountestsupport.h"

namespace {

using nountest::HookLog;

// Field ids as a rendering would have left them.
enum : int { kHeadword = 11, kSubjects, kDescription, kRegion, kBroader, kInflection, kSyntax };

// Serves nouns and proper nouns alike, so it sets only the ids both have. The syntax id belongs to
// nouns alone and is set by the tests that need it. The ids run from 11 to 17, which leaves 99 and
// 50 free as ids that match no field.
template <class EditClass>
void SetIds(EditClass& editWord) {
  editWord.m_HeadwordFieldId = kHeadword;
  editWord.m_SubjectAreaFieldId = kSubjects;
  editWord.m_DescriptionFieldId = kDescription;
  editWord.m_RegionFieldId = kRegion;
  editWord.m_BroaderTermsFieldId = kBroader;
  editWord.m_InflectionFieldId = kInflection;
}

// One click and what it must lead to. The kind is checked apart from the edit result because they
// can disagree: the broader terms open a dialog and yet have the kind kFieldNone.
struct FieldCase {
  int fieldId;
  int editResult;  // with a dialog that answers 2
  int dialogs;
  int kind;
};

TEST(NounFields, ClicksAndKinds) {
  const FieldCase cases[] = {
      {kInflection, kEditChanged, 1, kFieldInflection},
      {kSyntax, kEditChanged, 1, kFieldSyntax},
      {kBroader, kEditChanged, 1, kFieldNone},
      // The description dialog cannot be made here: unchanged.
      {kDescription, kEditUnchanged, 0, kFieldDescription},
      {kHeadword, kEditNotMine, 0, kFieldHeadword},
      {kSubjects, kEditNotMine, 0, kFieldSubjectAreas},
      {kRegion, kEditNotMine, 0, kFieldRegion},
      {99, kEditNotMine, 0, kFieldNone},
  };
  const auto word = nountest::GermanWord(1);
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.fieldId);
    // A fresh log per row makes the dialog count that of this one click.
    HookLog log;
    nountest::TestNoun noun(word.get(), log);
    SetIds(noun);
    noun.m_SyntaxFieldId = kSyntax;
    // kEditNotMine differs from kEditUnchanged: the headword, subject areas and region have a
    // field kind, but a click on them is left to the caller, while the description is this class's
    // field even when nothing changed.
    EXPECT_EQ(noun.EditField(nullptr, 0, c.fieldId, 0, 1), c.editResult);
    EXPECT_EQ(log.dialogs, c.dialogs);
    EXPECT_EQ(noun.GetFieldKind(c.fieldId), c.kind);
  }
}

// The same clicks on a proper noun. It has no syntax field, so the id 17 is unknown to it: no
// dialog opens and the kind is kFieldNone, where the noun opens one.
TEST(ProperNounFields, ClicksAndKinds) {
  const FieldCase cases[] = {
      {kInflection, kEditChanged, 1, kFieldInflection},
      {kBroader, kEditChanged, 1, kFieldNone},
      {kDescription, kEditUnchanged, 0, kFieldDescription},
      {kHeadword, kEditNotMine, 0, kFieldHeadword},
      {kSubjects, kEditNotMine, 0, kFieldSubjectAreas},
      {kRegion, kEditNotMine, 0, kFieldRegion},
      {kSyntax, kEditNotMine, 0, kFieldNone},
  };
  const auto word = nountest::GermanWord(2);
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.fieldId);
    HookLog log;
    nountest::TestProperNoun properNoun(word.get(), log);
    SetIds(properNoun);
    EXPECT_EQ(properNoun.EditField(nullptr, 1, c.fieldId, 0, 0), c.editResult);
    EXPECT_EQ(log.dialogs, c.dialogs);
    EXPECT_EQ(properNoun.GetFieldKind(c.fieldId), c.kind);
  }
}

// Ids of pieces that were not fields are 0, and the HTML sink answers -1 for every field:
// neither may reach a dialog.
TEST(NounFields, NoIdIsNeverAField) {
  const auto word = nountest::GermanWord(1);
  HookLog log;
  nountest::TestNoun noun(word.get(), log);
  for (const int id : {0, -1}) {
    // The three fields get the very id that is then clicked, so a plain comparison of ids would
    // match. The result must therefore come from rejecting 0 and -1 as ids.
    noun.m_InflectionFieldId = noun.m_BroaderTermsFieldId = noun.m_DescriptionFieldId = id;
    EXPECT_EQ(noun.EditField(nullptr, 0, id, 0, 0), kEditNotMine);
    EXPECT_EQ(noun.GetFieldKind(id), kFieldNone);
    // The noun is passed as its own source, so the source's ids match as well and still nothing
    // may be copied.
    EXPECT_EQ(noun.CopyField(&noun, id), 0);
  }
  EXPECT_EQ(log.dialogs, 0);
  EXPECT_EQ(log.copiedFrom, nullptr);
}

TEST(NounFields, GenericClassesHaveNoDialog) {
  const auto nounWord = nountest::GermanWord(1);
  const auto properWord = nountest::GermanWord(2);
  CEditNoun noun(nounWord.get(), nullptr, 1);
  CEditProperNoun properNoun(properWord.get(), nullptr);
  // The ids match the clicks below, so what is missing is the dialog and not the field. The test
  // classes above answer the same kind of click with kEditChanged.
  noun.m_SyntaxFieldId = 4;
  properNoun.m_InflectionFieldId = 3;
  EXPECT_EQ(noun.EditField(nullptr, 0, 4, 0, 1), kEditNotMine);
  EXPECT_EQ(properNoun.EditField(nullptr, 0, 3, 0, 1), kEditNotMine);
}

// Provides a source word with values, a target word and an edit word for each. The edit words
// start without a word because the words are made in SetUp, so a test must set both m_pWord
// pointers before it copies. Only the source edit word gets field ids.
class NounCopyField : public ::testing::Test {
 protected:
  void SetUp() override {
    from = nountest::GermanWord(1);
    to = nountest::GermanWord(1);
    from->m_Description = "ein Möbel";
    from->m_Region = 4;
    from->m_Lemma = "Tisch";
    to->m_Lemma = "Bank";
    SetIds(other);
    other.m_SyntaxFieldId = kSyntax;
  }
  // The order of these members matters: the edit words take references to the logs and raw
  // pointers to the words, and members are destroyed in reverse order, so the edit words go first.
  std::unique_ptr<CWord> from, to;
  HookLog fromLog, toLog;
  nountest::TestNoun other{nullptr, fromLog};
  nountest::TestNoun self{nullptr, toLog};
};

TEST_F(NounCopyField, CopiesTheFieldTheOtherWordOwns) {
  other.m_pWord = from.get();
  self.m_pWord = to.get();
  // The headword is recognised but not copied: the result is 0 and the target keeps "Bank", though
  // the source has "Tisch".
  EXPECT_EQ(self.CopyField(&other, kHeadword), 0);
  EXPECT_EQ(to->m_Lemma, "Bank");
  EXPECT_EQ(self.CopyField(&other, kDescription), 1);
  EXPECT_EQ(to->m_Description, "ein Möbel");
  EXPECT_EQ(self.CopyField(&other, kRegion), 1);
  EXPECT_EQ(to->m_Region, 4);
  EXPECT_EQ(self.CopyField(&other, kInflection), 1);
  // The inflection goes through a hook, and the log of the target must name the source's word as
  // the one copied from.
  EXPECT_EQ(toLog.copiedFrom, from.get());
  EXPECT_EQ(self.CopyField(&other, kSyntax), 1);
  EXPECT_EQ(self.CopyField(&other, kSubjects), 1);
  EXPECT_EQ(self.CopyField(&other, 99), 0);
}

// The ids that count are the other word's, not this word's.
TEST_F(NounCopyField, IdsOfThisWordCopyNothing) {
  other.m_pWord = from.get();
  self.m_pWord = to.get();
  // Only this word knows the id 50; the other's ids lie between 11 and 17. The description of the
  // source is filled, so a wrong lookup would show in the target.
  self.m_DescriptionFieldId = 50;
  EXPECT_EQ(self.CopyField(&other, 50), 0);
  EXPECT_EQ(to->m_Description, "");
}

TEST_F(NounCopyField, DISABLED_SubjectAreasAreCopiesOfTheirOwn) {
  from->m_SubjectAreas.Add(new CWordSubjectArea("Möbel", "MOEB"));
  other.m_pWord = from.get();
  self.m_pWord = to.get();
  ASSERT_EQ(self.CopyField(&other, kSubjects), 1);
  // The source loses its areas and is then destroyed before the target is read, so a target that
  // shared the pointers could not pass.
  from->DeleteAllSubjectAreas();
  from.reset();
  ASSERT_EQ(to->m_SubjectAreas.GetSize(), 1);
  EXPECT_STREQ(static_cast<CWordSubjectArea*>(to->m_SubjectAreas[0])->m_Key, "MOEB");
}

TEST_F(NounCopyField, DISABLED_SyntaxReplacesTheComplements) {
  ASSERT_NE(from->AddSlot(2, 0, "", "", "", "", -1), nullptr);
  ASSERT_NE(from->AddSlot(16, 0, "", "", "", "", -1), nullptr);
  // A complement that the source lacks. After the copy the mask is 2 | 16 = 18 without 0x4000, so
  // the old complements were replaced and not added to.
  ASSERT_NE(to->AddSlot(0x4000, 0, "", "", "", "", -1), nullptr);
  other.m_pWord = from.get();
  self.m_pWord = to.get();
  ASSERT_EQ(self.CopyField(&other, kSyntax), 1);
  ASSERT_EQ(to->GetSlotCount(), 2);
  EXPECT_EQ(to->GetSlotMask(), 2 | 16);
}

TEST(ProperNounCopyField, InflectionIsTheThreeAttributes) {
  const auto from = nountest::GermanWord(2);
  const auto to = nountest::GermanWord(2);
  auto& source = static_cast<CProperNoun&>(*from);
  source.m_Gender = 4;
  source.m_Number = 1;
  source.m_InflectionClass = "n1";
  // Filled only to show that it stays behind: gender, number and inflection class are copied,
  // while the target's plural form is still empty.
  source.m_PluralForm = "Berline";
  HookLog log;
  nountest::TestProperNoun other(from.get(), log);
  nountest::TestProperNoun self(to.get(), log);
  SetIds(other);
  EXPECT_EQ(self.CopyField(&other, kInflection), 1);
  const auto& copied = static_cast<CProperNoun&>(*to);
  EXPECT_EQ(copied.m_Gender, 4);
  EXPECT_EQ(copied.m_Number, 1);
  EXPECT_EQ(copied.m_InflectionClass, "n1");
  EXPECT_EQ(copied.m_PluralForm, "");
  EXPECT_EQ(self.CopyField(&other, kHeadword), 0);
}

}  // namespace
