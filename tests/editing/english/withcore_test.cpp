// The English edit words together with the generic edit classes: lemmas composed from the
// segments, the number texts that show them, the plural of a multi-word noun, the defaults
// of abbreviations and the forms shown beside a verb.

#include <gtest/gtest.h>

#include "editing_other/english/editenglishnoun.h"
#include "editing_other/english/editenglishverb.h"
#include "englishtestsupport.h"
#include "wordclasses/english/words/englishnoun.h"
#include "wordclasses/english/words/englishverb.h"

namespace {

using englishtest::AddSegment;
using englishtest::Str;

// Sets up words by hand with just the fields a rule needs, wraps each in its edit object and
// compares the texts that come back. The edit object works on the word it is given by address:
// values set on the word afterwards are seen by it, and what SetPlural and SetDefaults produce is
// read back from the word. Segments and the head index have to agree before a multi-word noun or a
// phrasal verb is asked for its forms.
constexpr int kEnglishUi = 10000;

TEST(EnglishNounWithCore, EditableViewShowsTheComputedPlural) {
  englishtest::ResourceScope resources;
  const std::pair<const char*, const char*> cases[] = {
      {"analysis", "pl.: analyses"},
      {"city", "pl.: cities"},
      {"day", "pl.: days"},
      {"box", "pl.: boxes"},
  };
  for (const auto& [lemma, text] : cases) {
    CEnglishNoun word;
    word.m_Language = 1;
    word.m_BaseForm = lemma;
    word.m_Lemma = lemma;
    // With 4 the plural is computed from the lemma and m_PluralForm stays empty. The four lemmas
    // take different endings: -is becomes -es, y after a consonant becomes -ies, y after a vowel
    // just adds -s, and x adds -es.
    word.m_Number = 4;
    CEditEnglishNoun noun(&word, nullptr, 0);
    CString out;
    EXPECT_EQ(Str(noun.InflectionText(out, 1, kEnglishUi)), text) << lemma;
    // Without flag 1 a computed plural is left out, although the word is the same.
    EXPECT_EQ(Str(noun.InflectionText(out, 0, kEnglishUi)), "") << lemma;
  }
  CEnglishNoun mouse;
  mouse.m_Language = 1;
  mouse.m_BaseForm = "mouse";
  mouse.m_Lemma = "mouse";
  // With 5 the plural comes from m_PluralForm, and it is shown even with flags 0, unlike the
  // computed one above.
  mouse.m_Number = 5;
  mouse.m_PluralForm = "mice";
  CEditEnglishNoun noun(&mouse, nullptr, 0);
  CString out;
  EXPECT_EQ(Str(noun.InflectionText(out, 0, kEnglishUi)), "pl.: mice");
  noun.GetPluralText(out);
  EXPECT_EQ(Str(out), "mice");
  // Ignores the stored "mice" and applies the regular rule to the lemma.
  noun.GetRegularPluralLemma(out);
  EXPECT_EQ(Str(out), "mouses");
}

class EnglishMultiWordNoun : public ::testing::Test {
 protected:
  void SetUp() override {
    word_.m_Language = 1;
    // The base form is the head alone, while the lemma holds the whole text.
    word_.m_BaseForm = "brush";
    word_.m_Lemma = "tooth brush";
    AddSegment(word_, "tooth", kSegPlain);
    AddSegment(word_, "brush", kSegHead);
    // Counts segments from 0, so 1 is "brush". It is set here because noun_ was constructed while
    // word_ had no segments yet.
    noun_.m_HeadIndex = 1;
  }
  CEnglishNoun word_;
  CEditEnglishNoun noun_{&word_, nullptr, 0};
};

TEST_F(EnglishMultiWordNoun, OnlyTheHeadTakesThePlural) {
  word_.m_Number = 4;
  CString out;
  noun_.GetRegularPluralLemma(out);
  EXPECT_EQ(Str(out), "tooth brushes");
  noun_.GetHeadGroupPlural(out);
  EXPECT_EQ(Str(out), "brushes");
}

TEST_F(EnglishMultiWordNoun, PluralTypedWholeStoresTheHeadsPart) {
  // The typed text splits into "tooth" and "brushes"; part 1, at the head's position, is what gets
  // stored.
  noun_.SetPlural("tooth brushes", 5, 0);
  EXPECT_EQ(Str(word_.m_PluralForm), "brushes");
  EXPECT_EQ(word_.m_Number, 5);
  noun_.m_HeadIndex = -1;
  // The head is recorded both as an index and as a segment flag, so both are cleared.
  static_cast<CMultiwordPart*>(word_.m_Segments[1])->m_Flags = kSegPlain;
  noun_.SetPlural("tooth brushes", 5, 0);  // no head: the whole text
  EXPECT_EQ(Str(word_.m_PluralForm), "tooth brushes");
}

TEST_F(EnglishMultiWordNoun, FewerPluralPartsThanTheHeadPosition) {
  // SetUp has already added two segments; without this the new ones would follow them and index 2
  // would be "old".
  word_.DeleteAllMultiwordParts();
  AddSegment(word_, "old", kSegPlain);
  AddSegment(word_, "tooth", kSegPlain);
  AddSegment(word_, "brush", kSegHead);
  noun_.m_HeadIndex = 2;
  // Fewer parts than the head's position: the whole text is kept, nothing is read beyond.
  noun_.SetPlural("tooth brushes", 5, 0);
  EXPECT_EQ(Str(word_.m_PluralForm), "tooth brushes");
}

TEST(EnglishNounWithCore, AbbreviationServesBothNumbers) {
  CEnglishNoun word;
  word.m_Language = 1;
  word.m_BaseForm = "approx.";
  word.m_Lemma = "approx.";
  CEditEnglishNoun noun(&word, nullptr, 0);
  noun.SetDefaults(0);  // no dictionary: nothing is found
  // Nothing but the text "approx." marks this word as an abbreviation. The plural is the lemma
  // unchanged, with no ending added.
  EXPECT_EQ(word.m_Number, 3);
  EXPECT_EQ(Str(word.m_PluralForm), "approx.");
}

class EnglishVerbForms : public ::testing::Test {
 protected:
  // The three strings live on between calls, so an empty result after a filled one shows that the
  // call resets them.
  void Forms(int flags) { verb_.InflectionTexts(flags, forms_, separator_, marker_); }

