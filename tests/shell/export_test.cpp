// The export dialog of the active dictionary as a host drives it: StartExportDlg opens the
// one modeless dialog, the person's clicks reach it through a DialogPlayer, and the files
// it writes are read back byte for byte.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <set>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/uidriver.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/win/codepage.h"
#include "platform/win/shellexecute.h"
#include "shell/export/exportexports.h"
#include "tests/shell/exportfixture.h"

namespace {

using namespace exportfixture;

std::string Cp1252(const char* utf8) { return win::Utf8ToCp1252(utf8); }

class ExportDialogTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    UiDriver::Current().Reset();
  }
  void TearDown() override {
    StopExportDlg(0);
    MemolexSetEntryWriter({});
    UiDriver::Current().VerifyDone();
    ExportTest::TearDown();
  }
  CExportDlg& Open() {
    EXPECT_EQ(StartExportDlg(Handle(), nullptr, nullptr, nullptr), 0);
    CExportDlg* dialog = GetExportDlg();
    EXPECT_NE(dialog, nullptr);
    return *dialog;
  }
  std::string Status(CExportDlg& dialog) { return DialogPlayer(dialog).Text(CExportDlg::kStatus); }
};

TEST(ExportStatus, PathsFromFiftyCharactersAreShortened) {
  struct Case {
    int length;
    bool shortened;
  };
  for (const Case c : {Case{0, false}, Case{49, false}, Case{50, true}, Case{60, true}}) {
    std::string path;
    for (int i = 0; i < c.length; ++i) path += static_cast<char>('a' + i % 26);
    const CString shown = CExportDlg::ShortenedPath(CString(path.c_str()));
    EXPECT_EQ(shown.str(),
              c.shortened ? path.substr(0, 3) + "..." + path.substr(path.size() - 40) : path)
        << c.length;
  }
}

TEST(ExportXml, TheStyleSheetLineStandsBeforeEveryDict) {
  const CString xml(
      "<?xml version=\"1.0\"?>\n<dict xml:lang=\"DE\">\n<dictx/><dict a=\"1\"></dict>");
  const CString out = CExportDlg::WithStyleSheet(xml, CString("C:\\Host\\Bin\\"));
  const std::string line =
      "\n<?xml-stylesheet type=\"text/css\" href=\"file://localhost/C:/Host/Bin/qExport.css\"?>";
  EXPECT_EQ(out.str(), "<?xml version=\"1.0\"?>\n" + line + "<dict xml:lang=\"DE\">\n<dictx/>" +
                           line + "<dict a=\"1\"></dict>");
}

