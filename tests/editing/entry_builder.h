#pragma once
// Entry views for the tests of the renderers and exports, built the way the editor builds
// them: an engine session on a fresh folder with the active dictionary 0, a passive
// dictionary 1 and the system dictionary 63; each sense is made through the entry model
// (CEditLemma::AddSense, CEditSense::AddTransfer), given its extras, stored into its own
// dictionary (CEditSense::Store) and then the whole entry is loaded again over all
// dictionaries (set 66), so the view holds what a host would load, with the ids the engine
// gave the parts. Only the edit states are set on the loaded view afterwards: they are the
// editor's, never stored.
//
//   class MyTest : public entrybuilder::EntryBuilderTest {};
//   TEST_F(MyTest, X) {
//     auto entry = Build(kGermanEnglish, "Haus",
//                        {{.dictionary = 0, .pos = 1, .translations = {{.text = "house"}}}});
//   }
//
// Source parts are numbered from 10000 in dictionary 0, 20000 in dictionary 1 and 63000 in
// dictionary 63, so a sense's sid tells its dictionary: the first sense stored into
// dictionary 1 has the sid "20000". Translations get the sequence numbers (tid) 1, 2, ... in
// the order of their sense's list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/entries/wordmaker.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/languageeditwords.h"
#include "tests/lexicon/entries/entrytestsupport.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/languages/languageword.h"

