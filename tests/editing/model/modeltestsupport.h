#pragma once
// Entries for the edit-model tests: an engine session over a fresh folder (the active
// dictionary 0, and the system dictionary 63 when a test attaches it), the language word
// classes in the entry model's factory, the library's resources, and a planter that stores
// senses through the entry model itself.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/wordmaker.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/languageeditwords.h"
#include "tests/lexicon/entries/entrytestsupport.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/languages/languageword.h"

namespace modeltest {

// Language pairs (source to target).
inline constexpr int kGermanEnglish = 0;
inline constexpr int kGermanFrench = 5;
inline constexpr int kSpanishGerman = 10;

struct Planted {
  int pos;
  const char* translation;
  const char* description = "";
};

class ModelTest : public entrytest::EntryTest {
 protected:
  void SetUp() override {
    entrytest::EntryTest::SetUp();
    previousMaker_ = GetLanguageWordMaker();
    InstallLanguageWords();
    InstallLanguageEditWords();
    InstallGenericSlotFactory();
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
  }
  void TearDown() override {
    AfxSetResourceHandle(nullptr);
    SetLanguageWordMaker(previousMaker_);
    entrytest::EntryTest::TearDown();
  }

  // Stores senses of a headword straight through the entry model (no edit views).
  void Plant(int pair, int dictionary, const char* headword, const std::vector<Planted>& senses) {
    int source = 0;
    int target = 0;
    CLemma lemma(pair, const_cast<char*>(headword));
    lemma.GetLanguages(source, target);
    for (const Planted& p : senses) {
      const int at = lemma.AddSense(dictionary, source, target, p.pos, p.translation, "");
      ASSERT_GE(at, 0) << headword << " " << p.pos;
      CSense* sense = lemma.GetSense(at);
      sense->m_pWord->m_BaseForm = lemma.m_Headword;
      sense->m_pWord->m_Description = p.description;
      // The target words write their text from the base form until an edit word built them.
      for (int t = 0; t < sense->m_Transfers.GetSize(); ++t)
        sense->Transfer(t)->m_pWord->m_BaseForm = sense->Transfer(t)->m_pWord->m_Lemma;
      ASSERT_EQ(sense->Store(headword), 0) << headword << " " << p.pos;
    }
  }

  std::unique_ptr<CEditLemma> Open(int pair, int mode, const char* headword, int* result) {
    return std::make_unique<CEditLemma>(pair, mode, const_cast<char*>(headword), result);
  }

  // The parts of speech of the senses a fresh load of the active dictionary finds.
  std::vector<int> StoredPos(int pair, const char* headword, int mode = 0) {
    CLemma lemma(pair, const_cast<char*>(headword));
    lemma.Load(mode);
    std::vector<int> out;
    for (int i = 0; i < lemma.m_Senses.GetSize(); ++i)
      out.push_back(lemma.GetSense(i)->m_PartOfSpeech);
    return out;
  }

 private:
  LanguageWordMaker previousMaker_ = nullptr;
};

inline CEditSense* ViewAt(CEditLemma& entry, int index) {
  return static_cast<CEditSense*>(entry.m_Senses.GetAt(index));
}

}  // namespace modeltest