TEST_F(ExportDialogTest, WithoutActiveDictionaryReports399AndOpensNothing) {
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  ASSERT_EQ(DictGetDictList(handle_, list.data()), 0);
  list[0] = DictListEntry{};
  ASSERT_EQ(DictSetDictList(handle_, list.data()), 0);
  UiDriver::Current().ExpectMessageBox(
      IDOK, Cp1252("Sie müssen zunächst ein aktives Wörterbuch angeben."));
  EXPECT_EQ(StartExportDlg(Handle(), nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(GetExportDlg(), nullptr);
  EXPECT_EQ(IsExportDlg(), 0);
  EXPECT_EQ(StopExportDlg(0), 0);
}

TEST_F(ExportDialogTest, LifecycleVisibilityAbortAndHostStatus) {
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kActive, "Baum", kNoun, {"tree"});
  CExportDlg& dialog = Open();
  EXPECT_EQ(IsExportDlg(), 1);
  EXPECT_EQ(ExportIsAborted(), 0);
  ExportSetStatus(5, 0);
  EXPECT_EQ(Status(dialog), "(Eintrag 6 von 2)");
  DialogPlayer(dialog).Close();  // hides it and sets the abort flag
  EXPECT_EQ(IsExportDlg(), 0);
  EXPECT_EQ(ExportIsAborted(), 0);  // hidden: not asked
  EXPECT_EQ(dialog.IsAborted(), 1);
  EXPECT_EQ(StartExportDlg(Handle(), nullptr, nullptr, nullptr), 0);  // reset, shown again
  EXPECT_EQ(GetExportDlg(), &dialog);
  EXPECT_EQ(IsExportDlg(), 1);
  EXPECT_EQ(ExportIsAborted(), 0);
  EXPECT_EQ(StopExportDlg(0), 1);
  EXPECT_EQ(StopExportDlg(0), 0);
  EXPECT_EQ(IsExportDlg(), 0);
}

TEST_F(ExportDialogTest, SpellingDictionaryHasEachDistinctTranslationOnce) {
  Store(kActive, "Haus", kNoun, {"house", "home", "building"});
  Store(kActive, "Baum", kNoun, {"tree"});
  Store(kActive, "Baum", kVerb, {"tree", "it's <&>"});
  // A list longer than 4096 bytes reaches the file whole.
  std::vector<std::string> many;
  for (int i = 0; i < 90; ++i) many.push_back("translation number " + std::to_string(i) + " long");
  std::vector<const char*> manyTexts;
  for (const auto& t : many) manyTexts.push_back(t.c_str());
  Store(kActive, "Zeit", kNoun, manyTexts);
  CExportDlg& dialog = Open();
  const std::string path = temp_.Native("spell.dic");
  UiDriver::Current().ExpectFileDialog(path);
  UiDriver::Current().ExpectMessageBox(IDOK);  // how to use it in a word processor
  DialogPlayer(dialog).Click(CExportDlg::kSpelling);
  std::string expected = "tree\nit's <&>\nhouse\nhome\nbuilding\n";
  for (const auto& t : many) expected += t + "\n";
  EXPECT_EQ(ReadFile(path), expected);
  EXPECT_EQ(dialog.GetWrittenState(), 1);
  const auto& boxes = UiDriver::Current().MessageBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().text.find(path), std::string::npos);
  EXPECT_EQ(Status(dialog), CExportDlg::ShortenedPath(CString(path.c_str())).str() +
                                " kann mit \"Daten anzeigen\" betrachtet werden.");
  EXPECT_TRUE(DialogPlayer(dialog).IsEnabled(CExportDlg::kViewData));
  win::ClearShellExecuteCalls();
  DialogPlayer(dialog).Click(CExportDlg::kViewData);
  const auto calls = win::ShellExecuteCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].file, "notepad.exe");
  EXPECT_EQ(calls[0].parameters, path);
}

// The host's hook hears of each headword taken, and its non-zero answer stops the export
// as Cancel Export does: what was taken so far is in the file.
std::vector<std::pair<long, long>> g_heard;
int StopAfterTwo(long done, long total) {
  g_heard.emplace_back(done, total);
  return done == 2 ? 1 : 0;
}

TEST_F(ExportDialogTest, TheProgressHookFollowsTheSpellingExportAndCanStopIt) {
  Store(kActive, "Baum", kNoun, {"tree"});
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kActive, "Zug", kNoun, {"train"});
  CExportDlg& dialog = Open();
  const std::string path = temp_.Native("spell.dic");
  UiDriver::Current().ExpectFileDialog(path);
  UiDriver::Current().ExpectMessageBox(IDOK);
  g_heard.clear();
  SetExportProgressHook(&StopAfterTwo);
  DialogPlayer(dialog).Click(CExportDlg::kSpelling);
  SetExportProgressHook(nullptr);
  EXPECT_EQ(g_heard, (std::vector<std::pair<long, long>>{{1, 3}, {2, 3}}));
  EXPECT_EQ(ReadFile(path), "tree\nhouse\n");
  EXPECT_EQ(dialog.IsAborted(), 1);
}

