// The interface language, run as a process: look and edit in German, English and French show
// the library's labels in that language only, and no label is empty.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

struct LanguageCase {
  const char* ui;
  std::vector<std::string> own;      // labels that must be there
  std::vector<std::string> foreign;  // labels of the other languages
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.ui; }

class ParloraLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

// A label without text: an empty field ("[12|]", "[12|: x]"), empty brackets, a label
// colon with nothing in front of it, or a field of the list with nothing after its kind.
const std::regex kEmptyLabel(R"(\[\d+\|\]|\[\d+\|:|\(\)|^\s*:|,\s*:|^\s+\d+\s+[a-z ]+:\s*$)");

TEST_P(ParloraLanguageTest, LookAndEditShowOnlyTheInterfaceLanguage) {
  const ParloraRunner parlora;
  const LanguageCase& c = GetParam();
  const RunResult look = parlora.Run({"--ui", c.ui, "look", "Haus", "suchen", "schön"});
  ASSERT_EQ(look.status, 0) << look.err;
  const RunResult edit = parlora.Run({"--ui", c.ui, "edit", "Haus"}, "yes\nescape\n");
  ASSERT_EQ(edit.status, 0) << edit.err;
  // The library's entry dialog exists in German and English; with any interface but English
  // the host gets the German one, as from the library's look-up window.
  const bool french = std::string(c.ui) == "fr";
  EXPECT_NE(edit.out.find(french ? "dialog 433 " : "Editing"), std::string::npos) << edit.out;
  const std::string shown = look.out + (french ? "" : edit.out.substr(edit.out.find("Editing")));
  for (const std::string& label : c.own) {
    // Labels that only the editable rendering writes come with the dialog, so not in French.
    if (french && (label == "Domaine(s)" || label == "Syntaxe")) continue;
    EXPECT_NE(shown.find(label), std::string::npos) << label << "\n" << shown;
  }
  for (const std::string& label : c.foreign)
    EXPECT_EQ(shown.find(label), std::string::npos) << label << "\n" << shown;
  std::smatch match;
  for (std::size_t start = 0, end; start < shown.size(); start = end + 1) {
    end = shown.find('\n', start);
    if (end == std::string::npos) end = shown.size();
    const std::string line = shown.substr(start, end - start);
    EXPECT_FALSE(std::regex_search(line, match, kEmptyLabel)) << "an empty label: " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Interfaces, ParloraLanguageTest,
    ::testing::Values(LanguageCase{"de",
                                   {"Substantiv", "Beschreibung: ", "Sachgebiet: ", " transitiv ",
                                    "Britisches Englisch", "Sachgebiet(e)"},
                                   {"noun", "Description", "Subject area", "Domaine", " nom",
                                    "transitive", "transitif", "British"}},
                      LanguageCase{"en",
                                   {"noun", "Description: ", "Subject area: ", " transitive ",
                                    "British English", "Subject area(s)"},
                                   {"Substantiv", "Beschreibung", "Sachgebiet", "Domaine", " nom",
                                    " transitiv ", "transitif", "Britisch", "Syntaxe"}},
                      LanguageCase{
                          "fr",
                          {" nom", "Description : ", "Domaine : ", " transitif ",
                           "anglais britannique", "Domaine(s)", "Syntaxe"},
                          {"Substantiv", "Beschreibung", "Sachgebiet", "noun", "Subject area",
                           " transitiv ", "transitive", "British", "Britisch"}}),
    [](const auto& info) { return std::string(info.param.ui); });

}  // namespace
