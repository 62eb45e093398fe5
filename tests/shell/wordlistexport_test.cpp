// The translations of one entry as a list: into the host's text, appended to a file, and
// into the host's buffer by GetTranslationsFromLemma.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/classlib/modulestate.h"
#include "shell/renderexports.h"
#include "tests/shell/exportfixture.h"

namespace {

using namespace exportfixture;

// Haus stands in both dictionaries with house in common, so its merged list shows the order,
// active entries before system ones, and the dropping of duplicates. R&D carries the characters
// that the plain list keeps and the document has to escape.
class WordListTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    Store(kSystem, "Haus", kNoun, {"house", "home"});
    Store(kActive, "Haus", kNoun, {"building", "house"});  // "house" twice: listed once
    Store(kActive, "gehen", kVerb, {"go", "walk"});
    Store(kActive, "R&D", kNoun, {"R&D", "<lab>"});
  }
};

struct ListCase {
  const char* headword;
  // 0 takes the entry's translations whatever their part of speech.
  int pos;
  // 0 when the entry was found, even if it gives no translations, and 80 when it was not; a result
  // of 0 alone does not mean that the list was filled.
  int result;
  const char* list;  // null: the caller's text stays as it was
};

const ListCase kLists[] = {
    {"Haus", 0, 0, "building\nhouse\nhome\n"},
    {"gehen", 0, 0, "go\nwalk\n"},
    {"gehen", kVerb, 0, "go\nwalk\n"},
    {"gehen", kNoun, 0, nullptr},  // no sense of that part of speech: an empty list
    {"R&D", 0, 0, "R&D\n<lab>\n"},
    {"nirgends", 0, 80, nullptr},
    {"", 0, 80, nullptr},
};

TEST_F(WordListTest, MakeXMLWordListCases) {
  for (const ListCase& c : kLists) {
    SCOPED_TRACE(std::string(c.headword) + " " + std::to_string(c.pos));
    // A text that no export writes, so a list left alone can be told from one that was emptied.
    CString list = "before";
    EXPECT_EQ(MakeXMLWordList(Handle(), 0, const_cast<char*>(c.headword), c.pos, list), c.result);
    EXPECT_EQ(list.str(), c.list != nullptr ? c.list : "before");
  }
}

// The WrapListInXml document of a list, as the tests of that export spell it out.
std::string Wrapped(const std::string& items) {
  // The root has no attributes and transdir is 0 because these tests load no options before the
  // export.
  return "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<dict>\n<list transdir=\"0\" >\n" +
         items + "\n</list>\n</dict>";
}

// What the export gets as its path: a null pointer, an empty text, a file that does not exist yet,
// or a directory, which cannot be opened for writing.
enum class ListPathKind { Null, Empty, File, Folder };

struct ListFileCase {
  const char* name;
  const char* headword;
  ListPathKind path;
  // OldHTML in capitals or small letters asks for the plain list; XML or a null pointer gives the
  // document.
  const char* mode;
  int result;
  std::optional<std::string> file;  // none: not created
};

TEST_F(WordListTest, MakeHTMLWordListFileCases) {
  // The export adds one line feed of its own behind the text, so the plain list go, walk ends in
  // two. The entry is looked up before the path is tried: with an empty path an unknown headword
  // answers 80 and a known one 510. A null path is no error and writes nothing.
  const ListFileCase cases[] = {
      {"old html", "gehen", ListPathKind::File, "OldHTML", 0, "go\nwalk\n\n"},
      {"old html in small letters", "gehen", ListPathKind::File, "oldhtml", 0, "go\nwalk\n\n"},
      {"document", "gehen", ListPathKind::File, "XML", 0,
       Wrapped("<targetlemma>go</targetlemma>\n<targetlemma>walk</targetlemma>") + "\n"},
      {"document, escaped", "R&D", ListPathKind::File, nullptr, 0,
       Wrapped("<targetlemma>R&amp;D</targetlemma>\n<targetlemma>&lt;lab&gt;</targetlemma>") +
           "\n"},
      {"not found", "nirgends", ListPathKind::File, "OldHTML", 80, std::nullopt},
      {"not found, empty path", "nirgends", ListPathKind::Empty, "OldHTML", 80, std::nullopt},
      {"null path", "gehen", ListPathKind::Null, "OldHTML", 0, std::nullopt},
      {"empty path", "gehen", ListPathKind::Empty, "OldHTML", 510, std::nullopt},
      {"folder", "gehen", ListPathKind::Folder, "XML", 510, std::nullopt},
  };
  int n = 0;
  for (const ListFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a file of its own, since the export appends and would otherwise add to the
    // text of the case before.
    const std::string file = temp_.Native("list" + std::to_string(++n) + ".txt");
    std::string path = c.path == ListPathKind::File     ? file
                       : c.path == ListPathKind::Folder ? temp_.Native()
                                                        : "";
    char* pathArg = c.path == ListPathKind::Null ? nullptr : path.data();
    EXPECT_EQ(MakeHTMLWordListFile(Handle(), 0, const_cast<char*>(c.headword), 0, pathArg,
                                   const_cast<char*>(c.mode)),
              c.result);
    if (c.file) {
      EXPECT_EQ(ReadFile(file), *c.file);
    } else {
      EXPECT_FALSE(std::ifstream(file).good());
    }
  }
}

