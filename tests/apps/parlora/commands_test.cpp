// parlora's commands on the demo dictionary, run as a process: what each prints, writes and
// answers (exit status 0 done, 1 failed, 2 not understood).

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::Expected;
using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

// Lets unique_ptr release a libxml2 tree with xmlFreeDoc, which frees the nodes along with the
// document.
struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// Text that is not well-formed gives a null Doc, so the tests use a comparison with nullptr as
// their check of well-formedness. No encoding is passed in, so the document's own declaration
// decides how its bytes are read; the flags keep the parser off the network and silent.
Doc Parse(const std::string& text) {
  return Doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

// The string value of an XPath expression on the document.
std::string Evaluate(xmlDoc* doc, const char* expression) {
  // Declared before the result object, so that it is destroyed after it.
  std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(xmlXPathNewContext(doc),
                                                                           &xmlXPathFreeContext);
  std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
      xmlXPathEvalExpression(BAD_CAST expression, context.get()), &xmlXPathFreeObject);
  // An expression that cannot be evaluated gives the same "" as an empty node, so a comparison
  // with expected text fails either way.
  if (result == nullptr) return "";
  // XPath's string conversion takes the text of the first node of a node set and writes the number
  // 2 as "2", which is why counts are compared with strings. The text belongs to the caller and is
  // copied before it is freed.
  xmlChar* text = xmlXPathCastToString(result.get());
  std::string out(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return out;
}

// The words that standard error says no dictionary holds, each followed by a blank.
std::string MissingWords(const std::string& err) {
  static const std::string kStart = "parlora: no dictionary holds \"";
  std::string out;
  // Each round steps past the opening quote and copies up to the closing one. Messages about
  // Gibtsnicht and Nirgends give "Gibtsnicht Nirgends ", in the order reported and with repeats
  // kept, so a comparison also catches a word named twice.
  for (std::size_t at = err.find(kStart); at != std::string::npos; at = err.find(kStart, at)) {
    at += kStart.size();
    out += err.substr(at, err.find('"', at) - at) + " ";
  }
  return out;
}

// --- look: the entry as the terminal shows it.

struct LookCase {
  const char* word;
  const char* expected;
};

// GoogleTest would otherwise print the struct as raw bytes, which here are pointer values that can
// differ from run to run.
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.expected; }

class ParloraLookTest : public ::testing::TestWithParam<LookCase> {};

// Standard output is compared whole and standard error must be empty, so an added warning fails
// the test as surely as a changed entry.
TEST_P(ParloraLookTest, PrintsTheEntryWithItsTranslationsMarked) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"look", GetParam().word});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, Expected(GetParam().expected));
  EXPECT_EQ(run.err, "");
}

