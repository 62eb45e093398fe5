// Complement slots through the edit word: roles, fillers, copies, the re-matching of a
// translation's frame with its source word, and the verb helpers.

#include <gtest/gtest.h>

#include "lexicon/complements/complementslot.h"
#include "lexicon/words/verb.h"
#include "support.h"

namespace edbase {
namespace {

// These tests set, read and copy complement slots through an edit word, then check how a
// translation's slots follow a change in its source word. Roles and PartTexts flatten slots and
// syntax parts into vectors, so a comparison covers order as well as content. The Sync tests work
// on a linked pair: Make builds both words and records the source's slot codes, the test changes
// the source, and SyncComplements uses the recorded codes to find each old slot's partner. The
// codes must therefore be taken before the change.
std::vector<int> Roles(const CWord& word) {
  std::vector<int> roles;
  for (int i = 0; i < word.GetSlotCount(); ++i) roles.push_back(word.GetSlot(i)->m_Code);
  return roles;
}

// Parts come out one by one whatever their grouping in the notation: "[nom,acc|dat]" gives nom,
// acc, dat.
std::vector<std::string> PartTexts(const CWord& word) {
  std::vector<std::string> texts;
  for (int i = 0; i < word.GetSyntaxPartCount(); ++i) {
    CString text;
    word.GetSyntaxPart(i)->GetValuesText(text);
    texts.push_back(text.GetString());
  }
  return texts;
}

using Complements = EditWordTest;

// Of the five roles asked for, the base keeps 2, 0x10 and 0x4000 and drops 4 and 8. The slots
// parsed from the frame, 1 and 4, go as well, since neither is in the allowed result.
TEST_F(Complements, BaseRolesAreObjectPrepositionalAndApposition) {
  auto word = MakeWord(1, 1);
  word->ParseFrame("[subj(n)|iobj(n)]");
  TestEditWord edit(word.get());
  edit.SetComplementRoles(2 | 4 | 8 | 0x10 | 0x4000);
  EXPECT_EQ(Roles(*word), (std::vector<int>{2, 0x10, 0x4000}));
  // The mask narrows the slots already there: of 2, 0x10 and 0x4000 only 0x10 is left.
  edit.SetComplementMask(0x10);
  EXPECT_EQ(Roles(*word), (std::vector<int>{0x10}));
  edit.SetComplementRoles(0);
  EXPECT_EQ(edit.GetComplementCount(), 0);
}

TEST_F(Complements, AClassWithoutSlotsTakesNone) {
  auto word = MakeWord(2, 0);  // proper nouns have no slot factory
  // If this class could make slots, the zero count below would prove nothing, so the test stops
  // here.
  ASSERT_EQ(word->CreateComplementSlot(), nullptr);
  TestEditWord edit(word.get());
  edit.SetComplementRoles(2 | 0x10);
  edit.SetComplement(2, 1, "", "", "", "");
  EXPECT_EQ(edit.GetComplementCount(), 0);
}

// A slot is addressed by its role code and a number, here 1. Setting the same pair again replaces
// the fillers instead of adding a slot, so "an" with acc becomes "auf" with dat and the count
// stays 2. GetComplementCodes joins the roles as bits: 16 and 2 give 18.
TEST_F(Complements, FillersAreSetAndReadBack) {
  auto word = MakeWord(3, 0);
  TestEditWord edit(word.get());
  edit.SetComplement(16, 1, "", "", "an", "acc");
  edit.SetComplement(2, 1, "", "dass", "", "");
  EXPECT_EQ(edit.GetComplementCount(), 2);
  EXPECT_EQ(edit.GetComplementCodes(), 16 | 2);
  edit.SetComplement(16, 1, "", "", "auf", "dat");  // the same slot again
  EXPECT_EQ(edit.GetComplementCount(), 2);
  CString semType, type, preposition, caseName;
  ASSERT_EQ(edit.GetComplement(16, 1, semType, type, preposition, caseName), 1);
  EXPECT_EQ(preposition, "auf");
  EXPECT_EQ(caseName, "dat");
  EXPECT_EQ(type, "");
  ASSERT_EQ(edit.GetComplement(2, 1, semType, type, preposition, caseName), 1);
  EXPECT_EQ(type, "dass");
  EXPECT_EQ(preposition, "");
  // A lookup that finds no slot returns 0 and must leave the caller's strings as they were.
  semType = "kept";
  EXPECT_EQ(edit.GetComplement(8, 1, semType, type, preposition, caseName), 0);
  EXPECT_EQ(semType, "kept");
}

TEST_F(Complements, CopiedSlotsAreTheirOwn) {
  auto word = MakeWord(3, 0);
  TestEditWord edit(word.get());
  {
    // The other word is destroyed at the end of this block, before the roles are read, so slots
    // that were merely shared would be dangling by then.
    auto other = MakeWord(3, 0);
    other->ParseFrame("[subj(n)|obj(n)]");
    edit.CopyComplementsFrom(other.get());
  }
  EXPECT_EQ(Roles(*word), (std::vector<int>{1, 2}));
  // Source and destination are the same list here. A copy that emptied the destination first would
  // lose both slots.
  edit.CopyComplementsFrom(word.get());  // onto itself: kept
  EXPECT_EQ(Roles(*word), (std::vector<int>{1, 2}));
}

// The case inside the reflexive slot decides the result: a gives 1 and d gives 2. A frame without
// such a slot, or no frame at all, gives 0.
TEST_F(Complements, ReflexiveKind) {
  struct Case {
    const char* frame;
    int expected;
  };
  const Case cases[] = {
      {"[subj(n)|rflx(a)]", 1}, {"[subj(n)|rflx(d)]", 2}, {"[subj(n)|obj(n)]", 0}, {"", 0}};
  for (const Case& c : cases) {
    auto word = MakeWord(3, 0);
    word->ParseFrame(c.frame);
    TestEditWord edit(word.get());
    EXPECT_EQ(edit.GetReflexive(), c.expected) << c.frame;
  }
}

// Only the inseparable prefixes go in front of the verb, in list order: "be" and "ver" before
// "stellen" make "beverstellen". The separable "vor" is counted but not prepended. The base form
// and the head segment must change together, while "sich" stays as it is.
TEST_F(Complements, VerbFeaturesAndPrefixes) {
  auto word = MakeWord(3, 0);
  auto* verb = dynamic_cast<CVerb*>(word.get());
  ASSERT_NE(verb, nullptr);
  verb->m_BeAuxiliary = 1;
  verb->m_InflectionClass = 3;
  verb->m_SepPrefixes.Add(new CStringElement("vor"));
  verb->m_Prefixes.Add(new CStringElement("be"));
  verb->m_Prefixes.Add(new CStringElement("ver"));
  verb->m_BaseForm = "stellen";
  word->m_Segments.Add(new CMultiwordPart("sich", 2));
  // The second argument, 1, marks this segment as the head; the 2 on "sich" does not.
  word->m_Segments.Add(new CMultiwordPart("stellen", 1));
  TestEditWord edit(word.get());
  EXPECT_EQ(edit.UsesBeAuxiliary(), 1);
  EXPECT_EQ(edit.GetVerbInflectionClass(), 3);
  EXPECT_EQ(edit.GetPrefixCount(), 2);
  EXPECT_EQ(edit.GetSeparablePrefixCount(), 1);
  edit.PrependPrefixes();  // the head is found by its flag
  EXPECT_EQ(verb->m_BaseForm, "beverstellen");
  EXPECT_EQ(static_cast<CMultiwordPart*>(word->m_Segments[1])->m_Text, "beverstellen");
  EXPECT_EQ(static_cast<CMultiwordPart*>(word->m_Segments[0])->m_Text, "sich");

  // A noun has no prefix lists or auxiliary, so the verb helpers must answer 0 and leave its base
  // form alone.
  auto noun = MakeWord(1, 0);
  noun->m_BaseForm = "Haus";
  TestEditWord nounEdit(noun.get());
  EXPECT_EQ(nounEdit.GetPrefixCount(), 0);
  EXPECT_EQ(nounEdit.UsesBeAuxiliary(), 0);
  nounEdit.PrependPrefixes();
  EXPECT_EQ(noun->m_BaseForm, "Haus");
}

TEST_F(Complements, PrependPrefixesFollowsTheEditWordsHeadAndNeedsPrefixes) {
  auto word = MakeWord(3, 0);
  auto* verb = dynamic_cast<CVerb*>(word.get());
  verb->m_BaseForm = "fangen";
  // The flag is 0, so this segment cannot be recognised as the head by itself; the edit word's
  // m_HeadIndex has to name it.
  word->m_Segments.Add(new CMultiwordPart("fangen", 0));
  TestEditWord edit(word.get());
  edit.PrependPrefixes();  // no prefixes: nothing changes
  EXPECT_EQ(verb->m_BaseForm, "fangen");
  verb->m_Prefixes.Add(new CStringElement("emp"));
  edit.m_HeadIndex = 0;
  edit.PrependPrefixes();
  EXPECT_EQ(verb->m_BaseForm, "empfangen");
  EXPECT_EQ(static_cast<CMultiwordPart*>(word->m_Segments[0])->m_Text, "empfangen");
}

// A German source verb and its English translation, each with an edit word.
class Sync : public EditWordTest {
 protected:
  // The parts are parsed before BuildTargetSlots, which makes the target's slots from them. The
  // target's edit word also receives the source's edit word, without which SyncComplements does
  // nothing.
  void Make(const char* sourceFrame, const char* targetParts) {
    source = MakeWord(3, 0);
    source->ParseFrame(sourceFrame);
    target = MakeWord(3, 1);
    target->m_pOwner = source.get();
    target->ParseSyntaxParts(targetParts, "");
    target->BuildTargetSlots();
    sourceEdit = std::make_unique<TestEditWord>(source.get());
    targetEdit = std::make_unique<TestEditWord>(target.get(), sourceEdit.get());
    // This comes last, while the source is still unchanged; the test alters it afterwards.
    source->GetSlotCodes(oldCodes);
  }
  // The roles for which the target asked its class for a default, in the order of asking.
  std::vector<int> DefaultCodes() const {
    std::vector<int> codes;
    for (const auto& call : targetEdit->defaultCalls) codes.push_back(call.code);
    return codes;
  }

