// One entry appended to a file as HTML or entry XML, and the entry XML of a list of words,
// through the library as the host sees it; Memolex with an entry writer the test installs.

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/parlora/entrywriter/editmodelwriter.h"
#include "platform/classlib/cwinapp.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "shell/renderexports.h"
#include "tests/shell/exportfixture.h"

namespace {

using namespace exportfixture;

// The body of Haus rendered from every dictionary, with the dictionary lines. The active
// dictionary's Haus, stored second, took its gender and class from the system's.
const char* const kHausHtml =
    "<b>Haus</b>\n<br><b>1. </b><font color=\"#007138\">Aktives W\xF6rterbuch</font>\n"
    "<br><font color=\"#0000c8\">Substantiv</font>, <i>die; Pl.: Hausen</i>\n"
    "<br><b>1.1. </b><b>building</b>\n"
    "<br><b>2. </b><font color=\"#007138\">Systemw\xF6rterbuch</font>\n"
    "<br><font color=\"#0000c8\">Substantiv</font>, <i>die; Pl.: Hausen</i>\n<br><b>2.1. "
    "</b><b>house</b>";

// The entry writer: records each headword it is asked for and writes a small entry for
// the words the test calls known.
struct RecordingWriter {
  // One element per call of the writer, in call order, with empty headwords and misses included,
  // so it shows exactly which pieces of a word list reached Memolex.
  std::vector<std::string> asked;
  std::vector<std::string> known = {"Haus", "gehen"};
  // The returned callable holds a pointer to this recorder, not a copy, so the recorder has to
  // outlive the time the callable is installed.
  MemolexEntryWriter Writer() {
    return [this](const CString& headword, const MemolexSettings&) -> std::optional<CString> {
      // Recorded before the lookup, so a headword without an entry shows up too.
      asked.push_back(headword.str());
      for (const std::string& k : known)
        if (k == headword.str()) return CString("<entry>" + k + "</entry>");
      // No value means "no entry for this word": the build leaves the word out of the document and
      // can hand it out as missing.
      return std::nullopt;
    };
  }
};

// The expected entry XML when RecordingWriter supplies the entries, whose text is just the
// headword. It ends with one line feed after the closing tag; the file export adds another, which
// the file tests append themselves.
std::string Document(const std::vector<std::string>& entries) {
  std::string doc = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<dict xml:lang=\"DE\">\n";
  for (const std::string& e : entries) doc += "<entry>" + e + "</entry>\n";
  return doc + "</dict>\n";
}

// Each test starts with Haus in both dictionaries and gehen in the active one only, and with the
// recorder installed as the entry writer. A test may install a writer of its own, since TearDown
// puts back the one from before SetUp.
class FileExportTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    // The system entry has to come first: the active Haus takes over its gender and class, and
    // kHausHtml expects the result.
    Store(kSystem, "Haus", kNoun, {"house"});
    Store(kActive, "Haus", kNoun, {"building"});
    Store(kActive, "gehen", kVerb, {"go"});
    previous_ = MemolexSetEntryWriter(recorder_.Writer());
  }
  void TearDown() override {
    // Done while recorder_ still exists, because the installed writer may point into it.
    MemolexSetEntryWriter(previous_);
    ExportTest::TearDown();
  }

  RecordingWriter recorder_;
  MemolexEntryWriter previous_;
};

// Null and Empty are separate kinds because the export treats them differently: a null path
// answers 0 and writes nothing, an empty one answers 510.
enum class PathKind { Null, Empty, File, Folder, NoDrive, Dictionary };

struct FileCase {
  const char* name;
  // In XML mode a semicolon divides the words, and empty pieces count: ";Haus;" asks for "",
  // "Haus" and "".
  const char* words;
  PathKind path;
  const char* mode;
  // In the cases below 0 is success, 80 an entry not found, 510 a path that cannot be written to
  // and 530 a null or empty word text.
  int result;
  // An empty string differs from none: when XML finds no entry, the file is created but stays
  // empty, without even the document's head and foot.
  std::optional<std::string> file;  // what the file holds afterwards; none: not created
  std::vector<std::string> asked;   // the headwords Memolex was asked for, in order
};