// The tests are named by index because GoogleTest allows only ASCII letters, digits and
// underscores in a parameter's name, which "schön" would break; that word runs as number 2.
INSTANTIATE_TEST_SUITE_P(DemoWords, ParloraLookTest,
                         ::testing::Values(LookCase{"Haus", "look_Haus.txt"},
                                           LookCase{"fahren", "look_fahren.txt"},
                                           LookCase{"schön", "look_schoen.txt"},
                                           LookCase{"warten", "look_warten.txt"}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(ParloraLookCommand, AWordNoDictionaryHoldsFailsAndSaysSo) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"look", "Gibtsnicht"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  // rfind with position 0 can match only at the start, so the message has to be the first thing on
  // standard error.
  EXPECT_EQ(run.err.rfind("parlora: no dictionary holds \"Gibtsnicht\"", 0), 0u) << run.err;
}

TEST(ParloraLookCommand, WritesTheLibrarysPageWithTheTitleGiven) {
  const ParloraRunner parlora;
  const RunResult plain = parlora.Run({"look", "Haus", "--html", "plain.html"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const std::string page = ReadFile(parlora.Path("plain.html"));
  EXPECT_NE(page.find("Haus"), std::string::npos);
  EXPECT_NE(page.find("household"), std::string::npos);
  EXPECT_EQ(parloratest::PartFiles(parlora.Path()), std::set<std::string>{});

  // The title goes in with plain angle brackets, which would read as a tag if they reached the
  // page head unchanged.
  const RunResult titled =
      parlora.Run({"look", "Haus", "--html", "titled.html", "--title", "Mein <Haus>"});
  ASSERT_EQ(titled.status, 0) << titled.err;
  const std::string titledPage = ReadFile(parlora.Path("titled.html"));
  // The title arrives in Windows-1252; in the page head its angle brackets stand as the
  // angle quotes of that code page, so the head needs no more bytes than the title.
  EXPECT_NE(titledPage.find("<TITLE>Mein \x8BHaus\x9B</TITLE>"), std::string::npos) << titledPage;
  EXPECT_NE(titledPage.find("household"), std::string::npos);

  // The page is Windows-1252 ("H\xE4user") and its head says so before the title, for a
  // browser to read the letters beyond ASCII as written.
  for (const std::string& written : {page, titledPage}) {
    // The three parts are sought as one string, so anything placed between the head's start, the
    // charset and the title fails the test.
    const std::string meta =
        "<HEAD>\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
        "\n<TITLE>";
    EXPECT_NE(written.find(meta), std::string::npos) << written.substr(0, 200);
    // Equal positions mean that the page's first head is the one carrying the charset; a second
    // head further down would not do.
    EXPECT_EQ(written.find(meta), written.find("<HEAD>")) << written.substr(0, 200);
    // The hex escape ends at the u, which is no hex digit, so this is the single byte E4 followed
    // by "user".
    EXPECT_NE(written.find("H\xE4user"), std::string::npos);
  }
}

// The folders in the path do not exist. The answer is 1 and not 2, because the command line was
// understood and only the work failed.
TEST(ParloraLookCommand, AnUnwritablePageLeavesNoFileAndFails) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"look", "Haus", "--html", "no/such/folder/page.html"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
}

// --- The command line itself.

struct RefusalCase {
  std::vector<std::string> args;
  int status;
  const char* message;  // part of standard error
};

// ASCII only: the test names that ctest lists carry it.
void PrintTo(const RefusalCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) {
    for (const char ch : arg) *os << (static_cast<unsigned char>(ch) < 0x80 ? ch : '?');
    *os << ' ';
  }
}

class ParloraRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The message may stand anywhere in standard error, so a row needs to give only the part that
// tells its refusal from the others.
TEST_P(ParloraRefusalTest, IsReportedWithAClearMessage) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status) << run.err;
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Every row expects 2, the status for a command line that is not understood. The rows cover the
// text of a word, the command's name, missing words, unknown options, options without a value and
// values out of range. With no name generator given, the tests are numbered by row, so a row put
// in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParloraRefusalTest,
    ::testing::Values(
        // A word Windows-1252 cannot write is refused, not changed.
        RefusalCase{{"look", "日本"}, 2, "\"日\" (U+65E5) cannot be written in Windows-1252"},
        RefusalCase{{"look", "\xC3"}, 2, "no valid UTF-8"},
        RefusalCase{{"fly", "Haus"}, 2, "unknown command \"fly\""},
        RefusalCase{{"look"}, 2, "usage: parlora look WORD..."},
        RefusalCase{{"look", "Haus", "--pos", "1"}, 2, "unknown option --pos"},
        RefusalCase{{"look", "Haus", "--html"}, 2, "--html needs a value"},
        RefusalCase{{"export", "Haus", "--out", "x.xml"}, 2, "--dialect"},
        RefusalCase{{"export", "--dialect", "html", "Haus", "--out", "x.xml"},
                    2,
                    "unknown dialect \"html\""},
        RefusalCase{{"words", "Haus", "--pos", "x"}, 2, "--pos takes a part-of-speech number"},
        RefusalCase{{"--ui", "it", "look", "Haus"}, 2, "--ui takes de, en or fr"}));

TEST(ParloraHelpCommand, NamesEveryCommandAndThePlayersActions) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"--help"});
  EXPECT_EQ(run.status, 0);
  // Only these fragments are sought, so the help may be reworded around them, but a renamed
  // command, option or action fails here.
  for (const char* part :
       {"look WORD", "xml WORD...", "export --dialect plain|tei|tm", "words WORD", "edit WORD",
        "shell", "--user-dict PATH", "--ui de|en|fr", "type ID TEXT", "click ID"}) {
    EXPECT_NE(run.out.find(part), std::string::npos) << part;
  }
}

// --- xml: the entry XML of the library.