TEST_F(WordListTest, AnEntryWithoutTheTranslationsOfAPartOfSpeechWritesAnEmptyLine) {
  std::string file = temp_.Native("empty.txt");
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the export opens it.
  std::ofstream(file) << "kept\n";
  ASSERT_EQ(MakeHTMLWordListFile(Handle(), 0, const_cast<char*>("gehen"), kNoun, file.data(),
                                 const_cast<char*>("OldHTML")),
            0);
  ASSERT_EQ(MakeHTMLWordListFile(Handle(), 0, const_cast<char*>("gehen"), kNoun, file.data(),
                                 const_cast<char*>("XML")),
            0);
  // Each call added only its closing line feed behind the kept text. In XML mode, too, an empty
  // list is not wrapped, so no document without items appears.
  EXPECT_EQ(ReadFile(file), "kept\n\n\n");
}

TEST_F(WordListTest, ALockedEntryAnswers24) {
  std::string file = temp_.Native("locked.txt");
  // The lock needs a name to last until the end of the test; an unnamed temporary would be gone
  // after this statement.
  const Lock lock(*this, "gehen");
  CString list = "before";
  EXPECT_EQ(MakeXMLWordList(Handle(), 0, const_cast<char*>("gehen"), 0, list), 24);
  EXPECT_EQ(list, CString("before"));
  EXPECT_EQ(MakeHTMLWordListFile(Handle(), 0, const_cast<char*>("gehen"), 0, file.data(),
                                 const_cast<char*>("OldHTML")),
            24);
  EXPECT_FALSE(std::ifstream(file).good());
}

TEST_F(WordListTest, TheListExportsSetTheGlobalsAndLeaveTheCallersModuleState) {
  LoadOptions(kGermanEnglish, 1, 0);
  AFX_MODULE_STATE* const caller = AfxGetModuleState();
  CString list;
  // Clearing the handle first makes the check below prove that the call itself set it. The second
  // argument, 12 here and 13 further down, differs between the calls so that a leftover value
  // would show.
  SetTransHandle(0);
  MakeXMLWordList(Handle(), 12, const_cast<char*>("gehen"), 0, list);
  EXPECT_EQ(GetLanguageGlobals(),
            (LanguageGlobals{0, {1, 12}, 1, static_cast<TransHandleType>(Handle())}));
  EXPECT_EQ(AfxGetModuleState(), caller);
  SetTransHandle(0);
  // With a null path nothing is written, yet the globals are set all the same.
  MakeHTMLWordListFile(Handle(), 13, const_cast<char*>("gehen"), 0, nullptr, nullptr);
  EXPECT_EQ(GetLanguageGlobals(),
            (LanguageGlobals{0, {1, 13}, 1, static_cast<TransHandleType>(Handle())}));
  EXPECT_EQ(AfxGetModuleState(), caller);
}

