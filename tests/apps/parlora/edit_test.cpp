// parlora edit with a file of answers: the message box that offers to copy an entry of the
// demo dictionary, the Edit Dictionary Entry dialog at the terminal (its entry text with
// field numbers, fields clicked and edited by number), a wrong answer asked again, the save
// in a transaction of the user dictionary, and what the next run finds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parlorarun.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

// The German interface asks in German, as its buttons are.
constexpr char kCopyQuestion[] = "\"Haus\" steht nur im Demo-W\xC3\xB6rterbuch";

// The entry text the dialog showed when it opened.
std::string EntryTextAtOpening(const std::string& out) {
  const std::size_t from = out.find("entry text of 433");
  if (from == std::string::npos) return "";
  return out.substr(from, out.find("dialog 433>", from) - from);
}

// The German interface: the entry dialog is 433, its rich-text control too.
std::vector<std::string> Edit(const char* word) { return {"--ui", "de", "edit", word}; }

TEST(ParloraEditCommand, CopiesTheEntryAddsATranslationSavesItAndTheNextRunEditsTheCopy) {
  const ParloraRunner parlora;
  // A wrong answer to the box and a field that does not exist are reported and asked again.
  // Field 2 is the number of sense 1; Add Translation opens the translation dialog (432).
  const RunResult run = parlora.Run(Edit("Haus"),
                                    "maybe\nyes\nfield 433 99\nfield 433 2\nclick 305\n"
                                    "type 1449 Heim\nclick 1\nclick 1\nyes\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find(kCopyQuestion), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("buttons: 1 yes, 2 no"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("answer> ! "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("! control 433 has no field 99"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("entry text of 433 (fields as [N|text]):"), std::string::npos);
  EXPECT_NE(run.out.find("[3|"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("dialog 432 \"\xC3\x9C"
                         "bersetzung und Sachgebiete\""),
            std::string::npos)
      << run.out;
  const std::size_t saved = run.out.find("Saved. Your dictionary now holds:");
  ASSERT_NE(saved, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("translation: Heim", saved), std::string::npos) << run.out;

  // The copy is in the user dictionary now: no question, and leaving saves nothing.
  const RunResult again = parlora.Run(Edit("Haus"), "escape\n");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out.find(kCopyQuestion), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("Editing \"Haus\" in your dictionary."), std::string::npos);
  EXPECT_NE(again.out.find("|Heim]"), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("Nothing saved."), std::string::npos);
}

TEST(ParloraEditCommand, CancelAfterChangesLeavesTheDictionaryAsItWas) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run(Edit("Haus"), "yes\nclick 1\n").status, 0);
  // Translation 1.1 (field 4) deleted with the Delete key, then Cancel.
  const RunResult run = parlora.Run(Edit("Haus"), "field 433 4\nkey 433 delete\nyes\nclick 2\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Nothing saved."), std::string::npos) << run.out;
  const RunResult again = parlora.Run(Edit("Haus"), "escape\n");
  EXPECT_EQ(EntryTextAtOpening(again.out), EntryTextAtOpening(run.out));
  EXPECT_NE(EntryTextAtOpening(run.out), "");
}

TEST(ParloraEditCommand, QuittingTakesTheCopyBack) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run(Edit("Haus"), "yes\nescape\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Nothing saved."), std::string::npos) << run.out;
  // The transaction was aborted: the user dictionary still lacks the entry.
  const RunResult again = parlora.Run(Edit("Haus"), "no\n");
  EXPECT_NE(again.out.find(kCopyQuestion), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("\"Haus\" stays as it is."), std::string::npos) << again.out;
}

TEST(ParloraEditCommand, TheEndOfTheInputCancelsTheBoxAndChangesNothing) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"edit", "Haus"}, "");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("(end of input"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"Haus\" stays as it is."), std::string::npos) << run.out;
}

TEST(ParloraEditCommand, AWordNoDictionaryHoldsFails) {
  const ParloraRunner parlora;
  const RunResult run = parlora.Run({"edit", "Gibtsnicht"}, "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.rfind("parlora: no dictionary holds \"Gibtsnicht\"", 0), 0u) << run.err;
  // ... and says where a new word is made.
  EXPECT_NE(run.err.find("parlora: to make \"Gibtsnicht\" a new word: parlora lookup "
                         "\"Gibtsnicht\" and New (Alt+N)\n"),
            std::string::npos)
      << run.err;
  const RunResult help = parlora.Run({"edit", "--help"});
  EXPECT_NE(help.out.find("a new word is made in the look-up window"), std::string::npos)
      << help.out;
}

}  // namespace