// The mode selects HTML only for "OldHTML" in whatever case; "XML", "html", "" and null all give
// XML. The HTML rows expect no request to Memolex. The XML rows with a bad path still expect one,
// so there the entry is built before the path is refused.
TEST_F(FileExportTest, MakeHTMLDictionaryEntryFileCases) {
  const std::string haus = std::string(kHausHtml) + "<p>\n";
  const FileCase cases[] = {
      {"html", "Haus", PathKind::File, "OldHTML", 0, haus, {}},
      {"html in small letters", "Haus", PathKind::File, "oldhtml", 0, haus, {}},
      {"html not found", "nirgends", PathKind::File, "OLDHTML", 80, std::nullopt, {}},
      {"html null path", "Haus", PathKind::Null, "OldHTML", 0, std::nullopt, {}},
      {"html empty path", "Haus", PathKind::Empty, "OldHTML", 510, std::nullopt, {}},
      {"html folder", "Haus", PathKind::Folder, "OldHTML", 510, std::nullopt, {}},
      {"html unknown drive", "Haus", PathKind::NoDrive, "OldHTML", 510, std::nullopt, {}},
      {"html into the active dictionary",
       "Haus",
       PathKind::Dictionary,
       "OldHTML",
       510,
       std::nullopt,
       {}},
      {"no words", nullptr, PathKind::File, "OldHTML", 530, std::nullopt, {}},
      {"empty words", "", PathKind::File, "XML", 530, std::nullopt, {}},
      {"xml in order",
       "gehen;nirgends;Haus",
       PathKind::File,
       "XML",
       0,
       Document({"gehen", "Haus"}) + "\n",
       {"gehen", "nirgends", "Haus"}},
      {"xml null mode, empty pieces",
       ";Haus;",
       PathKind::File,
       nullptr,
       0,
       Document({"Haus"}) + "\n",
       {"", "Haus", ""}},
      {"xml nothing found", "nirgends", PathKind::File, "html", 0, "", {"nirgends"}},
      {"xml null path", "Haus", PathKind::Null, "", 0, std::nullopt, {"Haus"}},
      {"xml empty path", "Haus", PathKind::Empty, "", 510, std::nullopt, {"Haus"}},
      {"xml folder", "Haus", PathKind::Folder, "", 510, std::nullopt, {"Haus"}},
      {"xml into the active dictionary",
       "Haus",
       PathKind::Dictionary,
       "",
       510,
       std::nullopt,
       {"Haus"}},
  };
  const std::string dictionary = temp_.Native("user.lxd");
  // Read once before the loop and compared after each case, so an export aimed at the dictionary's
  // own file must leave it byte for byte as it was.
  const std::string dictionaryBytes = ReadFile(dictionary);
  int n = 0;
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.asked.clear();
    // Each case gets a fresh name, out1.txt, out2.txt and so on. The export appends, so a shared
    // file would carry text from one case into the next and break the checks that no file was
    // created.
    const std::string file = temp_.Native("out" + std::to_string(++n) + ".txt");
    std::string path;
    switch (c.path) {
      case PathKind::File:
        path = file;
        break;
      case PathKind::Folder:
        path = temp_.Native();
        break;
      case PathKind::NoDrive:
        path = "Q:\\nowhere\\out.txt";
        break;
      case PathKind::Dictionary:
        path = dictionary;
        break;
      // Null and Empty both keep the empty string; they part only where pathArg is chosen.
      default:
        break;
    }
    char* pathArg = c.path == PathKind::Null ? nullptr : path.data();
    EXPECT_EQ(MakeHTMLDictionaryEntryFile(Handle(), 0, const_cast<char*>(c.words), pathArg,
                                          const_cast<char*>(c.mode)),
              c.result);
    if (c.file) {
      EXPECT_EQ(ReadFile(file), *c.file);
    } else {
      EXPECT_FALSE(std::ifstream(file).good());
    }
    EXPECT_EQ(recorder_.asked, c.asked);
    EXPECT_EQ(ReadFile(dictionary), dictionaryBytes);
  }
}

