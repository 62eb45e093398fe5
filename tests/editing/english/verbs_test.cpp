// The English verb edit word: its lemma forms, the defaults of a new verb, the head chosen
// from a headword, complements and their partners, usage texts and examples.

#include <gtest/gtest.h>

#include "editing_other/english/editenglishverb.h"
#include "englishtestsupport.h"
#include "lexicon/complements/partvalue.h"
#include "wordclasses/english/words/englishverb.h"

namespace {

using englishtest::AddSegment;
using englishtest::AddTextSlot;
using englishtest::Str;

// Works on a bare word without dialogs or a dictionary: a test sets fields on word_, calls verb_,
// and reads the outcome from word_ or from the returned text.
class EnglishVerbTest : public ::testing::Test {
 protected:
  // Replaces the whole list and keeps the given order, which is the order in which the prefixes
  // are written before the base. An empty list just clears it.
  void SetPrefixes(std::initializer_list<const char*> prefixes) {
    word_.DeleteAllPrefs();
    for (const char* p : prefixes) word_.m_Prefixes.Add(new CStringElement(p));
  }
  // Form numbers as the tests use them: 0 decorates the passed text, 1 is the participle, 2 and 4
  // are the past, and 8 is the past of prefixes and base taken as one verb.
  std::string Form(int form, const char* text = "") {
    CString out;
    return Str(verb_.MakeLemmaText(text, form, out));
  }
  // Writes each segment as text/flags with "|" between them, so "make/1|up/4" checks order, texts
  // and flags in one comparison.
  std::string Segments() {
    std::string out;
    for (int i = 0; i < word_.m_Segments.GetSize(); ++i) {
      const auto* s = static_cast<const CMultiwordPart*>(word_.m_Segments[i]);
      out += (i ? "|" : "") + Str(s->m_Text) + "/" + std::to_string(s->m_Flags);
    }
    return out;
  }