namespace entrybuilder {

// Language pairs (source to target).
inline constexpr int kGermanEnglish = 0;
inline constexpr int kGermanFrench = 5;

// One complement item of a source word (CWord::AddSlot): its role code (a single bit; 1 is
// the subject, 2 the direct object, 16 a prepositional item, 1024 the reflexive pronoun),
// type text and preposition. The translations take the items over.
struct Complement {
  int role = 2;
  const char* type = "n";
  const char* preposition = "";
};

struct TranslationSpec {
  const char* text = "";
  int state = kStateLoaded;  // the view's edit state after the load
  const char* description = "";
  const char* areas = "";  // subject-area keys, comma-separated, as the dialogs pass them
  int region = 0;          // 1 British, 2 American, ... (CWord::m_Region)
  // The condition list as the dictionary stores it ("[pl]", "[det(def,sg),sg]"); its items
  // stand for the source word's last slots, the items before them for no slot.
  const char* conditions = "";
};

struct SenseSpec {
  int dictionary = 0;  // 0 active, 1 passive, 63 system
  int pos = 1;         // 1 noun, 2 proper noun, 3 verb, 4 adjective, 5 adverb
  const char* description = "";
  std::vector<Complement> complements = {};
  std::vector<TranslationSpec> translations = {};  // at least one: a sense without is not stored
  int state = kStateLoaded;                        // the sense view's state after the load
};

inline CEditSense* SenseAt(const CEditLemma& entry, int index) {
  return static_cast<CEditSense*>(entry.m_Senses.GetAt(index));
}
inline CEditTStruct* TranslationAt(const CEditLemma& entry, int sense, int index) {
  return SenseAt(entry, sense)->GetTransfer(index);
}
inline CWord& TargetWord(const CEditLemma& entry, int sense, int index) {
  return *TranslationAt(entry, sense, index)->m_pTransfer->m_pWord;
}
inline CWord& SourceWord(const CEditLemma& entry, int sense) {
  return *SenseAt(entry, sense)->m_pSense->m_pWord;
}

class EntryBuilderTest : public entrytest::EntryTest {
 protected:
  void SetUp() override {
    entrytest::EntryTest::SetUp();
    Attach(1, "passive.lxd");
    Attach(63, "system.lxd");
    FirstPartNumber(1, 20000);
    FirstPartNumber(63, 63000);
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

  // Stores the senses and loads the entry from every dictionary; senses come in the order of
  // their dictionaries, and within one in the entry model's sorted order.
  std::unique_ptr<CEditLemma> Build(int pair, const char* headword,
                                    const std::vector<SenseSpec>& senses) {
    for (const SenseSpec& spec : senses) Store(pair, headword, spec);
    int result = -1;
    auto entry = std::make_unique<CEditLemma>(pair, 66, const_cast<char*>(headword), &result);
    EXPECT_EQ(result, senses.empty() ? result : 0) << headword;
    ApplyStates(*entry, senses);
    return entry;
  }

 private:
  void FirstPartNumber(int dictionary, int number) {
    SystemStruct system;
    ASSERT_EQ(DictGetSystemStructEx(handle_, dictionary, system.ints), 0);
    system.ints[kSystemNextSourcePart] = number;
    system.ints[kSystemNextTransferPart] = number;
    ASSERT_EQ(DictUpdateSystemStructEx(handle_, dictionary, system.ints), 0);
  }

  void Store(int pair, const char* headword, const SenseSpec& spec) {
    ASSERT_FALSE(spec.translations.empty()) << "a sense without translations is not stored";
    int source = 0;
    int target = 0;
    GetLanguageCodes(pair, &source, &target);
    int unused = 0;
    CEditLemma draft(pair, spec.dictionary, const_cast<char*>(headword), &unused);
    const TranslationSpec& first = spec.translations.front();
    CEditSense* view = draft.AddSense(spec.dictionary, source, target, spec.pos, first.text,
                                      spec.description, first.description, 0, first.areas, "");
    ASSERT_NE(view, nullptr) << headword << " " << spec.pos;
    for (std::size_t i = 1; i < spec.translations.size(); ++i) {
      const TranslationSpec& t = spec.translations[i];
      ASSERT_NE(view->AddTransfer(target, spec.pos, t.text, t.description, 0, t.areas), nullptr)
          << t.text;
    }
    CWord* word = view->m_pSense->m_pWord;
    int before[10] = {};
    word->GetSlotCodes(before);
    for (const Complement& c : spec.complements)
      ASSERT_NE(word->AddSlot(c.role, 1, "", c.type, c.preposition, "", -1), nullptr);
    // The translations take the new items over, as after an edit of the source's frame.
    for (int i = 0; i < view->m_Translations.GetSize(); ++i)
      view->GetTransfer(i)->SyncComplements(before);
    for (std::size_t i = 0; i < spec.translations.size(); ++i) {
      CWord* targetWord = view->GetTransfer(static_cast<int>(i))->m_pTransfer->m_pWord;
      targetWord->m_Region = spec.translations[i].region;
      targetWord->m_Conditions = spec.translations[i].conditions;
    }
    std::string name = draft.m_pLemma->m_Headword.str();
    ASSERT_EQ(view->Store(name.data()), 0) << headword << " in " << spec.dictionary;
  }

  // Views and specs are matched by dictionary and part of speech, else (a word class that
  // loads under another part of speech) by dictionary alone, each spec once.
  static void ApplyStates(CEditLemma& entry, const std::vector<SenseSpec>& senses) {
    ASSERT_EQ(entry.m_Senses.GetSize(), static_cast<int>(senses.size()));
    std::vector<bool> used(senses.size(), false);
    auto find = [&](const CSense& sense, bool samePos) -> int {
      for (std::size_t i = 0; i < senses.size(); ++i) {
        if (used[i] || senses[i].dictionary != sense.m_Dictionary) continue;
        if (!samePos || senses[i].pos == sense.m_PartOfSpeech) return static_cast<int>(i);
      }
      return -1;
    };
    for (int s = 0; s < entry.m_Senses.GetSize(); ++s) {
      CEditSense* view = SenseAt(entry, s);
      int at = find(*view->m_pSense, true);
      if (at < 0) at = find(*view->m_pSense, false);
      ASSERT_GE(at, 0) << "sense " << s;
      used[at] = true;
      const SenseSpec& spec = senses[at];
      view->m_EditState = spec.state;
      ASSERT_EQ(view->m_Translations.GetSize(), static_cast<int>(spec.translations.size()));
      for (int t = 0; t < view->m_Translations.GetSize(); ++t)
        view->GetTransfer(t)->m_EditState = spec.translations[t].state;
    }
  }

  LanguageWordMaker previousMaker_ = nullptr;
};

}  // namespace entrybuilder