TEST_F(FileExportTest, TheFileIsAppendedTo) {
  std::string file = temp_.Native("entries.txt");
  // The temporary stream closes at the end of this statement, so its text is in the file before
  // the export opens it.
  std::ofstream(file) << "before\n";
  ASSERT_EQ(MakeHTMLDictionaryEntryFile(Handle(), 0, const_cast<char*>("Haus"), file.data(),
                                        const_cast<char*>("OldHTML")),
            0);
  ASSERT_EQ(MakeHTMLDictionaryEntryFile(Handle(), 0, const_cast<char*>("gehen"), file.data(),
                                        const_cast<char*>("XML")),
            0);
  // Both modes keep what is there: the earlier line, then the HTML entry with its "<p>", then the
  // XML document with its extra line feed.
  EXPECT_EQ(ReadFile(file),
            "before\n" + std::string(kHausHtml) + "<p>\n" + Document({"gehen"}) + "\n");
}

TEST_F(FileExportTest, ALockedEntryAnswers24AndWritesNothing) {
  std::string file = temp_.Native("locked.txt");
  const Lock lock(*this, "Haus");
  // The lock on Haus is held until the test ends, so the export runs into it and must give up
  // before it creates the file.
  EXPECT_EQ(MakeHTMLDictionaryEntryFile(Handle(), 0, const_cast<char*>("Haus"), file.data(),
                                        const_cast<char*>("OldHTML")),
            24);
  EXPECT_FALSE(std::ifstream(file).good());
}

TEST_F(FileExportTest, WithNoDictionaryOfTheSetPresentTheEntryIsNotFound) {
  // Both dictionaries holding Haus are closed while the handle itself stays in use, and the answer
  // is the same 80 as for an unknown word.
  ASSERT_EQ(DictCloseDBEx(Handle(), kActive), 0);
  ASSERT_EQ(DictCloseDBEx(Handle(), kSystem), 0);
  std::string file = temp_.Native("none.txt");
  EXPECT_EQ(MakeHTMLDictionaryEntryFile(Handle(), 0, const_cast<char*>("Haus"), file.data(),
                                        const_cast<char*>("OldHTML")),
            80);
  EXPECT_FALSE(std::ifstream(file).good());
  // Nor is there a body to render.
  EXPECT_EQ(HtmlExportGetLength(Handle(), 0, const_cast<char*>("Haus")), 0);
}

TEST_F(FileExportTest, MemolexIsSetUpFromTheOptionsAndTheArguments) {
  // The pair and the interface language 4 come from the options, 77 from the export's second
  // argument, so each setting below can be traced to its source.
  LoadOptions(kGermanFrench, 4, 12);
  std::string file = temp_.Native("set.txt");
  ASSERT_EQ(MakeHTMLDictionaryEntryFile(Handle(), 77, const_cast<char*>("Haus"), file.data(),
                                        const_cast<char*>("XML")),
            0);
  EXPECT_EQ(MemolexGetSettings().interfaceLanguage, 4);
  EXPECT_EQ(MemolexGetSettings().languagePair, kGermanFrench);
  EXPECT_EQ(MemolexGetSettings().sourceMask, 0xffffff);
  EXPECT_EQ(MemolexGetSettings().targetMask, 0xffffff);
  EXPECT_EQ(MemolexGetSettings().dictionaryHandle, Handle());
  EXPECT_EQ(MemolexGetSettings().dictionarySelector, 66);
  EXPECT_EQ(MemolexGetSettings().option, 1);
  EXPECT_EQ(MemolexGetSettings().value, 77);
  // The 4 is the code of French, not the interface language, which only happens to be equal; 0 is
  // German and 7 the reversed pair. The export's argument 77 lands in the second target slot.
  EXPECT_EQ(GetLanguageGlobals(),
            (LanguageGlobals{0, {4, 77}, 7, static_cast<TransHandleType>(Handle())}));

  CStringList words;
  words.AddTail("gehen");
  CString xml;
  // A different number through the other export shows that the set-up is done again for each call
  // and not kept from the first.
  ASSERT_EQ(MakeXMLDictionaryEntry(Handle(), 78, &words, xml, nullptr), 0);
  EXPECT_EQ(MemolexGetSettings().value, 78);
  EXPECT_EQ(GetLanguageGlobals().targetLanguageCodes[1], 78);
}