  // Members are destroyed in reverse order, so the edit words go before the words they point to,
  // and the target before its owner.
  std::unique_ptr<CWord> source;
  std::unique_ptr<CWord> target;
  std::unique_ptr<TestEditWord> sourceEdit;
  std::unique_ptr<TestEditWord> targetEdit;
  int oldCodes[10] = {};
};

TEST_F(Sync, AnUnchangedFrameKeepsEveryPartner) {
  Make("[subj(n),obj(n)|iobj(n)]", "[nom,acc|dat]");
  targetEdit->SyncComplements(oldCodes);
  EXPECT_EQ(PartTexts(*target), (std::vector<std::string>{"nom", "acc", "dat"}));
  EXPECT_EQ(Roles(*target), (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(targetEdit->defaultCalls.empty());
}

TEST_F(Sync, ANewSourceSlotGetsTheClassDefault) {
  Make("[subj(n)|obj(n)]", "[nom|acc]");
  ASSERT_NE(source->AddSlot(4, 0, "", "", "", "", -1), nullptr);
  // The hook's answer for role 4: notation "dat" and target role 4. Without an entry it would
  // return -1.
  targetEdit->defaults[4] = {"dat", 4};
  targetEdit->SyncComplements(oldCodes);
  ASSERT_EQ(targetEdit->defaultCalls.size(), 1u);
  EXPECT_EQ(targetEdit->defaultCalls[0].code, 4);
  EXPECT_EQ(targetEdit->defaultCalls[0].usedRoles, 1 | 2);  // the partners' target roles
  EXPECT_EQ(PartTexts(*target), (std::vector<std::string>{"nom", "acc", "dat"}));
}

TEST_F(Sync, ARemovedSourceSlotTakesItsPartnerAlong) {
  Make("[subj(n),obj(n)|iobj(n)]", "[nom,acc|dat]");
  CComplementSlot* removed = source->GetSlot(1);
  source->RemoveSlot(removed);
  targetEdit->SyncComplements(oldCodes);
  // RemoveSlot only detaches the slot, so the test has to delete it. That waits until after the
  // sync, because the target's slot may still point to it.
  delete removed;
  EXPECT_EQ(PartTexts(*target), (std::vector<std::string>{"nom", "dat"}));
  EXPECT_TRUE(targetEdit->defaultCalls.empty());
}

// The codes go from 2, 2 to 1, 2, 2. Matching by code alone would give both object slots the first
// partner, so the nth slot of a code has to keep the nth partner. Only the new subject asks for a
// default.
TEST_F(Sync, TwoSlotsOfOneCodeKeepTheirOwnPartners) {
  Make("[obj(n)|obj(n)]", "[acc|dat]");
  ASSERT_EQ(oldCodes[0], 2);
  ASSERT_EQ(oldCodes[1], 2);
  ASSERT_NE(source->AddSlot(1, 0, "", "", "", "", 0), nullptr);  // in front
  targetEdit->defaults[1] = {"nom", 1};
  targetEdit->SyncComplements(oldCodes);
  EXPECT_EQ(DefaultCodes(), (std::vector<int>{1}));
  EXPECT_EQ(PartTexts(*target), (std::vector<std::string>{"nom", "acc", "dat"}));
}

TEST_F(Sync, PartsStandForTheLastSlotsWhenTheFirstIsLeftOut) {
  // A stored translation leaves out a leading "n": its two parts belong to obj and iobj.
  Make("[subj(n),obj(n)|iobj(n)]", "[acc|dat]");
  targetEdit->defaults[1] = {"nom", 1};
  targetEdit->SyncComplements(oldCodes);
  EXPECT_EQ(DefaultCodes(), (std::vector<int>{1}));
  EXPECT_EQ(PartTexts(*target), (std::vector<std::string>{"nom", "acc", "dat"}));
}

// The edit word is made without a source edit word, which marks it as a source word for the sync.
// The added slot 8 must then leave parts and slots untouched, although the word does have an
// owner.
TEST_F(Sync, ASourceWordIsNeverRematched) {
  Make("[subj(n),obj(n)|iobj(n)]", "[nom,acc|dat]");
  TestEditWord withoutSource(target.get());
  source->AddSlot(8, 0, "", "", "", "", -1);
  withoutSource.SyncComplements(oldCodes);
  EXPECT_EQ(PartTexts(*target), (std::vector<std::string>{"nom", "acc", "dat"}));
  EXPECT_EQ(Roles(*target), (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(withoutSource.defaultCalls.empty());
}

}  // namespace
}  // namespace edbase
