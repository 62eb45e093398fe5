#pragma once
// The export tests: entries from the entry builder, real temporary files to export into, the
// process-wide tei-ms state reset around every test, and an options file that sets the
// interface language.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "editing/editlemma.h"
#include "editing/teiexport.h"
#include "editing/xmltext.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "tests/editing/entry_builder.h"

namespace exporttest {

using entrybuilder::kGermanEnglish;
using entrybuilder::SenseSpec;
using entrybuilder::TranslationSpec;

// A temporary file (std::tmpfile) and what was written to it.
class TempFile {
 public:
  TempFile() : file_(std::tmpfile()) {}
  ~TempFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  FILE* get() const { return file_; }
  std::string Text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
      text.append(buffer, n);
    std::fseek(file_, 0, SEEK_END);
    return text;
  }

 private:
  FILE* file_;
};

inline std::string Tm(CEditLemma& entry) {
  TempFile file;
  entry.ExportTM(file.get());
  return file.Text();
}

class ExportTest : public entrybuilder::EntryBuilderTest {
 protected:
  void SetUp() override {
    EntryBuilderTest::SetUp();
    ResetTeiState();
  }
  void TearDown() override {
    PrefdeckUnload();
    ResetTeiState();
    EntryBuilderTest::TearDown();
  }

  // The ids and the counter live as long as the library: every test starts them afresh.
  static void ResetTeiState() {
    LastTeiEntryId = "";
    TeiEntryIdCounter = 0;
    XmlCopyFile = nullptr;
  }

  // Loads an options file with the interface language given (0 German, 1 English, 4 French).
  void InterfaceLanguage(int language) {
    const std::string path = temp_.Native("options.ini");
    std::ofstream(path) << "[Optionen]\nGuiLang=" << language << "\n";
    ASSERT_EQ(PrefdeckLoad(path.c_str()), 0);
    ASSERT_NE(GetPOptionen(), nullptr);
    ASSERT_EQ(GetPOptionen()->GetGuiLang(), language);
  }

  // "Haus": a noun of the active dictionary with two translations (the first with a
  // description holding "%", two subject areas and a region), a verb of dictionary 1 with
  // two complement items and a conditioned translation, and an adjective of the system
  // dictionary.
  std::unique_ptr<CEditLemma> Haus() {
    return Build(
        kGermanEnglish, "Haus",
        {{.dictionary = 0,
          .pos = 1,
          .description = "Geb\xE4ude",
          .translations =
              {{.text = "house", .description = "100% sure", .areas = "Bau,Recht", .region = 1},
               {.text = "home", .state = kStateChanged}}},
         {.dictionary = 1,
          .pos = 3,
          .complements = {{.role = 1}, {.role = 2}},
          .translations = {{.text = "to house", .conditions = "[pl,sg]"}}},
         {.dictionary = 63, .pos = 4, .translations = {{.text = "domestic"}}}});
  }
};

}  // namespace exporttest
