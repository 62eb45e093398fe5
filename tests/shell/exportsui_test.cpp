// No rendering export asks the person anything: whatever the entry, path or mode, the
// library opens no message box, dialog, file dialog or menu. The test program's scripted
// user is the library's (one window layer per process), so a responder installed here
// would see every request the library made, also one an export then caught.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classlib/uidriver.h"
#include "shell/renderexports.h"
#include "tests/shell/exportfixture.h"

namespace {

using namespace exportfixture;

class CountingResponder : public UiResponder {
 public:
  void PlayDialog(UINT, DialogPlayer&) override { ++asked; }
  int AnswerMessageBox(const MessageBoxRecord&) override { return ++asked, 1; }
  std::optional<std::string> AnswerFileDialog(bool, const std::string&) override {
    ++asked;
    return std::nullopt;
  }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>&) override {
    return ++asked, 0u;
  }
  int asked = 0;
};

class ExportsUiTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    previous_ = UiDriver::Current().SetResponder(&responder_);
  }
  void TearDown() override {
    UiDriver::Current().SetResponder(previous_);
    ExportTest::TearDown();
  }
  CountingResponder responder_;
  UiResponder* previous_ = nullptr;
};

TEST_F(ExportsUiTest, NoExportAsksThePerson) {
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kSystem, "Haus", kNoun, {"home"});
  LoadOptions(kGermanEnglish, 1, 11);
  const std::size_t boxesBefore = UiDriver::Current().MessageBoxes().size();
  std::string file = temp_.Native("out.txt");
  std::string folder = temp_.Native();
  std::vector<char> buffer(4096);
  for (const char* word : {"Haus", "nirgends", ""}) {
    for (char* path :
         {file.data(), folder.data(), const_cast<char*>(""), static_cast<char*>(nullptr)}) {
      for (const char* mode : {"OldHTML", "XML"}) {
        SCOPED_TRACE(std::string(word) + " " + (path ? path : "(null)") + " " + mode);
        char* w = const_cast<char*>(word);
        char* m = const_cast<char*>(mode);
        HtmlExport(Handle(), 0, w, buffer.data());
        HtmlExportEx(Handle(), 0, w, buffer.data(), w);
        HtmlExportGetLength(Handle(), 0, w);
        HtmlExportToBuffer(Handle(), 0, w, nullptr, buffer.data(), 10);
        MakeHTMLDictionaryEntryFile(Handle(), 0, w, path, m);
        MakeHTMLWordListFile(Handle(), 0, w, 0, path, m);
        CString list;
        MakeXMLWordList(Handle(), 0, w, 0, list);
        WrapListInXml(list, nullptr);
        CStringList words;
        words.AddTail(word);
        CString xml;
        MakeXMLDictionaryEntry(Handle(), 0, &words, xml, nullptr);
        GetTranslationsFromLemma(66, w, 0, buffer.data(), 100);
        MakeEllipsisPath(path, buffer.data(), 20);
      }
    }
  }
  {
    const Lock lock(*this, "Haus");
    CString list;
    EXPECT_EQ(MakeXMLWordList(Handle(), 0, const_cast<char*>("Haus"), 0, list), 24);
  }
  EXPECT_EQ(responder_.asked, 0);
  EXPECT_EQ(UiDriver::Current().MessageBoxes().size(), boxesBefore);
}

}  // namespace
