// A German-Spanish dictionary, run as a process: a translation typed with New in the look-up
// window shows in the entry dialog, is stored as it was typed and reads back by look, words
// and xml; a word list of every part of speech is imported whole, and its word-list export
// gives every line back, the same again once imported.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct Typed {
  const char* headword;
  const char* radio;        // the part of speech in the new-sense dialog
  const char* translation;  // UTF-8, as typed
  const char* label;        // the part of speech look shows for the translation
  const char* tag;          // the word list's code of the part of speech
};

// One of each part of speech, single words and several, a reflexive verb among them.
constexpr Typed kTyped[] = {
    {"Haus", "1325", "casa", "Substantiv", "n"},
    {"Landhaus", "1325", "casa de campo", "Substantiv", "n"},
    {"laufen", "1326", "correr", "Verb", "v"},
    {"umdrehen", "1326", "dar la vuelta", "Verb", "v"},
    {"waschen", "1326", "lavarse las manos", "Verb", "v"},
    {"schnell", "1327", "r\xC3\xA1pido", "Adjektiv", "adj"},
    {"gern", "1331", "con gusto", "Adverb", "adv"},
    {"Spanien", "1328", "Espa\xC3\xB1\x61", "Eigenname", "propn"},
};

class ParloraGermanSpanish : public ::testing::Test {
 protected:
  RunResult Parlora(std::vector<std::string> args, const std::string& input = "",
                    const std::string& dictionary = "") const {
    std::vector<std::string> all = {"--pair", "de-es"};
    if (!dictionary.empty()) all.insert(all.end(), {"--user-dict", dictionary});
    all.insert(all.end(), args.begin(), args.end());
    return parlora.Run(all, input);
  }

  const ParloraRunner parlora;
};

TEST_F(ParloraGermanSpanish, ATranslationTypedInTheEntryDialogIsShownStoredAndReadBackAsTyped) {
  for (const Typed& t : kTyped) {
    SCOPED_TRACE(t.translation);
    const RunResult run =
        Parlora({"lookup"}, std::string("type 1322 ") + t.headword +
                                "\nwait 100\nclick 304\ncheck " + t.radio + " on\ntype 1449 " +
                                t.translation + "\nclick 1\nclick 1\nclose\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The entry dialog shows the translation after its number, as a field of its own.
    const std::size_t shown = run.out.rfind("entry text of 433");
    ASSERT_NE(shown, std::string::npos) << run.out;
    EXPECT_TRUE(std::regex_search(
        run.out.substr(shown),
        std::regex(R"(\|1\.1\. \]\[\d+\|)" + std::string(t.translation) + R"(\])")))
        << run.out.substr(shown);

    const RunResult look = Parlora({"look", t.headword});
    ASSERT_EQ(look.status, 0) << look.err;
    EXPECT_TRUE(Has(look.out, std::string("\xC2\xAB") + t.translation + "\xC2\xBB " + t.label))
        << look.out;
    EXPECT_EQ(Parlora({"words", t.headword}).out, std::string(t.translation) + "\n");
    EXPECT_TRUE(Has(Parlora({"xml", t.headword}).out,
                    std::string("<targetlemma>") + t.translation + "</targetlemma>"))
        << Parlora({"xml", t.headword}).out;
  }
  // Saved again untouched, every entry keeps its translation.
  for (const Typed& t : kTyped) {
    SCOPED_TRACE(t.translation);
    ASSERT_TRUE(Has(Parlora({"edit", t.headword}, "click 1\n").out, "Saved."));
    EXPECT_EQ(Parlora({"words", t.headword}).out, std::string(t.translation) + "\n");
  }
}

TEST_F(ParloraGermanSpanish, AWordListIsImportedWholeAndItsExportGivesEveryLineBack) {
  std::string list;
  std::vector<std::string> expected;
  for (const Typed& t : kTyped) {
    list += std::string(t.headword) + "@@@" + t.translation + "@@@" + t.tag + "\n";
    expected.push_back(std::string("<SourceTerm>") + t.headword + "<TargetTerm>" + t.translation +
                       "<PartOfSpeech>" + t.tag + "<SubjectAreas>,");
  }
  std::filesystem::create_directory(parlora.Path("es"));
  std::ofstream(parlora.Path("es/words.txt"), std::ios::binary) << list;
  const std::string count = std::to_string(std::size(kTyped));
  const RunResult import = Parlora({"import", parlora.Path("es/words.txt"), "--dict",
                                    parlora.Path("es/words.lxd"), "--run", "--verbose"});
  ASSERT_EQ(import.status, 0) << import.out << import.err;
  EXPECT_TRUE(Has(import.out, count + " Eintr\xC3\xA4ge importiert")) << import.out;
  EXPECT_TRUE(Has(import.out, "0 Zeilen f\xC3\xBChrten zu einem Fehler")) << import.out;

  const std::string words = parlora.Path("es/words.lxd");
  for (const Typed& t : kTyped) {
    EXPECT_EQ(Parlora({"words", t.headword}, "", words).out, std::string(t.translation) + "\n");
  }
  // The export writes Windows-1252, UTF-8 turned into it here as the import did.
  const auto asWritten = [](std::string text) {
    for (const auto& [utf8, cp1252] :
         {std::pair<std::string, std::string>{"\xC3\xA1", "\xE1"}, {"\xC3\xB1", "\xF1"}}) {
      for (std::size_t at = text.find(utf8); at != std::string::npos; at = text.find(utf8, at))
        text.replace(at, utf8.size(), cp1252);
    }
    return text;
  };
  const RunResult exported =
      Parlora({"export", "--wordlist", parlora.Path("es/export.txt")}, "", words);
  ASSERT_EQ(exported.status, 0) << exported.out << exported.err;
  const std::string first = ReadFile(parlora.Path("es/export.txt"));
  for (const std::string& line : expected)
    EXPECT_TRUE(Has(first, asWritten(line) + "\n")) << line << "\n" << first;

  // Imported again into a dictionary of its own, the export is the same.
  const RunResult again = Parlora(
      {"import", parlora.Path("es/export.txt"), "--dict", parlora.Path("es/again.lxd"), "--run"});
  ASSERT_EQ(again.status, 0) << again.out << again.err;
  ASSERT_EQ(Parlora({"export", "--wordlist", parlora.Path("es/again.txt")}, "",
                    parlora.Path("es/again.lxd"))
                .status,
            0);
  EXPECT_EQ(ReadFile(parlora.Path("es/again.txt")), first);
}

}  // namespace