TEST_F(FileExportTest, MakeXMLDictionaryEntryBuildsTheListAndHandsOutTheMissingWords) {
  CStringList words;
  for (const char* w : {"Haus", "nirgends", "gehen", "auch nicht"}) words.AddTail(w);
  // The old text must be replaced, not added to.
  CString xml = "old";
  CStringList* missing = nullptr;
  ASSERT_EQ(MakeXMLDictionaryEntry(Handle(), 0, &words, xml, &missing), 0);
  EXPECT_EQ(xml.str(), Document({"Haus", "gehen"}));
  EXPECT_EQ(recorder_.asked, (std::vector<std::string>{"Haus", "nirgends", "gehen", "auch nicht"}));
  ASSERT_NE(missing, nullptr);
  std::vector<std::string> names;
  // GetNext returns the current element and moves the position on; the position becomes null after
  // the tail, which ends the loop.
  for (POSITION pos = missing->GetHeadPosition(); pos != nullptr;)
    names.push_back(missing->GetNext(pos).str());
  EXPECT_EQ(names, (std::vector<std::string>{"nirgends", "auch nicht"}));

  // Without a place for the missing words the build is the same.
  CString again;
  ASSERT_EQ(MakeXMLDictionaryEntry(Handle(), 0, &words, again, nullptr), 0);
  EXPECT_EQ(again, xml);
}

TEST_F(FileExportTest, AnEmptyWordListAnswersMinusOneBeforeTheSetUp) {
  // The set-up stores the dictionary handle here, so a value still 0 at the end proves that the
  // export returned before reaching it.
  SetTransHandle(0);
  CStringList empty;
  CString xml = "unchanged";
  CStringList* missing = nullptr;
  EXPECT_EQ(MakeXMLDictionaryEntry(Handle(), 5, &empty, xml, &missing), -1);
  EXPECT_EQ(MakeXMLDictionaryEntry(Handle(), 5, nullptr, xml, &missing), -1);
  // Unlike a failure during the build, which empties the text, this early answer leaves both
  // outputs as the caller passed them.
  EXPECT_EQ(xml, CString("unchanged"));
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(GetTransHandle(), 0);
  EXPECT_TRUE(recorder_.asked.empty());
}