namespace {

// Another session that reads the entry inside a transaction holds its lock until it ends.
TEST(ParloraEditCommand, AnEntryAnotherSessionEditsIsReportedAsLocked) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run(Edit("Haus"), "yes\nclick 1\n").status, 0);

  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  const std::string user = parlora.Path("user.lxd");
  ASSERT_EQ(LexAttachDictionary(other, LEX_DICT_ACTIVE, user.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(DictBeginTransaction(other, LEX_DICT_ACTIVE), 0);
  char index[LEX_MAX_INDEX] = {};
  char headword[LEX_MAX_HEADWORD] = {};
  ASSERT_EQ(DictGetLemmaIndexes(other, LEX_DICT_ACTIVE, "Haus", LEX_MODE_EXACT, index, headword),
            0);

  const RunResult run = parlora.Run(Edit("Haus"), "click 1\n");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_EQ(run.err, "parlora: Haus is being edited by another user; try again when it is saved\n");

  DictAbortTransaction(other, LEX_DICT_ACTIVE);
  LexCloseSession(other);
  EXPECT_EQ(parlora.Run(Edit("Haus"), "escape\n").status, 0);
}

// A renamed entry deletes the old one before it is stored under the new headword; when that
// store fails and the person gives up, the dialog ends with Cancel, the transaction takes
// the deletion back and the run fails.
TEST(ParloraEditCommand, AFailedSaveOfARenamedEntryKeepsTheOldEntry) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run(Edit("Haus"), "yes\nclick 1\n").status, 0);

  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  const std::string user = parlora.Path("user.lxd");
  ASSERT_EQ(LexAttachDictionary(other, LEX_DICT_ACTIVE, user.c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(DictBeginTransaction(other, LEX_DICT_ACTIVE), 0);
  char index[LEX_MAX_INDEX] = {};
  char headword[LEX_MAX_HEADWORD] = {};
  DictGetLemmaIndexes(other, LEX_DICT_ACTIVE, "Heim", LEX_MODE_EXACT, index, headword);

  // The headword (field 1) becomes "Heim"; 318 asks about the translations without subject
  // areas; the store under "Heim", which the other session holds, is refused as being
  // edited by another user, and the retry question is cancelled.
  const RunResult run =
      parlora.Run(Edit("Haus"), "edit 433 1\ntype 1415 Heim\nclick 1\nclick 1\nyes\ncancel\n");
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find("von einem anderen Anwender bearbeitet"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Fehler beim Speichern des Eintrags"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Nothing saved."), std::string::npos) << run.out;

  DictAbortTransaction(other, LEX_DICT_ACTIVE);
  LexCloseSession(other);
  const RunResult again = parlora.Run(Edit("Haus"), "escape\n");
  EXPECT_EQ(again.out.find(kCopyQuestion), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("[1|Haus]"), std::string::npos) << again.out;
}

}  // namespace

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Once an entry stands in both dictionaries, look names the dictionary of each sense; with
// one dictionary answering it names none.
TEST(ParloraEditCommand, ACopiedEntryShowsWhichDictionaryEachSenseComesFrom) {
  const ParloraRunner parlora;
  const RunResult before = parlora.Run({"look", "Haus"});
  EXPECT_EQ(Count(before.out, "Wörterbuch: "), 0) << before.out;
  ASSERT_EQ(parlora.Run({"edit", "Haus"}, "yes\nclick 1\n").status, 0);
  const RunResult after = parlora.Run({"look", "Haus"});
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(Count(after.out, "Beschreibung: Gebäude Wörterbuch: user.lxd\n"), 1) << after.out;
  EXPECT_EQ(Count(after.out, "Beschreibung: Familie Wörterbuch: user.lxd\n"), 1) << after.out;
  EXPECT_EQ(Count(after.out, "Beschreibung: Gebäude Wörterbuch: de-en.lxd\n"), 1) << after.out;
  EXPECT_EQ(Count(after.out, "Beschreibung: Familie Wörterbuch: de-en.lxd\n"), 1) << after.out;
  // In English the label is English; the names stay the files' names.
  EXPECT_EQ(Count(parlora.Run({"--ui", "en", "look", "Haus"}).out, "Dictionary: user.lxd"), 2);
}

}  // namespace