TEST_F(ExportDialogTest, AFileThatCannotBeOpenedIsReportedAndNothingClaimsSuccess) {
  Store(kActive, "Haus", kNoun, {"house"});
  CExportDlg& dialog = Open();
  const std::string path = temp_.Native("no-such-folder/spell.dic");
  UiDriver::Current().ExpectFileDialog(path);
  UiDriver::Current().ExpectMessageBox(IDOK,
                                       "Die Datei " + path + " kann nicht geschrieben werden.");
  DialogPlayer(dialog).Click(CExportDlg::kSpelling);
  EXPECT_EQ(dialog.GetWrittenState(), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ExportDialogTest, EmptyActiveDictionaryWritesNothing) {
  CExportDlg& dialog = Open();
  UiDriver::Current().ExpectMessageBox(IDOK, Cp1252("Das aktive Wörterbuch ist leer."));
  DialogPlayer(dialog).Click(CExportDlg::kSpelling);
  UiDriver::Current().ExpectMessageBox(IDOK, Cp1252("Das aktive Wörterbuch ist leer."));
  DialogPlayer(dialog).Click(CExportDlg::kFile);
}

TEST_F(ExportDialogTest, XmlExportWritesEveryHeadwordWithTheStyleSheet) {
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kActive, "Baum", kNoun, {"tree"});
  Store(kActive, "Zug", kNoun, {"train"});
  std::vector<std::string> asked;
  MemolexSetEntryWriter([&](const CString& headword, const MemolexSettings& settings) {
    asked.push_back(headword.str());
    EXPECT_EQ(settings.sourceMask, 1);
    EXPECT_EQ(settings.targetMask, 0x80);
    EXPECT_EQ(settings.dictionarySelector, 0);
    return std::optional<CString>(CString(("<entry>" + headword.str() + "</entry>").c_str()));
  });
  CExportDlg& dialog = Open();
  const std::string path = temp_.Native("out.xml");
  UiDriver::Current().ExpectDialog(CExportOptionsDlg::kTemplate, [](DialogPlayer& p) {
    for (int i = 0; i < CExportOptionsDlg::kBoxCount; ++i) {
      EXPECT_TRUE(p.IsChecked(CExportOptionsDlg::kBoxes[i].id));  // 0xffff: all
      p.Check(CExportOptionsDlg::kBoxes[i].id, CExportOptionsDlg::kBoxes[i].id == 1431);
    }
    p.Click(IDOK);
  });
  UiDriver::Current().ExpectFileDialog(path);
  DialogPlayer player(dialog);
  player.Click(CExportDlg::kFile);
  player.Pump();
  EXPECT_EQ(asked, (std::vector<std::string>{"Baum", "Haus", "Zug"}));
  EXPECT_EQ(dialog.GetSourceMask(), 1);
  EXPECT_EQ(dialog.GetTargetMask(), 0x80);
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("qExport.css\"?><dict "), std::string::npos) << text;
  EXPECT_NE(text.find("<entry>Zug</entry>"), std::string::npos);
  EXPECT_EQ(dialog.GetWrittenState(), 1);
  win::ClearShellExecuteCalls();
  player.Click(CExportDlg::kViewData);
  ASSERT_EQ(win::ShellExecuteCalls().size(), 1u);
  EXPECT_EQ(win::ShellExecuteCalls()[0].file, path);
  EXPECT_EQ(win::ShellExecuteCalls()[0].operation, "open");
}