  CEnglishVerb word_;
  CEditEnglishVerb verb_{&word_, nullptr, 0, 0};
  CString forms_, separator_, marker_;
};

TEST_F(EnglishVerbForms, IrregularVerbShowsItsFormsWhereNotEdited) {
  word_.m_Language = 1;
  word_.m_BaseForm = "be";
  word_.m_Lemma = "be";
  // 2 is the irregular class here and 3, used below, the regular one. No forms are stored on the
  // word.
  word_.m_InflectionClass = 2;
  Forms(0);
  EXPECT_EQ(Str(forms_), "(was/were, been)");
  EXPECT_EQ(Str(separator_), " ");
  EXPECT_EQ(Str(marker_), ", irr");
  Forms(kRenderEditable);
  EXPECT_EQ(Str(forms_), "");
  EXPECT_EQ(Str(separator_), "");
  EXPECT_EQ(Str(marker_), "");
  // The target flag brings back the forms that the editable flag alone suppresses.
  Forms(kRenderEditable | kRenderTarget);
  EXPECT_EQ(Str(forms_), "(was/were, been)");
  EXPECT_EQ(Str(marker_), ", irr");
}

TEST_F(EnglishVerbForms, RegularVerbShowsNoForms) {
  word_.m_Language = 1;
  word_.m_BaseForm = "walk";
  word_.m_Lemma = "walk";
  word_.m_InflectionClass = 3;
  // The four combinations of the bits 1 and 8.
  for (const int flags : {0, 1, 8, 9}) {
    Forms(flags);
    EXPECT_EQ(Str(forms_), "") << flags;
    EXPECT_EQ(Str(marker_), "") << flags;
  }
}

TEST_F(EnglishVerbForms, DefaultsOfAPhrasalVerbShowTheParticle) {
  word_.m_Language = 1;
  word_.m_BaseForm = "give";
  word_.m_Lemma = "give up";
  AddSegment(word_, "give", kSegHead);
  AddSegment(word_, "up", 0);
  verb_.m_HeadIndex = 0;
  // Has to run before Forms, since the test sets no inflection class itself. "give" is inflected
  // as the head and "up" is repeated after each form.
  verb_.SetDefaults(0);
  Forms(0);
  EXPECT_EQ(Str(forms_), "(gave up, given up)");
}

}  // namespace

namespace {

// The reflexive of a verb is read from its reflexive slot.
TEST(EnglishReflexiveVerb, TakesThemselvesAndNoObject) {
  CEnglishVerb word;
  word.m_Language = 1;
  word.m_BaseForm = "wash";
  CEditEnglishVerb verb(&word, nullptr, 0, 0);
  // Role 1024 is the reflexive pronoun; this is the word's sole slot.
  word.AddSlot(1024, 0, "", "a", "", "", -1);
  ASSERT_EQ(verb.GetReflexive(), 1);
  CString out;
  verb.GetUsageExample(1, out);
  EXPECT_EQ(Str(out), "They wash themselves");
  verb.GetUsageExample(7, out);
  EXPECT_EQ(Str(out), "They wash themselves to s.o./s.th.");
  // The accusative is taken by the reflexive: an object becomes the indirect object.
  CString notation;
  EXPECT_EQ(verb.DefaultTargetComplement(2, 0, notation), 4);
  EXPECT_EQ(Str(notation), "dat");
  verb.AddPlaceholderComplement("acc", "", 0);
  // Still the reflexive slot alone: the accusative placeholder was not added beside it.
  EXPECT_EQ(word.GetSlotCount(), 1);
}

}  // namespace