TEST_F(WordListTest, GetTranslationsFromLemmaCases) {
  struct Case {
    // Chooses the dictionaries read: in these cases 66 takes both, 63 only the system one and 0
    // only the active one. For Haus, 66 finds two translations in each and counts 3, because house
    // is listed once.
    int loadMode;
    const char* headword;
    int pos;
    int count;
    const char* text;
  };
  const Case cases[] = {
      {66, "Haus", 0, 3, "building\nhouse\nhome\n"},
      {63, "Haus", 0, 2, "house\nhome\n"},  // the caller's load mode
      {0, "Haus", 0, 2, "building\nhouse\n"},
      {66, "gehen", kNoun, 0, ""},
      {66, "nirgends", 0, 0, ""},
      {66, nullptr, 0, 0, ""},
  };
  for (const Case& c : cases) {
    // A std::string must not be built from a null pointer, so the null headword gets a printable
    // name.
    SCOPED_TRACE(std::string(c.headword ? c.headword : "(null)") + " " +
                 std::to_string(c.loadMode));
    // Left unset on purpose: the rows that expect an empty text pass only if the function writes
    // the terminator itself.
    char buffer[256];
    EXPECT_EQ(GetTranslationsFromLemma(c.loadMode, const_cast<char*>(c.headword), c.pos, buffer,
                                       sizeof buffer),
              c.count);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(WordListTest, GetTranslationsFromLemmaStaysInsideTheBuffer) {
  // A buffer of 8 has no room for "building\n", holds "house\n" and its terminator, and
  // "home\n" does not fit behind it.
  std::vector<char> buffer(32, '\x7f');
  // With the terminator, building needs 10 bytes and house 7. An entry that does not fit is passed
  // over and the next one tried, and the result counts the translations written, 1, not the 3
  // found.
  EXPECT_EQ(GetTranslationsFromLemma(66, const_cast<char*>("Haus"), 0, buffer.data(), 8), 1);
  EXPECT_STREQ(buffer.data(), "house\n");
  for (std::size_t i = 8; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '\x7f') << i;
  std::fill(buffer.begin(), buffer.end(), '\x7f');
  // One byte has room for the terminator alone.
  EXPECT_EQ(GetTranslationsFromLemma(66, const_cast<char*>("Haus"), 0, buffer.data(), 1), 0);
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[1], '\x7f');
  // With a size of 0 not even the terminator may be written, and a null buffer answers 0 whatever
  // size is given.
  EXPECT_EQ(GetTranslationsFromLemma(66, const_cast<char*>("Haus"), 0, buffer.data(), 0), 0);
  EXPECT_EQ(GetTranslationsFromLemma(66, const_cast<char*>("Haus"), 0, nullptr, 100), 0);
}

TEST_F(WordListTest, GetTranslationsFromLemmaTakesAHeadwordInItsBuffer) {
  char buffer[64] = "gehen";
  // Headword and result share the buffer, so the headword has to be read before the output is
  // cleared or written; otherwise the search would run with an empty or overwritten word.
  EXPECT_EQ(GetTranslationsFromLemma(66, buffer, 0, buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "go\nwalk\n");
}

// The pair comes from the options; the codes and the reverse pair are set before the
// load, and neither the value nor the handle is touched.
TEST_F(WordListTest, GetTranslationsFromLemmaSetsTheCodesFromTheOptionsPair) {
  // Stored under the German-French pair, so it is found only if the load follows the options set
  // below.
  Store(kActive, "Tisch", kNoun, {"table"}, kGermanFrench);
  LoadOptions(kGermanEnglish, 0, 0);
  CString list;
  MakeXMLWordList(Handle(), 9, const_cast<char*>("gehen"), 0, list);  // codes of de-en
  LoadOptions(kGermanFrench, 0, 0);
  AFX_MODULE_STATE* const caller = AfxGetModuleState();
  char buffer[64];
  EXPECT_EQ(GetTranslationsFromLemma(66, const_cast<char*>("Tisch"), 0, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "table\n");
  // 4 and 7 replace the 1 and 1 of German-English, while 9 and the handle are still those the
  // MakeXMLWordList call left behind.
  EXPECT_EQ(GetLanguageGlobals(),
            (LanguageGlobals{0, {4, 9}, 7, static_cast<TransHandleType>(Handle())}));
  EXPECT_EQ(AfxGetModuleState(), caller);
}

}  // namespace
