// The French verb edit word over real French verb words: the reflexive pronoun of the
// lemma, the head, defaults of the three groups, usage texts and captions, and the
// complements of a translation.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editing/editenums.h"
#include "editing_other/french/editfrenchverb.h"
#include "frenchtestsupport.h"
#include "wordclasses/french/words/frenchverb.h"

namespace {

using frenchtest::U;
using frenchtest::W;

// Drives one French verb through its edit word and checks lemma, head, defaults, complement
// choice, captions and XML. A test usually sets the stem and inflection class, adds segments or
// complement slots, and then asks the edit word, which reads them from the verb. Slots and
// segments stay on the verb until a test removes them, so the order of calls within a test
// matters. Complement roles are numbers that also serve as bits in masks: 2 goes with "acc", 4
// with "dat", 16 and 32 with prepositions, and 1024 is the reflexive.
class FrenchVerbTest : public frenchtest::FrenchWordTest {
 protected:
  void SetUp() override {
    FrenchWordTest::SetUp();
    verb_ = std::make_unique<CFrenchVerb>();
    verb_->m_Language = 4;
    edit_ = std::make_unique<CEditFrenchVerb>(verb_.get(), nullptr, 0, 0);
  }
  // Replaces only the texts and the class. Slots and segments added earlier remain, which several
  // tests rely on when they switch verbs.
  void Set(const char* base, int inflectionClass) {
    verb_->m_BaseForm = W(base).c_str();
    verb_->m_Lemma = verb_->m_BaseForm;
    verb_->m_InflectionClass = inflectionClass;
  }
  // Calls the word's own AddSlot because the helper of the base fixture fixes the flag at 1, while
  // an optional reflexive needs 0. A failed ASSERT leaves only this helper, not the calling test.
  void AddReflexive(int oneFlag = 1) {
    ASSERT_NE(verb_->AddSlot(1024, oneFlag, "", "a", "", "", -1), nullptr);
  }
  std::string Reflexive(const char* lemma) {
    CString text = W(lemma).c_str();
    return U(edit_->AddReflexiveBefore(text));
  }

