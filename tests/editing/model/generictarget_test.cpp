// Translations into a language without word classes of its own (Spanish, Italian, Dutch get
// the generic words and no edit words): the text typed for them must survive the store and
// the next load, and a second store of the loaded entry must not lose it either.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"
#include "tests/editing/entry_builder.h"

namespace {

using entrybuilder::EntryBuilderTest;
using entrybuilder::SenseSpec;
using entrybuilder::TranslationAt;

constexpr int kGermanSpanish = 9;
constexpr int kSpanish = 2;

struct PosCase {
  int pos;
  const char* headword;
  const char* translation;
};

// One case per part of speech the edit model offers.
constexpr PosCase kPosCases[] = {
    {1, "Haus", "casa"},      {2, "Spanien", "España"}, {3, "laufen", "correr"},
    {4, "schnell", "rápido"}, {5, "gern", "con gusto"},
};

std::string Text(CEditTStruct* view) {
  CString out;
  return view->getTranslation(out).str();
}

class GenericTargetText : public EntryBuilderTest {
 protected:
  // The target texts of the one sense of the headword, loaded from the active dictionary.
  std::vector<std::string> LoadedTargets(const char* headword) {
    CLemma lemma(kGermanSpanish, const_cast<char*>(headword));
    EXPECT_EQ(lemma.Load(0), 0) << headword;
    std::vector<std::string> out;
    for (int s = 0; s < lemma.m_Senses.GetSize(); ++s) {
      const CSense& sense = *lemma.GetSense(s);
      for (int t = 0; t < sense.m_Transfers.GetSize(); ++t)
        out.push_back(sense.Transfer(t)->m_pWord->m_Lemma.str());
    }
    return out;
  }
};

TEST_F(GenericTargetText, ATranslationStoredThroughTheEditModelKeepsItsText) {
  for (const PosCase& c : kPosCases) {
    SCOPED_TRACE(c.headword);
    auto entry =
        Build(kGermanSpanish, c.headword,
              {{.dictionary = 0, .pos = c.pos, .translations = {{.text = c.translation}}}});
    ASSERT_EQ(entry->m_Senses.GetSize(), 1);
    ASSERT_EQ(entrybuilder::SenseAt(*entry, 0)->m_Translations.GetSize(), 1);
    EXPECT_EQ(Text(TranslationAt(*entry, 0, 0)), c.translation);

    // Stored again as loaded, unchanged: the text is still there.
    std::string name = entry->m_pLemma->m_Headword.str();
    entrybuilder::SenseAt(*entry, 0)->m_EditState = kStateChanged;
    ASSERT_EQ(entrybuilder::SenseAt(*entry, 0)->Store(name.data()), 0);
    EXPECT_EQ(LoadedTargets(c.headword), std::vector<std::string>{c.translation});
  }
}

TEST_F(GenericTargetText, ATranslationStoredThroughTheEntryModelKeepsItsText) {
  for (const PosCase& c : kPosCases) {
    SCOPED_TRACE(c.headword);
    {
      CLemma lemma(kGermanSpanish, const_cast<char*>(c.headword));
      const int at = lemma.AddSense(0, 0, kSpanish, c.pos, c.translation, "");
      ASSERT_GE(at, 0);
      CSense* sense = lemma.GetSense(at);
      // The entry model leaves the base forms to its caller, as the edit model sets them.
      sense->m_pWord->m_BaseForm = c.headword;
      ASSERT_NE(sense->AddTransfer(kSpanish, c.pos, "otra"), nullptr);
      for (int t = 0; t < sense->m_Transfers.GetSize(); ++t) {
        CWord& target = *sense->Transfer(t)->m_pWord;
        target.m_BaseForm = target.m_Lemma;
      }
      ASSERT_EQ(sense->Store(const_cast<char*>(c.headword)), 0);
    }
    EXPECT_EQ(LoadedTargets(c.headword), (std::vector<std::string>{c.translation, "otra"}));
  }
}

}  // namespace
