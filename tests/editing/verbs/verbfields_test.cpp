/*
 * Checks what the edit words do with a field id: GetFieldKind classifies it, EditField answers a
 * click on it, and CopyField takes the attribute behind it from another edit word. No text is
 * rendered; the tests write the ids straight into the members and so decide which fields exist.
 * SetIds covers the four ids shared by verbs, adjectives and adverbs, while inflection and syntax
 * ids are set separately where a test needs them.
 */
#include <gtest/gtest.h>

#include "recordingsink.h"
#include "scriptedwords.h"

namespace verbstest {
namespace {

// Field ids as a rendering would have left them; 0 stays "no field".
template <typename EditWord>
void SetIds(EditWord& word, int headword, int subjects, int description, int region) {
  word.m_HeadwordFieldId = headword;
  word.m_SubjectAreaFieldId = subjects;
  word.m_DescriptionFieldId = description;
  word.m_RegionFieldId = region;
}

TEST(VerbFields, KindsOfTheIdsOfTheLastRendering) {
  const auto word = MakeWord(3, 0);
  ScriptedVerb verb(word.get());
  SetIds(verb, 3, 4, 5, 6);
  verb.m_InflectionFieldId = 1;
  verb.m_SyntaxFieldId = 2;
  // The index is the field id, so expected[3] is the headword. Ids 0 and 7 at the two ends belong
  // to no field.
  const int expected[] = {kFieldNone,         kFieldInflection,  kFieldSyntax, kFieldHeadword,
                          kFieldSubjectAreas, kFieldDescription, kFieldRegion, kFieldNone};
  for (int id = 0; id < 8; ++id) EXPECT_EQ(verb.GetFieldKind(id), expected[id]) << id;
}

// With every id at 0, a bare comparison of id 0 with the members would match the first field
// tested. Id 0 has to be refused before that, or a click outside the fields would open a dialog.
TEST(VerbFields, AnUnwrittenFieldIsNeverMatched) {
  const auto word = MakeWord(3, 0);
  ScriptedVerb verb(word.get());  // every id 0
  EXPECT_EQ(verb.GetFieldKind(0), kFieldNone);
  EXPECT_EQ(verb.EditField(nullptr, 0, 0, 0, 0), kEditNotMine);
  EXPECT_EQ(verb.dialogs, 0);
  const auto adjectiveWord = MakeWord(4, 0);
  CEditAdjective adjective(adjectiveWord.get(), nullptr, 0);
  EXPECT_EQ(adjective.GetFieldKind(0), kFieldNone);
  EXPECT_EQ(adjective.EditField(nullptr, 0, 0, 0, 0), kEditNotMine);
}

TEST(AdjectiveAndAdverbFields, KindsOfTheirFields) {
  const auto adjectiveWord = MakeWord(4, 0);
  ScriptedAdjective adjective(adjectiveWord.get());
  SetIds(adjective, 3, 4, 5, 6);
  adjective.m_SyntaxFieldId = 2;
  // Id 1 gives no kind here because no inflection id was set; the adverb below has no syntax kind
  // for id 2 either.
  const int adjectiveKinds[] = {kFieldNone,         kFieldNone,        kFieldSyntax, kFieldHeadword,
                                kFieldSubjectAreas, kFieldDescription, kFieldRegion, kFieldNone};
  for (int id = 0; id < 8; ++id) EXPECT_EQ(adjective.GetFieldKind(id), adjectiveKinds[id]) << id;

  const auto adverbWord = MakeWord(5, 0);
  ScriptedAdverb adverb(adverbWord.get());
  SetIds(adverb, 3, 4, 5, 6);
  const int adverbKinds[] = {kFieldNone,         kFieldNone,        kFieldNone,   kFieldHeadword,
                             kFieldSubjectAreas, kFieldDescription, kFieldRegion, kFieldNone};
  for (int id = 0; id < 8; ++id) EXPECT_EQ(adverb.GetFieldKind(id), adverbKinds[id]) << id;
}

TEST(VerbFields, ClicksOpenTheDialogOfTheirField) {
  const auto word = MakeWord(3, 0);
  ScriptedVerb verb(word.get());
  // The description id is left at 0, so 5 is not in use in this test.
  SetIds(verb, 3, 4, 0, 6);
  verb.m_InflectionFieldId = 1;
  verb.m_SyntaxFieldId = 2;
  EXPECT_EQ(verb.EditField(nullptr, 0, 1, 0, 0), kEditChanged);
  EXPECT_EQ(verb.EditField(nullptr, 0, 2, 0, 0), kEditChanged);
  EXPECT_EQ(verb.dialogs, 2);
  // Headword, subject areas, region and the unused id 9 are all turned down, and the dialog
  // counter must stay at 2.
  for (const int other : {3, 4, 6, 9}) EXPECT_EQ(verb.EditField(nullptr, 0, other, 0, 0), -1);
  EXPECT_EQ(verb.dialogs, 2);

  // Without a language class there is no dialog: the click falls through.
  const auto plainWord = MakeWord(3, 0);
  CEditVerb plain(plainWord.get(), nullptr, 0, 0);
  plain.m_SyntaxFieldId = 2;
  EXPECT_EQ(plain.EditField(nullptr, 0, 2, 0, 0), kEditNotMine);
}

TEST(AdjectiveAndAdverbFields, ClicksOpenTheirDialogs) {
  const auto adjectiveWord = MakeWord(4, 0);
  ScriptedAdjective adjective(adjectiveWord.get());
  SetIds(adjective, 3, 0, 0, 0);
  adjective.m_SyntaxFieldId = 2;
  // The field was handled but nothing changed, which callers must be able to tell from
  // kEditNotMine, the answer for a field this class does not handle.
  EXPECT_EQ(adjective.EditField(nullptr, 0, 2, 0, 0), kEditUnchanged);
  EXPECT_EQ(adjective.dialogs, 1);
  EXPECT_EQ(adjective.EditField(nullptr, 0, 3, 0, 0), kEditNotMine);

  const auto adverbWord = MakeWord(5, 0);
  ScriptedAdverb adverb(adverbWord.get());
  SetIds(adverb, 3, 0, 0, 0);
  EXPECT_EQ(adverb.EditField(nullptr, 0, 3, 0, 0), kEditNotMine);
  EXPECT_EQ(adverb.EditField(nullptr, 0, 1, 0, 0), kEditNotMine);
}

// The order of the members matters: the edit words are initialised from the raw pointers of the
// two words, so the words must be declared first. They are then also destroyed last.
struct Pair {
  std::unique_ptr<CWord> toWord = MakeWord(3, 0);
  std::unique_ptr<CWord> fromWord = MakeWord(3, 0);
  ScriptedVerb to{toWord.get()};
  ScriptedVerb from{fromWord.get()};
  Pair() {
    // Only the source gets ids. The target's remain 0, so a copy that succeeds must have matched
    // the source's.
    SetIds(from, 3, 4, 5, 6);
    from.m_InflectionFieldId = 1;
    from.m_SyntaxFieldId = 2;
    fromWord->m_Lemma = "laufen";
    fromWord->m_Description = "schnell";
    fromWord->m_Region = 8;
  }
};

TEST(VerbFields, CopyTakesTheFieldTheOtherWordsIdNames) {
  Pair p;
  EXPECT_EQ(p.to.CopyField(&p.from, 3), 0);  // the headword is never copied
  EXPECT_EQ(p.toWord->m_Lemma, "");
  EXPECT_EQ(p.to.CopyField(&p.from, 5), 1);
  EXPECT_EQ(p.toWord->m_Description, "schnell");
  // One call copies one field: the region is still 0 after the description was taken, and becomes
  // 8 only with id 6.
  EXPECT_EQ(p.toWord->m_Region, 0);
  EXPECT_EQ(p.to.CopyField(&p.from, 6), 1);
  EXPECT_EQ(p.toWord->m_Region, 8);
  EXPECT_EQ(p.to.CopyField(&p.from, 4), 1);
  EXPECT_EQ(p.to.CopyField(&p.from, 1), 1);
  // The hook receives the source's word itself, not the edit word around it.
  EXPECT_EQ(p.to.copiedFrom, p.fromWord.get());
  EXPECT_EQ(p.to.CopyField(&p.from, 2), 1);
  // An id nobody holds, id 0 and a null source all give 0, meaning nothing was copied.
  EXPECT_EQ(p.to.CopyField(&p.from, 7), 0);
  EXPECT_EQ(p.to.CopyField(&p.from, 0), 0);
  EXPECT_EQ(p.to.CopyField(nullptr, 5), 0);
}

TEST(VerbFields, CopyMatchesTheOtherWordsIdsNotItsOwn) {
  Pair p;
  p.to.m_DescriptionFieldId = 6;  // this word's own id for its description is the other's region
  // Id 6 is the target's description but the source's region. The region 8 arrives and the
  // description stays empty, since an id has meaning only in the rendering it came from.
  EXPECT_EQ(p.to.CopyField(&p.from, 6), 1);
  EXPECT_EQ(p.toWord->m_Region, 8);
  EXPECT_EQ(p.toWord->m_Description, "");
}

TEST(AdjectiveAndAdverbFields, CopyTheirFields) {
  const auto fromWord = MakeWord(4, 0);
  const auto toWord = MakeWord(4, 0);
  ScriptedAdjective from(fromWord.get());
  ScriptedAdjective to(toWord.get());
  SetIds(from, 3, 4, 5, 6);
  from.m_SyntaxFieldId = 2;
  fromWord->m_Region = 4;
  EXPECT_EQ(to.CopyField(&from, 3), 0);
  EXPECT_EQ(to.CopyField(&from, 2), 1);
  EXPECT_EQ(to.CopyField(&from, 6), 1);
  EXPECT_EQ(toWord->m_Region, 4);
  EXPECT_EQ(to.CopyField(&from, 1), 0);  // no inflection field was written

  const auto adverbWord = MakeWord(5, 0);
  ScriptedAdverb adverb(adverbWord.get());
  fromWord->m_Description = "d";
  // Source and target may be of different word classes: the description sits in the common word,
  // so an adverb can take it from an adjective.
  EXPECT_EQ(adverb.CopyField(&from, 5), 1);
  EXPECT_EQ(adverbWord->m_Description, "d");
  EXPECT_EQ(adverb.CopyField(&from, 2), 0);  // an adverb has no syntax to take
  EXPECT_EQ(adverb.CopyField(&from, 3), 0);
}

}  // namespace
}  // namespace verbstest