namespace {

// The inflection field of an English translation (7 in the plain view, 9 in extended
// coding), edited from the entry dialog, opens the forms dialog, and in extended coding the
// complement dialog of the transfer.
TEST(ParloraEditCommand, ExtendedCodingReachesTheComplementDialog) {
  const parloratest::ParloraRunner parlora;
  const parloratest::RunResult plain = parlora.Run(
      {"--ui", "en", "edit", "Haus"}, "yes\nfield 10433 7\nclick 303\nclick 1\nescape\n");
  EXPECT_EQ(plain.status, 0) << plain.err;
  // The English interface asks in English.
  EXPECT_NE(plain.out.find("\"Haus\" is only in the demo dictionary"), std::string::npos)
      << plain.out;
  EXPECT_NE(plain.out.find("dialog 10447 \"English Nouns\""), std::string::npos) << plain.out;

  const parloratest::RunResult extended =
      parlora.Run({"--ui", "en", "edit", "Haus", "--extended"},
                  "yes\nfield 10433 9\nclick 303\nclick 1\nescape\n");
  EXPECT_EQ(extended.status, 0) << extended.err;
  EXPECT_NE(extended.out.find("dialog 10474 \"English Nouns: Transfer From German\""),
            std::string::npos)
      << extended.out;
  EXPECT_NE(extended.out.find("back in dialog 10433"), std::string::npos) << extended.out;
}

}  // namespace

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

// What the dialog showed after "Saved.": the stored entry read back.
std::string AfterSave(const RunResult& run) {
  const std::size_t saved = run.out.find("Saved. Your dictionary now holds:");
  return saved == std::string::npos ? "" : run.out.substr(saved);
}

// A numbered headword shows as "Haus <num1>" and is stored as "Haus num1": OK on the
// headword dialog as it opened changes nothing, and the next run finds the entry again.
TEST(ParloraEditDialogs, ANumberedHeadwordSurvivesAnUntouchedHeadwordDialog) {
  const ParloraRunner parlora;
  ASSERT_EQ(
      parlora.Run(Edit("Haus"), "yes\nedit 433 1\ntype 1415 Haus num1\nclick 1\nclick 1\nyes\n")
          .status,
      0);
  const RunResult run = parlora.Run(Edit("Haus num1"), "edit 433 1\nclick 1\nclick 1\nyes\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("1415 edit \"Haus <num1>\""), std::string::npos) << run.out;
  EXPECT_NE(AfterSave(run).find("headword: Haus <num1>"), std::string::npos) << run.out;

  const RunResult list = parlora.Run({"list", "Haus", "--count", "2"});
  EXPECT_EQ(list.out, "Haus\nHaus num1\n") << list.err;
  const RunResult shown = parlora.Run({"look", "Haus <num1>"});
  EXPECT_EQ(shown.status, 1) << shown.out;
}

// Renamed onto a headword of your dictionary, after Yes to "the existing entry is
// overwritten", the entry holds the renamed senses only.
TEST(ParloraEditDialogs, RenamingOntoAnExistingHeadwordOverwritesIt) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run(Edit("Garten"), "yes\nclick 1\n").status, 0);
  const RunResult run =
      parlora.Run(Edit("Haus"), "yes\nedit 433 1\ntype 1415 Garten\nclick 1\nyes\nclick 1\nyes\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("wird der existierende Eintrag \xC3\xBC"
                         "berschrieben"),
            std::string::npos)
      << run.out;
  const std::string saved = AfterSave(run);
  EXPECT_NE(saved.find("headword: Garten"), std::string::npos) << run.out;
  EXPECT_NE(saved.find("translation: house"), std::string::npos) << run.out;
  EXPECT_EQ(saved.find("garden"), std::string::npos) << run.out;
  EXPECT_EQ(saved.find("yard"), std::string::npos) << run.out;
}

// A translation edited in the first sense leaves that sense first.
TEST(ParloraEditDialogs, AnEditedSenseStaysWhereItWas) {
  const ParloraRunner parlora;
  // Field 11 is the translation "house" of sense 1 (Gebäude).
  const RunResult run =
      parlora.Run(Edit("Haus"), "yes\nedit 433 11\ntype 1449 home\nclick 1\nclick 1\nyes\n");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string saved = AfterSave(run);
  const std::size_t building = saved.find("description: Geb\xC3\xA4ude");
  const std::size_t family = saved.find("description: Familie");
  ASSERT_NE(building, std::string::npos) << run.out;
  ASSERT_NE(family, std::string::npos) << run.out;
  EXPECT_LT(building, family) << saved;
  EXPECT_LT(saved.find("translation: home"), family) << saved;
}

}  // namespace
