// German verbs through the edit road: the verb dialogs on entries copied from the demo
// dictionary and on verbs made with New in the look-up window, saved, and read back by the
// next run as they were confirmed.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

// The number of the first field of the entry text whose text begins as `pattern` says
// ("[N|(" for the conjugation, "Syntax: [N|" for the complements); -1 when none.
int FieldNumber(const std::string& out, const char* pattern) {
  std::smatch match;
  if (!std::regex_search(out, match, std::regex(pattern))) return -1;
  return std::stoi(match[1]);
}

const char kConjugationField[] = R"(\[(\d+)\|\()";
const char kComplementsField[] = R"(Syntax: \[(\d+)\|)";

// The sense blocks of `look` for one dictionary, without the dictionary's name, in order.
std::vector<std::string> SensesOf(const std::string& look, const std::string& dictionary) {
  std::vector<std::string> out;
  const std::string mark = " W\xC3\xB6rterbuch: " + dictionary;
  std::size_t at = look.find('\n');  // past the headword line
  while (at != std::string::npos && at + 1 < look.size()) {
    const std::size_t end = look.find("\n\n", at + 1);
    std::string block = look.substr(at + 1, end == std::string::npos ? end : end - at - 1);
    at = end == std::string::npos ? end : end + 1;
    const std::size_t named = block.find(mark);
    if (named == std::string::npos) continue;
    block.erase(named, mark.size());
    while (!block.empty() && block.back() == '\n') block.pop_back();
    out.push_back(block);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class ParloraGermanVerbEdit : public ::testing::Test {
 protected:
  // Copies the demo entry into the user dictionary, double-clicks the field the pattern
  // finds, answers the dialog with `dialog` and saves (yes to a question before the save).
  RunResult EditField(const char* word, const char* fieldPattern, const std::string& dialog,
                      bool extended = false, bool copy = true) {
    std::vector<std::string> args = {"edit", word};
    if (extended) args.push_back("--extended");
    const std::string answer = copy ? "yes\n" : "";
    const RunResult look = parlora->Run(args, answer + "escape\n");
    const int field = FieldNumber(look.out, fieldPattern);
    EXPECT_GT(field, 0) << look.out;
    return parlora->Run(
        args, answer + "edit 433 " + std::to_string(field) + "\n" + dialog + "click 1\nyes\n");
  }

  // Makes a verb with New in the look-up window and saves it.
  void NewVerb(const char* word, const char* translation) {
    const RunResult run =
        parlora->Run({"lookup"}, std::string("type 1322 ") + word +
                                     "\nwait 100\nclick 304\ncheck 1326 on\ntype 1449 " +
                                     translation + "\nclick 1\nclick 1\nclose\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.out.find("dialog 433"), std::string::npos) << run.out;
  }

  std::string Look(const char* word) const { return parlora->Run({"look", word}).out; }

  // A fresh user folder: no entry of the user dictionary yet.
  void Fresh() { parlora = std::make_unique<ParloraRunner>(); }

  std::unique_ptr<ParloraRunner> parlora = std::make_unique<ParloraRunner>();
};

TEST_F(ParloraGermanVerbEdit, AnUntouchedOkInEitherVerbDialogChangesNothing) {
  // A dative "sich", a "sich" with a preposition, a prepositional object, a separable verb
  // with one, and a strong verb with an inseparable prefix.
  for (const char* word : {"leisten", "freuen", "glauben", "teilnehmen", "verstehen"}) {
    for (const bool extended : {false, true}) {
      SCOPED_TRACE(std::string(word) + (extended ? " extended" : ""));
      Fresh();
      const RunResult run =
          EditField(word, extended ? kComplementsField : kConjugationField, "click 1\n", extended);
      ASSERT_EQ(run.status, 0) << run.err;
      ASSERT_NE(run.out.find(extended ? "dialog 458" : "dialog 451"), std::string::npos) << run.out;
      ASSERT_NE(run.out.find("Saved."), std::string::npos) << run.out;
      const std::string look = Look(word);
      EXPECT_EQ(SensesOf(look, "user.lxd"), SensesOf(look, "de-en.lxd")) << look;
      ASSERT_FALSE(SensesOf(look, "user.lxd").empty()) << look;
    }
  }
}

TEST_F(ParloraGermanVerbEdit, ADativeSichStaysDativeThroughBothDialogs) {
  ASSERT_EQ(EditField("leisten", kConjugationField, "click 1\n").status, 0);
  // Stored and read again, the complement dialog shows "sich" in the dative row and the
  // object in the accusative row.
  const RunResult run = EditField("leisten", kComplementsField, "", true, false);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t dialog = run.out.find("dialog 458");
  ASSERT_NE(dialog, std::string::npos) << run.out;
  const std::string rows = run.out.substr(dialog, run.out.find("dialog 458>", dialog) - dialog);
  EXPECT_NE(rows.find("1387 check \"A&kkusativobjekt\" checked"), std::string::npos) << rows;
  EXPECT_NE(rows.find("1384 combo \"jemanden/etwas\""), std::string::npos) << rows;
  EXPECT_NE(rows.find("1388 check \"&Dativobjekt\" checked"), std::string::npos) << rows;
  EXPECT_NE(rows.find("1383 combo \"sich\""), std::string::npos) << rows;
  const std::string look = Look("leisten");
  EXPECT_EQ(SensesOf(look, "user.lxd"), SensesOf(look, "de-en.lxd")) << look;
}

TEST_F(ParloraGermanVerbEdit, TheComplementDialogsFormCaptionsFollowTheSichChoice) {
  const RunResult run =
      EditField("anrufen", kComplementsField, "select 1384 1\nshow\nclick 2\n", true);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t shown = run.out.find("dialog 458> dialog 458");
  ASSERT_NE(shown, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1369 radio \"Sie rufen sich an (angerufen)\"", shown), std::string::npos)
      << run.out.substr(shown);
}

TEST_F(ParloraGermanVerbEdit, ANewVerbKeepsItsFormsThroughSaveAndReload) {
  NewVerb("umfahren", "bypass");
  EXPECT_NE(Look("umfahren").find("umfahren Verb irr (fuhr um, hat umgefahren)"), std::string::npos)
      << Look("umfahren");

  // The prefix attached without "ge" (1370): strong, "irr" after the reload too.
  ASSERT_EQ(
      EditField("umfahren", kConjugationField, "check 1370 on\nclick 1\n", false, false).status, 0);
  EXPECT_NE(Look("umfahren").find("umfahren Verb irr (umfuhr, hat umfahren)"), std::string::npos)
      << Look("umfahren");

  // "ge" in front of the whole verb (1371): weak, read back as confirmed and opening on 1371.
  const RunResult third =
      EditField("umfahren", kConjugationField, "check 1371 on\nclick 1\n", false, false);
  ASSERT_EQ(third.status, 0) << third.err;
  EXPECT_NE(third.out.find("1371 radio \"Sie umfahren (geumfahrt)\""), std::string::npos)
      << third.out;
  EXPECT_NE(Look("umfahren").find("umfahren Verb (umfahrte, hat geumfahrt)"), std::string::npos)
      << Look("umfahren");
  const RunResult reopened = parlora->Run({"edit", "umfahren"}, "edit 433 3\nclick 2\nescape\n");
  const std::size_t dialog = reopened.out.find("dialog 451");
  ASSERT_NE(dialog, std::string::npos) << reopened.out;
  EXPECT_NE(reopened.out.find("1371 radio \"Sie umfahren (geumfahrt)\" checked", dialog),
            std::string::npos)
      << reopened.out;
  EXPECT_NE(reopened.out.find("1394 radio \"Sie ha&ben geumfahrt\"", dialog), std::string::npos)
      << reopened.out;
}

TEST_F(ParloraGermanVerbEdit, AWeakFormChosenStaysWeakThroughUntouchedOksInBothDialogs) {
  NewVerb("bewegen", "move");
  ASSERT_EQ(
      EditField("bewegen", kConjugationField, "check 1373 on\nclick 1\n", false, false).status, 0);
  const char* weak = "bewegen Verb (bewegte, hat bewegt)";
  ASSERT_NE(Look("bewegen").find(weak), std::string::npos) << Look("bewegen");
  for (const bool extended : {false, true}) {
    const RunResult run = EditField("bewegen", extended ? kComplementsField : kConjugationField,
                                    "click 1\n", extended, false);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("1373 radio \"Sie bewegen (bewegt)\" checked"), std::string::npos)
        << run.out;
    EXPECT_NE(Look("bewegen").find(weak), std::string::npos) << extended << Look("bewegen");
  }
}

TEST_F(ParloraGermanVerbEdit, NewStrongVerbsWithAPrefixStayIrregular) {
  struct Case {
    const char* word;
    const char* line;
  };
  for (const Case& c : {Case{"bekommen", "bekommen Verb irr (bekam, hat bekommen)"},
                        Case{"erhalten", "erhalten Verb irr (erhielt, hat erhalten)"}}) {
    Fresh();
    NewVerb(c.word, "get");
    EXPECT_NE(Look(c.word).find(c.line), std::string::npos) << Look(c.word);
  }
}

}  // namespace