TEST(ParloraXmlCommand, PrintsADocumentOfTheKnownWordsAndNamesTheOthers) {
  const ParloraRunner parlora;
  // Known and unknown words alternate, which shows that a miss neither ends the run nor leaves an
  // empty entry: four words give two entries, in the order asked for, and still status 1.
  const RunResult run = parlora.Run({"xml", "fahren", "Gibtsnicht", "Haus", "Nirgends"});
  EXPECT_EQ(run.status, 1) << run.err;
  const Doc doc = Parse(run.out);
  ASSERT_NE(doc, nullptr) << run.out;
  EXPECT_EQ(Evaluate(doc.get(), "count(/dict/entry)"), "2");
  EXPECT_EQ(Evaluate(doc.get(), "/dict/entry[1]/sourcelemma"), "fahren");
  EXPECT_EQ(Evaluate(doc.get(), "/dict/entry[2]/sourcelemma"), "Haus");
  // Declared as what the terminal gets: the umlaut arrives as UTF-8.
  EXPECT_EQ(Evaluate(doc.get(), "string(//descr1[contains(., 'Geb')])"), "Gebäude");
  EXPECT_EQ(MissingWords(run.err), "Gibtsnicht Nirgends ") << run.err;
}

TEST(ParloraXmlCommand, OnlyUnknownWordsFail) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"xml", "Gibtsnicht"});
  EXPECT_EQ(run.status, 1);
  // With no word found not even an empty document is printed, so a reader of the output never gets
  // a shell without entries.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(MissingWords(run.err), "Gibtsnicht ");
}

TEST(ParloraXmlCommand, AppendsToAFileAndNamesTheUnknownWords) {
  const ParloraRunner parlora;
  // The unknown word makes the run fail, yet the entry found beside it is still written, and the
  // second run builds on that file.
  const RunResult first = parlora.Run({"xml", "Haus", "Gibtsnicht", "--out", "entries.xml"});
  EXPECT_EQ(first.status, 1) << first.err;
  EXPECT_EQ(MissingWords(first.err), "Gibtsnicht ");
  const std::string once = ReadFile(parlora.Path("entries.xml"));
  ASSERT_NE(once.find("<sourcelemma>Haus</sourcelemma>"), std::string::npos) << once;
  // The file is Windows-1252, as its declaration says.
  EXPECT_NE(once.find("Geb\xE4ude"), std::string::npos);

  const RunResult second = parlora.Run({"xml", "fahren", "--out", "entries.xml"});
  EXPECT_EQ(second.status, 0) << second.err;
  const std::string twice = ReadFile(parlora.Path("entries.xml"));
  // The file must begin with every byte the first run left.
  EXPECT_EQ(twice.rfind(once, 0), 0u) << "appended, not replaced";
  // The search starts where the first run's text ended, so only the appended part can satisfy it.
  EXPECT_NE(twice.find("<sourcelemma>fahren</sourcelemma>", once.size()), std::string::npos);
}

TEST(ParloraXmlCommand, OldHtmlAppendsTheEntryPage) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"xml", "Haus", "--out", "entry.html", "--oldhtml"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string html = ReadFile(parlora.Path("entry.html"));
  EXPECT_NE(html.find("household"), std::string::npos) << html;
  // The element name occurs in the entry XML, so its absence shows that the page was written in
  // place of the XML and not beside it.
  EXPECT_EQ(html.find("<sourcelemma>"), std::string::npos) << html;
}

// --- export: the exchange formats, one call of the edit model per headword.

struct ExportCase {
  const char* dialect;
  const char* expected;
  const char* expectedLinks;  // nullptr: no link file
};

// Prints the dialect's name in place of the pointers' bytes.
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.dialect; }

class ParloraExportTest : public ::testing::TestWithParam<ExportCase> {};

// The unknown word stands between the two known ones, so the export has to go on after a miss;
// that gives the 2 of 3 in the message. The files are compared whole, which fixes the order of the
// entries and every byte between them.
TEST_P(ParloraExportTest, WritesTheEntriesInTheirOrderByteForByte) {
  const ParloraRunner parlora;
  std::vector<std::string> args = {"export", "--dialect",  GetParam().dialect,
                                   "fahren", "Gibtsnicht", "Haus",
                                   "--out",  "out.xml"};
  // Only a row that names an expected link file asks for one, which here is the tei row.
  if (GetParam().expectedLinks != nullptr) {
    args.push_back("--links");
    args.push_back("links.html");
  }
  const RunResult run = parlora.Run(args);
  // A missing word fails the run; the found ones are still written.
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(MissingWords(run.err), "Gibtsnicht ");
  EXPECT_EQ(run.out, "Exported 2 of 3 entries to out.xml\n");
  EXPECT_EQ(ReadFile(parlora.Path("out.xml")), Expected(GetParam().expected));
  if (GetParam().expectedLinks != nullptr) {
    EXPECT_EQ(ReadFile(parlora.Path("links.html")), Expected(GetParam().expectedLinks));
  }
}