  // Declared before the edit word that points at it, and so destroyed after it.
  std::unique_ptr<CFrenchVerb> verb_;
  std::unique_ptr<CEditFrenchVerb> edit_;
};

TEST_F(FrenchVerbTest, AnObligatoryReflexiveGoesInFrontOfTheLemma) {
  // Without a reflexive slot the lemma comes back as it is, so the pronouns below are due to the
  // slot alone.
  EXPECT_EQ(Reflexive("souvenir"), "souvenir");
  AddReflexive();
  const struct {
    const char* lemma;
    const char* expected;
  } cases[] = {
      {"souvenir", "se souvenir"}, {"asseoir", "s'asseoir"},  {"évanouir", "s'évanouir"},
      {"habiller", "se habiller"}, {"Adonner", "se Adonner"}, {"", "se "},
  };
  for (const auto& c : cases) EXPECT_EQ(Reflexive(c.lemma), c.expected) << c.lemma;
}

TEST_F(FrenchVerbTest, AnOptionalReflexiveLeavesTheLemma) {
  AddReflexive(0);
  EXPECT_EQ(Reflexive("laver"), "laver");
}

TEST_F(FrenchVerbTest, ALeadingReflexivePronounBecomesAComplement) {
  Set("se souvenir", 0);
  AddSegment(verb_.get(), "se", 0);
  AddSegment(verb_.get(), "souvenir", 0);
  // The pronoun segment is taken out and turned into an obligatory slot. The returned index counts
  // after the removal: "souvenir" moves from 1 to 0.
  EXPECT_EQ(edit_->ChooseHead(-1, 0, 0), 0);
  ASSERT_EQ(verb_->m_Segments.GetSize(), 1);
  EXPECT_EQ(SegmentAt(verb_.get(), 0)->m_Text, "souvenir");
  EXPECT_EQ(SegmentAt(verb_.get(), 0)->m_Flags, kSegHead);
  EXPECT_EQ(verb_->m_Lemma, "souvenir");
  const CComplementSlot* reflexive = verb_->FindSlot(1024, 1);
  ASSERT_NE(reflexive, nullptr);
  EXPECT_EQ(reflexive->m_OneFlag, 1);
  CString lemma = verb_->m_Lemma;
  // The lemma lost its pronoun, and the new slot is enough to restore the typed form.
  EXPECT_EQ(edit_->AddReflexiveBefore(lemma), "se souvenir");
}

TEST_F(FrenchVerbTest, AnElidedPronounKeepsTheVerbWhole) {
  Set("s'asseoir", 0);
  AddSegment(verb_.get(), "s'", kSegGlued);
  AddSegment(verb_.get(), "asseoir", 0);
  // Only the segment "s'" is dropped. The lemma keeps its first vowel, which the elision below
  // depends on.
  EXPECT_EQ(edit_->ChooseHead(-1, 0, 0), 0);
  EXPECT_EQ(verb_->m_Lemma, "asseoir");
  CString lemma = verb_->m_Lemma;
  EXPECT_EQ(edit_->AddReflexiveBefore(lemma), "s'asseoir");
}

TEST_F(FrenchVerbTest, HeadIsTheLastWordNotAfterAPreposition) {
  Set("mettre en oeuvre", 0);
  AddSegment(verb_.get(), "mettre", 0);
  AddSegment(verb_.get(), "en", kSegPreposition);
  AddSegment(verb_.get(), "oeuvre", 0);
  // "oeuvre" comes last but follows a preposition, and "en" is one, so the head falls back to
  // "mettre" at index 0.
  EXPECT_EQ(edit_->ChooseHead(-1, 0, 0), 0);
  EXPECT_EQ(SegmentAt(verb_.get(), 0)->m_Flags, kSegHead);
  EXPECT_EQ(verb_->FindSlot(1024, 1), nullptr);

  Set("prendre part", 0);
  // Set leaves segments alone. Without this call the three old ones would precede the new pair and
  // shift the expected index.
  verb_->DeleteAllMultiwordParts();
  AddSegment(verb_.get(), "prendre", 0);
  AddSegment(verb_.get(), "part", kSegGlued);
  EXPECT_EQ(edit_->ChooseHead(-1, 0, 0), 1);
  EXPECT_EQ(SegmentAt(verb_.get(), 1)->m_Flags, kSegHead);

  verb_->DeleteAllMultiwordParts();
  // With no segments there is no head, which is reported as -1.
  EXPECT_EQ(edit_->ChooseHead(-1, 0, 0), -1);
}

TEST_F(FrenchVerbTest, DefaultsOfTheThreeGroups) {
  // "partir" gets class 4 although "finir", also in -ir, gets 2, so the ending alone does not
  // decide. On the target side the class is still found but the base form stays whole: "aimer",
  // not "aim". An unknown verb gets class 0 and keeps its text.
  const struct {
    const char* typed;
    int isTarget;
    int inflectionClass;
    const char* base;
  } cases[] = {
      {"aimer", 0, 1, "aim"},   {"finir", 0, 2, "fin"},   {"vendre", 0, 3, "vend"},
      {"partir", 0, 4, "part"}, {"aimer", 1, 1, "aimer"}, {"xyz", 0, 0, "xyz"},
      {"", 0, 0, ""},
  };
  for (const auto& c : cases) {
    // No row expects 99, so a class that is not rewritten shows up.
    Set(c.typed, 99);
    edit_->SetDefaults(c.isTarget);
    EXPECT_EQ(verb_->m_InflectionClass, c.inflectionClass) << c.typed;
    EXPECT_EQ(verb_->m_BaseForm, c.base) << c.typed;
    EXPECT_EQ(verb_->m_TargetSide, c.isTarget) << c.typed;
  }
}

TEST_F(FrenchVerbTest, PartnerComplementsOfAVerb) {
  Set("aim", 1);
  // The second number is a mask of roles already given. For source role 2, nothing given yields 2,
  // a given 2 yields 4, 6 (2 + 4) yields 16, and 0x16 (16 + 4 + 2) yields 32. With 0x36 all four
  // are used up, so the result is -1 and the notation is left untouched.
  const struct {
    int source;
    int given;
    int role;
    const char* notation;
  } cases[] = {
      {1, 0, 1, "nom"},           {1024, 0, 555, "e"},      {2, 0, 2, "acc"},
      {2, 2, 4, "dat"},           {2, 6, 16, "pc('pour')"}, {2, 0x16, 32, "pc('pour')"},
      {2, 0x36, -1, "unchanged"}, {8, 6, 16, "pc('de')"},   {4, 0, 4, "dat"},
      {4, 4, 2, "acc"},           {4, 6, 16, "pc('à')"},    {16, 0, 16, "x"},
      {16, 0x10, 32, "x"},        {16, 0x30, 2, "acc"},     {0x1000, 0, -1, "unchanged"},
      {2048, 0, 555, "e"},
  };
  for (const auto& c : cases) {
    CString notation = "unchanged";
    EXPECT_EQ(edit_->DefaultTargetComplement(c.source, c.given, notation), c.role)
        << c.source << " " << c.given;
    EXPECT_EQ(U(notation), c.notation) << c.source << " " << c.given;
  }
}

TEST_F(FrenchVerbTest, PartnerComplementsPreferTheVerbsOwnRoles) {
  Set("parl", 1);
  AddSlot(verb_.get(), 4, "à qn");
  // A null text leaves the slot's display text alone; the preposition is what ends up in the
  // notation.
  AddSlot(verb_.get(), 16, nullptr, "de");
  CString notation;
  EXPECT_EQ(edit_->DefaultTargetComplement(4, 0, notation), 4);
  EXPECT_EQ(notation, "dat");
  // The verb has no slot of role 2, so its own dative is preferred to the general default of 2.
  // Once 4 is given, its slot of role 16 follows, with its own "de" instead of the default "pour".
  EXPECT_EQ(edit_->DefaultTargetComplement(2, 0, notation), 4);
  EXPECT_EQ(notation, "dat");
  EXPECT_EQ(edit_->DefaultTargetComplement(2, 4, notation), 16);
  EXPECT_EQ(notation, "pc('de')");
  EXPECT_EQ(edit_->DefaultTargetComplement(16, 0, notation), 16);
  EXPECT_EQ(notation, "pc('de')");
}

// The reflexive kind comes from the complement operations of the generic classes.
TEST_F(FrenchVerbTest, AnAccusativeReflexiveVerbTakesNoSecondAccusative) {
  Set("lav", 1);
  AddReflexive();
  CString notation;
  EXPECT_EQ(edit_->DefaultTargetComplement(2, 0, notation), 4);
  EXPECT_EQ(notation, "dat");
  // Without the reflexive, source role 4 with 4 given falls back to 2, as the table of partner
  // complements shows. Here the accusative is taken, so the choice moves on to 16.
  EXPECT_EQ(edit_->DefaultTargetComplement(4, 4, notation), 16);
  EXPECT_EQ(U(notation), "pc('à')");
  CString out;
  edit_->GetUsageCaption(2, out);
  EXPECT_EQ(out, "Il se lave qn/qc");
  // The reflexive slot is still there. A mask of 0 shows the bare base form even so, and the
  // pronoun returns with the conjugated form.
  Set("aim", 1);
  edit_->GetUsageCaption(0, out);
  EXPECT_EQ(out, "aim");
  edit_->GetUsageCaption(4, out);
  EXPECT_EQ(U(out), "Il s'aime à qn/qc");
}

TEST_F(FrenchVerbTest, UsageTextShowsTheInfinitiveAndGroups) {
  Set("aim", 1);
  CString out = "unchanged";
  // With no slots the usage text is empty; the infinitive does not appear on its own.
  EXPECT_EQ(edit_->GetSyntaxText(out), "");
  AddSlot(verb_.get(), 1, "il");  // the subject is never shown
  // The slots are added in the order 16, 4, 2 but shown as 2, 4, 16, so the text follows the roles
  // and not the order of insertion.
  AddSlot(verb_.get(), 16, "de qc");
  AddSlot(verb_.get(), 4, "à qn");
  AddSlot(verb_.get(), 2, "qn");
  EXPECT_EQ(U(edit_->GetSyntaxText(out)), "aimer qn à qn de qc");
  AddSlot(verb_.get(), 1024, "se");
  EXPECT_EQ(U(edit_->GetSyntaxText(out)), "s'aimer qn à qn de qc");
  Set("lav", 1);
  EXPECT_EQ(U(edit_->GetSyntaxText(out)), "se laver qn à qn de qc");
}

TEST_F(FrenchVerbTest, TransferUsageTextPlacesTheSourceRoles) {
  Set("aim", 1);
  CFrenchVerb target;
  target.m_Language = 4;
  CComplementSlot subject;
  subject.m_Code = 1;
  subject.m_Text = "il";
  CComplementSlot reflexive;
  reflexive.m_Code = 1024;
  reflexive.m_Text = "se";
  CComplementSlot object;
  object.m_Code = 2;
  object.m_Text = "qn";
  CComplementSlot comp;
  comp.m_Code = 16;
  comp.m_Text = "d''eux";
  CSyntaxPart realised;
  realised.m_Code = 101;
  CComplementSlot* sources[] = {&subject, &reflexive, &object, &comp};
  for (CComplementSlot* source : sources) {
    // The target slot's own text is empty, so whatever appears in the result must have come
    // through the link to the source slot.
    CComplementSlot* slot = AddSlot(&target, source->m_Code, "");
    slot->m_pLink = source;
    slot->m_pOriginPart = &realised;
  }
  CString out;
  // Apostrophes stay doubled here: the texts come from the source slots as they are.
  EXPECT_EQ(edit_->GetTransferSyntaxText(&target, out), "s'aimer qn d''eux");
  // The source slots are declared after the target and are destroyed before it. Clearing the links
  // keeps the target's slots from pointing at dead objects during its own destruction.
  for (int i = 0; i < target.GetSlotCount(); ++i) target.GetSlot(i)->m_pLink = nullptr;
}

TEST_F(FrenchVerbTest, CaptionsOfTheVerbDialogs) {
  Set("aim", 1);
  CString out;
  edit_->GetUsageCaption(0, out);
  EXPECT_EQ(out, "aim");
  edit_->GetUsageCaption(2, out);
  EXPECT_EQ(out, "Il aime qn/qc");
  edit_->GetUsageCaption(4, out);
  EXPECT_EQ(U(out), "Il aime à qn/qc");
  // 7 is 4 + 2 + 1: the accusative comes before the dative, and bit 1 adds no text.
  edit_->GetUsageCaption(7, out);
  EXPECT_EQ(U(out), "Il aime qn/qc à qn/qc");
  edit_->GetAuxiliaryCaption(0, out);
  EXPECT_EQ(U(out), "Il a aimé");
  edit_->GetAuxiliaryCaption(1, out);
  EXPECT_EQ(U(out), "Il est aimé");
  // The reflexive puts its pronoun before the auxiliary, elided in front of "est".
  AddReflexive();
  edit_->GetAuxiliaryCaption(1, out);
  EXPECT_EQ(U(out), "Il s'est aimé");
}

TEST_F(FrenchVerbTest, CaptionsOfAVerbTheLibraryDoesNotKnow) {
  Set("xyz", 0);
  CString out;
  edit_->GetUsageCaption(7, out);
  CString citation;
  EXPECT_EQ(U(out), U(citation) + " qn/qc à qn/qc");
  // No participle can be formed for this verb, so the caption is just the infinitive of the
  // auxiliary with a trailing space.
  edit_->GetAuxiliaryCaption(1, out);
  EXPECT_EQ(U(out), "être ");
  edit_->GetAuxiliaryCaption(0, out);
  EXPECT_EQ(U(out), "avoir ");
}

TEST_F(FrenchVerbTest, TheModeOfTheLibraryFollowsTheSide) {
  Set("aim", 1);
  CFrenchVerb source;
  CEditFrenchVerb sourceEdit(&source, nullptr, 0, 0);
  // Two edit words now share one verb. Each caption call must set the verb's side anew, since the
  // other edit word may have changed it in between.
  CEditFrenchVerb targetEdit(verb_.get(), &sourceEdit, 1, 0);
  verb_->m_TargetSide = 0;
  CString out;
  targetEdit.GetUsageCaption(2, out);
  EXPECT_EQ(verb_->m_TargetSide, 1);
  edit_->GetUsageCaption(2, out);
  EXPECT_EQ(verb_->m_TargetSide, 0);
}

TEST_F(FrenchVerbTest, UsageSetsTheEtreFlagAndTheReflexive) {
  Set("lav", 1);
  // One call sets both the auxiliary flag and an obligatory reflexive slot.
  edit_->SetVerbUsage(1, 0, 1);
  EXPECT_EQ(verb_->m_BeAuxiliary, 1);
  const CComplementSlot* reflexive = verb_->FindSlot(1024, 1);
  ASSERT_NE(reflexive, nullptr);
  EXPECT_EQ(reflexive->m_OneFlag, 1);
  EXPECT_EQ(edit_->OpenDialog(nullptr, 1, 10000, 1), kEditUnchanged);
}

}  // namespace