// The XML goes to a scratch file beside the output, which replaces it only when whole: a
// write that fails (here the process may write no file beyond 64 KB) leaves the old file
// as it was and no scratch behind, and is reported.
TEST_F(ExportDialogTest, AWriteThatFailsLeavesTheOldFileAndNoScratch) {
  for (const char* word : {"Baum", "Haus", "Zug"}) Store(kActive, word, kNoun, {"x"});
  MemolexSetEntryWriter([](const CString& headword, const MemolexSettings&) {
    return std::optional<CString>(
        CString("<entry>" + headword.str() + std::string(40000, 'x') + "</entry>"));
  });
  const std::string path = temp_.Native("out.xml");
  { std::ofstream(path) << "old"; }
  const auto files = [&] {
    std::set<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(temp_.Native("")))
      names.insert(item.path().filename().string());
    return names;
  };
  const std::set<std::string> before = files();
  CExportDlg& dialog = Open();
  UiDriver::Current().ExpectDialog(CExportOptionsDlg::kTemplate,
                                   [](DialogPlayer& p) { p.Click(IDOK); });
  UiDriver::Current().ExpectFileDialog(path);
  UiDriver::Current().ExpectMessageBox(IDOK);
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 64 * 1024;
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  DialogPlayer player(dialog);
  player.Click(CExportDlg::kFile);
  player.Pump();
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, handler);
  EXPECT_NE(dialog.GetWrittenState(), 1);
  EXPECT_TRUE(ReadFile(path) == "old");  // not the start of the new text
  EXPECT_EQ(files(), before);
  // Written whole, it takes the old file's place.
  UiDriver::Current().ExpectDialog(CExportOptionsDlg::kTemplate,
                                   [](DialogPlayer& p) { p.Click(IDOK); });
  UiDriver::Current().ExpectFileDialog(path);
  player.Click(CExportDlg::kFile);
  player.Pump();
  EXPECT_EQ(dialog.GetWrittenState(), 1);
  EXPECT_NE(ReadFile(path).find("<entry>Zug"), std::string::npos);
  EXPECT_EQ(files(), before);
}

// The spelling dictionary goes to its file as the XML does: a write that fails (no file
// beyond 1 KB here) leaves the old file as it was, and the whole one keeps a private
// file's permissions.
TEST_F(ExportDialogTest, TheSpellingExportReplacesItsFileOnlyWhenWhole) {
  std::vector<std::string> many;
  for (int i = 0; i < 90; ++i) many.push_back("translation number " + std::to_string(i) + " long");
  std::vector<const char*> manyTexts;
  for (const auto& t : many) manyTexts.push_back(t.c_str());
  Store(kActive, "Zeit", kNoun, manyTexts);
  const std::string path = temp_.Native("spell.dic");
  { std::ofstream(path) << "old"; }
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  CExportDlg& dialog = Open();
  UiDriver::Current().ExpectFileDialog(path);
  UiDriver::Current().ExpectMessageBox(IDOK);  // the file cannot be written
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  rlimit small = previous;
  small.rlim_cur = 1024;
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  DialogPlayer(dialog).Click(CExportDlg::kSpelling);
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, handler);
  EXPECT_NE(dialog.GetWrittenState(), 1);
  EXPECT_EQ(ReadFile(path), "old");
  for (const auto& item : std::filesystem::directory_iterator(temp_.Native("")))
    EXPECT_EQ(item.path().filename().string().find(".part"), std::string::npos);
  UiDriver::Current().ExpectFileDialog(path);
  UiDriver::Current().ExpectMessageBox(IDOK);  // how to use it in a word processor
  DialogPlayer(dialog).Click(CExportDlg::kSpelling);
  EXPECT_EQ(dialog.GetWrittenState(), 1);
  EXPECT_EQ(ReadFile(path).rfind("translation number 0 long\n", 0), 0u);
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// A file the user may not write is refused by both exports as a plain write refuses it,
// though the folder would let a scratch take its place: it stays as it was, with its owner
// and permissions, and no scratch is left. Run as a second user (the test runs as root).
TEST_F(ExportDialogTest, AFileTheUserMayNotWriteIsRefusedByBothExports) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  Store(kActive, "Zeit", kNoun, {"time"});
  ASSERT_EQ(::chmod(temp_.Native("").c_str(), 0755), 0);
  const std::string shared = temp_.Native("shared");
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
  const std::string spelling = shared + "/spell.dic";
  const std::string xml = shared + "/all.xml";
  for (const std::string& path : {spelling, xml}) {
    std::ofstream(path) << "old";
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  }
  CExportDlg& dialog = Open();
  const pid_t child = ::fork();
  if (child == 0) {
    const gid_t group = 65534;
    if (::setgroups(1, &group) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
        ::setresuid(65534, 65534, 65534) != 0)
      ::_exit(120);
    UiDriver::Current().ExpectFileDialog(spelling);
    UiDriver::Current().ExpectMessageBox(IDOK);  // the file cannot be written
    DialogPlayer(dialog).Click(CExportDlg::kSpelling);
    if (dialog.GetWrittenState() == 1) ::_exit(1);
    UiDriver::Current().ExpectDialog(CExportOptionsDlg::kTemplate,
                                     [](DialogPlayer& p) { p.Click(IDOK); });
    UiDriver::Current().ExpectFileDialog(xml);
    UiDriver::Current().ExpectMessageBox(IDOK);  // the file cannot be written
    DialogPlayer player(dialog);
    player.Click(CExportDlg::kFile);
    player.Pump();
    if (dialog.GetWrittenState() == 1) ::_exit(2);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (const std::string& path : {spelling, xml}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadFile(path), "old");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0444u);
  }
  std::set<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(shared))
    names.insert(item.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"all.xml", "spell.dic"}));
}

