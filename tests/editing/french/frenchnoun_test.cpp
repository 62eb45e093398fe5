// The French noun and proper-noun edit words over real French noun words: inflection texts,
// forms, agreeing parts, head choice, usage texts, translation complements and defaults.

#include <gtest/gtest.h>

#include <memory>

#include "editing_other/french/editfrenchnoun.h"
#include "frenchtestsupport.h"
#include "wordclasses/french/words/frenchnoun.h"
#include "wordclasses/french/words/frenchpropernoun.h"

namespace {

using frenchtest::U;
using frenchtest::W;

// Interface offset for the English texts; 0 gives the German ones.
constexpr int kEnglish = 10000;

// Pairs a real French noun with its edit word, without a dictionary behind them. Tests set the
// noun's fields and read the results through short string helpers.
class FrenchNounTest : public frenchtest::FrenchWordTest {
 protected:
  void SetUp() override {
    FrenchWordTest::SetUp();
    noun_ = std::make_unique<CFrenchNoun>();
    noun_->m_Language = 4;
    edit_ = std::make_unique<CEditFrenchNoun>(noun_.get(), nullptr, 0);
  }
  // Sets every inflection field, so nothing carries over when a test calls it several times. Class
  // and plural are empty unless given.
  void Set(const char* base, int gender, int number, const char* inflectionClass = "",
           const char* plural = "") {
    noun_->m_BaseForm = W(base).c_str();
    noun_->m_Lemma = noun_->m_BaseForm;
    noun_->m_Gender = gender;
    noun_->m_Number = number;
    noun_->m_InflectionClass = inflectionClass;
    noun_->m_PluralForm = W(plural).c_str();
  }
  // The text passed in is one that no expected result contains, so the form must come from the
  // noun's base form. The preset output reveals a call that writes nothing.
  std::string Form(int flags) {
    CString out = "unchanged";
    return U(edit_->MakeLemmaText("ignored", flags, out));
  }
  std::string Inflection(int editable, int uiOffset) {
    CString out;
    return U(edit_->InflectionText(out, editable, uiOffset));
  }

