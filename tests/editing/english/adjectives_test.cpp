// The English adjective and adverb edit words: comparison texts, the usage text of
// prepositional complements and their partners in a translation.

#include <gtest/gtest.h>

#include "editing_other/english/editenglishadjective.h"
#include "englishtestsupport.h"
#include "lexicon/complements/partvalue.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/english/words/englishadverb.h"

namespace {

using englishtest::AddTextSlot;
using englishtest::Str;

// Checks the texts and complement choices of the English adjective and adverb edit words on words
// built in memory, without a dictionary or a played dialog. An edit word works on the word whose
// pointer it was given, so a test changes the word's forms or slots directly and the next call on
// the edit word reflects it. Output strings are filled with a marker beforehand, which shows
// whether a call replaces or keeps them. The comparison tests run from tables, while the
// complement tests share one adjective per test and add slots step by step, so the order of their
// steps matters.
struct ComparisonCase {
  const char* comparative;
  const char* superlative;
  const char* adjective;  // the adverb's text is the same without the last blank
};

TEST(EnglishComparison, TextsOfAdjectivesAndAdverbs) {
  // A missing form is shown as "-", and with both missing there is no text at all. A form wrapped
  // in ui(...) loses the wrapper and its quotes. Wrapped but empty is not the same as missing:
  // "ui()" and "ui('')" give " (, ) " with no dash.
  const ComparisonCase cases[] = {
      {"better", "best", " (better, best) "},
      {"", "most beautiful", " (-, most beautiful) "},
      {"good", "", ""},  // equal to the base form: not stored
      {"", "", ""},
      {"ui('more')", "ui(most)", " (more, most) "},
      {"ui(", "ui(", " (ui(, ui() "},  // too short for the wrapper
      {"ui('", "ui('x", " (ui(', ui('x) "},
      {"ui()", "ui('')", " (, ) "},
      {"Good", "", " (Good, -) "},  // compared byte by byte
  };
  for (const ComparisonCase& c : cases) {
    CEnglishAdjective adjectiveWord;
    // Set for every case because the forms are compared with it: "good" as comparative is dropped,
    // "Good" is kept.
    adjectiveWord.m_BaseForm = "good";
    adjectiveWord.m_Comparative = c.comparative;
    adjectiveWord.m_Superlative = c.superlative;
    CEditEnglishAdjective adjective(&adjectiveWord, nullptr, 0);
    CString out = "old";
    EXPECT_EQ(Str(adjective.InflectionText(out)), c.adjective) << c.comparative;

    CEnglishAdverb adverbWord;
    adverbWord.m_BaseForm = "good";
    adverbWord.m_Comparative = c.comparative;
    adverbWord.m_Superlative = c.superlative;
    CEditEnglishAdverb adverb(&adverbWord, nullptr);
    std::string expected = c.adjective;
    // The adverb ends at the parenthesis, as in " (better, best)". An empty text has no blank to
    // remove, and pop_back on an empty string is undefined.
    if (!expected.empty()) expected.pop_back();
    EXPECT_EQ(Str(adverb.InflectionText(out)), expected) << c.comparative;
  }
}

TEST(EnglishComparison, ShownForms) {
  // The wrapper comes off only when it is complete: "ui(" needs its closing parenthesis, and an
  // opening quote needs a closing one, so "ui('more)" stays as stored. Inside quotes a doubled
  // quote stands for one, which turns 'o''clock' into o'clock.
  const std::pair<const char*, const char*> cases[] = {
      {"ui('more')", "more"},
      {"ui(more)", "more"},
      {"ui(", "ui("},
      {"ui", "ui"},
      {"u", "u"},
      {"", ""},
      {"ui('", "ui('"},
      {"more", "more"},
      {"ui('o''clock')", "o'clock"},
      {"ui('more)", "ui('more)"},
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(Str(ShownComparisonForm(stored)), shown);
}

class EnglishAdjectiveTest : public ::testing::Test {
 protected:
  // Gives the slot a fresh value list whose single filler value is the preposition, besides the
  // slot's text. Each complement is added with role 16; the mask 0x30 after two of them shows that
  // the second one occupies 32.
  CComplementSlot* AddComplement(const char* preposition) {
    CComplementSlot* slot = AddTextSlot(word_, 16, preposition);
    slot->m_pValues = std::make_unique<CPartValueList>();
    slot->m_pValues->Add(new CFillerValue(124, preposition));
    return slot;
  }

  // Declared before adjective_, which keeps its address: members are built in this order and
  // destroyed in reverse.
  CEnglishAdjective word_;
  CEditEnglishAdjective adjective_{&word_, nullptr, 0};
};

// One question to DefaultTargetComplement: assigned is a bit mask of the roles already taken, role
// and notation are the expected answer. A role of -1 with "keep" means that no partner is left and
// the notation was not touched.
struct PartnerCase {
  int assigned;
  int role;
  const char* notation;
};

void ExpectPartners(CEditEnglishAdjective& adjective, std::initializer_list<PartnerCase> cases) {
  for (const PartnerCase& c : cases) {
    for (const int source : {2, 16}) {  // the source role does not matter
      CString notation = "keep";
      EXPECT_EQ(adjective.DefaultTargetComplement(source, c.assigned, notation), c.role)
          << c.assigned;
      EXPECT_EQ(Str(notation), c.notation) << c.assigned;
    }
  }
}

TEST_F(EnglishAdjectiveTest, PartnerComplementsWithoutComplements) {
  // With nothing taken, role 16 and "of" are offered; once 16 is taken, 32 and "for". 0x30 is 16 +
  // 32, so both are gone. In 0x110 the extra bit 0x100 changes nothing, and the answer is the same
  // as for 16.
  ExpectPartners(adjective_, {
                                 {0, 16, "pc(of)"},
                                 {16, 32, "pc(for)"},  // "of" is taken
                                 {0x30, -1, "keep"},
                                 {0x110, 32, "pc(for)"},
                             });
}

TEST_F(EnglishAdjectiveTest, PartnerComplementsTakeTheAdjectivesPrepositions) {
  AddComplement("about");
  // The adjective's own preposition comes back in quotes, the defaults without them. With only
  // "about" present, the missing second complement falls back to "of", which is still free here.
  ExpectPartners(adjective_, {{0, 16, "pc('about')"}, {16, 32, "pc(of)"}});
  AddComplement("with");
  ASSERT_EQ(word_.GetSlotMask(), 0x30);
  ExpectPartners(adjective_, {{0, 16, "pc('about')"}, {16, 32, "pc('with')"}, {0x30, -1, "keep"}});
  // The first complement is "of": a missing second one takes "for".
  word_.DeleteAllSlots();
  AddComplement("of");
  ExpectPartners(adjective_, {{16, 32, "pc(for)"}});
}

TEST_F(EnglishAdjectiveTest, PlaceholdersWithAPrepositionAddAComplement) {
  // A case alone adds no slot; the two calls with a preposition fill the roles 16 and 32.
  adjective_.AddPlaceholderComplement("acc", "", 0);
  EXPECT_EQ(word_.GetSlotCount(), 0);
  adjective_.AddPlaceholderComplement("", "of", 0);
  adjective_.AddPlaceholderComplement("", "for", 0);
  ASSERT_EQ(word_.GetSlotCount(), 2);
  EXPECT_EQ(word_.GetSlotMask(), 0x30);
}

TEST_F(EnglishAdjectiveTest, UsageTexts) {
  word_.m_BaseForm = "proud";
  word_.m_Lemma = "proud";
  CString out = "old";
  // Without complements there is no usage text, not even the headword.
  EXPECT_EQ(Str(adjective_.GetSyntaxText(out)), "");
  AddTextSlot(word_, 16, "of s.o.", 0);
  AddTextSlot(word_, 16, "");  // counts, with its empty text
  EXPECT_EQ(Str(adjective_.GetSyntaxText(out)), "proud (of s.o.) ");

  // The texts of a translation's slots linked to this word's slots.
  CEnglishAdjective target;
  englishtest::AddLinkedSlot(target, word_.GetSlot(0), 999);
  // Linked to an obligatory slot: taken without counting, with its empty text.
  englishtest::AddLinkedSlot(target, word_.GetSlot(1), 105);
  // In a transfer text the complement stands without the parentheses that the word's own usage
  // text puts around it.
  EXPECT_EQ(Str(adjective_.GetTransferSyntaxText(&target, out)), "proud of s.o. ");
  // Its only link does not count, so the result is empty, without the headword, although the
  // linked slot has the text "of s.o.".
  CEnglishAdjective uncounted;
  englishtest::AddLinkedSlot(uncounted, word_.GetSlot(0), 104);
  EXPECT_EQ(Str(adjective_.GetTransferSyntaxText(&uncounted, out)), "");
}

TEST_F(EnglishAdjectiveTest, CopiesThePositionAndOpensNoDialogWithoutExtendedCoding) {
  CEnglishAdjective other;
  other.m_Postposed = 1;
  adjective_.CopyAttributes(&other);
  EXPECT_EQ(word_.m_Postposed, 1);
  // The last argument 0 switches extended coding off, so the call returns at once and needs no
  // expected dialog.
  EXPECT_EQ(adjective_.OpenDialog(nullptr, 0, 10000, 0), kEditUnchanged);
  EXPECT_EQ(adjective_.OpenDialog(nullptr, 0, 40000, 1), kEditUnchanged);  // no template
  CString out = "old";
  EXPECT_EQ(Str(adjective_.ExtraSyntaxText(out, 1, 1, 10000)), "");  // no position shown
}

}  // namespace