namespace {

// The captions of the word-form choices the verb dialog shows (hidden ones left out), as the
// player printed the dialog first.
std::vector<std::string> ShownFormChoices(const std::string& out) {
  std::vector<std::string> captions;
  const std::size_t from = out.find("dialog 451 ");
  if (from == std::string::npos) return captions;
  const std::regex choice(R"re(^  13(69|70|71|72|73) radio "([^"]*)"(.*)$)re");
  std::istringstream lines(out.substr(from));
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line) && line.rfind("  ", 0) == 0) {
    std::smatch match;
    if (std::regex_match(line, match, choice) && match[3].str().find("hidden") == std::string::npos)
      captions.push_back(match[2]);
  }
  return captions;
}

// The verb dialog shows each word-form choice once: a verb without prefixes reads the same in
// every variant, and the variants that can not be taken and repeat one shown are hidden; the
// checked one always shows.
TEST(ParloraGermanVerbDialog, TheWordFormChoicesShowNoCaptionTwice) {
  for (const char* verb : {"fahren", "geben", "gehen"}) {
    SCOPED_TRACE(verb);
    const ParloraRunner parlora;
    const RunResult run = parlora.Run({"edit", verb}, "yes\nedit 433 3\nescape\nescape\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> shown = ShownFormChoices(run.out);
    ASSERT_FALSE(shown.empty()) << run.out;
    EXPECT_NE(run.out.find(" disabled checked"), std::string::npos) << run.out;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end()) << run.out;
  }
}

}  // namespace