// A file of a dictionary the engine holds open (by any spelling, or a companion of it) is
// refused when chosen: both exports write nothing and the dictionaries still open.
TEST_F(ExportDialogTest, AnOpenDictionarysFileIsRefusedAndLeftWhole) {
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kSystem, "Baum", kNoun, {"tree"});
  std::filesystem::create_directory(temp_.Native("sub"));
  std::filesystem::create_symlink(temp_.Native("user.lxd"), temp_.Native("link.lxd"));
  const std::string choices[] = {temp_.Native("user.lxd"), temp_.Native("sub/../user.lxd"),
                                 temp_.Native("link.lxd"), temp_.Native("user.lxd-wal"),
                                 temp_.Native("system.lxd")};
  CExportDlg& dialog = Open();
  for (const std::string& path : choices) {
    for (const int button : {CExportDlg::kSpelling, CExportDlg::kFile}) {
      SCOPED_TRACE(path + (button == CExportDlg::kFile ? " as XML" : " as spelling dictionary"));
      const std::uintmax_t size = std::filesystem::file_size(path);
      if (button == CExportDlg::kFile)
        UiDriver::Current().ExpectDialog(CExportOptionsDlg::kTemplate,
                                         [](DialogPlayer& p) { p.Click(IDOK); });
      UiDriver::Current().ExpectFileDialog(path);
      UiDriver::Current().ExpectMessageBox(
          IDOK, Cp1252("Die Datei ") + path +
                    Cp1252(" gehört zu einem geöffneten Wörterbuch und wird nicht überschrieben."));
      DialogPlayer player(dialog);
      player.Click(button);
      player.Pump();
      UiDriver::Current().VerifyDone();
      EXPECT_NE(dialog.GetWrittenState(), 1);
      EXPECT_EQ(std::filesystem::file_size(path), size);
    }
  }
  int count = 0;
  EXPECT_EQ(DictGetEntryCount(Handle(), kActive, "3", &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(DoesLemmaExist(Handle(), kSystem, "Baum"));
}

// An entry whose XML does not build is left out of the file; the others are written as
// always, and the status line and GetLeftOut say which are missing.
TEST_F(ExportDialogTest, EntriesWhoseXmlFailsAreLeftOutAndCounted) {
  Store(kActive, "Baum", kNoun, {"tree"});
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kActive, "Zug", kNoun, {"train"});
  MemolexSetEntryWriter([](const CString& headword, const MemolexSettings&) {
    if (headword == "Haus") return std::optional<CString>("<entry>\x01</entry>");
    return std::optional<CString>(CString(("<entry>" + headword.str() + "</entry>").c_str()));
  });
  CExportDlg& dialog = Open();
  const std::string path = temp_.Native("out.xml");
  UiDriver::Current().ExpectDialog(CExportOptionsDlg::kTemplate,
                                   [](DialogPlayer& p) { p.Click(IDOK); });
  UiDriver::Current().ExpectFileDialog(path);
  DialogPlayer player(dialog);
  player.Click(CExportDlg::kFile);
  player.Pump();
  EXPECT_EQ(dialog.GetWrittenState(), 1);
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("<entry>Baum</entry>\n<entry>Zug</entry>\n</dict>"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("Haus"), std::string::npos);
  ASSERT_EQ(dialog.GetLeftOut().GetCount(), 1);
  EXPECT_EQ(dialog.GetLeftOut().GetHead().str(), "Haus");
  EXPECT_EQ(Status(dialog), CExportDlg::ShortenedPath(CString(path.c_str())).str() +
                                " kann mit \"Daten anzeigen\" betrachtet werden. " +
                                Cp1252("1 Einträge wurden ausgelassen: ihr XML konnte nicht "
                                       "erstellt werden."));
  // The next export starts without them.
  MemolexSetEntryWriter([](const CString& headword, const MemolexSettings&) {
    return std::optional<CString>(CString(("<entry>" + headword.str() + "</entry>").c_str()));
  });
  UiDriver::Current().ExpectDialog(CExportOptionsDlg::kTemplate,
                                   [](DialogPlayer& p) { p.Click(IDOK); });
  UiDriver::Current().ExpectFileDialog(path);
  player.Click(CExportDlg::kFile);
  player.Pump();
  EXPECT_TRUE(dialog.GetLeftOut().IsEmpty());
  EXPECT_EQ(Status(dialog).find("ausgelassen"), std::string::npos) << Status(dialog);
}

