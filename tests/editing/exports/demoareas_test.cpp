// The subject areas of every entry of the demo dictionary in each export dialect: a loaded
// word holds only the keys of its areas, so each export must name them from the dictionary's
// list, as the rendering does, or every area goes out empty.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/teiexport.h"
#include "editing/xmltext.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/entries/wordmaker.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "resources/wordforge_resources.h"
#include "tests/editing/exports/exportsupport.h"
#include "tests/editing/languageeditwords.h"
#include "wordclasses/complements/genericslot.h"
#include "wordclasses/languages/languageword.h"

namespace exporttest {
namespace {

constexpr unsigned kShowAll = 0xffffffff;

// The demo dictionary, read only, as the system dictionary of a fresh engine session.
class DemoAreas : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LexCreateSession(&handle_), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, LEX_DICT_SYSTEM, WF_DEMO_DICTIONARY, LEX_OPEN_READ), 0);
    SetTransHandle(static_cast<TransHandleType>(handle_));
    previousMaker_ = GetLanguageWordMaker();
    InstallLanguageWords();
    InstallLanguageEditWords();
    InstallGenericSlotFactory();
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
    LastTeiEntryId = "";
    TeiEntryIdCounter = 0;
  }
  void TearDown() override {
    AfxSetResourceHandle(nullptr);
    SetLanguageWordMaker(previousMaker_);
    SetTransHandle(0);
    LexCloseSession(handle_);
  }

  std::vector<std::string> Headwords() const {
    std::vector<std::string> out;
    char index[LEX_MAX_INDEX] = {};
    char headword[LEX_MAX_HEADWORD] = {};
    int result =
        DictGetLemmaIndexes(handle_, LEX_DICT_SYSTEM, "", LEX_MODE_AT_OR_AFTER, index, headword);
    while (result == 0) {
      out.emplace_back(headword);
      result = DictGetNextLemmaIndexes(handle_, LEX_DICT_SYSTEM, index, headword);
    }
    return out;
  }

  // The names of the areas of the entry's translations, from the dictionary's list,
  // escaped as the exports write them; taken before any export touches the words.
  std::vector<std::string> AreaNames(const CEditLemma& entry) const {
    const SGList* list = GetGlobalSGList(handle_);
    std::vector<std::string> names;
    for (int s = 0; s < entry.m_Senses.GetSize(); ++s) {
      auto* sense = static_cast<CEditSense*>(entry.m_Senses.GetAt(s));
      for (int t = 0; t < sense->m_Translations.GetSize(); ++t) {
        const CWord* word = sense->GetTransfer(t)->m_pTransfer->m_pWord;
        if (word == nullptr) continue;
        for (int a = 0; a < word->m_SubjectAreas.GetSize(); ++a) {
          const auto* area = static_cast<const CWordSubjectArea*>(word->m_SubjectAreas[a]);
          int at = -1;
          EXPECT_NE(list, nullptr);
          if (list == nullptr || FindInternSG(list, area->m_Key, &at) == 0) {
            ADD_FAILURE() << "unknown area key " << area->m_Key;
            continue;
          }
          CString name = list->records[at].names[0];
          EXPECT_FALSE(name.IsEmpty()) << area->m_Key;
          Char2Xml(name);
          names.push_back(name.str());
        }
      }
    }
    return names;
  }

  long handle_ = 0;
  LanguageWordMaker previousMaker_ = nullptr;
};

TEST_F(DemoAreas, EveryAreaIsNamedInEachDialect) {
  const std::vector<std::string> headwords = Headwords();
  ASSERT_GT(headwords.size(), 50u);
  int areas = 0;
  for (const std::string& headword : headwords) {
    SCOPED_TRACE(headword);
    std::string word = headword;
    int result = -1;
    const auto entry = std::make_unique<CEditLemma>(0, LEX_DICT_SYSTEM, word.data(), &result);
    ASSERT_EQ(result, 0);
    const std::vector<std::string> names = AreaNames(*entry);
    if (names.empty()) continue;
    areas += static_cast<int>(names.size());
    const std::string dialects[] = {
        Tm(*entry),
        entry->ExportXML(nullptr, nullptr, "", 0, kShowAll, kShowAll, LEX_SET_ALL).str(),
        entry->ExportXML(nullptr, nullptr, "", 1, kShowAll, kShowAll, LEX_SET_ALL).str(),
    };
    for (const std::string& text : dialects) {
      for (const std::string& name : names) EXPECT_NE(text.find(name), std::string::npos) << text;
      for (const char* empty : {"<tsubjcode></tsubjcode>", "<tsubjcode>, ", "<subjarea></subjarea>",
                                "<tei-ms:lbl></tei-ms:lbl>", "<tei-ms:lbl>, "}) {
        EXPECT_EQ(text.find(empty), std::string::npos) << text;
      }
    }
  }
  EXPECT_GT(areas, 20);
}

}  // namespace
}  // namespace exporttest