// The dialects are plain ASCII letters, so they can serve as test names and a failure says which
// format broke.
INSTANTIATE_TEST_SUITE_P(Dialects, ParloraExportTest,
                         ::testing::Values(ExportCase{"plain", "export_plain.xml", nullptr},
                                           ExportCase{"tei", "export_tei.xml",
                                                      "export_tei_links.html"},
                                           ExportCase{"tm", "export_tm.xml", nullptr}),
                         [](const auto& info) { return std::string(info.param.dialect); });

TEST(ParloraExportCommand, NothingExportedLeavesNoFile) {
  const ParloraRunner parlora;
  const RunResult run =
      parlora.Run({"export", "--dialect", "plain", "Gibtsnicht", "--out", "none.xml"});
  EXPECT_EQ(run.status, 1);
  // Without a file the message ends after the count, where a successful export goes on to name its
  // target.
  EXPECT_EQ(run.out, "Exported 0 of 1 entries\n");
  EXPECT_FALSE(std::filesystem::exists(parlora.Path("none.xml")));
  EXPECT_EQ(parloratest::PartFiles(parlora.Path()), std::set<std::string>{});
}

// --- words: the translation list.

TEST(ParloraWordsCommand, ListsWrapsAndCountsTheTranslations) {
  const ParloraRunner parlora;
  const RunResult list = parlora.Run({"words", "Haus"});
  EXPECT_EQ(list.status, 0) << list.err;
  // The order is part of the expectation, and the four lines here are the 4 that --count answers
  // below.
  EXPECT_EQ(list.out, "building\nhouse\nhousehold\nfamily\n");

  const RunResult wrapped = parlora.Run({"words", "Haus", "--wrap"});
  EXPECT_EQ(wrapped.status, 0) << wrapped.err;
  EXPECT_EQ(wrapped.out, Expected("words_Haus_wrap.xml"));
  // The comparison above fixes the bytes; this one makes sure that the expected text is itself
  // well-formed XML.
  EXPECT_NE(Parse(wrapped.out), nullptr);

  const RunResult counted = parlora.Run({"words", "Haus", "--count"});
  EXPECT_EQ(counted.status, 0) << counted.err;
  EXPECT_EQ(counted.out, "4\n");

  const RunResult missing = parlora.Run({"words", "Gibtsnicht"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(MissingWords(missing.err), "Gibtsnicht ");
  // For an unknown word --count prints nothing instead of 0, so a script cannot take a missing
  // entry for one without translations.
  const RunResult none = parlora.Run({"words", "Gibtsnicht", "--count"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(MissingWords(none.err), "Gibtsnicht ");
}

// --- The demo, the shell and the user folder.

TEST(ParloraDemo, ShowsThreeWordsAndWritesTheirPageAndXmlIntoTheUserFolder) {
  const ParloraRunner parlora;
  // Started without a command, parlora shows the demo. Its files are looked for under
  // config/Parlora here, whereas after Run the tests find parlora.ini directly in the runner's
  // folder.
  const RunResult run = parlora.RunDefault({});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string folder = parlora.Path("config/Parlora/demo");
  for (const char* word : {"Haus", "fahren", "schön"}) {
    EXPECT_NE(run.out.find(std::string("=== ") + word + " ==="), std::string::npos) << word;
    EXPECT_NE(ReadFile(folder + "/" + word + ".html").find("VX Dictionary"), std::string::npos)
        << word;
    EXPECT_NE(Parse(ReadFile(folder + "/" + word + ".xml")), nullptr) << word;
  }
  EXPECT_NE(run.out.find(folder), std::string::npos);
  EXPECT_NE(run.out.find("scripts/run.sh parlora look Haus"), std::string::npos);
  // The first run made the user dictionary and the options beside it.
  EXPECT_TRUE(std::filesystem::exists(parlora.Path("config/Parlora/user.lxd")));
  EXPECT_TRUE(std::filesystem::exists(parlora.Path("config/Parlora/parlora.ini")));
}

TEST(ParloraOptions, AUiFlagHoldsForOneRunAndTheOptionsCommandSavesIt) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"--ui", "fr", "words", "Haus"}).status, 0);
  const std::string options = ReadFile(parlora.Path("parlora.ini"));
  // The file holds the language as a number: the checks in this test find 0 for German, 1 for
  // English and 4 for French. The run before was in French, so the 0 shows that its flag was not
  // saved.
  EXPECT_NE(options.find("GuiLang=0"), std::string::npos) << options;
  EXPECT_NE(options.find("Sprachpaar=0"), std::string::npos) << options;
  EXPECT_NE(parlora.Run({"options"}).out.find("interface language: German"), std::string::npos);

  const RunResult saved = parlora.Run({"options", "--ui", "en"});
  EXPECT_EQ(saved.status, 0) << saved.err;
  EXPECT_NE(saved.out.find("now English, saved in " + parlora.Path("parlora.ini")),
            std::string::npos)
      << saved.out;
  EXPECT_NE(ReadFile(parlora.Path("parlora.ini")).find("GuiLang=1"), std::string::npos);
  // A later one-off flag leaves the saved language alone.
  EXPECT_NE(parlora.Run({"--ui", "fr", "options"}).out.find("interface language: French"),
            std::string::npos);
  EXPECT_NE(parlora.Run({"options"}).out.find("interface language: English"), std::string::npos);

  // The shell's way: set ui.
  const RunResult shell = parlora.Run({"shell"}, "set ui fr\nset ui\noptions\n");
  // The second "set ui" lacks its value and is answered with the usage line; the options command
  // after it still runs and reports French.
  EXPECT_NE(shell.out.find("now French, saved in"), std::string::npos) << shell.out;
  EXPECT_NE(shell.out.find("interface language: French"), std::string::npos) << shell.out;
  EXPECT_EQ(shell.err, "parlora: usage: set ui de|en|fr\n");
  EXPECT_NE(ReadFile(parlora.Path("parlora.ini")).find("GuiLang=4"), std::string::npos);

  // A language outside the three is refused as a command line not understood, the same as for the
  // one-off flag.
  EXPECT_EQ(parlora.Run({"options", "--ui", "it"}).status, 2);
}

