// Entries made with New in the look-up window of an English-German, German-French or
// French-English dictionary, edited in their dialogs and saved, read back by the next run
// exactly as they were confirmed; an untouched save changes nothing; a deleted entry leaves
// no headword behind.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The number of the entry text's first field that `pattern` finds ("(\d+)" marks it).
std::string FieldNumber(const std::string& out, const std::string& pattern) {
  std::smatch match;
  if (!std::regex_search(out, match, std::regex(pattern))) return "0";
  return match[1];
}

// The controls of the last showing of a dialog in a run's output.
std::string LastShown(const std::string& out, const std::string& dialog) {
  const std::size_t at = out.rfind("> dialog " + dialog + " ");
  return at == std::string::npos ? std::string() : out.substr(at, out.find("\n  1 ", at) - at);
}

class ParloraEditReadBack : public ::testing::Test {
 protected:
  // A dictionary of the pair, with the interface language ui ("" for German).
  void Use(const std::string& pair, const std::string& ui) {
    pair_ = pair;
    ui_ = ui;
    entryDialog_ = ui == "en" ? "10433" : "433";
  }
  RunResult Parlora(std::vector<std::string> args, const std::string& input = "") const {
    std::vector<std::string> all = {"--pair", pair_};
    if (!ui_.empty()) all.insert(all.end(), {"--ui", ui_});
    all.insert(all.end(), args.begin(), args.end());
    return parlora.Run(all, input);
  }
  // A new entry: its part of speech chosen by the radio button `kind`, saved.
  void New(const std::string& word, const char* kind, const std::string& translation) {
    const RunResult run =
        Parlora({"lookup"}, "type 1322 " + word + "\nwait 100\nclick 304\ncheck " + kind +
                                " on\ntype 1449 " + translation + "\nclick 1\nclick 1\nclose\n");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(Has(run.out, "dialog " + entryDialog_)) << run.out;
  }
  // Opens the entry, double-clicks the field that `pattern` finds, answers its dialog with
  // `dialog` and then the entry dialog with `after` (saving by default).
  RunResult EditField(const std::string& word, const std::string& pattern,
                      const std::string& dialog, const std::string& after = "click 1\n") const {
    const RunResult look = Parlora({"edit", word, "--extended"}, "escape\n");
    const std::string field = FieldNumber(look.out, pattern);
    EXPECT_NE(field, "0") << look.out;
    return Parlora({"edit", word, "--extended"},
                   "edit " + entryDialog_ + " " + field + "\n" + dialog + after);
  }
  // The dialog of the field as it opens, cancelled.
  std::string Reopened(const std::string& word, const std::string& pattern,
                       const std::string& dialog) const {
    return LastShown(EditField(word, pattern, "show\nclick 2\n", "escape\n").out, dialog);
  }
  RunResult SaveUntouched(const std::string& word) const {
    const RunResult run = Parlora({"edit", word}, "click 1\n");
    EXPECT_TRUE(Has(run.out, "Saved.")) << run.out;
    return run;
  }

  const ParloraRunner parlora;
  std::string pair_ = "de-en";
  std::string ui_;
  std::string entryDialog_ = "433";
};

const char kNoun[] = "1325";
const char kVerb[] = "1326";
const char kAdjective[] = "1327";
// The English noun's plural in the entry text.
const char kPluralField[] = R"(\[(\d+)\|pl\.: )";

TEST_F(ParloraEditReadBack, AnIrregularPluralSurvivesSavesAndItsDeletionLeavesNoHeadword) {
  Use("en-de", "en");
  New("mouse", kNoun, "Maus");
  ASSERT_EQ(EditField("mouse", kPluralField, "type 1399 mice\nclick 1\n").status, 0);
  for (int save = 0; save < 3; ++save) {
    SCOPED_TRACE("untouched saves: " + std::to_string(save));
    EXPECT_TRUE(Has(Parlora({"look", "mouse"}).out, "mouse noun pl.: mice"))
        << Parlora({"look", "mouse"}).out;
    EXPECT_TRUE(Has(Reopened("mouse", kPluralField, "10461"), "1399 edit \"mice\""))
        << Reopened("mouse", kPluralField, "10461");
    SaveUntouched("mouse");
  }
  New("house", kNoun, "Haus");
  const RunResult removed = Parlora({"edit", "mouse"}, "click 308\nyes\n");
  EXPECT_TRUE(Has(removed.out, "no longer holds \"mouse\"")) << removed.out;
  EXPECT_EQ(Parlora({"look", "mouse"}).status, 1);
  const RunResult list = Parlora({"list", "a", "--count", "10"});
  EXPECT_EQ(list.out, "house\n") << list.out;
  const RunResult xml = Parlora({"export", "--xml", parlora.Path("all.xml")});
  EXPECT_EQ(xml.status, 0) << xml.err;
}

// A headword whose index names only a plural part that is gone, as an older deletion left
// it: written with SQLite itself.
TEST_F(ParloraEditReadBack, AGhostHeadwordIsRepairedByTheNextSaveOfThatHeadword) {
  Use("en-de", "en");
  New("house", kNoun, "Haus");
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(parlora.Path("user.lxd"),
                                              "INSERT INTO lemma(headword, idx) VALUES('mouse', "
                                              "CAST('mice' || char(1) || '99999' AS BLOB))"),
            "");
  const RunResult before = Parlora({"export", "--xml", parlora.Path("before.xml")});
  EXPECT_EQ(before.status, 1) << before.err;

  // The save drops the stale entry, so the plural stays with its noun through the next one.
  New("mouse", kNoun, "Maus");
  ASSERT_EQ(EditField("mouse", kPluralField, "type 1399 mice\nclick 1\n").status, 0);
  SaveUntouched("mouse");
  EXPECT_TRUE(Has(Parlora({"look", "mouse"}).out, "mouse noun pl.: mice"))
      << Parlora({"look", "mouse"}).out;
  const RunResult xml = Parlora({"export", "--xml", parlora.Path("all.xml")});
  EXPECT_EQ(xml.status, 0) << xml.err;
  const std::string all = ReadFile(parlora.Path("all.xml"));
  EXPECT_TRUE(Has(all, "<sourcelemma>mouse</sourcelemma>")) << all;
  EXPECT_TRUE(Has(all, "<sourcelemma>house</sourcelemma>")) << all;
}