// The person who clicks Cancel Export as soon as the export has started: the click comes
// while the export walks its headwords.
class CancelOnceStarted : public UiResponder {
 public:
  CancelOnceStarted(HWND dialog, std::string path) : dialog_(dialog), path_(std::move(path)) {}
  void PlayDialog(UINT, DialogPlayer& p) override { p.Click(IDOK); }  // the options
  std::optional<std::string> AnswerFileDialog(bool, const std::string&) override {
    ::PostMessage(dialog_, WM_COMMAND, IDCANCEL, 0);
    return path_;
  }
  int AnswerMessageBox(const MessageBoxRecord& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>&) override { return 0; }
  std::vector<std::string> boxes;

 private:
  HWND dialog_;
  std::string path_;
};

TEST_F(ExportDialogTest, CancelDuringTheXmlExportReports310AndWritesNoFile) {
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kActive, "Baum", kNoun, {"tree"});
  Store(kActive, "Zug", kNoun, {"train"});
  CExportDlg& dialog = Open();
  const std::string path = temp_.Native("cancelled.xml");
  CancelOnceStarted person(dialog.m_hWnd, path);
  UiResponder* const previous = UiDriver::Current().SetResponder(&person);
  DialogPlayer player(dialog);
  player.Click(CExportDlg::kFile);
  player.Pump();
  UiDriver::Current().SetResponder(previous);
  EXPECT_EQ(person.boxes, (std::vector<std::string>{"Der Export wurde abgebrochen."}));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(dialog.GetWrittenState(), 0);
  EXPECT_EQ(dialog.IsAborted(), 1);
  EXPECT_TRUE(player.IsEnabled(CExportDlg::kViewData));
  EXPECT_FALSE(player.IsEnabled(IDCANCEL));
}

// A host window whose own handler stops the export dialog; the export reaches it by pumping
// messages while it runs.
class StoppingHost : public CWnd {
 public:
  static constexpr UINT kStop = WM_USER + 40;
  int answered = -1;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kStop) answered = StopExportDlg(0);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// Stopped during either export: the export ends without a message box, writes no XML file,
