#pragma once
// Dictionaries for the rendering exports, made as a host sees the library: an engine
// session over a fresh folder with the active dictionary 0 and the system dictionary 63,
// entries stored through the exported edit model only (CEditLemma::AddSense,
// CEditSense::AddTransfer, CEditSense::Store), and the host's options loaded through
// Prefdeck. The word classes the entries need are the ones the library installs itself
// when it is loaded: the test installs none.
//
//   class MyTest : public exportfixture::ExportTest {};
//   TEST_F(MyTest, X) {
//     Store(kSystem, "Haus", kNoun, {"house", "home"});
//     HtmlExport(Handle(), 0, ...);
//   }

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "shell/languageglobals.h"
#include "tests/support/temp_folder.h"

namespace exportfixture {

inline constexpr int kActive = 0;
inline constexpr int kSystem = 63;
inline constexpr int kNoun = 1;
inline constexpr int kVerb = 3;
inline constexpr int kGermanEnglish = 0;  // languages 0 and 1
inline constexpr int kGermanFrench = 5;   // languages 0 and 4

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LexCreateSession(&handle_), 0);
    Attach(kActive, "user.lxd");
    Attach(kSystem, "system.lxd");
    // The language globals as a host's first call leaves them (pair 0 without options),
    // not as an earlier test left them: the word classes' look-ups read them.
    SetGlobalVars(Handle(), kGermanEnglish);
  }
  void TearDown() override {
    PrefdeckUnload();
    LexCloseSession(handle_);
    SetTransHandle(0);
  }

  int Handle() const { return static_cast<int>(handle_); }

  void Attach(int slot, const std::string& name) {
    const std::string path = temp_.Native(name);
    ASSERT_EQ(DictCreateDB(handle_, path.c_str(), GetWhichDB()), 0);
    ASSERT_EQ(LexAttachDictionary(handle_, slot, path.c_str(), LEX_OPEN_WRITE), 0);
  }

  // The host's settings file, loaded by the test program.
  void LoadOptions(int pair, int guiLang, int edition) {
    const std::string file = temp_.Native("settings.ini");
    std::ofstream(file) << "[Optionen]\nSprachpaar=" << pair << "\nGuiLang=" << guiLang
                        << "\nVersion=" << edition << "\n";
    ASSERT_EQ(PrefdeckLoad(file.c_str()), 0);
    ASSERT_NE(GetPOptionen(), nullptr);
  }

  // Stores one sense of headword with its translations into a dictionary; the pair's
  // languages are German (0) and its target.
  void Store(int dictionary, const char* headword, int pos,
             const std::vector<const char*>& translations, int pair = kGermanEnglish) {
    ASSERT_FALSE(translations.empty());
    const int target = pair == kGermanFrench ? 4 : 1;
    int unused = 0;
    CEditLemma draft(pair, dictionary, const_cast<char*>(headword), &unused);
    CEditSense* view =
        draft.AddSense(dictionary, 0, target, pos, translations.front(), "", "", 0, "", "");
    ASSERT_NE(view, nullptr) << headword;
    for (std::size_t i = 1; i < translations.size(); ++i)
      ASSERT_NE(view->AddTransfer(target, pos, translations[i], "", 0, ""), nullptr);
    std::string word = headword;
    ASSERT_EQ(view->Store(word.data()), 0) << headword << " in " << dictionary;
  }

  // A second session that holds the entry of headword in the active dictionary, so that
  // the test's session gets 24 (locked by another user) when it loads it.
  class Lock {
   public:
    Lock(ExportTest& test, const char* headword) : test_(test) {
      EXPECT_EQ(LexCreateSession(&other_), 0);
      EXPECT_EQ(LexAttachDictionary(other_, kActive, test.temp_.Native("user.lxd").c_str(),
                                    LEX_OPEN_WRITE),
                0);
      EXPECT_EQ(DictBeginTransaction(other_, kActive), 0);
      std::string index(LEX_MAX_INDEX, '\0');
      EXPECT_EQ(
          DictGetLemmaIndexes(other_, kActive, headword, LEX_MODE_EXACT, index.data(), nullptr), 0);
      EXPECT_EQ(DictBeginTransaction(test.handle_, kActive), 0);
    }
    ~Lock() {
      DictAbortTransaction(test_.handle_, kActive);
      DictAbortTransaction(other_, kActive);
      LexCloseSession(other_);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    ExportTest& test_;
    long other_ = 0;
  };

  testsupport::TempFolder temp_{"shell_exports"};
  long handle_ = 0;
};

}  // namespace exportfixture
