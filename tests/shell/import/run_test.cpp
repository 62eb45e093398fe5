// One run of the importer against a real dictionary: what is stored, what the protocol
// says byte for byte, the limits, duplicates, rejected lines, locks, failing stores and
// cancelling.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "editing/editword.h"
#include "platform/classlib/cwnd.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "tests/platform/hostlibs/lexstore_child.h"
#include "tests/platform/hostlibs/synccounter.h"
#include "tests/shell/import/importfixture.h"

namespace {

using importtest::Counts;
using importtest::ImportTest;
using importtest::SensesWithLemmas;
using importtest::Stored;

const std::string kStored = "Im W\xf6rterbuch gespeichert-: ";
const std::string kRejected = "***Fehler im Wortlisteneintrag-: ";
const std::string kDuplicate = "***Duplikat gefunden-: ";
const std::string kTooLongNote = "*** Lexikoneintr\xe4ge zu lang";

TEST_F(ImportTest, StoresAFullLineWithDescriptionAndNamedSubjectAreas) {
  AddDefault("Default", "Default");
  const Counts c = Import("Haus@@@house@@@n@@@Bauwesen,Recht@@@Geb\xe4ude@@@building\r\n");
  EXPECT_EQ(c.read, 1);
  EXPECT_EQ(c.imported, 1);
  EXPECT_EQ(c.duplicates, 0);
  EXPECT_EQ(c.cancelled, 0);
  EXPECT_EQ(Entry("Haus"),
            (std::vector<Stored>{{1, "Geb\xe4ude", "house", "building", {"Bauwesen", "Recht"}}}));
  EXPECT_EQ(Protocol(), kStored + "Haus@@@house@@@n@@@Bauwesen,Recht@@@Geb\xe4ude@@@building\r\n");
  // The names were created below the root of dictionary 0.
  SGList* list = nullptr;
  ASSERT_EQ(DictGetSGList(handle_, 0, &list), 0);
  int index = 0;
  EXPECT_TRUE(FindExternSG(list, "recht", &index));
  EXPECT_STREQ(list->records[index].parent, "1root");
  FreeSGList(list);
}

TEST_F(ImportTest, ShortLineTakesTheDefaultsAndAnExistingAreaByAnyName) {
  AddDefault("Recht", "Recht");
  ASSERT_EQ(DictInsertSG("Medizin", "", handle_, 0), 0);
  const Counts c = Import("Baum@@@tree\nFahrt@@@ride@@@@@@MEDIZIN\n", "@@@", 3);
  EXPECT_EQ(c.imported, 2);
  EXPECT_EQ(Entry("Baum"), (std::vector<Stored>{{3, "", "tree", "", {"Recht"}}}));
  EXPECT_EQ(Entry("Fahrt"), (std::vector<Stored>{{3, "", "ride", "", {"Medizin"}}}));
}

TEST_F(ImportTest, RejectedLinesAreErrorsWithStatus387) {
  const std::vector<std::string> lines = {
      "Haus house\n",            // no separator
      "\n",                      // empty
      "Haus@@@\n",               // empty target
      "@@@house\n",              // empty source
      "to go (away)@@@gehen\n",  // a phrase as source
      "gehen@@@to go (away)\n",  // a phrase as target
      "  @@@ \t \n",             // white space only
  };
  std::string list;
  std::string expected;
  for (const std::string& line : lines) {
    list += line;
    expected += kRejected + line.substr(0, line.size() - 1) + "\r\n";
  }
  const Counts c = Import(list);
  EXPECT_EQ(c.read, 7);
  EXPECT_EQ(c.imported, 0);
  EXPECT_EQ(c.duplicates, 0);
  EXPECT_EQ(Protocol(), expected);
}

TEST_F(ImportTest, SecondSameTranslationIsADuplicate) {
  // By sense (a description names it) and by part of speech (none does).
  const Counts c = Import(
      "Haus@@@house\nHaus@@@house\nHaus@@@home@@@n@@@@@@Geb\xe4ude\nHaus@@@home@@@n@@@@@@Geb\xe4ude"
      "\nHaus@@@house@@@v\n");
  EXPECT_EQ(c.read, 5);
  EXPECT_EQ(c.imported, 3);
  EXPECT_EQ(c.duplicates, 1 + 1);
  EXPECT_EQ(Protocol(), kStored + "Haus@@@house\r\n" + kDuplicate + "Haus@@@house\r\n" + kStored +
                            "Haus@@@home@@@n@@@@@@Geb\xe4ude\r\n" + kDuplicate +
                            "Haus@@@home@@@n@@@@@@Geb\xe4ude\r\n" + kStored +
                            "Haus@@@house@@@v\r\n");
  EXPECT_EQ(Entry("Haus"), (std::vector<Stored>{{1, "", "house", "", {}},
                                                {1, "Geb\xe4ude", "home", "", {}},
                                                {3, "", "house", "", {}}}));
}

// An English verb's particle goes into its frame ("store up sth." is stored as "store" with
// "up" in the frame): the same line again is a duplicate, a line of the same verb with
// another frame is a translation of its own.
TEST_F(ImportTest, AVerbWhoseParticleWentIntoItsFrameIsADuplicateWhenGivenAgain) {
  const Counts c = Import(
      "einlagern@@@store up sth.@@@v\neinlagern@@@store up sth.@@@v\neinlagern@@@store "
      "sth.@@@v\neinlagern@@@store away sth.@@@v\neinlagern@@@store sth.@@@v\n");
  EXPECT_EQ(c.read, 5);
  EXPECT_EQ(c.imported, 3);
  EXPECT_EQ(c.duplicates, 2);
  EXPECT_EQ(Entry("einlagern").size(), 3u);
}

// A verb line that gives words of its frame ("als etw. dienen") is filed under the verb
// alone: the same line again finds the sense it made there and is a duplicate, while a line
// of another translation, or of the same one with another description, is stored.
TEST_F(ImportTest, AVerbLineWithItsFrameWordsIsADuplicateWhenGivenAgain) {
  const std::string list =
      "als etw. dienen@@@serve as sth.@@@v\nabzielen auf@@@target@@@v\n"
      "als etw. dienen@@@function as sth.@@@v\n"
      "etw. anglisieren@@@anglicize sth.@@@v@@@@@@@@@[Am.]\n"
      "etw. anglisieren@@@anglicize sth.@@@v@@@@@@@@@[Br.]\n"
      "etw. anglisieren@@@anglicize sth.@@@v@@@@@@formal\n";
  const Counts first = Import(list);
  EXPECT_EQ(first.imported, 6);
  const std::vector<Stored> dienen = Entry("dienen");
  const std::vector<Stored> abzielen = Entry("abzielen");
  const std::vector<Stored> anglisieren = Entry("anglisieren");
  EXPECT_EQ(dienen.size(), 2u);
  EXPECT_EQ(abzielen.size(), 1u);
  EXPECT_EQ(anglisieren.size(), 3u);
  const Counts again = Import(list);
  EXPECT_EQ(again.imported, 0);
  EXPECT_EQ(again.duplicates, 6);
  EXPECT_EQ(Entry("dienen"), dienen);
  EXPECT_EQ(Entry("abzielen"), abzielen);
  EXPECT_EQ(Entry("anglisieren"), anglisieren);
}

// A verb's senses stand in the order of the lines that made them, and a line without
// description joins the first sense whose source its words give: never a reflexive one for
// a line without the pronoun, nor the other way round.
TEST_F(ImportTest, VerbSensesFollowTheLinesAndAReflexiveOneTakesOnlyItsOwnLines) {
  const struct {
    const char* name;
    std::string list;
    const char* headword;
    std::vector<std::string> senses;
    long duplicates;
  } cases[] = {
      {"described senses in line order",
       "tragen@@@carry@@@v@@@@@@schleppen\ntragen@@@wear@@@v@@@@@@Kleidung\n",
       "tragen",
       {"tragen [schleppen] carry", "tragen [Kleidung] wear"},
       0},
      {"a line without description joins the first sense, described or not",
       "halten@@@hold@@@v@@@@@@fassen\nhalten@@@stop@@@v@@@@@@anhalten\nhalten@@@keep@@@v\n",
       "halten",
       {"halten [fassen] hold keep", "halten [anhalten] stop"},
       0},
      {"the plain verb after the reflexive one",
       "sich anziehen@@@get dressed@@@v\nanziehen@@@put on@@@v\nanziehen@@@dress@@@v\n"
       "anziehen@@@get dressed@@@v\n",
       "anziehen",
       {"sich anziehen [] get dressed", "anziehen [] put on dress get dressed"},
       0},
      {"the reflexive verb after the plain one",
       "ausziehen@@@take off@@@v\nsich ausziehen@@@get undressed@@@v@@@@@@sich ausziehen\n"
       "ausziehen@@@take off@@@v\n",
       "ausziehen",
       {"ausziehen [] take off", "sich ausziehen [sich ausziehen] get undressed"},
       1},
      {"the reflexive verb's line again, as a list imported twice gives it",
       "sich umziehen@@@change@@@v\nsich umziehen@@@change@@@v\nsich umziehen@@@get changed@@@v\n",
       "umziehen",
       {"sich umziehen [] change get changed"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Counts counts = Import(c.list);
    EXPECT_EQ(counts.duplicates, c.duplicates) << Protocol();
    EXPECT_EQ(SensesWithLemmas(c.headword), c.senses);
  }
}

struct LimitCase {
  const char* name;
  std::string source;
  std::string target;
  std::string storedSource;
  std::string storedTarget;
  bool note;
};

std::string Words(std::initializer_list<std::pair<int, char>> words) {
  std::string text;
  for (const auto& [length, letter] : words)
    text += (text.empty() ? "" : " ") + std::string(length, letter);
  return text;
}

// Notation length: s + 3k + 2 for k words before the last and s their letters. The source
// record holds the segment list in 100 characters: the pieces (words, and the separators
// inside them) quoted, parted by one character, the list in brackets.
const LimitCase kLimitCases[] = {
    {"WordOf60Stays", std::string(60, 'a'), "x", std::string(60, 'a'), "x", false},
    {"WordOf61IsCutTo60", std::string(61, 'b'), "x", std::string(60, 'b'), "x", true},
    {"WordOf70IsCutTo60", std::string(70, 'c'), "x", std::string(60, 'c'), "x", true},
    {"SegmentListOf100Stays", Words({{28, 'd'}, {28, 'f'}, {28, 'h'}, {3, 'g'}}), "x",
     Words({{28, 'd'}, {28, 'f'}, {28, 'h'}, {3, 'g'}}), "x", false},
    {"SegmentListOf101IsCutUntilItFits", Words({{28, 'd'}, {28, 'f'}, {28, 'h'}, {4, 'g'}}), "x",
     Words({{28, 'd'}, {28, 'f'}, {28, 'h'}, {3, 'g'}}), "x", true},
    {"RepeatedWordsAreCutUntilTheyFit", Words({{28, 'd'}, {28, 'd'}, {28, 'd'}, {5, 'g'}}), "x",
     Words({{28, 'd'}, {28, 'd'}, {28, 'd'}, {3, 'g'}}), "x", true},
    {"SeparatorsInsideAWordArePiecesOfTheList",
     std::string(29, 'd') + "-" + Words({{29, 'f'}, {29, 'h'}}), "x",
     std::string(29, 'd') + "-" + Words({{29, 'f'}, {28, 'h'}}), "x", true},
    {"AContractionIsStoredAsItsTwoWords",
     Words({{28, 'd'}, {28, 'f'}}) + " zum " + std::string(24, 'h'), "x",
     Words({{28, 'd'}, {28, 'f'}}) + " zum " + std::string(23, 'h'), "x", true},
    {"ShortRepeatedWordsStay", "ddd ddd ddd eee", "x", "ddd ddd ddd eee", "x", false},
    {"NotationOf101IsNotCutTo80ButToFit", Words({{30, 'd'}, {30, 'e'}, {30, 'f'}, {1, 'g'}}), "x",
     Words({{30, 'd'}, {30, 'e'}, {30, 'f'}}), "x", true},
    {"NotationOf102IsCutTo80", Words({{30, 'd'}, {30, 'e'}, {31, 'f'}, {1, 'g'}}), "x",
     Words({{30, 'd'}, {30, 'e'}, {18, 'f'}}), "x", true},
    {"NotationOver101IsCutTo80", Words({{31, 'f'}, {31, 'f'}, {31, 'f'}, {2, 'g'}}), "x",
     Words({{31, 'f'}, {31, 'f'}, {16, 'f'}}), "x", true},
    {"TargetOf98Stays", "Haus", std::string(98, 'h'), "Haus", std::string(98, 'h'), false},
    {"TargetOf99IsCutUntilItFits", "Haus", std::string(99, 'h'), "Haus", std::string(98, 'h'),
     true},
    {"TargetOf100IsCutUntilItFits", "Haus", std::string(100, 'h'), "Haus", std::string(98, 'h'),
     true},
    {"TargetOf101IsCutTo100AndFurther", "Haus", std::string(101, 'i'), "Haus", std::string(98, 'i'),
     true},
    {"TargetApostrophesCountTwice", "Haus", std::string(96, 'k') + "''", "Haus",
     std::string(96, 'k') + "'", true},
    {"CutLeavesNoBlankAtTheEnd", "Haus", std::string(97, 'l') + " mm", "Haus", std::string(97, 'l'),
     true},
};

class LimitTest : public ImportTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LimitTest, CutsFieldsAndNotesIt) {
  const LimitCase& c = GetParam();
  const std::string line = c.source + "@@@" + c.target;
  const Counts counts = Import(line + "\n");
  EXPECT_EQ(counts.imported, 1);
  EXPECT_EQ(Entry(c.storedSource.c_str()), (std::vector<Stored>{{1, "", c.storedTarget, "", {}}}));
  const std::string note = c.note ? kTooLongNote : "";
  EXPECT_EQ(Protocol(), "Im W\xf6rterbuch gespeichert-" + note + ": " + line + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Limits, LimitTest, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportTest, LineOver1999BytesIsOneRejectedLineProtocolledWhole) {
  const std::string longLine = "Haus@@@" + std::string(2100, 'h');
  const std::string exact = "Baum@@@" + std::string(1992, 't');  // 1999 bytes: taken
  const Counts c = Import(longLine + "\r\n" + exact + "\r\nTisch@@@table");
  EXPECT_EQ(c.read, 3);
  EXPECT_EQ(c.imported, 2);
  EXPECT_EQ(Protocol(), kRejected + longLine + "\r\n" + "Im W\xf6rterbuch gespeichert-" +
                            kTooLongNote + ": " + exact + "\r\n" + kStored + "Tisch@@@table\r\n");
}

TEST_F(ImportTest, EntryLockedByAnotherSessionIsNotStored) {
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, temp_.Native("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  Import("Haus@@@house\n");
  ASSERT_EQ(DictBeginTransaction(other, 0), 0);
  std::string index(LEX_MAX_INDEX, '\0');
  ASSERT_EQ(DictGetLemmaIndexes(other, 0, "Haus", LEX_MODE_EXACT, index.data(), nullptr), 0);
  const Counts c = Import("Haus@@@home\nBaum@@@tree\n");
  EXPECT_EQ(c.imported, 1);
  EXPECT_EQ(Protocol(), "***Eintrag in Bearbeitung durch anderen Anwender-: Haus@@@home\r\n" +
                            kStored + "Baum@@@tree\r\n");
  DictAbortTransaction(other, 0);
  LexCloseSession(other);
  EXPECT_EQ(Entry("Haus"), (std::vector<Stored>{{1, "", "house", "", {}}}));
}

// Runs in a child process: another user's program keeps the dictionary's write lock (a
// change of "Tisch" in its open transaction) from "ready" until the test says "go".
TEST(ImportLockChild, DISABLED_WriteUntilGo) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  const std::filesystem::path dir(folder);
  long h = 0;
  ASSERT_EQ(LexOpenSession(folder, &h), 0);
  ASSERT_EQ(DictBeginTransaction(h, 0), 0);
  ASSERT_EQ(DictUpdateLemmaIndexes(h, 0, "Tisch",
                                   "Tisch\x01"
                                   "1"),
            0);
  const pid_t test = ::getppid();
  std::ofstream(dir / "ready") << "ready";
  // Waits for the word, or stops with the test should it end without one.
  while (!std::filesystem::exists(dir / "go") && ::getppid() == test)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(DictEndTransaction(h, 0), 0);
  LexCloseSession(h);
}

// A line whose store meets another process's write lock is reported as not stored because
// the dictionary was busy with that write, not as an entry another user edits: no retry
// box, which would blame a damaged file.
TEST_F(ImportTest, AStoreMeetingTheWriteOfAnotherProcessIsReportedAsBusy) {
  const std::filesystem::path folder(temp_.Native(""));
  const pid_t child = lexstore_test::StartChild(folder, "ImportLockChild.DISABLED_WriteUntilGo");
  ASSERT_GT(child, 0);
  if (!lexstore_test::AwaitFile(folder / "ready", child)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    FAIL() << "the other process did not begin writing";
  }
  // The other process lets go and ends however this part of the test ends.
  struct LetGo {
    std::filesystem::path folder;
    pid_t child;
    int status = -1;
    void operator()() {
      if (child <= 0) return;
      std::ofstream(folder / "go") << "go";
      ::waitpid(child, &status, 0);
      child = 0;
    }
    ~LetGo() { (*this)(); }
  } letGo{folder, child};
  const Counts locked = Import("Haus@@@house\n");
  letGo();
  EXPECT_TRUE(WIFEXITED(letGo.status) && WEXITSTATUS(letGo.status) == 0) << letGo.status;
  EXPECT_EQ(locked.imported, 0);
  EXPECT_EQ(Protocol(),
            "***Fehler beim Speichern im W\xf6rterbuch-*** W\xf6rterbuch durch das Schreiben "
            "eines anderen Programms belegt: Haus@@@house\r\n");
  EXPECT_TRUE(Entry("Haus").empty());

  const Counts stored = Import("Haus@@@house\n");
  EXPECT_EQ(stored.imported, 1);
  EXPECT_EQ(Protocol(), kStored + "Haus@@@house\r\n");
}

TEST_F(ImportTest, FailingStoreAsksRetryOrCancel) {
  UiDriver& ui = UiDriver::Current();
  lexstore::FailNextWritesForTesting(1);
  ui.ExpectMessageBox(IDRETRY, "Fehler beim Speichern des Eintrags");
  const Counts retried = Import("Haus@@@house\n");
  EXPECT_EQ(retried.imported, 1);
  EXPECT_EQ(Protocol(), kStored + "Haus@@@house\r\n");

  lexstore::FailNextWritesForTesting(1000);
  ui.ExpectMessageBox(IDRETRY);
  ui.ExpectMessageBox(IDCANCEL);
  const Counts gaveUp = Import("Baum@@@tree\n");
  lexstore::FailNextWritesForTesting(0);
  EXPECT_EQ(gaveUp.imported, 0);
  EXPECT_EQ(Protocol(), "***Fehler beim Speichern im W\xf6rterbuch-: Baum@@@tree\r\n");
  EXPECT_TRUE(Entry("Baum").empty());
}

TEST_F(ImportTest, ProgressTextAtEveryTenthLine) {
  std::string list;
  for (int i = 0; i < 25; ++i) list += "Wort" + std::to_string(i) + "@@@word\n";
  WriteList(list);
  auto importer = MakeImporter();
  ASSERT_NE(importer->GetProgressDlg(), nullptr);
  EXPECT_EQ(importer->GetLineTotal(), 25);
  std::vector<std::string> shown;
  CString last;
  importer->SetObserver([&](long, long) {
    const CString now = importer->GetProgressDlg()->m_Message;
    if (now != last) shown.emplace_back(now.GetString());
    last = now;
  });
  long read = 0;
  importer->Run(&read, nullptr, nullptr);
  EXPECT_EQ(read, 25);
  EXPECT_EQ(shown, (std::vector<std::string>{"Zeile 10 von 25: Wort9@@@word\n",
                                             "Zeile 20 von 25: Wort19@@@word\n"}));
  EXPECT_EQ(importer->GetProgressDlg()->m_Caption, CString("Importieren..."));
}

TEST_F(ImportTest, CancelStopsBeforeTheNextLineAndKeepsWhatWasStored) {
  WriteList("a@@@x\nb@@@x\nc@@@x\nd@@@x\n");
  auto importer = MakeImporter();
  importer->SetObserver([&](long read, long) {
    if (read == 2) DialogPlayer(*importer->GetProgressDlg()).Click(IDCANCEL);
  });
  long read = 0;
  long imported = 0;
  EXPECT_EQ(importer->Run(&read, &imported, nullptr), 1);
  EXPECT_EQ(read, 2);
  EXPECT_EQ(imported, 2);
  EXPECT_FALSE(IsWindowVisible(importer->GetProgressDlg()->m_hWnd));
  importer.reset();
  EXPECT_EQ(Protocol(), kStored + "a@@@x\r\n" + kStored + "b@@@x\r\n");
  EXPECT_EQ(Entry("b").size(), 1u);
  EXPECT_TRUE(Entry("c").empty());
}

// The lines are counted when the list opens: a list cut or grown while it is read is
// noticed, and a line the cut ended early is not imported as if whole. A last line without
// its line end is whole when nothing changed.
TEST_F(ImportTest, AListThatChangesWhileItIsReadIsNoticedAndItsCutLineRefused) {
  const struct {
    std::string list;
    std::string after;  // the list when the run starts
    long read;
    bool changed;
  } cases[] = {{"a@@@x\nb@@@x\ncc@@@xyz\nd@@@x\n", "a@@@x\nb@@@x\ncc@@@x", 2, true},
               {"a@@@x\nb@@@x\n", "a@@@x\nb@@@x\ncc@@@x\n", 3, true},
               {"a@@@x\nb@@@x\ncc@@@x", "a@@@x\nb@@@x\ncc@@@x", 3, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.after);
    WriteList(c.list);
    auto importer = MakeImporter();
    WriteList(c.after);
    long read = 0;
    importer->Run(&read, nullptr, nullptr);
    EXPECT_EQ(importer->ListChanged(), c.changed);
    EXPECT_EQ(importer->ReadFailed(), c.changed);
    EXPECT_EQ(read, c.read);
    importer.reset();
    EXPECT_EQ(Entry("cc").size(), c.read == 3 ? 1u : 0u);
  }
}

// A list written or cut while it is read: a last line without its end that the count did
// not see so (more lines stood before it, or it was ended then) is a piece of a line and
// never stored; the lines before it are.
TEST_F(ImportTest, ALineTornByAListChangingWhileItIsReadIsNotStored) {
  const struct {
    const char* name;
    std::string list;
    std::string appended;  // before the first line is read
    std::string after;     // the list written anew when the run starts, unless empty
    long read;
  } cases[] = {
      {"grown by lines and a piece", "a@@@x\n", "b@@@y\nHalb@@@hal", "", 2},
      {"grown by a piece of a line", "a@@@x\nb@@@y\n", "Halb@@@hal", "", 2},
      {"its ended last line cut", "a@@@x\nb@@@y\nHalb@@@halb\n", "", "a@@@x\nb@@@y\nHalb@@@hal", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteList(c.list);
    auto importer = MakeImporter();
    if (!c.after.empty()) WriteList(c.after);
    importer->SetObserver([&](long read, long) {
      if (read == 0 && !c.appended.empty())
        std::ofstream(ListPath(), std::ios::binary | std::ios::app) << c.appended;
    });
    long read = 0;
    importer->Run(&read, nullptr, nullptr);
    EXPECT_TRUE(importer->ListChanged());
    EXPECT_TRUE(importer->ReadFailed());
    EXPECT_EQ(read, c.read);
    importer.reset();
    EXPECT_EQ(Entry("b").size(), 1u);
    EXPECT_TRUE(Entry("Halb").empty());
  }
}

TEST_F(ImportTest, EnglishTextsWithTheEnglishOffset) {
  Import("Haus@@@house\nHaus@@@house\nx\n", "@@@", 1, 10000);
  EXPECT_EQ(Protocol(),
            "Stored in dictionary-: Haus@@@house\r\n***Duplicate found-: Haus@@@house\r\n"
            "***Error in word list entry-: x\r\n");
}

TEST_F(ImportTest, FilesThatCannotBeOpenedLeaveTheirObjectsEmpty) {
  {
    // Without a list the protocol is not even made: nothing is left behind.
    CWordListImporter importer(temp_.Native("missing.txt").c_str(), 0, ProtocolPath().c_str(),
                               "@@@", 1, &defaults_, 0, 0, nullptr);
    EXPECT_FALSE(importer.WordListOpen());
    EXPECT_FALSE(importer.ProtocolOpen());
    EXPECT_EQ(importer.GetProgressDlg(), nullptr);
    long read = -1;
    EXPECT_EQ(importer.Run(&read, nullptr, nullptr), 0);
    EXPECT_EQ(read, 0);
  }
  EXPECT_FALSE(std::filesystem::exists(ProtocolPath()));
  WriteList("Haus@@@house\n");
  CWordListImporter importer(ListPath().c_str(), 0, temp_.Native("no/such/dir/p.prt").c_str(),
                             "@@@", 1, &defaults_, 0, 0, nullptr);
  EXPECT_TRUE(importer.WordListOpen());
  EXPECT_FALSE(importer.ProtocolOpen());
}

// A protocol would be emptied when opened: never over the word list or an open dictionary.
// The protocol copies the list's lines: it takes the list's permissions, a list closed to
// others giving a protocol closed to them, an existing protocol included.
// The protocol copies the list's lines: it is open to no one the list is closed to. A new
// one gets what the umask leaves, a replaced one keeps its own bits; a list any user may
// write gives no protocol any user may write.
TEST_F(ImportTest, TheProtocolIsNoMoreOpenThanTheListAndKeepsItsOwnBits) {
  const mode_t mask = ::umask(022);
  const struct {
    std::filesystem::perms list;
    bool fresh;  // no protocol before
    std::filesystem::perms protocol;
  } cases[] = {
      {std::filesystem::perms(0600), true, std::filesystem::perms(0600)},
      {std::filesystem::perms(0644), false, std::filesystem::perms(0600)},
      {std::filesystem::perms(0666), true, std::filesystem::perms(0644)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.list));
    if (c.fresh) std::filesystem::remove(ProtocolPath());
    WriteList("Haus@@@house\n");
    std::filesystem::permissions(ListPath(), c.list);
    {
      auto importer = MakeImporter();
      ASSERT_TRUE(importer->ProtocolOpen());
      importer->Run(nullptr, nullptr, nullptr);
    }
    EXPECT_EQ(std::filesystem::status(ProtocolPath()).permissions(), c.protocol);
  }
  ::umask(mask);
}

TEST_F(ImportTest, AProtocolOverTheListOrADictionaryIsNotOpened) {
  const std::string list = "Haus@@@house\n";
  WriteList(list);
  std::filesystem::create_directory(temp_.Native("sub"));
  const std::string protocols[] = {ListPath(), temp_.Native("sub/../list.txt"),
                                   temp_.Native("user.lxd"), temp_.Native("./user.lxd-wal")};
  for (const std::string& protocol : protocols) {
    SCOPED_TRACE(protocol);
    const auto size = std::filesystem::file_size(temp_.Native("user.lxd"));
    CWordListImporter importer(ListPath().c_str(), 0, protocol.c_str(), "@@@", 1, &defaults_, 0, 0,
                               nullptr);
    EXPECT_TRUE(importer.WordListOpen());
    EXPECT_FALSE(importer.ProtocolOpen());
    EXPECT_EQ(std::filesystem::file_size(temp_.Native("user.lxd")), size);
  }
  std::ifstream in(ListPath(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), list);
  int count = -1;
  EXPECT_EQ(DictGetEntryCount(handle_, 0, "3", &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(ImportTest, ProtocolThatCannotBeWrittenStopsTheRun) {
  WriteList("Haus@@@house\nBaum@@@tree\n");
  CWordListImporter importer(ListPath().c_str(), 0, "/dev/full", "@@@", 1, &defaults_, 0, 0,
                             nullptr);
  ASSERT_TRUE(importer.ProtocolOpen());
  long read = 0;
  importer.Run(&read, nullptr, nullptr);
  // The line whose protocol failed stays committed; the run goes no further, and says why.
  EXPECT_EQ(Entry("Haus").size(), 1u);
  EXPECT_EQ(read, 1);
  EXPECT_TRUE(importer.ProtocolFailed());
  EXPECT_EQ(importer.ProtocolError(), ENOSPC);
}

// A file at the protocol's name gives way only when the run ends with the protocol whole:
// during the run, and for an importer that never runs, it stays as it was (a person's own
// file there is never cut); a stopped run's protocol takes the name with the lines it read.
TEST_F(ImportTest, TheFileAtTheProtocolsNameStaysUntilTheRunEnds) {
  const std::string old = "the person's own notes\n";
  const struct {
    const char* name;
    bool run;
    long stopAt;  // lines read when the run is stopped; 0: not stopped
    std::string list;
    std::string protocol;
  } cases[] = {
      {"never run", false, 0, "a@@@x\n", old},
      {"run whole", true, 0, "a@@@x\nb@@@x\n", kStored + "a@@@x\r\n" + kStored + "b@@@x\r\n"},
      {"stopped", true, 1, "c@@@x\nd@@@x\n", kStored + "c@@@x\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteList(c.list);
    std::ofstream(ProtocolPath(), std::ios::binary) << old;
    {
      auto importer = MakeImporter();
      ASSERT_TRUE(importer->ProtocolOpen());
      EXPECT_EQ(Protocol(), old);
      std::vector<std::string> seen;
      importer->SetObserver([&](long read, long) {
        seen.push_back(Protocol());
        if (c.stopAt != 0 && read == c.stopAt) importer->Stop();
      });
      if (c.run) importer->Run(nullptr, nullptr, nullptr);
      for (const std::string& during : seen) EXPECT_EQ(during, old);
      EXPECT_FALSE(importer->ProtocolFailed());
    }
    EXPECT_EQ(Protocol(), c.protocol);
    for (const auto& entry : std::filesystem::directory_iterator(temp_.Native()))
      EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
  }
}

}  // namespace

namespace {

TEST_F(ImportTest, LinesCommitWithoutALogSyncEachAndTheRunEndsWithOne) {
  const lexstore_test::SyncCountingVfs counting;
  ASSERT_TRUE(counting.Registered());
  // A dictionary opened while the counting layer is in place becomes dictionary 0.
  const std::string path = temp_.Native("counted.de");
  ASSERT_EQ(LexCreateDictionary(handle_, path.c_str(), GetWhichDB(), 0), 0);
  ASSERT_EQ(LexAttachDictionary(handle_, 0, path.c_str(), LEX_OPEN_WRITE), 0);
  std::string list;
  for (int i = 0; i < 60; ++i) list += "Wort" + std::to_string(i) + "@@@word\n";
  WriteList(list);
  const int before = counting.WalSyncs();
  {
    auto importer = MakeImporter();
    // Before the first line: nothing synced yet.
    importer->SetObserver([&](long read, long) {
      if (read == 59) {
        EXPECT_LE(counting.WalSyncs(), before + 1) << "no sync per line";
      }
    });
    long imported = 0;
    importer->Run(nullptr, &imported, nullptr);
    EXPECT_EQ(imported, 60);
    EXPECT_FALSE(importer->StorageFailed());
  }
  EXPECT_GE(counting.WalSyncs(), before + 1) << "the run ended with a synced checkpoint";
}

}  // namespace