// and the dialog goes once its loop has returned.
TEST_F(ExportDialogTest, StopDuringARunningExportEndsItQuietlyAndFreesTheDialogAfterwards) {
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kActive, "Baum", kNoun, {"tree"});
  Store(kActive, "Zug", kNoun, {"train"});
  StoppingHost host;
  ASSERT_TRUE(
      host.Create("StoppingHost", "Host", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, 0));
  for (const int button : {CExportDlg::kSpelling, CExportDlg::kFile}) {
    SCOPED_TRACE(button == CExportDlg::kFile ? "XML" : "spelling dictionary");
    const std::string path =
        temp_.Native(button == CExportDlg::kFile ? "stopped.xml" : "stopped.dic");
    const HWND window = Open().m_hWnd;
    if (button == CExportDlg::kFile)
      UiDriver::Current().ExpectDialog(CExportOptionsDlg::kTemplate,
                                       [](DialogPlayer& p) { p.Click(IDOK); });
    UiDriver::Current().ExpectFileDialog(path);
    host.answered = -1;
    ::PostMessage(host.m_hWnd, StoppingHost::kStop, 0, 0);
    const std::size_t boxes = UiDriver::Current().MessageBoxes().size();
    DialogPlayer player(window);
    player.Click(button);
    player.Pump();
    EXPECT_EQ(host.answered, 1);
    EXPECT_EQ(UiDriver::Current().MessageBoxes().size(), boxes) << "nobody is asked";
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetExportDlg(), nullptr);
    EXPECT_EQ(StopExportDlg(0), 0);
    if (button == CExportDlg::kFile)
      EXPECT_FALSE(std::filesystem::exists(path));
    else
      EXPECT_EQ(ReadFile(path), "") << "stopped before its first headword";
  }
  host.DestroyWindow();
}

// A host window that removes a headword's index as another session would, once the XML
// export's walk stands on it: its message keeps coming back (a bounded number of times)
// until then, so one is waiting whenever the walk dispatches messages.
class RemovingHost : public CWnd {
 public:
  static constexpr UINT kRemove = WM_USER + 41;
  RemovingHost(int handle, std::string headword)
      : handle_(handle), headword_(std::move(headword)) {}
  int removed = -1;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != kRemove) return CWnd::WindowProc(message, wParam, lParam);
    const CExportDlg* dialog = GetExportDlg();
    if (dialog != nullptr && dialog->GetLastHeadword() == headword_.c_str())
      removed = DictDeleteLemmaIndexes(handle_, kActive, headword_.c_str());
    else if (wParam < 1000)
      ::PostMessage(m_hWnd, kRemove, wParam + 1, 0);
    return 0;
  }

 private:
  int handle_;
  std::string headword_;
};

// The walk goes on after a headword removed while it stood on it: the entries after it
// are written all the same.
TEST_F(ExportDialogTest, AHeadwordRemovedDuringTheXmlExportDoesNotEndItsWalk) {
  for (const char* word : {"Baum", "Haus", "Zug"}) Store(kActive, word, kNoun, {"x"});
  MemolexSetEntryWriter([](const CString& headword, const MemolexSettings&) {
    return std::optional<CString>(CString(("<entry>" + headword.str() + "</entry>").c_str()));
  });
  RemovingHost host(Handle(), "Haus");
  ASSERT_TRUE(
      host.Create("RemovingHost", "Host", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, 0));
  CExportDlg& dialog = Open();
  const std::string path = temp_.Native("walked.xml");
  // The host's first message goes once the file is chosen: the dialogs before pump.
  struct Person : CancelOnceStarted {
    using CancelOnceStarted::CancelOnceStarted;
    std::optional<std::string> AnswerFileDialog(bool, const std::string&) override {
      ::PostMessage(host, RemovingHost::kRemove, 0, 0);
      return path;
    }
    HWND host = nullptr;
    std::string path;
  } person(dialog.m_hWnd, path);
  person.host = host.m_hWnd;
  person.path = path;
  UiResponder* const previous = UiDriver::Current().SetResponder(&person);
  DialogPlayer player(dialog);
  player.Click(CExportDlg::kFile);
  player.Pump();
  UiDriver::Current().SetResponder(previous);
  EXPECT_EQ(host.removed, 0);
  EXPECT_EQ(dialog.GetWrittenState(), 1);
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("<entry>Baum</entry>\n<entry>Haus</entry>\n<entry>Zug</entry>\n</dict>"),
            std::string::npos)
      << text;
  EXPECT_EQ(dialog.GetWalkError(), 0);
  host.DestroyWindow();
}

