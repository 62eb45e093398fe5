/*
 * Drives the word classes of testwords through their frames: a frame text is parsed into
 * complement slots, syntax parts are linked to those slots, and the tests change, copy, save and
 * restore the word and look at what the links point to. A bar in a frame text separates positions
 * and a comma separates alternatives at one position, each alternative being a slot of its own. A
 * target word has no slots itself and reaches those of its source through m_pOwner. Many checks
 * compare addresses, since whether an object is the same one or a copy is what matters to anything
 * that points at it.
 */
#include "lexicon/words/word.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "lexicon/complements/complementslot.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/rest.h"
#include "testwords.h"

namespace {

// The part a word stands for: the record's reference, or else its number in decimal; what
// a longer reference or number left before is gone.
TEST(Word, PartReferenceIsTheReferenceOrTheNumber) {
  // The smallest value is written as a subtraction because 2147483648 does not fit a 32-bit int
  // before the minus sign is applied.
  const struct {
    std::int32_t number;
    const char* reference;
    const char* expected;
  } cases[] = {
      {7, "", "7"},
      {0, "", "0"},
      {-5, "", "-5"},
      {2147483647, "", "2147483647"},
      {-2147483647 - 1, "", "-2147483648"},
      {12, "Bank", "Bank"},
      {12, "012345678901234567890123456789", "012345678901234567890123456789"},
  };
  // The using-declaration puts SetPartReference in the public part of this struct, so the test can
  // call it directly.
  struct Word : testwords::Verb {
    using CWord::SetPartReference;
  } v;
  // Every byte but the last is filled, so leftovers show up. The one object then serves all cases:
  // "Bank" follows the 11 characters of "-2147483648", of which 7 would remain if only the new
  // text were written.
  std::memset(v.m_PartReference, 'x', sizeof v.m_PartReference - 1);
  for (const auto& c : cases) {
    sourcepart record;
    ClearSourcePart(record);
    record.number = c.number;
    CopyField(record.reference, c.reference);
    v.SetPartReference(record);
    EXPECT_STREQ(v.m_PartReference, c.expected) << c.number << " " << c.reference;
    for (std::size_t i = std::strlen(c.expected); i + 1 < sizeof v.m_PartReference; ++i)
      EXPECT_EQ(v.m_PartReference[i], '\0') << c.expected << " at " << i;
  }
}

TEST(Word, SlotLookUpsCountFromOneAndGiveNullOutOfRange) {
  testwords::Verb v;
  // Gives three slots: index 0 is the subject (code 1), indexes 1 and 2 are objects (code 2).
  v.ParseFrame("[subj(n),obj(n)|obj(n)]");
  ASSERT_EQ(v.GetSlotCount(), 3);
  // The arguments are a slot code and which slot of that code is meant: the second object is at
  // index 2. There is no second subject, and an occurrence of 0 finds nothing.
  EXPECT_EQ(v.FindSlotIndex(2, 2), 2);
  EXPECT_EQ(v.FindSlot(1, 2), nullptr);
  EXPECT_EQ(v.FindSlot(1, 0), nullptr);
  EXPECT_EQ(v.GetSlot(-1), nullptr);
  EXPECT_EQ(v.GetSlot(3), nullptr);
  // The subject contributes 1 and an object 2. The second object adds nothing new, so the mask is
  // 1 | 2 = 3 and not the sum 5.
  EXPECT_EQ(v.GetSlotMask(), 3);
  int codes[10];
  // Presetting 77 proves that the call itself writes zeros behind the last code instead of leaving
  // those entries alone.
  for (int& c : codes) c = 77;
  EXPECT_EQ(v.GetSlotCodes(codes), 3);
  EXPECT_EQ(codes[0], 1);
  EXPECT_EQ(codes[2], 2);
  for (int i = 3; i < 10; ++i) EXPECT_EQ(codes[i], 0);
  EXPECT_EQ(v.FindSlotObject(v.GetSlot(1)), 1);
  v.DeleteSlot(2, 1);
  EXPECT_EQ(v.GetSlotCount(), 2);
  v.DeleteSlot(16, 1);  // none: nothing happens
  EXPECT_EQ(v.GetSlotCount(), 2);
}

TEST(Word, GenericClassesHaveNoFactoriesAndAddNothing) {
  // This is the plain class and not the one from testwords: without the overrides of WithFrame no
  // slot or part object can be made, so adding gives null and parsing leaves the frame empty.
  CVerb v;
  EXPECT_EQ(v.AddSlot(2, 0, "", "n", "", "", -1), nullptr);
  EXPECT_EQ(v.NewSyntaxPart("acc"), nullptr);
  v.ParseFrame("[subj(n)|obj(n)]");
  EXPECT_EQ(v.GetSlotCount(), 0);
  CRest rest(7);
  EXPECT_EQ(rest.CreateComplementSlot(), nullptr);
}

TEST(Word, CopyWordCopiesTheWordMembersOnly) {
  testwords::Noun from;
  from.m_BaseForm = "Hund";
  from.m_Lemma = "Hund";
  from.m_Region = 2;
  from.m_Description = "d";
  from.m_Conditions = "sg";
  from.m_Gender = 3;
  from.m_SubjectAreas.Add(new CWordSubjectArea("Name", "k1"));
  from.m_SemTypes.Add(new CStringElement("Mensch"));
  auto* seg = new CMultiwordPart("Hund", 1);
  seg->m_Text2 = "x";
  from.m_Segments.Add(seg);
  from.ParseFrame("[subj(n)|obj(n)]");
  from.m_SyntaxParts.Add(from.NewSyntaxPart("acc"));

  testwords::Adjective to;
  // These three values are set before the copy and differ from the source's, so that an
  // overwritten member would be noticed below.
  to.m_Conditions = "keep";
  to.m_Postposed = 1;
  std::strcpy(to.m_PartReference, "ref");
  to.CopyWord(&from);
  EXPECT_EQ(to.m_BaseForm, "Hund");
  EXPECT_EQ(to.m_Region, 2);
  EXPECT_EQ(to.m_Description, "d");
  EXPECT_EQ(to.m_Conditions, "keep");
  EXPECT_STREQ(to.m_PartReference, "ref");
  EXPECT_EQ(to.m_Postposed, 1);
  ASSERT_EQ(to.m_SubjectAreas.GetSize(), 1);
  EXPECT_STREQ(static_cast<CWordSubjectArea*>(to.m_SubjectAreas[0])->m_Key, "k1");
  ASSERT_EQ(to.m_Segments.GetSize(), 1);
  // The segment is copied but its second text is not: the source has "x" there.
  EXPECT_EQ(static_cast<CMultiwordPart*>(to.m_Segments[0])->m_Text2, "");
  ASSERT_EQ(to.GetSlotCount(), 2);
  ASSERT_EQ(to.GetSyntaxPartCount(), 1);
  EXPECT_EQ(to.GetSyntaxPartSlot(0), to.GetSlot(0));  // linked by index to the new slots
  EXPECT_NE(to.GetSlot(0), from.GetSlot(0));
}

TEST(Word, SaveAndRestoreSlots) {
  testwords::Verb v;
  v.ParseFrame("[subj(n)|obj(n)]");
  v.SaveSlots();
  // Removes only the working slots; the saved ones stay aside. The frame parsed next is what the
  // restore has to throw away, otherwise its iobj slot would still show in the mask.
  v.DeleteAllSlots();
  v.ParseFrame("iobj(n)");
  v.RestoreSlots();
  EXPECT_EQ(v.GetSlotMask(), 3);
  EXPECT_EQ(v.m_SavedSlots.GetSize(), 0);
}

// Save sets the objects themselves aside, so whatever points at them (a translation's slots
// point at the source word's) is valid again after Restore; inside the word, parts follow
// the slots they belong to, whichever was saved first.
TEST(Word, SaveKeepsTheObjectsAndRestorePutsThemBack) {
  for (const bool slotsFirst : {true, false}) {
    SCOPED_TRACE(slotsFirst);
    testwords::Verb v;
    v.ParseFrame("[subj(n)|obj(n)]");
    CComplementSlot* object = v.GetSlot(1);
    auto* part = new CSyntaxPart;
    // The part is built by hand and linked in both directions, so that each pointer can be
    // followed separately through save and restore.
    part->m_Code = 101;
    part->m_pLink = object;
    v.m_SyntaxParts.Add(part);
    object->m_pOriginPart = part;
    if (slotsFirst) {
      v.SaveSlots();
      v.SaveSyntaxParts();
    } else {
      v.SaveSyntaxParts();
      v.SaveSlots();
    }
    ASSERT_NE(v.GetSlot(1), object);  // the word goes on with copies linked to each other
    EXPECT_EQ(v.GetSyntaxPart(0)->m_pLink, v.GetSlot(1));
    EXPECT_EQ(v.GetSlot(1)->m_pOriginPart, v.GetSyntaxPart(0));
    // Only the copies go here. The originals are out of reach of the delete calls, which the
    // address comparisons after the restore confirm.
    v.DeleteAllSlots();
    v.DeleteAllSyntaxParts();
    v.ParseFrame("iobj(n)");
    v.RestoreSlots();
    v.RestoreSyntaxParts();
    ASSERT_EQ(v.GetSlot(1), object);
    ASSERT_EQ(v.GetSyntaxPart(0), part);
    EXPECT_EQ(part->m_pLink, object);
    EXPECT_EQ(object->m_pOriginPart, part);
    EXPECT_EQ(v.m_SavedSlots.GetSize(), 0);
    EXPECT_EQ(v.m_SavedSyntaxParts.GetSize(), 0);
  }
}

// A word with one "x" syntax part linked to its object slot, as CopySyntaxParts and the
// target frame link them; the part's text follows the link.
class LinkedPart : public ::testing::Test {
 protected:
  // Clears the word first because the tests also call this by hand to start again with a fresh
  // link. The linked slot is index 1, the object.
  void SetUp() override {
    v.DeleteAllSyntaxParts();
    v.DeleteAllSlots();
    v.ParseFrame("[subj(n)|obj(n)]");
    v.m_SyntaxParts.Add(v.NewSyntaxPart("x"));
    v.GetSyntaxPart(0)->m_pLink = v.GetSlot(1);
  }
  std::string PartsText() {
    CString text;
    return v.GetSyntaxPartsText(text).GetString();
  }
  testwords::Verb v;
};

TEST_F(LinkedPart, EveryWayOfFreeingTheSlotUnlinksThePart) {
  const std::string linked = PartsText();
  // If the linked text were also "x", the text comparison at the end could not tell a linked part
  // from an unlinked one.
  ASSERT_NE(linked, "x");
  const std::vector<std::function<void(CWord&)>> frees = {
      [](CWord& w) { w.DeleteSlot(2, 1); },
      [](CWord& w) { w.DeleteSlot(w.GetSlot(1)); },
      [](CWord& w) { w.DeleteAllSlots(); },
      [](CWord& w) {
        // After a save and restore the slot in the word is the original again, and deleting that
        // one must clear the link as well.
        w.SaveSlots();
        w.RestoreSlots();
        w.DeleteAllSlots();
      },
  };
  for (size_t i = 0; i < frees.size(); ++i) {
    SCOPED_TRACE(i);
    SetUp();
    frees[i](v);
    EXPECT_EQ(v.GetSyntaxPart(0)->m_pLink, nullptr);
    EXPECT_EQ(PartsText(), "x");  // the sanitizer build catches a read of the freed slot
  }
}

TEST_F(LinkedPart, RestoreLinksThePartsToTheRestoredSlots) {
  const std::string linked = PartsText();
  v.SaveSlots();
  v.SaveSyntaxParts();
  v.DeleteSlot(2, 1);  // the edit drops the object ...
  v.DeleteAllSyntaxParts();
  v.RestoreSlots();  // ... and is cancelled: the word is as it was at the save
  v.RestoreSyntaxParts();
  ASSERT_EQ(v.GetSlotCount(), 2);
  ASSERT_EQ(v.GetSyntaxPartCount(), 1);
  EXPECT_EQ(v.GetSyntaxPart(0)->m_pLink, v.GetSlot(1));
  EXPECT_EQ(PartsText(), linked);

  SetUp();
  v.SaveSlots();
  v.SaveSyntaxParts();
  // Parsing adds to the slots already there, hence 2 + 1 = 3.
  v.ParseFrame("iobj(n)");  // an edit that keeps the slots and adds one
  ASSERT_EQ(v.GetSlotCount(), 3);
  v.RestoreSlots();
  ASSERT_EQ(v.GetSlotCount(), 2);
  // The parts are not restored yet, so this is still the working part. It has to be moved from the
  // working slot to the restored one, or it would point at a slot the word has dropped.
  EXPECT_EQ(v.GetSyntaxPart(0)->m_pLink, v.GetSlot(1));  // the copy of the linked slot
  v.RestoreSyntaxParts();
  ASSERT_EQ(v.GetSyntaxPartCount(), 1);
  EXPECT_EQ(v.GetSyntaxPart(0)->m_pLink, v.GetSlot(1));
  EXPECT_EQ(PartsText(), linked);
}

TEST(Word, CompareFramesByCountThenMaskThenSlots) {
  testwords::Verb a, b, c;
  a.ParseFrame("[subj(n)|obj(n)]");
  b.ParseFrame("[subj(n)|iobj(n)]");
  c.ParseFrame("subj(n)");
  // More slots than the other word gives 1, fewer gives -1.
  EXPECT_EQ(a.CompareFrames(&c), 1);
  EXPECT_EQ(c.CompareFrames(&a), -1);
  EXPECT_EQ(a.CompareFrames(&b), 0);
  testwords::Verb d;
  d.ParseFrame("[subj(n)|obj(n)]");
  EXPECT_EQ(a.CompareFrames(&d), 0);
}

TEST(Word, NextSemTypeLabelRange) {
  CNoun n;
  CString label;
  EXPECT_EQ(n.GetNextSemTypeLabel(1321, 0, label), -1);
  EXPECT_EQ(n.GetNextSemTypeLabel(-2, 0, label), -1);
  // A start of -1 means before the first label. The index returned is the start for the next call,
  // so it must rise strictly or a loop over the labels would not end.
  const int first = n.GetNextSemTypeLabel(-1, 0, label);
  ASSERT_GE(first, 0);
  EXPECT_FALSE(label.IsEmpty());
  EXPECT_GT(n.GetNextSemTypeLabel(first, 0, label), first);
  CVerb v;
  EXPECT_EQ(v.GetNextSemTypeLabel(-1, 0, label), -1);  // verbs are offered no types
}

TEST(Word, TargetSlotsAlignWithTheSourceFrameFromTheEnd) {
  testwords::Verb source;
  source.ParseFrame("[subj(n),obj(n)|iobj(n)]");
  testwords::Verb target;
  // Set before parsing, because the parts are linked to the slots of the owner.
  target.m_pOwner = &source;
  target.ParseSyntaxParts("[acc|dat]", "");
  ASSERT_EQ(target.GetSyntaxPartCount(), 2);
  // Three source slots meet two parts, paired from the back: dat (1) goes with slot 2, acc (0)
  // with slot 1, and slot 0 is left without a part, hence -1.
  EXPECT_EQ(target.GetLinkedSyntaxPartIndex(0), -1);
  EXPECT_EQ(target.GetLinkedSyntaxPartIndex(2), 1);
  target.ParseConditions("[sg,pl,f]");
  ASSERT_EQ(target.GetDescriberCount(), 3);
  // Three conditions meet three slots, so here the indexes agree.
  EXPECT_EQ(target.GetDescriber(1)->GetOwnerSlot(), source.GetSlot(1));
}

TEST(Word, SyntaxPartsFromATsTermLeaveTheRecordAlone) {
  testwords::Verb source;
  source.ParseFrame("[subj(n)|obj(n)]");
  testwords::Verb target;
  target.m_pOwner = &source;
  char features[] = "xf(a)&ts([nom|acc])";
  // With an empty notation the parts come from the ts(...) term of the features. The buffer is
  // writable, so the comparison below would reveal a parser that cuts it up in place.
  target.ParseSyntaxParts("", features);
  EXPECT_EQ(target.GetSyntaxPartCount(), 2);
  EXPECT_STREQ(features, "xf(a)&ts([nom|acc])");
}

TEST(Word, SetComplementFrameRejectsAnOverlongListAndKeepsTheWord) {
  testwords::Verb source;
  source.ParseFrame("[subj(n)|obj(n)]");
  testwords::Verb target;
  target.m_pOwner = &source;
  target.ParseSyntaxParts("[nom|acc]", "");
  std::string longText(300, 'a');
  char* notations[] = {longText.data(), longText.data()};
  // The refusal must come before the old parts are dropped: both are still there afterwards. A
  // list that is accepted returns 0 and replaces them.
  EXPECT_EQ(target.SetComplementFrame(notations, 2), -1);
  EXPECT_EQ(target.GetSyntaxPartCount(), 2);
  char nom[] = "nom";
  char* one[] = {nom};
  EXPECT_EQ(target.SetComplementFrame(one, 1), 0);
  EXPECT_EQ(target.GetSyntaxPartCount(), 1);
}

}  // namespace