TEST_F(ParloraEditReadBack, EtreOfAFrenchTranslationVerbIsReadBackAndKept) {
  Use("de-fr", "");
  New("kommen", kVerb, "venir");
  const char syntax[] = R"(\[(\d+)\|tr venir)";
  ASSERT_EQ(EditField("kommen", syntax, "check 1395 on\nclick 1\n").status, 0);
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE("untouched OK and save: " + std::to_string(save));
    const std::string dialog = Reopened("kommen", syntax, "105");
    EXPECT_TRUE(Has(dialog, "1395 radio \"Il est venu\" checked")) << dialog;
    ASSERT_EQ(EditField("kommen", syntax, "click 1\n").status, 0);
  }
}

TEST_F(ParloraEditReadBack, AFrenchAdjectivesPluralInXReadsBackAsTyped) {
  Use("fr-en", "");
  New("beau", kAdjective, "beautiful");
  const char forms[] = R"(\[(\d+)\|steht hinter)";
  ASSERT_EQ(EditField("beau", forms, "type 1399 beaux\nclick 1\n").status, 0);
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE("untouched OK and save: " + std::to_string(save));
    const std::string dialog = Reopened("beau", forms, "106");
    EXPECT_TRUE(Has(dialog, "1399 edit \"beaux\"")) << dialog;
    EXPECT_TRUE(Has(dialog, "1519 edit \"belle\"")) << dialog;
    ASSERT_EQ(EditField("beau", forms, "click 1\n").status, 0);
  }
}

TEST_F(ParloraEditReadBack, AFrenchTranslationAdjectivesPluralInXReadsBackAsTyped) {
  Use("de-fr", "");
  New("sch\xC3\xB6n", kAdjective, "beau");
  const char forms[] = R"(\[(\d+)\|steht hinter)";
  ASSERT_EQ(EditField("sch\xC3\xB6n", forms, "type 1399 beaux\nclick 1\n").status, 0);
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE("untouched OK and save: " + std::to_string(save));
    const std::string dialog = Reopened("sch\xC3\xB6n", forms, "890");
    EXPECT_TRUE(Has(dialog, "1399 edit \"beaux\"")) << dialog;
    ASSERT_EQ(EditField("sch\xC3\xB6n", forms, "click 1\n").status, 0);
  }
}

TEST_F(ParloraEditReadBack, AGermanTranslationVerbKeepsItsIrr) {
  Use("en-de", "en");
  New("run", kVerb, "rennen");
  for (int save = 0; save < 2; ++save) {
    SCOPED_TRACE("untouched saves: " + std::to_string(save));
    const RunResult shown = Parlora({"edit", "run"}, "escape\n");
    EXPECT_TRUE(Has(shown.out, "rennen], irr [")) << shown.out;
    EXPECT_TRUE(Has(Parlora({"look", "run"}).out, "\xC2\xABrennen\xC2\xBB verb irr (rannte,"))
        << Parlora({"look", "run"}).out;
    SaveUntouched("run");
  }
}

TEST_F(ParloraEditReadBack, ATranslationVerbShowsItsWordsNotItsNotation) {
  Use("en-de", "en");
  // A reflexive verb is stored as "refl(A3:A2:A6) :: 'be'+wk('eil')", a weak one as
  // "wk('mach')".
  for (const auto& [word, translation] :
       {std::pair{"hurry", "sich beeilen"}, std::pair{"make", "machen"}}) {
    New(word, kVerb, translation);
    for (int save = 0; save < 2; ++save) {
      SCOPED_TRACE(std::string(word) + ", untouched saves: " + std::to_string(save));
      const RunResult look = Parlora({"look", word});
      EXPECT_TRUE(Has(look.out, std::string("\xC2\xAB") + translation + "\xC2\xBB")) << look.out;
      const RunResult xml = Parlora({"xml", word});
      EXPECT_TRUE(Has(xml.out, std::string("<targetlemma>") + translation + "</targetlemma>"))
          << xml.out;
      EXPECT_FALSE(Has(look.out + xml.out, "refl(") || Has(look.out + xml.out, "wk("))
          << look.out << xml.out;
      SaveUntouched(word);
    }
  }
}

// An untouched save writes the entry as it was, under the same numbers: two exports of the
// whole dictionary around it are the same bytes.
TEST_F(ParloraEditReadBack, AnUntouchedSaveLeavesTheExportAsItWas) {
  Use("en-de", "en");
  New("mouse", kNoun, "Maus");
  New("house", kNoun, "Haus");
  ASSERT_EQ(Parlora({"export", "--xml", parlora.Path("before.xml")}).status, 0);
  SaveUntouched("mouse");
  SaveUntouched("house");
  ASSERT_EQ(Parlora({"export", "--xml", parlora.Path("after.xml")}).status, 0);
  const std::string before = ReadFile(parlora.Path("before.xml"));
  EXPECT_TRUE(Has(before, "<sense sid=\"")) << before;
  EXPECT_EQ(ReadFile(parlora.Path("after.xml")), before);
}

}  // namespace
