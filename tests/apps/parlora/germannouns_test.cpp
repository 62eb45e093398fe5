// German nouns of the demo dictionary as every view shows them: the article, the number and
// the plural that their stored gender and class give, in the text, the HTML page, the entry
// XML and the plain export; and the noun dialog reached from the entry editor.

#include <gtest/gtest.h>

#include <string>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

struct NounCase {
  const char* word;
  const char* text;  // the sense line of `look` (UTF-8)
  const char* html;  // the inflection as the HTML page shows it
  const char* xml;   // the inflection element of the entry XML (UTF-8)
};

const NounCase kNouns[] = {
    {"Haus", "Haus Substantiv das; Pl.: H\xC3\xA4user", "<i>das; Pl.: H",
     "<flex><gender>das</gender><plural>Pl.: H\xC3\xA4user</plural></flex>"},
    {"Wohnung", "Wohnung Substantiv die; Pl.: Wohnungen", "<i>die; Pl.: Wohnungen</i>",
     "<flex><gender>die</gender><plural>Pl.: Wohnungen</plural></flex>"},
    {"Lastwagen", "Lastwagen Substantiv der; Pl.: Lastwagen", "<i>der; Pl.: Lastwagen</i>",
     "<flex><gender>der</gender><plural>Pl.: Lastwagen</plural></flex>"},
    // Plural only: no article.
    {"Leute", "Leute Substantiv nur Pl.", "<i>nur Pl.</i>", "<vflex>nur Pl.</vflex>"},
    // No plural.
    {"Benzin", "Benzin Substantiv das; nur Sg.", "<i>das; nur Sg.</i>",
     "<flex><gender>das</gender><plural>nur Sg.</plural></flex>"},
};

TEST(ParloraGermanNouns, EveryViewShowsArticleNumberAndPlural) {
  const ParloraRunner parlora;
  for (const NounCase& c : kNouns) {
    const RunResult look = parlora.Run({"look", c.word, "--html", parlora.Path("page.html")});
    ASSERT_EQ(look.status, 0) << look.err;
    EXPECT_NE(look.out.find(c.text), std::string::npos) << look.out;
    EXPECT_NE(ReadFile(parlora.Path("page.html")).find(c.html), std::string::npos) << c.word;

    const RunResult xml = parlora.Run({"xml", c.word});
    ASSERT_EQ(xml.status, 0) << xml.err;
    EXPECT_NE(xml.out.find(c.xml), std::string::npos) << xml.out;
  }
}

TEST(ParloraGermanNouns, TheInflectionFieldOpensTheNounDialog) {
  const ParloraRunner parlora;
  // Copy the entry, double-click the first sense's inflection (field 3) in the entry dialog,
  // make the noun masculine, then save the entry.
  const RunResult run =
      parlora.Run({"edit", "Haus"}, "yes\nedit 433 3\ncheck 1306 on\nclick 1\nclick 1\nyes\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t dialog = run.out.find("dialog 450 \"Deutsche Substantive\"");
  ASSERT_NE(dialog, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1404 edit \"H\xC3\xA4user\"", dialog), std::string::npos) << run.out;
  const std::size_t back = run.out.find("back in dialog 433", dialog);
  ASSERT_NE(back, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[3|der; Pl.: H\xC3\xA4user]", back), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Saved.", back), std::string::npos) << run.out;

  // The next run finds the changed noun in the user dictionary.
  const RunResult look = parlora.Run({"look", "Haus"});
  EXPECT_NE(look.out.find("Haus Substantiv der; Pl.: H\xC3\xA4user"), std::string::npos)
      << look.out;
}

TEST(ParloraGermanNouns, CancelledDialogLeavesTheNoun) {
  const ParloraRunner parlora;
  // The noun dialog cancelled, then the entry dialog cancelled.
  const RunResult run =
      parlora.Run({"edit", "Haus"}, "yes\nedit 433 3\ncheck 1306 on\nclick 2\nclick 2\nyes\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t back = run.out.find("back in dialog 433");
  ASSERT_NE(back, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("[3|das; Pl.: H\xC3\xA4user]", back), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Saved."), std::string::npos) << run.out;
  const RunResult look = parlora.Run({"look", "Haus"});
  EXPECT_EQ(look.out.find("der; Pl.:"), std::string::npos) << look.out;
}

// A rename that only adds a number mark keeps the noun's forms: "Haus num1" is a Haus, in
// the entry dialog, after the store, in the noun dialog, and after an untouched OK there.
TEST(ParloraGermanNouns, ANumberMarkAddedByARenameKeepsTheForms) {
  const ParloraRunner parlora;
  const RunResult rename = parlora.Run(
      {"edit", "Haus"}, "yes\nedit 433 1\ntype 1415 Haus num1\nclick 1\nclick 1\nyes\n");
  ASSERT_EQ(rename.status, 0) << rename.err;
  const std::size_t back = rename.out.find("back in dialog 433");
  ASSERT_NE(back, std::string::npos) << rename.out;
  const char* forms = "[3|das; Pl.: H\xC3\xA4user <num1>]";
  EXPECT_NE(rename.out.find(forms, back), std::string::npos) << rename.out.substr(back);
  const char* line = "Haus <num1> Substantiv das; Pl.: H\xC3\xA4user <num1>";
  EXPECT_NE(parlora.Run({"look", "Haus num1"}).out.find(line), std::string::npos)
      << parlora.Run({"look", "Haus num1"}).out;

  const RunResult untouched =
      parlora.Run({"edit", "Haus num1"}, "edit 433 3\nclick 1\nclick 1\nyes\n");
  ASSERT_EQ(untouched.status, 0) << untouched.err;
  const std::size_t dialog = untouched.out.find("dialog 450");
  ASSERT_NE(dialog, std::string::npos) << untouched.out;
  for (const char* field : {"1400 edit \"Haus\"", "1402 edit \"Hauses\"",
                            "1404 edit \"H\xC3\xA4user\"", "1406 edit \"H\xC3\xA4usern\""})
    EXPECT_NE(untouched.out.find(field, dialog), std::string::npos) << field << untouched.out;
  const std::string look = parlora.Run({"look", "Haus num1"}).out;
  EXPECT_NE(look.find(line), std::string::npos) << look;
  EXPECT_EQ(look.find("die;"), std::string::npos) << look;
}

}  // namespace
