// A complement added to a German source verb, as its dialog adds it: the English translation
// matches it at once, with the preposition that the store writes, so that the entry shows
// before the save what the dictionary holds after it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "lexicon/words/word.h"
#include "tests/editing/entry_builder.h"

namespace addedcomplement {

using entrybuilder::kGermanEnglish;

constexpr int kVerb = 3;

class AddedComplement : public entrybuilder::EntryBuilderTest {
 protected:
  static std::string Shown(const CEditLemma& entry) {
    CEditWord* target = entrybuilder::TranslationAt(entry, 0, 0)->m_pTargetEditWord;
    CString text;
    return target != nullptr ? target->GetSyntaxText(text).str() : "(no edit word)";
  }
};

TEST_F(AddedComplement, TheTranslationShowsTheInventedPrepositionBeforeTheSave) {
  auto entry = Build(kGermanEnglish, "helfen",
                     {{.dictionary = 0, .pos = kVerb, .translations = {{.text = "help"}}}});
  CEditSense* sense = entrybuilder::SenseAt(*entry, 0);
  CWord& source = entrybuilder::SourceWord(*entry, 0);
  int before[10] = {};
  source.GetSlotCodes(before);
  // "helfen bei": a prepositional complement with the dative.
  ASSERT_NE(source.AddSlot(16, 1, "", "", "bei", "dat", -1), nullptr);
  sense->GetTransfer(0)->SyncComplements(before);
  sense->m_EditState = kStateChanged;
  const std::string shown = Shown(*entry);
  EXPECT_NE(shown.find("at s.o./s.th."), std::string::npos) << shown;

  ASSERT_EQ(entry->SaveInDB(0), 0);
  int result = -1;
  CEditLemma stored(kGermanEnglish, 66, const_cast<char*>("helfen"), &result);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(Shown(stored), shown);
}

}  // namespace addedcomplement