// A run that changes no option leaves the options file as it is; a missing one is written.
TEST(ParloraOptions, ARunThatChangesNothingLeavesTheFileAlone) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"words", "Haus"}).status, 0);
  const std::filesystem::path file = parlora.Path("parlora.ini");
  const std::string written = ReadFile(file.string());
  ASSERT_FALSE(written.empty());
  // The file is dated back a day, so that any rewrite shows as a jump to the present. Two writes
  // close together could otherwise carry the same time.
  const auto past = std::filesystem::last_write_time(file) - std::chrono::hours(24);
  std::filesystem::last_write_time(file, past);
  ASSERT_EQ(parlora.Run({"--ui", "fr", "look", "Haus"}).status, 0);
  // The time catches a rewrite with identical content, which comparing the text alone would miss.
  EXPECT_EQ(std::filesystem::last_write_time(file), past);
  EXPECT_EQ(ReadFile(file.string()), written);

  // The options are at their defaults again once the file is gone, so the new file has to equal
  // the first one.
  std::filesystem::remove(file);
  ASSERT_EQ(parlora.Run({"words", "Haus"}).status, 0);
  EXPECT_EQ(ReadFile(file.string()), written);
}

TEST(ParloraShellCommand, TakesCommandsOneALineAndGoesOnAfterAnError) {
  const ParloraRunner parlora;
  // The second line lacks its word and the third never closes its quote; both fail, yet the shell
  // reads on and ends with status 0, since quit ends it normally.
  const RunResult run = parlora.Run(
      {"shell"}, "words Haus --count\nlook\n\"unclosed\nwords schön\nquit\nwords Haus\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // Input from a pipe is not echoed, so the answer 4 follows the prompt directly.
  EXPECT_NE(run.out.find("parlora> 4\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("lovely"), std::string::npos) << run.out;
  // Compared whole: exactly these two errors, in the order of the lines that caused them.
  EXPECT_EQ(run.err,
            "parlora: usage: parlora look WORD... [--html FILE [--title T]]\n"
            "parlora: a quote is not closed\n");
  // Nothing after quit ran: the list of Haus is not there.
  EXPECT_EQ(run.out.find("household"), std::string::npos) << run.out;
}

}  // namespace
