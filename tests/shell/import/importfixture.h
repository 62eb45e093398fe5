#pragma once
// The word-list import against a real engine session: dictionary 0 a fresh file, the
// library's resources and word classes, a word list written by the test and the protocol
// read back as bytes.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/uidriver.h"
#include "shell/import/importhook.h"
#include "shell/import/keptentry.h"
#include "shell/import/progressdlg.h"
#include "shell/import/wordlistimporter.h"
#include "tests/editing/model/modeltestsupport.h"

namespace importtest {

// One translation as a fresh load of dictionary 0 finds it.
struct Stored {
  int pos = 0;
  std::string sourceDescription;
  std::string translation;
  std::string targetDescription;
  std::vector<std::string> areas;  // keys
  bool operator==(const Stored&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Stored& s) {
  out << "{" << s.pos << " [" << s.sourceDescription << "] " << s.translation << " ["
      << s.targetDescription << "]";
  for (const auto& a : s.areas) out << " " << a;
  return out << "}";
}

struct Counts {
  long read = -1;
  long imported = -1;
  long duplicates = -1;
  int cancelled = -1;
};

class ImportTest : public modeltest::ModelTest {
 protected:
  // Every entry a line takes as the line before kept it is compared with a fresh load: a
  // kept entry that is not what the load gives fails the test.
  void SetUp() override {
    modeltest::ModelTest::SetUp();
    SetKeptEntryCheckState(&NoteKeptDifference, &keptDifferences_);
  }
  void TearDown() override {
    SetKeptEntryCheckState(nullptr, nullptr);
    EXPECT_EQ(keptDifferences_, std::vector<std::string>{});
    UiDriver::Current().VerifyDone();
    wndlayer::ResetQueue();
    modeltest::ModelTest::TearDown();
  }
  static void NoteKeptDifference(void* context, long line, const std::string& difference) {
    if (!difference.empty())
      static_cast<std::vector<std::string>*>(context)->push_back(std::to_string(line) + ": " +
                                                                 difference);
  }

  std::string ListPath() const { return temp_.Native("list.txt"); }
  std::string ProtocolPath() const { return temp_.Native("list.prt"); }

  void WriteList(const std::string& bytes) { std::ofstream(ListPath(), std::ios::binary) << bytes; }

  std::string Protocol() const {
    std::ifstream in(ProtocolPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::unique_ptr<CWordListImporter> MakeImporter(const char* separator = "@@@", int pos = 1,
                                                  int offset = 0) {
    return std::make_unique<CWordListImporter>(ListPath().c_str(), 0, ProtocolPath().c_str(),
                                               separator, pos, &defaults_, 0, offset, nullptr);
  }

  // Imports the bytes as a word list with the German-English pair.
  Counts Import(const std::string& bytes, const char* separator = "@@@", int pos = 1,
                int offset = 0) {
    WriteList(bytes);
    Counts c;
    {
      auto importer = MakeImporter(separator, pos, offset);
      EXPECT_TRUE(importer->WordListOpen() && importer->ProtocolOpen());
      c.cancelled = importer->Run(&c.read, &c.imported, &c.duplicates);
    }
    return c;
  }

  std::vector<Stored> Entry(const char* headword) {
    int result = 0;
    CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(headword), &result);
    std::vector<Stored> out;
    CLemma* lemma = entry.m_pLemma;
    for (int i = 0; lemma != nullptr && i < lemma->m_Senses.GetSize(); ++i) {
      CSense* sense = lemma->GetSense(i);
      for (int t = 0; t < sense->m_Transfers.GetSize(); ++t) {
        CWord* word = sense->Transfer(t)->m_pWord;
        Stored s{sense->m_PartOfSpeech,
                 sense->m_pWord->m_Description.GetString(),
                 word->m_Lemma.GetString(),
                 word->m_Description.GetString(),
                 {}};
        for (int a = 0; a < word->m_SubjectAreas.GetSize(); ++a)
          s.areas.push_back(static_cast<CWordSubjectArea*>(word->m_SubjectAreas.GetAt(a))->m_Key);
        out.push_back(s);
      }
    }
    return out;
  }

  // The default subject areas the dialog would hand over (freed with the fixture).
  void AddDefault(const char* name, const char* key) {
    defaults_.Add(new CWordSubjectArea(name, key));
  }
  ~ImportTest() override { defaults_.FreeAll(); }

  CCollection defaults_;
  std::vector<std::string> keptDifferences_;  // line: where a kept entry parted from its load
};

// An import whose line hook collects the reports of every line, in order.
class ReportedImportTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    SetImportLineHookState(&Collect, &reports_);
  }
  void TearDown() override {
    SetImportLineHookState(nullptr, nullptr);
    ImportTest::TearDown();
  }
  static void Collect(void* context, const ImportLineReport& report) {
    static_cast<std::vector<ImportLineReport>*>(context)->push_back(report);
  }
  std::vector<ImportLineReport> reports_;
};

// The senses of a headword in dictionary 0 in their stored order: each as its source word
// writes its lemma ("sich anziehen"), with its description and its translations.
inline std::vector<std::string> SensesWithLemmas(const char* headword) {
  int result = 0;
  CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(headword), &result);
  std::vector<std::string> out;
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
    auto* view = static_cast<CEditSense*>(entry.m_Senses.GetAt(i));
    CString lemma;
    view->m_pSourceEditWord->CreateLemma("", 0, 0, lemma);
    std::string text = lemma.str() + " [" + view->m_pSense->m_pWord->m_Description.str() + "]";
    for (int t = 0; t < view->m_pSense->m_Transfers.GetSize(); ++t)
      text += " " + view->m_pSense->Transfer(t)->m_pWord->m_Lemma.str();
    out.push_back(text);
  }
  return out;
}

}  // namespace importtest