// The entry writer a host makes of the library's exported edit model: the document holds
// the stored entries, in list order, and parses.
TEST_F(FileExportTest, EntriesWrittenByTheEditModelFormOneDocument) {
  MemolexSetEntryWriter(&entrywriter::EditModelEntry);
  CStringList words;
  for (const char* w : {"gehen", "nirgends", "Haus"}) words.AddTail(w);
  CString xml;
  ASSERT_EQ(MakeXMLDictionaryEntry(Handle(), 0, &words, xml, nullptr), 0);
  // No encoding is passed, so the parser goes by the windows-1252 declaration in the document
  // itself. The options keep it off the network and stop it from printing its own messages; a
  // failed parse shows as a null document.
  xmlDoc* doc = xmlReadMemory(xml.GetString(), xml.GetLength(), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ASSERT_NE(doc, nullptr) << xml.str();
  xmlXPathContext* context = xmlXPathNewContext(doc);
  xmlXPathObject* count = xmlXPathEvalExpression(BAD_CAST "count(/dict/entry)", context);
  // Three words go in and two are stored, so nirgends must leave no entry element behind.
  EXPECT_EQ(count->floatval, 2) << xml.str();
  xmlXPathFreeObject(count);
  // XPath counts from 1, so this is the entry of gehen, the first word of the list.
  count = xmlXPathEvalExpression(BAD_CAST "string(/dict/entry[1]/@transdir)", context);
  EXPECT_STREQ(reinterpret_cast<const char*>(count->stringval), "0-1");
  xmlXPathFreeObject(count);
  xmlXPathFreeContext(context);
  xmlFreeDoc(doc);
  // The angle brackets make each match the whole text of an element. Finding both building and
  // house shows that the Haus entry draws on both dictionaries.
  EXPECT_NE(xml.Find(">go<"), -1) << xml.str();
  EXPECT_NE(xml.Find(">building<"), -1) << xml.str();
  EXPECT_NE(xml.Find(">house<"), -1) << xml.str();
}

// Inside an export the library's module state is current (its application object is
// there), the caller's afterwards; an export called from inside another nests.
TEST_F(FileExportTest, TheModuleStateIsTheLibrarysInsideAndTheCallersAfter) {
  AFX_MODULE_STATE* const caller = AfxGetModuleState();
  // Filled from inside the writer, the one place where the test's own code runs while an export is
  // active.
  struct Seen {
    std::string appName;
    AFX_MODULE_STATE* state = nullptr;
    AFX_MODULE_STATE* afterNested = nullptr;
  } seen;
  const int handle = Handle();
  MemolexSetEntryWriter(
      [&seen, handle](const CString&, const MemolexSettings&) -> std::optional<CString> {
        seen.appName = AfxGetAppName();
        seen.state = AfxGetModuleState();
        HtmlExportGetLength(handle, 0, const_cast<char*>("Haus"));  // an export inside an export
        seen.afterNested = AfxGetModuleState();
        return std::nullopt;
      });
  CStringList words;
  words.AddTail("Haus");
  CString xml;
  ASSERT_EQ(MakeXMLDictionaryEntry(Handle(), 0, &words, xml, nullptr), 0);
  EXPECT_EQ(seen.appName, "Parlora");
  EXPECT_NE(seen.state, caller);
  // The nested export must return to the state of the export around it, not to the caller's;
  // otherwise the rest of the outer build would run in the wrong module.
  EXPECT_EQ(seen.afterNested, seen.state);
  EXPECT_EQ(AfxGetModuleState(), caller);
  EXPECT_STRNE(AfxGetAppName(), "Parlora");
}

// A failure inside the build (here: a word list the writer changes under it, so the class
// library refuses the next step of the walk) ends in the export: the host gets -1 and an
// empty text, and its own module state back.
TEST_F(FileExportTest, AnExceptionInsideAnExportStaysThere) {
  AFX_MODULE_STATE* const caller = AfxGetModuleState();
  CStringList words;
  for (const char* w : {"Haus", "gehen"}) words.AddTail(w);
  MemolexSetEntryWriter([&words](const CString&, const MemolexSettings&) -> std::optional<CString> {
    // The count limits this to the first call: it takes the list from two words to one, and a
    // later call would find one and remove nothing.
    if (words.GetCount() == 2) words.RemoveTail();  // the node the build walks to next
    return std::nullopt;
  });
  CString xml = "old";
  CStringList* missing = nullptr;
  EXPECT_EQ(MakeXMLDictionaryEntry(Handle(), 0, &words, xml, &missing), -1);
  // After a failed build the host gets neither the old text nor half a document.
  EXPECT_TRUE(xml.IsEmpty());
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(AfxGetModuleState(), caller);

  // A writer that throws costs only its word: Memolex keeps the exception.
  MemolexSetEntryWriter([](const CString& w, const MemolexSettings&) -> std::optional<CString> {
    // Only Haus fails; the build goes on to gehen and still answers 0, with a document holding
    // that one entry.
    if (w == "Haus") throw std::runtime_error("no entry today");
    return CString("<entry>" + w.str() + "</entry>");
  });
  // A new list is needed because the first writer took the tail off the other one.
  CStringList two;
  for (const char* w : {"Haus", "gehen"}) two.AddTail(w);
  EXPECT_EQ(MakeXMLDictionaryEntry(Handle(), 0, &two, xml, nullptr), 0);
  EXPECT_EQ(xml.str(), Document({"gehen"}));
  EXPECT_EQ(AfxGetModuleState(), caller);
}

}  // namespace