  // The edit word points at the noun without owning it. The noun is declared first so that it is
  // destroyed last.
  std::unique_ptr<CFrenchNoun> noun_;
  std::unique_ptr<CEditFrenchNoun> edit_;
};

// Number 1 is singular only, 2 plural only and 3 both. A plural-only noun shows its gender as a
// letter, since "les" would not tell it; the others show the article. Gender 3 gives both, and
// gender 0 leaves the number text alone without a separator.
TEST_F(FrenchNounTest, NumberKindsShowArticleOrGenderAndTheirNumberText) {
  const struct {
    int gender;
    int number;
    int uiOffset;
    const char* expected;
  } cases[] = {
      {1, 1, 0, "le; nur Sg."},
      {2, 2, 0, "f; nur Pl."},
      {3, 3, 0, "le, la; Sg. u. Pl."},
      {3, 2, 0, "m, f; nur Pl."},
      {1, 1, kEnglish, "le; only sg."},
      {2, 3, kEnglish, "la; sg. and pl."},
      {0, 1, 0, "nur Sg."},
      {0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    Set("chose", c.gender, c.number);
    EXPECT_EQ(Inflection(0, c.uiOffset), c.expected) << c.gender << " " << c.number;
  }
}

TEST_F(FrenchNounTest, AnIrregularPluralIsShownInEveryRendering) {
  // Number 5 with the class "irreg" makes the stored plural count, in the plain and the editable
  // rendering alike.
  Set("oeil", 1, 5, "irreg", "yeux");
  EXPECT_EQ(Inflection(0, 0), "le; Pl.: yeux");
  EXPECT_EQ(Inflection(1, kEnglish), "le; pl.: yeux");
  // A plural-only noun shows no plural even when one is stored.
  Set("gens", 1, 2, "irreg", "gens");
  EXPECT_EQ(Inflection(1, 0), "m; nur Pl.");
}

// The plural comes from the lemma builder of the generic classes.
TEST_F(FrenchNounTest, ARegularNounShowsItsPluralInEveryRendering) {
  Set("cheval", 1, 4);
  EXPECT_EQ(Inflection(0, 0), "le; Pl.: chevaux");
  // With number 0 the plain view shows just the article, while the editable view adds the plural.
  // Number 4 above shows it in the plain view too.
  Set("maison", 2, 0);
  EXPECT_EQ(Inflection(0, 0), "la");
  EXPECT_EQ(Inflection(1, 0), "la; Pl.: maisons");
}

// Flag 1 asks for the plural under the stored class, flag 2 for the plural by the default rule,
// and 0 for the base form.
TEST_F(FrenchNounTest, FormsComeFromTheInflectionLibrary) {
  Set("cheval", 1, 4);
  EXPECT_EQ(Form(0), "cheval");
  EXPECT_EQ(Form(1), "chevaux");
  EXPECT_EQ(Form(2), "chevaux");
  EXPECT_EQ(Form(16), "cheval");
  Set("bateau", 1, 4);
  EXPECT_EQ(Form(1), "bateaux");
  Set("feu", 1, 4);
  EXPECT_EQ(Form(1), "feux");
  // "clou" and "genou" have the same ending and no stored class but different plurals, so the
  // ending alone cannot decide.
  Set("clou", 1, 4);
  EXPECT_EQ(Form(1), "clous");
  Set("genou", 1, 4);
  EXPECT_EQ(Form(1), "genoux");
  // A stored class changes the plural; the default form ignores it.
  Set("bal", 1, 4, "al");
  EXPECT_EQ(Form(1), "baux");
  EXPECT_EQ(Form(2), "bals");
  // The class "lx" turns the ending "ail" into "aux".
  Set("travail", 1, 4, "lx");
  EXPECT_EQ(Form(1), "travaux");
}

TEST_F(FrenchNounTest, AnIrregularPluralIsTheFormOfBothPlurals) {
  // A stored irregular plural also replaces the default plural of flag 2, unlike the class "al" in
  // the test before.
  Set("oeil", 1, 5, "irreg", "yeux");
  EXPECT_EQ(Form(1), "yeux");
  EXPECT_EQ(Form(2), "yeux");
  EXPECT_EQ(Form(0), "oeil");
  // A one-letter word is no problem for any form.
  Set("a", 1, 4);
  EXPECT_EQ(Form(0), "a");
  EXPECT_EQ(Form(1), "as");
  // An empty base form must give an empty text, not the preset "unchanged".
  Set("", 1, 4);
  EXPECT_EQ(Form(1), "");
}

// An adjective beside the head follows the number of the requested form. The last case asks for
// the base form of a plural-only noun (number 2), whose parts are plural all the same. "vieil" and
// "bel" go to "vieux" and "beaux", the plurals of "vieux" and "beau".
TEST_F(FrenchNounTest, AgreeingPartsArePluralisedForPluralForms) {
  Set("route", 2, 4);
  const struct {
    const char* part;
    int flags;
    int number;
    const char* expected;
  } cases[] = {
      {"national", 1, 4, "<nationaux"}, {"vieil", 1, 4, "<vieux"},  {"bel", 2, 4, "<beaux"},
      {"gris", 1, 4, "<gris"},          {"petit", 1, 4, "<petits"}, {"petit", 0, 4, "<petit"},
      {"petit", 16, 4, "<petit"},       {"petit", 0, 2, "<petits"},
  };
  for (const auto& c : cases) {
    noun_->m_Number = c.number;
    // The part is appended, so the "<" already in the output must still stand in front of it.
    CString out = "<";
    EXPECT_EQ(U(edit_->AppendModifier(c.part, c.flags, 0, out)), c.expected) << c.part;
  }
}

TEST_F(FrenchNounTest, PluralFormOfTheDialogs) {
  Set("oeil", 1, 5, "irreg", "yeux");
  CString out;
  EXPECT_EQ(edit_->GetPluralForm(out), "yeux");
  // A singular-only noun has no plural form. The output still holds "yeux" from the call before,
  // so it must be cleared.
  Set("courage", 1, 1);
  EXPECT_EQ(edit_->GetPluralForm(out), "");
  EXPECT_EQ(edit_->GetGender(), 1);
}

// The result is the first free prepositional role, 16 and then 32. With the mask 0x30 both are
// taken: the result is -1 and the notation is left as it was.
TEST_F(FrenchNounTest, PartnerComplementsOfANoun) {
  Set("envie", 2, 4);
  CString notation = "unchanged";
  EXPECT_EQ(edit_->DefaultTargetComplement(2, 0, notation), 16);
  EXPECT_EQ(notation, "pc('de')");
  EXPECT_EQ(edit_->DefaultTargetComplement(2, 0x10, notation), 32);
  EXPECT_EQ(notation, "pc('de')");
  notation = "unchanged";
  EXPECT_EQ(edit_->DefaultTargetComplement(2, 0x30, notation), -1);
  EXPECT_EQ(notation, "unchanged");
  // A prepositional source complement gets the placeholder "x" while the noun has no slot that
  // could name a preposition.
  EXPECT_EQ(edit_->DefaultTargetComplement(16, 0, notation), 16);
  EXPECT_EQ(notation, "x");
  EXPECT_EQ(edit_->DefaultTargetComplement(16, 0x10, notation), 32);
  EXPECT_EQ(notation, "x");
  notation = "kept";
  // An apposition keeps its role, and its notation is not touched.
  EXPECT_EQ(edit_->DefaultTargetComplement(0x4000, 0, notation), 0x4000);
  EXPECT_EQ(notation, "kept");
  EXPECT_EQ(edit_->DefaultTargetComplement(4, 0, notation), -1);
  // Only the low byte of the given roles counts.
  EXPECT_EQ(edit_->DefaultTargetComplement(2, 0x100, notation), 16);
}

TEST_F(FrenchNounTest, PartnerComplementsTakeTheNounsPrepositions) {
  Set("envie", 2, 4);
  ASSERT_NE(AddSlot(noun_.get(), 16, nullptr, "de"), nullptr);
  ASSERT_NE(AddSlot(noun_.get(), 16, nullptr, W("à").c_str()), nullptr);
  // Both slots were added with code 16, yet the mask has the bits 0x10 and 0x20: the second
  // prepositional slot is counted under the next role.
  ASSERT_EQ(noun_->GetSlotMask(), 0x30);
  CString notation;
  EXPECT_EQ(edit_->DefaultTargetComplement(2, 0, notation), 16);
  EXPECT_EQ(notation, "pc('de')");
  // Role 16 is given, so the answer moves to role 32 and takes the second slot's preposition.
  EXPECT_EQ(edit_->DefaultTargetComplement(16, 0x10, notation), 32);
  EXPECT_EQ(U(notation), "pc('à')");
  // Two slots of its own do not give the noun a third place.
  EXPECT_EQ(edit_->DefaultTargetComplement(2, 0x30, notation), -1);
}

TEST_F(FrenchNounTest, APartnerPrepositionWithAnApostropheStaysOneQuotedElement) {
  Set("voyage", 1, 4);
  // The slot's notation as stored: the apostrophe inside the quotes doubled.
  ASSERT_NE(AddSlot(noun_.get(), 16, nullptr, W("jusqu''à").c_str()), nullptr);
  CString notation;
  EXPECT_EQ(edit_->DefaultTargetComplement(2, 0, notation), 16);
  // The notation is put between quotes as it is stored. Doubling the apostrophe again, or reducing
  // it to one, would break the quoted element.
  EXPECT_EQ(U(notation), "pc('jusqu''à')");
}

TEST_F(FrenchNounTest, UsageTextGroupsAppositionsFirst) {
  Set("ville", 2, 4);
  CString out = "unchanged";
  EXPECT_EQ(edit_->GetSyntaxText(out), "");
  AddSlot(noun_.get(), 16, "de qc");
  AddSlot(noun_.get(), 0x4000, "X");
  AddSlot(noun_.get(), 16, "<e>");
  AddSlot(noun_.get(), 16, "d''eux");
  // The apposition moves to the front although it was added second. The "<e>" slot is left out,
  // and the doubled apostrophe is shown as one.
  EXPECT_EQ(edit_->GetSyntaxText(out), "ville X de qc d'eux");
}

// Slots before the linked one are shown as they are; behind it a slot needs a realised origin
// part. So "avant" stays, "lien" falls out with part code 104, "apres" stays with 101, and "sans"
// falls out because it has no part.
TEST_F(FrenchNounTest, UsageTextAfterALinkedSlotNeedsARealisedPart) {
  Set("ville", 2, 4);
  CComplementSlot source;
  source.m_Code = 16;
  CSyntaxPart deleted;
  deleted.m_Code = 104;
  CSyntaxPart accusative;
  accusative.m_Code = 101;
  AddSlot(noun_.get(), 16, "avant");
  CComplementSlot* linked = AddSlot(noun_.get(), 16, "lien");
  linked->m_pLink = &source;
  linked->m_pOriginPart = &deleted;
  CComplementSlot* after = AddSlot(noun_.get(), 16, "apres");
  after->m_pOriginPart = &accusative;
  AddSlot(noun_.get(), 16, "sans");
  CString out;
  EXPECT_EQ(edit_->GetSyntaxText(out), "ville avant apres");
  // The noun belongs to the fixture and outlives the local source slot, so the link must not be
  // left pointing at it.
  linked->m_pLink = nullptr;  // the word does not own the source slot
}

// The headword is the source noun's, while the texts come from the slots that the translation's
// slots link to. The apposition "Y" again stands first, and the slot without a link adds nothing.
TEST_F(FrenchNounTest, TransferUsageTextTakesTheSourceSlotsTexts) {
  Set("ville", 2, 4);
  CFrenchNoun target;
  target.m_Language = 4;
  CComplementSlot sourceComp;
  sourceComp.m_Code = 16;
  sourceComp.m_Text = "de qn";
  CComplementSlot sourceApposition;
  sourceApposition.m_Code = 0x4000;
  sourceApposition.m_Text = "Y";
  CSyntaxPart realised;
  realised.m_Code = 101;
  CSyntaxPart free;
  free.m_Code = 105;
  CComplementSlot* first = AddSlot(&target, 16, "");
  first->m_pLink = &sourceComp;
  first->m_pOriginPart = &realised;
  CComplementSlot* second = AddSlot(&target, 0x4000, "");
  second->m_pLink = &sourceApposition;
  second->m_pOriginPart = &free;  // taken: the source's own text was used
  AddSlot(&target, 16, "unlinked");
  CString out;
  EXPECT_EQ(edit_->GetTransferSyntaxText(&target, out), "ville Y de qn");
  // Without a counting slot there is no text.
  first->m_pOriginPart = &free;
  EXPECT_EQ(edit_->GetTransferSyntaxText(&target, out), "");
  // The links point at local slots declared after target, which are destroyed before it. Clearing
  // them keeps target from being destroyed with dangling links.
  for (int i = 0; i < target.GetSlotCount(); ++i) target.GetSlot(i)->m_pLink = nullptr;
}

// Gender and class are preset to 3 and "old" to prove that both are overwritten, while the plural
// "kept" and the base form must survive. The case "--.." has no letter to judge by and gets gender
// 0.
TEST_F(FrenchNounTest, DefaultsFollowTheEnding) {
  const struct {
    const char* base;
    int gender;
    const char* inflectionClass;
    const char* baseAfter;
  } cases[] = {
      {"cheval", 1, "al", "cheval"},
      {"bateau", 1, "x", "bateau"},
      {"travail", 1, "lx", "travail"},
      {"maison", 2, "", "maison"},
      {"chemin-de-fer", 1, "", "chemin-de-fer"},
      {"porte-monnaie.", 2, "", "porte-monnaie."},
      {"--..", 0, "", "--.."},
      {"a", 1, "", "a"},
      {"e", 2, "", "e"},
  };
  for (const auto& c : cases) {
    Set(c.base, 3, 4, "old", "kept");
    edit_->SetDefaults(0);
    EXPECT_EQ(noun_->m_Gender, c.gender) << c.base;
    EXPECT_EQ(noun_->m_InflectionClass, c.inflectionClass) << c.base;
    EXPECT_EQ(noun_->m_PluralForm, "kept") << c.base;
    EXPECT_EQ(noun_->m_BaseForm, c.baseAfter) << c.base;
  }
  // A stored plural longer than the working buffers of the grammar survives whole.
  const std::string longPlural(3000, 'x');
  Set("cheval", 1, 5, "irreg", longPlural.c_str());
  edit_->SetDefaults(0);
  EXPECT_EQ(noun_->m_PluralForm.str(), longPlural);
}

TEST_F(FrenchNounTest, CopyAttributesTakesTheInflectionFields) {
  Set("cheval", 1, 4);
  CFrenchNoun other;
  other.m_Gender = 2;
  other.m_Number = 5;
  other.m_InflectionClass = "irreg";
  other.m_PluralForm = "xs";
  // Gender, number, class and plural are taken over together; the class "irreg" would be of little
  // use without its stored plural.
  edit_->CopyAttributes(&other);
  EXPECT_EQ(noun_->m_Gender, 2);
  EXPECT_EQ(noun_->m_Number, 5);
  EXPECT_EQ(noun_->m_InflectionClass, "irreg");
  EXPECT_EQ(noun_->m_PluralForm, "xs");
  // A null source is accepted and changes nothing.
  edit_->CopyAttributes(nullptr);
  EXPECT_EQ(noun_->m_Gender, 2);
}

// The noun dialogs exist only at their base numbers.
TEST_F(FrenchNounTest, WithTheEnglishInterfaceNoDialogOpens) {
  // Runs through the four combinations of source or translation and plain or extended dialog.
  for (int extended = 0; extended <= 1; ++extended)
    for (int isTarget = 0; isTarget <= 1; ++isTarget)
      EXPECT_EQ(edit_->OpenDialog(nullptr, isTarget, kEnglish, extended), kEditUnchanged);
}

// -1 leaves the choice of the head to the method. The returned index counts after the article has
// been removed: "pomme" was segment 1 and becomes 0. The parts that are not the head get
// kSegPlain, so "terre" is not inflected as a second head.
TEST_F(FrenchNounTest, HeadIsTheFirstNounAndALeadingArticleGoes) {
  Set("la pomme de terre", 2, 4);
  AddSegment(noun_.get(), "la", kSegArticle);
  AddSegment(noun_.get(), "pomme", 0);
  AddSegment(noun_.get(), "de", kSegPreposition);
  AddSegment(noun_.get(), "terre", 0);
  EXPECT_EQ(edit_->ChooseHead(-1, 0, 0), 0);
  // Asserted rather than expected, because the lines below index into the list.
  ASSERT_EQ(noun_->m_Segments.GetSize(), 3);
  EXPECT_EQ(SegmentAt(noun_.get(), 0)->m_Text, "pomme");
  EXPECT_EQ(SegmentAt(noun_.get(), 0)->m_Flags, kSegHead);
  EXPECT_EQ(SegmentAt(noun_.get(), 1)->m_Flags, kSegPreposition | kSegPlain);
  EXPECT_EQ(SegmentAt(noun_.get(), 2)->m_Flags, kSegPlain);
}

TEST_F(FrenchNounTest, AnArticleStaysWithTheProperNounFlag) {
  Set("Le Havre", 1, 1);
  // With this flag the article belongs to the name. It stays in the list, so the head "Havre"
  // keeps index 1.
  noun_->m_ProperStorage = 1;
  AddSegment(noun_.get(), "Le", kSegArticle);
  AddSegment(noun_.get(), "Havre", 0);
  EXPECT_EQ(edit_->ChooseHead(-1, 0, 0), 1);
  ASSERT_EQ(noun_->m_Segments.GetSize(), 2);
  EXPECT_EQ(SegmentAt(noun_.get(), 0)->m_Flags, kSegArticle | kSegPreposition);
  EXPECT_EQ(SegmentAt(noun_.get(), 1)->m_Flags, kSegHead);
}

// The head is given as segment 0. "vert" stands before the preposition and keeps its ending, while
// "rouge" after "de" loses kSegEnding. The head keeps kSegGlued, which it had before.
TEST_F(FrenchNounTest, PartsAfterAPrepositionLoseAgreement) {
  Set("chemin de fer", 1, 4);
  AddSegment(noun_.get(), "chemin", kSegHead | kSegGlued);
  AddSegment(noun_.get(), "vert", kSegEnding | kSegPlain);
  AddSegment(noun_.get(), "de", kSegPreposition);
  AddSegment(noun_.get(), "fer", 0);
  AddSegment(noun_.get(), "rouge", kSegEnding | kSegPlain);
  EXPECT_EQ(edit_->ChooseHead(0, 0, 1), 0);
  EXPECT_EQ(SegmentAt(noun_.get(), 0)->m_Flags, kSegHead | kSegGlued);
  EXPECT_EQ(SegmentAt(noun_.get(), 1)->m_Flags, kSegEnding | kSegPlain);
  EXPECT_EQ(SegmentAt(noun_.get(), 4)->m_Flags, kSegPlain);
}

// Removing the article empties the list, so there is no head. The second call shows that an empty
// list is accepted and also gives -1.
TEST_F(FrenchNounTest, ALoneArticleLeavesNoHead) {
  Set("la", 2, 4);
  AddSegment(noun_.get(), "la", kSegArticle);
  EXPECT_EQ(edit_->ChooseHead(-1, 0, 0), -1);
  EXPECT_EQ(noun_->m_Segments.GetSize(), 0);
  EXPECT_EQ(edit_->ChooseHead(-1, 0, 0), -1);
}

// A headword typed with a capital at its start: the definite article is still no head, as in
// small letters, whether it opens a common noun, one stored as a proper name or a proper noun.
TEST_F(FrenchNounTest, ACapitalisedArticleAtTheStartIsNoHead) {
  struct Case {
    const char* text;
    bool properFlag;
    const char* head;
  };
  // "Lac Blanc" is the counter-example: it begins with the letters of "La" but is a word of its
  // own and must stay the head.
  const Case cases[] = {
      {"la mer", false, "mer"},        {"La Mer", false, "Mer"},    {"LA MER", false, "MER"},
      {"Les Halles", false, "Halles"}, {"l'océan", false, "océan"}, {"L'Océan", false, "Océan"},
      {"Le Havre", true, "Havre"},     {"Les Ulis", true, "Ulis"},  {"Lac Blanc", false, "Lac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Set(c.text, 2, 4);
    noun_->m_ProperStorage = c.properFlag ? 1 : 0;
    // The segments have to exist before a head can be chosen among them.
    edit_->BuildSegments(0);
    const int head = edit_->SetHeadSegment(-1, 0);
    ASSERT_GE(head, 0);
    ASSERT_LT(head, noun_->m_Segments.GetSize());
    // The head is compared by its text and not by its index, because the article is dropped in
    // some cases and may stay in those with the proper-name flag.
    EXPECT_EQ(U(SegmentAt(noun_.get(), head)->m_Text), c.head);
  }
}

// The counterpart of the noun fixture for proper nouns, with the same field setup.
class FrenchProperNounTest : public frenchtest::FrenchWordTest {
 protected:
  void SetUp() override {
    FrenchWordTest::SetUp();
    noun_ = std::make_unique<CFrenchProperNoun>();
    noun_->m_Language = 4;
    edit_ = std::make_unique<CEditFrenchProperNoun>(noun_.get(), nullptr);
  }
  void Set(const char* base, int gender, int number, const char* inflectionClass = "",
           const char* plural = "") {
    noun_->m_BaseForm = W(base).c_str();
    noun_->m_Lemma = noun_->m_BaseForm;
    noun_->m_Gender = gender;
    noun_->m_Number = number;
    noun_->m_InflectionClass = inflectionClass;
    noun_->m_PluralForm = W(plural).c_str();
  }
  // Unlike the noun helper, it passes on a text of the caller's choice, which the form with both
  // genders needs.
  std::string Form(int flags, const char* text = "") {
    CString out = "unchanged";
    return U(edit_->MakeLemmaText(text, flags, out));
  }

  std::unique_ptr<CFrenchProperNoun> noun_;
  std::unique_ptr<CEditFrenchProperNoun> edit_;
};

TEST_F(FrenchProperNounTest, FormsByRule) {
  // Flag 1 applies the stored class, flag 2 ignores it: "Martiaux" against "Martials".
  Set("Martial", 1, 4, "al");
  EXPECT_EQ(Form(1), "Martiaux");
  EXPECT_EQ(Form(2), "Martials");
  EXPECT_EQ(Form(16), "Martial");
  Set("Moreau", 1, 4, "x");
  EXPECT_EQ(Form(1), "Moreaux");
  // With gender 3 and the class "adf", flag 16 gives the feminine "Durande", and the plural covers
  // both genders as "Durand(e)s".
  Set("Durand", 3, 4, "adf");
  EXPECT_EQ(Form(16), "Durande");
  EXPECT_EQ(Form(1, "Durand"), "Durand(e)s");
  Set("Dupont", 1, 4, "irreg", "Duponti");
  EXPECT_EQ(Form(1), "Duponti");
  // An unknown class writes nothing, so the caller's preset text remains.
  Set("Dupont", 1, 4, "inconnu");
  EXPECT_EQ(Form(1), "unchanged");
  // The name consists of nothing but the ending. The rule for "al" is not applied, and a plain "s"
  // is added.
  Set("al", 1, 4, "al");
  EXPECT_EQ(Form(1), "als");
}

// Number 4 alone does not show the plural of a proper noun in the plain view, where a common noun
// shows it. A stored irregular plural is shown there.
TEST_F(FrenchProperNounTest, PluralOnlyInTheEditableViewUnlessStored) {
  Set("Dupont", 1, 4);
  CString out;
  EXPECT_EQ(U(edit_->InflectionText(out, 0, 0)), "le");
  Set("Dupont", 1, 4, "irreg", "Duponti");
  EXPECT_EQ(U(edit_->InflectionText(out, 0, 0)), "le; Pl.: Duponti");
  Set("Alpes", 2, 2);
  EXPECT_EQ(U(edit_->InflectionText(out, 1, kEnglish)), "f; only pl.");
  EXPECT_EQ(edit_->GetGender(), 2);
}

// The ending "al" sets gender and class, and the plural typed earlier is not replaced by a derived
// one.
TEST_F(FrenchProperNounTest, DefaultsLeaveTheStoredPlural) {
  Set("Chantal", 0, 4, "", "Chantaux");
  edit_->SetDefaults(0);
  EXPECT_EQ(noun_->m_Gender, 1);
  EXPECT_EQ(noun_->m_InflectionClass, "al");
  EXPECT_EQ(noun_->m_PluralForm, "Chantaux");
}

TEST_F(FrenchProperNounTest, ACapitalisedLeadingArticleIsDroppedAsInSmallLetters) {
  // The three spellings differ only in the case of the article. It must be dropped each time, so
  // one segment remains and the head has index 0.
  for (const char* text : {"la Rochelle", "La Rochelle", "LA Rochelle"}) {
    SCOPED_TRACE(text);
    Set(text, 2, 1);
    edit_->BuildSegments(0);
    const int head = edit_->SetHeadSegment(-1, 0);
    ASSERT_EQ(noun_->m_Segments.GetSize(), 1);
    EXPECT_EQ(head, 0);
    EXPECT_EQ(SegmentAt(noun_.get(), 0)->m_Text, "Rochelle");
  }
}

TEST_F(FrenchProperNounTest, ALeadingArticleIsAlwaysDropped) {
  Set("La Rochelle", 2, 1);
  // The segments are added by hand, which tests ChooseHead without BuildSegments. A proper noun
  // drops the article here, whereas a common noun stored as a proper name keeps it.
  AddSegment(noun_.get(), "La", kSegArticle);
  AddSegment(noun_.get(), "Rochelle", 0);
  EXPECT_EQ(edit_->ChooseHead(-1, 0, 0), 0);
  ASSERT_EQ(noun_->m_Segments.GetSize(), 1);
  EXPECT_EQ(SegmentAt(noun_.get(), 0)->m_Text, "Rochelle");
  EXPECT_EQ(SegmentAt(noun_.get(), 0)->m_Flags, kSegHead);
}

}  // namespace