  // Must stay declared before verb_, which is given its address. Members are built in this order
  // and destroyed in reverse, so the word outlives the edit word that points to it.
  CEnglishVerb word_;
  CEditEnglishVerb verb_{&word_, nullptr, 0, 0};
};

TEST_F(EnglishVerbTest, PastFormsOfARegularVerb) {
  word_.m_BaseForm = "love";
  EXPECT_EQ(Form(2), "loved");
  EXPECT_EQ(Form(1), "loved");  // the regular past, not "loveed"
  EXPECT_EQ(Form(4), "loved");
  EXPECT_EQ(Form(8), "loved");
  EXPECT_EQ(Form(0, "love"), "love");
  // The particle follows the inflected word after a space, and form 0 adds it to the passed text
  // in the same way.
  word_.m_Particle = "up";
  EXPECT_EQ(Form(2), "loved up");
  EXPECT_EQ(Form(0, "love"), "love up");
}

// A stored form comes first. Without one, the past is looked up in the irregular table and
// otherwise built by rule, while the participle goes straight to the rule, which turns "go" into
// "goed".
TEST_F(EnglishVerbTest, StoredFormsWinOverTheRules) {
  word_.m_BaseForm = "give";
  word_.m_PastTense = "gave";
  word_.m_PastParticiple = "given";
  word_.m_Particle = "up";
  EXPECT_EQ(Form(2), "gave up");
  EXPECT_EQ(Form(1), "given up");
  EXPECT_EQ(Form(8), "gave up");
  word_.m_Particle = "";
  word_.m_BaseForm = "go";
  word_.m_PastTense = "";
  word_.m_PastParticiple = "";
  EXPECT_EQ(Form(2), "went");  // the irregular table
  EXPECT_EQ(Form(1), "goed");  // no participle stored
}

TEST_F(EnglishVerbTest, PrefixesStandBeforeThePastOfTheBase) {
  word_.m_BaseForm = "take";
  SetPrefixes({"under", "over"});
  // Only the base is inflected, "take" to "took", and the prefixes are put before it in list
  // order.
  EXPECT_EQ(Form(4), "underovertook");
  EXPECT_EQ(Form(8), "underovertaked");  // the whole verb is no table row
  EXPECT_EQ(Form(0, "take"), "underovertake");
  // A stored past that holds the prefixes already, as the defaults store it, does not get
  // them twice; one without them gets them.
  word_.m_PastTense = "underovertook";
  EXPECT_EQ(Form(4), "underovertook");
  word_.m_PastTense = "took";
  EXPECT_EQ(Form(4), "underovertook");
  SetPrefixes({"mis"});
  word_.m_PastTense = "mistook";
  EXPECT_EQ(Form(4), "mistook");
  // Here the stored past could have supplied the answer. The lines below clear both the prefixes
  // and the stored past, so that "mistook" can only come from the table's row for "mistake".
  EXPECT_EQ(Form(8), "mistook");  // the past of the whole verb "mistake"
  SetPrefixes({});
  word_.m_PastTense = "";
  word_.m_BaseForm = "mistake";
  EXPECT_EQ(Form(8), "mistook");
}

// For a new phrasal verb SetDefaults takes the segments after the head as the particle and fills
// the stored forms from the irregular table.
TEST_F(EnglishVerbTest, DefaultsOfAPhrasalVerb) {
  word_.m_BaseForm = "give";
  word_.m_Lemma = "give up";
  AddSegment(word_, "give", kSegHead);
  AddSegment(word_, "up", 0);
  verb_.m_HeadIndex = 0;
  verb_.SetDefaults(0);
  EXPECT_EQ(Str(word_.m_Particle), "up");
  EXPECT_EQ(word_.m_InflectionClass, 2);
  EXPECT_EQ(Str(word_.m_PastTense), "gave");
  EXPECT_EQ(Str(word_.m_PastParticiple), "given");
  // The segments are used up once the particle has been taken from them, so the head index, which
  // pointed into them, has to go back to -1.
  EXPECT_EQ(word_.m_Segments.GetSize(), 0);
  EXPECT_EQ(verb_.m_HeadIndex, -1);
  EXPECT_EQ(Form(2), "gave up");
}

// A glued segment is joined to the next one without a space: "in", "-" and "out" become "in-out",
// and "again" follows after a space.
TEST_F(EnglishVerbTest, DefaultsJoinTheParticleAsWritten) {
  word_.m_BaseForm = "walk";
  AddSegment(word_, "walk", kSegHead);
  AddSegment(word_, "in", kSegGlued);
  AddSegment(word_, "-", kSegGlued);
  AddSegment(word_, "out", 0);
  AddSegment(word_, "again", 0);
  word_.m_PastTense = "old";
  verb_.SetDefaults(0);
  EXPECT_EQ(Str(word_.m_Particle), "in-out again");
  // Class 3 marks the regular verb, against 2 for "give". Its stored forms are emptied, since a
  // leftover "old" would win over the rule when a form is built.
  EXPECT_EQ(word_.m_InflectionClass, 3);
  EXPECT_EQ(Str(word_.m_PastTense), "");
  EXPECT_EQ(Str(word_.m_PastParticiple), "");
  // A one-word verb keeps the particle it has.
  verb_.SetDefaults(0);
  EXPECT_EQ(Str(word_.m_Particle), "in-out again");
}

// "to" is dropped and "oneself" becomes the reflexive flag plus a slot with code 1024. Only one
// word is left, so no segments are kept and the answer is -1 instead of a head index.
TEST_F(EnglishVerbTest, HeadOfToWashOneself) {
  word_.m_Lemma = "to wash oneself";
  AddSegment(word_, "to", 0);
  AddSegment(word_, "wash", 0);
  AddSegment(word_, "oneself", 0);
  EXPECT_EQ(verb_.ChooseHead(-1, 0, 0), -1);
  EXPECT_EQ(word_.m_Segments.GetSize(), 0);
  EXPECT_EQ(verb_.m_HeadIndex, -1);
  EXPECT_EQ(Str(word_.m_Lemma), "wash");
  EXPECT_EQ(Str(word_.m_BaseForm), "wash");
  EXPECT_EQ(word_.m_Reflexive, 1);
  ASSERT_EQ(word_.GetSlotCount(), 1);
  EXPECT_EQ(word_.GetSlot(0)->m_Code, 1024);
}

// Two words remain once the reflexive is taken out, so the segments stay and the first one is the
// head.
TEST_F(EnglishVerbTest, HeadOfAPhraseWithTheReflexiveInside) {
  word_.m_Lemma = "pride oneself on";
  AddSegment(word_, "pride", 0);
  AddSegment(word_, "oneself", 0);
  AddSegment(word_, "on", kSegPreposition);
  EXPECT_EQ(verb_.ChooseHead(-1, 0, 0), 0);
  // The head ends with flags 1. The segment after it has bit 4 set: "up" below goes from 0 to 4,
  // and "on" shows 20, which is 16 + 4.
  EXPECT_EQ(Segments(), "pride/1|on/20");
  EXPECT_EQ(Str(word_.m_Lemma), "pride on");
  EXPECT_EQ(word_.m_Reflexive, 1);

  // The reflexive at the end: the lemma keeps what stands before it.
  word_.DeleteAllMultiwordParts();
  word_.DeleteAllSlots();
  word_.m_Lemma = "make up oneself";
  AddSegment(word_, "make", 0);
  AddSegment(word_, "up", 0);
  AddSegment(word_, "oneself", 0);
  EXPECT_EQ(verb_.ChooseHead(-1, 0, 0), 0);
  EXPECT_EQ(Segments(), "make/1|up/4");
  EXPECT_EQ(Str(word_.m_Lemma), "make up");
}

// Dropping "to" leaves nothing to be a head. The lemma becomes empty, and a further call on the
// empty segment list must answer -1 as well.
TEST_F(EnglishVerbTest, HeadOfToAloneLeavesNoSegment) {
  word_.m_Lemma = "to";
  AddSegment(word_, "to", 0);
  EXPECT_EQ(verb_.ChooseHead(-1, 0, 0), -1);
  EXPECT_EQ(word_.m_Segments.GetSize(), 0);
  EXPECT_EQ(Str(word_.m_Lemma), "");
  // No segments at all.
  EXPECT_EQ(verb_.ChooseHead(-1, 0, 0), -1);
}

// One question to DefaultTargetComplement: the source complement's code, the mask of target codes
// already taken, and the expected target code and notation. A code of -1 means that no partner is
// left.
struct PartnerCase {
  int sourceRole;
  int assigned;
  int role;
  const char* notation;
};

void ExpectPartners(CEditEnglishVerb& verb, std::initializer_list<PartnerCase> cases) {
  for (const PartnerCase& c : cases) {
    // A recognisable start value shows whether the call wrote a notation; where there is no
    // partner, "keep" must survive.
    CString notation = "keep";
    EXPECT_EQ(verb.DefaultTargetComplement(c.sourceRole, c.assigned, notation), c.role)
        << c.sourceRole << " " << c.assigned;
    EXPECT_EQ(Str(notation), c.notation) << c.sourceRole << " " << c.assigned;
  }
}

// The mask decides how far the search moves on. For source code 2, mask 6 (2|4) leads to 16, mask
// 0x16 (2|4|16) to 32, and mask 0x36 has all four taken, giving -1. A prepositional source
// complement tries 16 and 32 first and falls back to 2 and then 4. Reflexives give 104 with "del".
TEST_F(EnglishVerbTest, PartnerComplementsOfAVerbWithoutComplements) {
  ExpectPartners(verb_, {
                            {1, 0x1F, 1, "nom"},
                            {1024, 0, 104, "del"},
                            {2048, 0, 104, "del"},  // a dative reflexive
                            {2, 0, 2, "acc"},
                            {8, 2, 4, "dat"},
                            // An indirect object looks at a present 4 first, then as a
                            // direct object does.
                            {4, 0, 2, "acc"},
                            {4, 2, 4, "dat"},
                            {2, 6, 16, "pc(of)"},
                            {2, 0x16, 32, "pc(of)"},
                            {2, 0x36, -1, "keep"},
                            {16, 0, 16, "x"},
                            {32, 16, 32, "x"},
                            {16, 0x30, 2, "acc"},
                            {16, 0x32, 4, "dat"},
                            {16, 0x36, -1, "keep"},
                            {0x1000, 0, -1, "keep"},
                        });
}

TEST_F(EnglishVerbTest, PartnerComplementsTakeTheVerbsPrepositions) {
  AddTextSlot(word_, 2, "s.th.");
  for (const char* prep : {"on", "with"}) {
    CComplementSlot* slot = AddTextSlot(word_, 16, prep);
    // The value list carries the preposition that appears in the expected notation, such as
    // pc('on'); the verb without complements gets the general pc(of) or x.
    slot->m_pValues = std::make_unique<CPartValueList>();
    slot->m_pValues->Add(new CFillerValue(124, prep));
  }
  // Both prepositional slots were added with code 16, yet the mask also holds 32: the second one
  // counts as 32.
  ASSERT_EQ(word_.GetSlotMask(), 2 | 16 | 32);
  // The verb's own complements now come first. It has no slot with code 4, so once 2 is taken the
  // search goes on to 16 and 32, and 4 is offered only at mask 0x32, when all three are used.
  ExpectPartners(verb_, {
                            {2, 0, 2, "acc"},
                            {4, 0, 2, "acc"},
                            {4, 2, 16, "pc('on')"},
                            {2, 2, 16, "pc('on')"},
                            {2, 0x12, 32, "pc('with')"},
                            {2, 0x32, 4, "dat"},
                            {16, 0, 16, "pc('on')"},
                            {32, 16, 32, "pc('with')"},
                            {16, 0x30, 2, "acc"},
                        });
}

// A preposition gives code 16, "acc" 2 and "dat" 4, in the order of the calls. "gen" has no
// counterpart here and adds nothing, hence three slots from four calls.
TEST_F(EnglishVerbTest, PlaceholdersAddComplements) {
  verb_.AddPlaceholderComplement("", "on", 0);
  verb_.AddPlaceholderComplement("acc", "", 0);
  verb_.AddPlaceholderComplement("dat", "", 0);
  verb_.AddPlaceholderComplement("gen", "", 0);
  ASSERT_EQ(word_.GetSlotCount(), 3);
  EXPECT_EQ(word_.GetSlot(0)->m_Code, 16);
  EXPECT_EQ(word_.GetSlot(1)->m_Code, 2);
  EXPECT_EQ(word_.GetSlot(2)->m_Code, 4);
}

// The pronoun is added only if the verb has a 1024 slot marked obligatory by m_OneFlag. It is
// placed after the lemma, and a lemma that already contains "oneself" is left alone.
TEST_F(EnglishVerbTest, ObligatoryReflexiveDecoratesTheLemma) {
  CString lemma = "wash";
  EXPECT_EQ(Str(verb_.AddReflexiveBefore(lemma)), "wash");
  CComplementSlot* reflexive = AddTextSlot(word_, 1024, "oneself", 0);
  EXPECT_EQ(Str(verb_.AddReflexiveBefore(lemma)), "wash");  // optional: not shown
  reflexive->m_OneFlag = 1;
  EXPECT_EQ(Str(verb_.AddReflexiveBefore(lemma)), "wash oneself");
  lemma = "busy oneself with";
  EXPECT_EQ(Str(verb_.AddReflexiveBefore(lemma)), "busy oneself with");
}

// Storing turns the particle into an obligatory slot with code 16, placed right after the subject
// so that the object moves to index 2.
TEST_F(EnglishVerbTest, TheParticleBecomesAComplementWhenStored) {
  AddTextSlot(word_, 1, "s.o.");
  AddTextSlot(word_, 2, "s.th.");
  verb_.PrepareForStore();
  EXPECT_EQ(word_.GetSlotCount(), 2);  // no particle
  word_.m_Particle = "up";
  verb_.PrepareForStore();
  ASSERT_EQ(word_.GetSlotCount(), 3);
  CComplementSlot* slot = word_.GetSlot(1);
  EXPECT_EQ(slot->m_Code, 16);
  EXPECT_EQ(slot->m_OneFlag, 1);
  CString notation;
  EXPECT_NE(Str(slot->GetNotation(notation)).find("pt('up')"), std::string::npos) << Str(notation);
  // A second store finds the slot there: no second particle; a changed particle changes the
  // same slot.
  verb_.PrepareForStore();
  EXPECT_EQ(word_.GetSlotCount(), 3);
  word_.m_Particle = "off";
  verb_.PrepareForStore();
  ASSERT_EQ(word_.GetSlotCount(), 3);
  // The same slot object is updated, so a pointer to it, like the one held here, stays good after
  // a change of particle.
  EXPECT_EQ(word_.GetSlot(1), slot);
  EXPECT_NE(Str(slot->GetNotation(notation)).find("pt('off')"), std::string::npos) << Str(notation);
}

TEST_F(EnglishVerbTest, CopiesConjugationParticleAndPrefixes) {
  CEnglishVerb other;
  other.m_InflectionClass = 2;
  other.m_Particle = "off";
  other.m_Prefixes.Add(new CStringElement("over"));
  SetPrefixes({"mis", "under"});
  // The two prefixes the word had are replaced, not extended, which leaves only "over".
  verb_.CopyAttributes(&other);
  EXPECT_EQ(word_.m_InflectionClass, 2);
  EXPECT_EQ(Str(word_.m_Particle), "off");
  ASSERT_EQ(word_.m_Prefixes.GetSize(), 1);
  EXPECT_EQ(Str(*static_cast<CStringElement*>(word_.m_Prefixes[0])), "over");
  // Copying from itself needs care, because clearing the old prefixes first would also empty the
  // list to be copied.
  verb_.CopyAttributes(&word_);  // itself: nothing changes
  EXPECT_EQ(word_.m_Prefixes.GetSize(), 1);
}

TEST_F(EnglishVerbTest, UsageExamples) {
  word_.m_BaseForm = "be";
  CString out;
  verb_.GetUsageExample(2, out);
  // "be" needs its own plural present here: the base form alone would give "They be".
  EXPECT_EQ(Str(out), "They are s.o./s.th.");
  word_.m_BaseForm = "give";
  word_.m_Particle = "up";
  SetPrefixes({});
  // The pattern number decides which objects follow. The particle stays directly behind the verb
  // and before them, and pattern 0 leaves out the subject too.
  const std::pair<int, const char*> cases[] = {
      {0, "give up"},
      {1, "They give up"},
      {3, "They give up s.o./s.th."},
      {5, "They give up to s.o./s.th"},
      {7, "They give up s.o./s.th. to s.o./s.th."},
      {8, "They give up s.o./s.th."},
  };
  for (const auto& [pattern, text] : cases) {
    verb_.GetUsageExample(pattern, out);
    EXPECT_EQ(Str(out), text) << pattern;
  }
}

TEST_F(EnglishVerbTest, SetUsageStoresWhatTheDialogChose) {
  SetPrefixes({"old"});
  verb_.SetUsage("over", "", "Come", 0, 1);
  // The empty second prefix is not stored, so one entry remains in place of "old", and the base is
  // put into lower case.
  ASSERT_EQ(word_.m_Prefixes.GetSize(), 1);
  EXPECT_EQ(Str(word_.m_BaseForm), "come");
  EXPECT_EQ(word_.m_Reflexive, 1);
  verb_.SetUsage("", "", "", 0, 0);
  EXPECT_EQ(word_.m_Prefixes.GetSize(), 0);
  EXPECT_EQ(Str(word_.m_BaseForm), "come");  // an empty base keeps the base form
  CString p1, p2, base;
  SetPrefixes({"under"});
  word_.m_BaseForm = "stand";
  // The split is given up when prefix and base together form a verb the irregular table knows,
  // since that verb then has its own forms.
  verb_.SplitPrefixes(p1, p2, base);  // "understand" is a table row
  EXPECT_EQ(Str(base), "understand");
  EXPECT_EQ(Str(p1), "");
}

// The text is ordered by kind of complement, not by slot: the slots are added as 16, 4, 2, 1024
// but written as reflexive, direct object, indirect object and prepositional object. An optional
// one stands in brackets, and without anything besides the subject the text is empty.
TEST_F(EnglishVerbTest, UsageTextGroupsObjectsAfterTheVerb) {
  word_.m_BaseForm = "give";
  SetPrefixes({"for"});
  word_.m_Particle = "up";
  CString out = "old";
  EXPECT_EQ(Str(verb_.GetSyntaxText(out)), "");
  AddTextSlot(word_, 1, "s.o.");  // the subject is left out
  EXPECT_EQ(Str(verb_.GetSyntaxText(out)), "");
  AddTextSlot(word_, 16, "on s.th.", 0);
  AddTextSlot(word_, 4, "s.o.");
  AddTextSlot(word_, 2, "s.th.");
  AddTextSlot(word_, 1024, "oneself");
  EXPECT_EQ(Str(verb_.GetSyntaxText(out)), "forgive up oneself s.th. s.o. (on s.th.)");
  // With segments the reflexive is part of the headword.
  AddSegment(word_, "give", kSegHead);
  EXPECT_EQ(Str(verb_.GetSyntaxText(out)), "forgive up s.th. s.o. (on s.th.)");
}

// The verb comes from the source, and the complements are those the translation's slots link to.
// They are grouped as in the verb's own text, so "etw" precedes "jdm" although its link was added
// later.
TEST_F(EnglishVerbTest, UsageTextOfATranslationsSlots) {
  CEnglishVerb source;
  source.m_BaseForm = "geben";
  CComplementSlot* subj = AddTextSlot(source, 1, "jd");
  CComplementSlot* obj = AddTextSlot(source, 2, "etw");
  CComplementSlot* iobj = AddTextSlot(source, 4, "jdm");
  CEnglishVerb target;
  englishtest::AddLinkedSlot(target, subj, 999);  // the subject is left out
  englishtest::AddLinkedSlot(target, iobj, 999);
  englishtest::AddLinkedSlot(target, obj, 105);  // taken for its literal text only
  CEditEnglishVerb sourceVerb(&source, nullptr, 0, 0);
  CString out;
  EXPECT_EQ(Str(sourceVerb.GetTransferSyntaxText(&target, out)), "geben etw jdm");
  // A slot of kind 105 is written next to others but does not count by itself. With nothing else
  // linked the result is empty, not "geben etw".
  CEnglishVerb uncounted;
  englishtest::AddLinkedSlot(uncounted, obj, 105);
  EXPECT_EQ(Str(sourceVerb.GetTransferSyntaxText(&uncounted, out)), "");
}

TEST_F(EnglishVerbTest, FormsShownBesideAnEditableSourceVerbAreNone) {
  word_.m_BaseForm = "be";
  word_.m_InflectionClass = 2;
  // The old values show that the call clears all three texts instead of leaving them untouched.
  CString forms = "old", separator = "old", marker = "old";
  verb_.InflectionTexts(kRenderEditable, forms, separator, marker);
  EXPECT_EQ(Str(forms), "");
  EXPECT_EQ(Str(separator), "");
  EXPECT_EQ(Str(marker), "");
  // The stored forms are refreshed from the table all the same.
  EXPECT_EQ(Str(word_.m_PastTense), "was/were");
  EXPECT_EQ(Str(word_.m_PastParticiple), "been");
  // A regular verb keeps what it has.
  word_.m_InflectionClass = 3;
  word_.m_PastTense = "";
  word_.m_PastParticiple = "";
  verb_.InflectionTexts(0, forms, separator, marker);
  EXPECT_EQ(Str(word_.m_PastTense), "");
  EXPECT_EQ(Str(forms), "");
  EXPECT_EQ(Str(marker), "");
}

// No English dialog has a template under the French interface (offset 40000).
TEST_F(EnglishVerbTest, DialogsWithoutATemplateAnswerUnchanged) {
  // All four dialog variants must answer kEditUnchanged without opening anything; this fixture has
  // no script that could close a dialog.
  for (const int extended : {0, 1})
    for (const int target : {0, 1})
      EXPECT_EQ(verb_.OpenDialog(nullptr, target, 40000, extended), kEditUnchanged);
}

}  // namespace