// The hook learns the stored headword of each entry written, in the file's order: not
// those whose XML did not build, nor those whose entry was not found.
TEST_F(ExportDialogTest, TheWrittenHeadwordHookNamesTheEntriesOfTheFile) {
  for (const char* word : {"Baum", "Haus", "Igel", "Zug"}) Store(kActive, word, kNoun, {"x"});
  MemolexSetEntryWriter([](const CString& headword, const MemolexSettings&) {
    if (headword == "Haus") return std::optional<CString>("<entry>\x01</entry>");
    if (headword == "Igel") return std::optional<CString>();
    return std::optional<CString>(CString(("<entry>" + headword.str() + "</entry>").c_str()));
  });
  CExportDlg& dialog = Open();
  std::vector<std::string> written;
  dialog.SetWrittenHeadwordHook(
      [&written](const CString& stored) { written.push_back(stored.str()); });
  const std::string path = temp_.Native("hooked.xml");
  UiDriver::Current().ExpectDialog(CExportOptionsDlg::kTemplate,
                                   [](DialogPlayer& p) { p.Click(IDOK); });
  UiDriver::Current().ExpectFileDialog(path);
  DialogPlayer player(dialog);
  player.Click(CExportDlg::kFile);
  player.Pump();
  EXPECT_EQ(written, (std::vector<std::string>{"Baum", "Zug"}));
  EXPECT_NE(ReadFile(path).find("<entry>Baum</entry>\n<entry>Zug</entry>\n</dict>"),
            std::string::npos);
  ASSERT_EQ(dialog.GetNotLoaded().GetCount(), 1);
  EXPECT_EQ(dialog.GetNotLoaded().GetHead().str(), "Igel");
  dialog.SetWrittenHeadwordHook({});
}

// A dialog destroyed with its owner is made again by the next start.
TEST_F(ExportDialogTest, ADialogDestroyedWithItsOwnerIsMadeAgain) {
  Store(kActive, "Haus", kNoun, {"house"});
  CWnd owner;
  ASSERT_TRUE(owner.Create("HostDocument", "Dokument", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200},
                           nullptr, 0));
  ASSERT_EQ(StartExportDlg(Handle(), nullptr, owner.m_hWnd, nullptr), 0);
  const HWND first = GetExportDlg()->m_hWnd;
  owner.DestroyWindow();
  EXPECT_FALSE(IsWindow(first));
  CExportDlg& again = Open();
  EXPECT_TRUE(IsWindow(again.m_hWnd));
  EXPECT_EQ(IsExportDlg(), 1);
}

TEST_F(ExportDialogTest, HelpHookOpensTheFileInTheLibrarysFolder) {
  CExportDlg& dialog = Open();
  ClearHtmlHelpCalls();
  dialog.WinHelp(0x20000 + 491, HELP_CONTEXT);
  dialog.WinHelp(0, HELP_CONTENTS);
  dialog.WinHelp(0, HELP_QUIT);
  const auto& calls = HtmlHelpCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].command, HH_HELP_CONTEXT);
  EXPECT_EQ(calls[0].data, 0x20000u + 491);
  EXPECT_EQ(calls[1].command, HH_DISPLAY_TOPIC);
  EXPECT_EQ(calls[0].owner, nullptr);
}

}  // namespace
