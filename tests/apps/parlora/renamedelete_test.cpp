// A sense or translation deleted in the entry dialog stays deleted when the headword is
// renamed afterwards in the same dialog: the dialog no longer shows it, Save does not store
// it, and the next look-up shows what the dialog showed before Save.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace renamedelete {

using parloratest::ParloraRunner;
using parloratest::RunResult;

// The translations of an entry dialog's text ("[10|1.2. ][11|house], ..."), in order.
std::vector<std::string> ShownTranslations(const std::string& entryText) {
  static const std::regex kTranslation(R"(\[\d+\|\d+\.\d+\. \]\[\d+\|([^\]]*)\])");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(entryText.begin(), entryText.end(), kTranslation);
       it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

// The translations `look` prints ("  «house» Substantiv"), in order.
std::vector<std::string> LookedUpTranslations(const std::string& look) {
  static const std::regex kTranslation("\xC2\xAB([^\xC2]*)\xC2\xBB");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(look.begin(), look.end(), kTranslation);
       it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

// The last entry text the dialog showed before Save.
std::string LastShownBeforeSave(const std::string& out) {
  const std::size_t saved = out.find("Saved.");
  const std::string before = out.substr(0, saved);
  const std::size_t at = before.rfind("entry text of 433");
  return at == std::string::npos ? std::string() : before.substr(at);
}

struct Deletion {
  const char* name;
  const char* script;  // answers the entry dialog of "Haus" as stored in the user dictionary
  std::vector<std::string> left;
};

struct Rename {
  const char* name;
  bool headwordExists;  // "Heim" is already in the user dictionary
};

TEST(ParloraRenameAfterDelete, WhatWasDeletedStaysDeletedOnScreenAndInTheDictionary) {
  // "Haus" as copied: 1. building, house (field 2); 2. household (field 18), family (23).
  const std::vector<Deletion> deletions = {
      {"a stored sense", "field 433 15\nclick 306\nyes\n", {"building", "house"}},
      // A new proper-name sense "home" (field 28), deleted again.
      {"a new sense",
       "click 304\ntype 1449 home\nclick 1\nfield 433 28\nclick 306\nyes\n",
       {"building", "house", "household", "family"}},
      {"a translation", "field 433 23\nclick 307\nyes\n", {"building", "house", "household"}},
  };
  const std::vector<Rename> renames = {{"a new headword", false}, {"an existing headword", true}};
  for (const Deletion& deletion : deletions) {
    for (const Rename& rename : renames) {
      SCOPED_TRACE(std::string("delete ") + deletion.name + ", rename onto " + rename.name);
      const ParloraRunner parlora;
      ASSERT_EQ(parlora.Run({"edit", "Haus"}, "yes\nclick 1\nyes\n").status, 0);
      if (rename.headwordExists) {
        ASSERT_EQ(parlora
                      .Run({"lookup"},
                           "type 1322 Heim\nwait 100\nclick 304\ncheck 1325 on\ntype 1449 "
                           "hostel\nclick 1\nclick 1\nclose\n")
                      .status,
                  0);
        ASSERT_EQ(LookedUpTranslations(parlora.Run({"look", "Heim"}).out),
                  std::vector<std::string>{"hostel"});
      }
      // Renaming onto a stored headword asks whether to go on (yes: it is overwritten).
      const std::string renameScript = std::string("edit 433 1\ntype 1415 Heim\nclick 1\n") +
                                       (rename.headwordExists ? "yes\n" : "");
      const RunResult run =
          parlora.Run({"--player", "edit", "Haus"},
                      std::string(deletion.script) + renameScript + "click 1\nyes\n");
      ASSERT_EQ(run.status, 0) << run.err;
      ASSERT_NE(run.out.find("Saved."), std::string::npos) << run.out;
      const std::string shown = LastShownBeforeSave(run.out);
      ASSERT_NE(shown.find("[1|Heim]"), std::string::npos) << run.out;
      EXPECT_EQ(ShownTranslations(shown), deletion.left) << shown;
      const RunResult look = parlora.Run({"look", "Heim"});
      EXPECT_EQ(LookedUpTranslations(look.out), deletion.left) << look.out;
    }
  }
}

}  // namespace renamedelete