namespace frenchverbxml {

// A verb of the first group (aimer) has inflection class 1 from the inflection library,
// which is no mark of a verb without inflection: its XML names the part of speech and the
// frame as a verb of the other groups does, on either side.
TEST_F(FrenchVerbTest, AFirstGroupVerbsXmlShowsItsPartOfSpeechAndFrame) {
  // A verb without slots has an empty usage text, so the frame needs this one. Set keeps it for
  // all three verbs of the loop.
  AddSlot(verb_.get(), 2, "qn");
  constexpr int kMask = kShowPos | kShowInflection | kShowSyntax;
  // Classes 2 and 3 are the yardstick: class 1 has to pass the same checks.
  for (const int inflectionClass : {1, 2, 3}) {
    Set(inflectionClass == 1   ? "aimer"
        : inflectionClass == 2 ? "finir"
                               : "vendre",
        inflectionClass);
    SCOPED_TRACE(inflectionClass);
    EXPECT_FALSE(edit_->IsUninflected());
    // The text is copied while the object returned by ToXml still exists, because the searches
    // below run after it is gone.
    const std::string source(edit_->ToXml(1, 0, kMask, 0, 0).view());
    EXPECT_NE(source.find("<pos>"), std::string::npos) << source;
    EXPECT_NE(source.find("<syntax>"), std::string::npos) << source;
    const std::string target(edit_->ToXml(3, kRenderTarget, 0, kMask, 0).view());
    EXPECT_NE(target.find("<pos>"), std::string::npos) << target;
  }
}

}  // namespace frenchverbxml
