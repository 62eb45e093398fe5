// Edits read back exactly as the entry dialog showed them when they were confirmed: after the
// store, after the next run's reload, and after an untouched OK of the same dialog.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace confirmededits {

using parloratest::ParloraRunner;
using parloratest::RunResult;

// The entry text of the dialog after its last change: from the last "entry text of 433" on.
std::string LastEntryText(const std::string& out) {
  const std::size_t at = out.rfind("entry text of 433");
  return at == std::string::npos ? "" : out.substr(at, out.find("dialog 433>", at) - at);
}

TEST(ParloraConfirmedEdits, AnAddedComplementShowsItsTranslationsPrepositionBeforeTheSave) {
  const ParloraRunner parlora;
  // "helfen" + "bei (Dativ)" in the complement dialog (458), then saved.
  const RunResult run = parlora.Run({"edit", "helfen", "--extended"},
                                    "yes\nedit 433 4\ncheck 1389 on\nselect 1386 9\nclick 1\n"
                                    "show\nclick 1\nyes\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t shown = run.out.find("dialog 458> back in dialog 433");
  ASSERT_NE(shown, std::string::npos) << run.out;
  const std::size_t saved = run.out.find("Saved.", shown);
  const std::string confirmed = run.out.substr(shown, saved - shown);
  EXPECT_NE(confirmed.find("[8|tr help (s.o./s.th.) (at s.o./s.th.)]"), std::string::npos)
      << confirmed;
  const std::string look = parlora.Run({"look", "helfen"}).out;
  EXPECT_NE(look.find("\xC2\xABhelp\xC2\xBB Verb  transitiv  They (s.o./s.th.) (at s.o./s.th.)"),
            std::string::npos)
      << look;
  // Reloaded, the entry dialog shows what was confirmed, and an untouched OK of the
  // complement dialog keeps it.
  const RunResult again =
      parlora.Run({"edit", "helfen", "--extended"}, "edit 433 4\nclick 1\nclick 1\nyes\n");
  EXPECT_NE(again.out.find("[8|tr help (s.o./s.th.) (at s.o./s.th.)]"), std::string::npos)
      << again.out;
  EXPECT_NE(again.out.find("Saved."), std::string::npos) << again.out;
  EXPECT_EQ(parlora.Run({"look", "helfen"}).out, look);
}

TEST(ParloraConfirmedEdits, AFrenchPluralEqualToItsSingularStaysThroughAnUntouchedOk) {
  const ParloraRunner parlora;
  const std::string dictionary = parlora.Path("defr.lxd");
  const auto run = [&](std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), {"--user-dict", dictionary, "--pair", "de-fr"});
    return parlora.Run(args, input);
  };
  ASSERT_EQ(run({"lookup"},
                "type 1322 Held\nwait 100\nclick 304\ncheck 1325 on\ntype 1449 h\xC3\xA9ros\n"
                "click 1\nclick 1\nclose\n")
                .status,
            0);
  const char* line = "\xC2\xABh\xC3\xA9ros\xC2\xBB Substantiv le; Pl.: h\xC3\xA9ros";
  ASSERT_NE(run({"look", "Held"}, "").out.find(line), std::string::npos)
      << run({"look", "Held"}, "").out;
  // The translation's forms (field 7) in 550, OK untouched, saved.
  const RunResult edit = run({"edit", "Held"}, "edit 433 7\nclick 1\nclick 1\nyes\n");
  ASSERT_EQ(edit.status, 0) << edit.err;
  ASSERT_NE(edit.out.find("dialog 550"), std::string::npos) << edit.out;
  EXPECT_NE(edit.out.find("Saved."), std::string::npos) << edit.out;
  const std::string look = run({"look", "Held"}, "").out;
  EXPECT_NE(look.find(line), std::string::npos) << look;
  EXPECT_EQ(look.find("Sg. u. Pl."), std::string::npos) << look;
}

// A French translation keeps its verb as the infinitive: the Syntax line builds the
// infinitive from its stem, once, as the stored entry shows it.
TEST(ParloraConfirmedEdits, AFrenchTranslationVerbShowsItsInfinitiveOnce) {
  const ParloraRunner parlora;
  std::ofstream(parlora.Path("enfr.txt"), std::ios::binary) << "leave@@@partir@@@v\n";
  const std::string dictionary = parlora.Path("enfr");
  const RunResult imported = parlora.Run(
      {"--pair", "en-fr", "import", parlora.Path("enfr.txt"), "--dict", dictionary, "--run"});
  ASSERT_EQ(imported.status, 0) << imported.out << imported.err;
  const RunResult edit =
      parlora.Run({"--user-dict", dictionary, "--pair", "en-fr", "edit", "leave"}, "escape\n");
  ASSERT_EQ(edit.status, 0) << edit.err;
  EXPECT_NE(edit.out.find("partir (qqn/qch)"), std::string::npos) << edit.out;
  EXPECT_EQ(edit.out.find("partirir"), std::string::npos) << edit.out;
}

// A French translation verb of several words keeps every word, imported or changed in the
// entry dialog: the head rule takes the last word as the head, and the words before it are
// stored with it, not dropped.
TEST(ParloraConfirmedEdits, AFrenchTranslationOfSeveralWordsIsStoredWhole) {
  const ParloraRunner parlora;
  std::ofstream(parlora.Path("enfr.txt"), std::ios::binary)
      << "leave@@@partir@@@v\ngo@@@faire attention@@@v\n";
  const std::string dictionary = parlora.Path("enfr");
  ASSERT_EQ(parlora
                .Run({"--pair", "en-fr", "import", parlora.Path("enfr.txt"), "--dict", dictionary,
                      "--run"})
                .status,
            0);
  const auto run = [&](std::vector<std::string> args, const std::string& input = "") {
    args.insert(args.begin(), {"--user-dict", dictionary, "--pair", "en-fr"});
    return parlora.Run(args, input);
  };
  const struct {
    const char* typed;
    const char* stored;  // as the look shows it
  } cases[] = {
      {"partir vite", "\xC2\xABpartir vite\xC2\xBB Verb"},
      {"faire tr\xC3\xA8s attention",
       "\xC2\xAB"
       "faire tr\xC3\xA8s attention\xC2\xBB Verb"},
      {"quitter", "\xC2\xABquitter\xC2\xBB Verb"},
  };
  EXPECT_NE(run({"look", "go"})
                .out.find("\xC2\xAB"
                          "faire attention\xC2\xBB Verb"),
            std::string::npos)
      << run({"look", "go"}).out;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const RunResult edit = run({"edit", "leave"}, std::string("edit 433 6\ntype 1449 ") + c.typed +
                                                      "\nclick 1\nclick 1\nyes\n");
    ASSERT_EQ(edit.status, 0) << edit.out << edit.err;
    EXPECT_NE(edit.out.find("Saved."), std::string::npos) << edit.out;
    const std::string look = run({"look", "leave"}).out;
    EXPECT_NE(look.find(c.stored), std::string::npos) << look;
    // An untouched Save keeps what the first one stored.
    ASSERT_EQ(run({"edit", "leave"}, "click 1\nyes\n").status, 0);
    EXPECT_EQ(run({"look", "leave"}).out, look);
  }
  const std::string list = parlora.Path("w.txt");
  ASSERT_EQ(run({"export", "--wordlist", list}).status, 0);
  EXPECT_NE(parloratest::ReadFile(list).find("<TargetTerm>quitter<"), std::string::npos)
      << parloratest::ReadFile(list);
}

TEST(ParloraConfirmedEdits, ARenameBackToTheOwnHeadwordAsksNothing) {
  const ParloraRunner parlora;
  ASSERT_EQ(parlora.Run({"edit", "Haus"}, "yes\nclick 1\nyes\n").status, 0);
  const RunResult run = parlora.Run({"edit", "Haus"},
                                    "edit 433 1\ntype 1415 Hausboot\nclick 1\nedit 433 1\ntype "
                                    "1415 Haus\nclick 1\nclick 1\nyes\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find("existiert bereits"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Saved."), std::string::npos) << run.out;
  EXPECT_NE(parlora.Run({"look", "Haus"}).out.find("Haus Substantiv das"), std::string::npos);
}

TEST(ParloraConfirmedEdits, AnotherSentencePatternWarnsBeforeDroppingAPreposition) {
  const ParloraRunner parlora;
  // "glauben an": the dative pattern (1363) asks first; No keeps the dialog and the verb.
  const RunResult run = parlora.Run(
      {"edit", "glauben"}, "yes\nedit 433 3\ncheck 1363 on\nclick 1\nno\nclick 2\nescape\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("nicht alle Erg\xC3\xA4nzungen des Verbs"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Saved."), std::string::npos) << run.out;
}

TEST(ParloraConfirmedEdits, ANounsFrameIsShownOnce) {
  const ParloraRunner parlora;
  // "Haus" + "vor (Dativ)" in the noun dialog (460), then saved.
  const RunResult run = parlora.Run({"edit", "Haus", "--extended"},
                                    "yes\nedit 433 4\ncheck 1378 on\nselect 1379 37\nclick 1\n"
                                    "click 1\nyes\n");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_NE(run.out.find("[4|Haus (vor jdm./etw.)]"), std::string::npos) << run.out;
  const std::string look = parlora.Run({"look", "Haus"}).out;
  const std::size_t frame = look.find("(vor jdm./etw.)");
  ASSERT_NE(frame, std::string::npos) << look;
  EXPECT_EQ(look.find("(vor jdm./etw.)", frame + 1), std::string::npos) << look;
}

}  // namespace confirmededits

namespace confirmededits {

// A translation in an entry text: from its number field to the end of its syntax line.
std::string TranslationLine(const std::string& text, const std::string& number) {
  const std::size_t at = text.find("|" + number + " ]");
  if (at == std::string::npos) return "";
  const std::size_t syntax = text.find('\n', at);
  return text.substr(at, syntax == std::string::npos ? syntax : text.find('\n', syntax + 1) - at);
}

TEST(ParloraConfirmedEdits, AReflexiveTranslationShowsBeforeTheSaveWhatTheSaveStores) {
  const ParloraRunner parlora;
  const auto run = [&](std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), {"--user-dict", parlora.Path("ende.lxd"), "--pair", "en-de"});
    return parlora.Run(args, input);
  };
  ASSERT_EQ(run({"lookup"},
                "type 1322 hurry\nwait 100\nclick 304\ncheck 1326 on\ntype 1449 eilen\nclick "
                "1\nclick 1\nclose\n")
                .status,
            0);
  // Added in the translation dialog of sense 1 and saved.
  const RunResult added =
      run({"--player", "edit", "hurry"},
          "field 433 2\nclick 305\ntype 1449 sich beeilen\nclick 1\nclick 1\nyes\n");
  ASSERT_EQ(added.status, 0) << added.err;
  const std::size_t saved = added.out.find("Saved.");
  ASSERT_NE(saved, std::string::npos) << added.out;
  const std::string confirmed = TranslationLine(LastEntryText(added.out.substr(0, saved)), "1.2.");
  EXPECT_NE(confirmed.find("sich beeilen] [12|(beeilte sich, hat sich beeilt)]"), std::string::npos)
      << confirmed;
  const RunResult reloaded = run({"--player", "edit", "hurry"}, "escape\n");
  EXPECT_EQ(TranslationLine(LastEntryText(reloaded.out), "1.2."), confirmed) << reloaded.out;
  EXPECT_NE(run({"look", "hurry"}, "")
                .out.find("\xC2\xABsich beeilen\xC2\xBB Verb (beeilte sich, "
                          "hat sich beeilt)"),
            std::string::npos);
}

// An English translation verb of several words whose text changes while its verb stays: the
// words after the verb are shown where the stored translation has them.
TEST(ParloraConfirmedEdits, AChangedEnglishMultiWordVerbShowsBeforeTheSaveWhatTheSaveStores) {
  struct Case {
    const char* field;   // the translation's text field in the entry dialog of "freuen"
    const char* number;  // its number
    const char* text;    // the new translation
  };
  const Case cases[] = {
      {"17", "2.1.", "be happy"},
      {"17", "2.1.", "be really glad"},
      {"22", "2.2.", "be well-pleased"},
      {"8", "1.1.", "look ahead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParloraRunner parlora;
    const RunResult edit =
        parlora.Run({"edit", "freuen"}, std::string("yes\nedit 433 ") + c.field + "\ntype 1449 " +
                                            c.text + "\nclick 1\nclick 1\nyes\n");
    ASSERT_EQ(edit.status, 0) << edit.err;
    const std::size_t saved = edit.out.find("Saved.");
    ASSERT_NE(saved, std::string::npos) << edit.out;
    const std::string confirmed =
        TranslationLine(LastEntryText(edit.out.substr(0, saved)), c.number);
    ASSERT_NE(confirmed.find(std::string("|") + c.text + "]"), std::string::npos) << confirmed;
    const RunResult reloaded = parlora.Run({"edit", "freuen"}, "escape\n");
    EXPECT_EQ(TranslationLine(LastEntryText(reloaded.out), c.number), confirmed) << reloaded.out;
  }
}

// A typed English translation verb of the irregular kind: the entry dialog before the Save
// shows what the Save stores (a translation's text keeps no inflection class, so no ", irr"),
// the reopened dialog shows the same, and a particle stays in the forms both times, whether
// the head verb changes or a particle is added to the same one.
TEST(ParloraConfirmedEdits, ATypedIrregularEnglishVerbShowsBeforeTheSaveWhatIsStored) {
  struct Case {
    const char* pair;
    const char* line;  // the entry imported first; nullptr: the demo's, copied into yours
    const char* headword;
    const char* field;  // the translation's text field in the entry dialog
    const char* number;
    const char* typed;
    const char* shown;  // the translation with its forms
  };
  const Case cases[] = {
      {"de-en", nullptr, "fahren", "7", "1.1.", "ride", "[7|ride] [8|(rode, ridden)]"},
      {"de-en", nullptr, "fahren", "7", "1.1.", "see", "[7|see] [8|(saw, seen)]"},
      {"fr-en", "partir@@@leave@@@v", "partir", "6", "1.1.", "go away",
       "[6|go away] [7|(went away, gone away)]"},
      // The same head verb with a particle added.
      {"de-en", "gehen@@@go@@@v", "gehen", "7", "1.1.", "go away",
       "[7|go away] [8|(went away, gone away)]"},
      {"fr-en", "aller@@@go@@@v", "aller", "6", "1.1.", "go out",
       "[6|go out] [7|(went out, gone out)]"},
      {"fr-en", "prendre@@@take@@@v", "prendre", "6", "1.1.", "take up",
       "[6|take up] [7|(took up, taken up)]"},
      {"fr-en", "partir@@@leave@@@v", "partir", "6", "1.1.", "leave behind",
       "[6|leave behind] [7|(left behind, left behind)]"},
      {"de-en", "aufstehen@@@get up@@@v", "aufstehen", "7", "1.1.", "get along",
       "[7|get along] [8|(got along, got along)]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const ParloraRunner parlora;
    std::vector<std::string> head;
    std::string copy = "yes\n";  // the demo's entry is copied into yours first
    if (c.line != nullptr) {
      std::ofstream(parlora.Path("list.txt"), std::ios::binary) << c.line << "\n";
      const bool german = std::string(c.pair) == "de-en";
      ASSERT_EQ(parlora
                    .Run({"--pair", c.pair, "import", parlora.Path("list.txt"), "--dict",
                          parlora.Path("mine"), "--run"})
                    .status,
                0);
      head = {"--user-dict", parlora.Path(german ? "mine.de" : "mine"), "--pair", c.pair};
      copy = "";
    }
    const auto run = [&](std::vector<std::string> args, const std::string& input) {
      args.insert(args.begin(), head.begin(), head.end());
      return parlora.Run(args, input);
    };
    const RunResult edit = run({"edit", c.headword}, copy + "edit 433 " + c.field + "\ntype 1449 " +
                                                         c.typed + "\nclick 1\nclick 1\nyes\n");
    ASSERT_EQ(edit.status, 0) << edit.err;
    const std::size_t saved = edit.out.find("Saved.");
    ASSERT_NE(saved, std::string::npos) << edit.out;
    const std::string confirmed =
        TranslationLine(LastEntryText(edit.out.substr(0, saved)), c.number);
    EXPECT_NE(confirmed.find(c.shown), std::string::npos) << confirmed;
    const RunResult reloaded = run({"edit", c.headword}, "escape\n");
    EXPECT_EQ(TranslationLine(LastEntryText(reloaded.out), c.number), confirmed) << reloaded.out;
  }
}

// A German verb with a separable part as an English headword's translation: the entry text
// shows it as typed, before the Save and reopened, with no blank in front of its field.
TEST(ParloraConfirmedEdits, AGermanSeparableVerbTranslationShowsAsTyped) {
  for (const char* typed : {"aufgeben", "abholen",
                            "zur\xC3\xBC"
                            "ckgeben"}) {
    SCOPED_TRACE(typed);
    const ParloraRunner parlora;
    const auto run = [&](std::vector<std::string> args, const std::string& input) {
      args.insert(args.begin(), {"--user-dict", parlora.Path("ende.lxd"), "--pair", "en-de"});
      return parlora.Run(args, input);
    };
    const RunResult added =
        run({"lookup"}, std::string("type 1322 give up\nwait 100\nclick 304\ncheck 1326 on\n"
                                    "type 1449 ") +
                            typed + "\nclick 1\nclick 1\nclose\n");
    ASSERT_EQ(added.status, 0) << added.err;
    const std::string field = std::string("[6|") + typed + "]";
    EXPECT_NE(LastEntryText(added.out).find(field), std::string::npos) << added.out;
    const RunResult reopened = run({"edit", "give up"}, "escape\n");
    EXPECT_NE(LastEntryText(reopened.out).find(field), std::string::npos) << reopened.out;
  }
}

// The numbered translations of an entry text, one line each: "1.1. ][6|e2]...".
std::string NumberedTranslations(const std::string& text) {
  std::string lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(". ][") != std::string::npos && line.find("|1.") != std::string::npos)
      lines += line.substr(line.find_first_not_of(' ')) + "\n";
  return lines;
}

// A translation whose subject area goes (removed from the tree in its dialog) no longer
// sorts before the one that keeps its area: the entry dialog numbers them before the Save as
// the Save stores them, so the numbers the person confirmed are the stored ones.
TEST(ParloraConfirmedEdits, TranslationsShowBeforeTheSaveInTheOrderItStores) {
  const ParloraRunner parlora;
  const std::string dict =
      parloratest::ImportIntoMine(parlora, "E@@@e1@@@n@@@Zone@@@@@@\nE@@@e2@@@n@@@Blau@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  const RunResult edit =
      parlora.Run({"--user-dict", dict, "edit", "E"},
                  "edit 433 6\nchoose 1325 Zone\nclick 1328\nyes\nclick 1\nclick 1\nyes\n");
  ASSERT_EQ(edit.status, 0) << edit.err;
  const std::size_t saved = edit.out.find("Saved.");
  ASSERT_NE(saved, std::string::npos) << edit.out;
  const std::string confirmed = NumberedTranslations(LastEntryText(edit.out.substr(0, saved)));
  EXPECT_NE(confirmed.find("1.1. ][6|e2]"), std::string::npos) << confirmed;
  EXPECT_NE(confirmed.find("1.2. ][11|e1]"), std::string::npos) << confirmed;
  const RunResult reopened = parlora.Run({"--user-dict", dict, "edit", "E"}, "escape\n");
  EXPECT_EQ(NumberedTranslations(LastEntryText(reopened.out)), confirmed) << reopened.out;
}

// A translation verb's Syntax line names the verb, whatever its class writes of its usage: a
// Spanish verb (whose class writes none) and a French verb of several words (whose head the
// inflection library cannot form) as much as any other.
TEST(ParloraConfirmedEdits, ATranslationVerbsSyntaxLineNamesTheVerb) {
  const struct {
    const char* pair;
    const char* line;
    const char* headword;
    const char* syntax;  // as the entry dialog shows it
  } cases[] = {
      {"de-es", "geben@@@dar@@@v", "geben", "[7|dar], Syntax: itr dar,"},
      {"en-fr", "go@@@faire attention@@@v", "go", "Syntax: tr faire attention (qqn/qch),"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ParloraRunner parlora;
    std::ofstream(parlora.Path("list.txt"), std::ios::binary) << c.line << "\n";
    ASSERT_EQ(parlora
                  .Run({"--pair", c.pair, "import", parlora.Path("list.txt"), "--dict",
                        parlora.Path("mine"), "--run"})
                  .status,
              0);
    const RunResult shown = parlora.Run(
        {"--user-dict", parlora.Path("mine"), "--pair", c.pair, "edit", c.headword}, "escape\n");
    ASSERT_EQ(shown.status, 0) << shown.err;
    const std::string text = LastEntryText(shown.out);
    EXPECT_NE(text.find(c.syntax), std::string::npos) << text;
    EXPECT_EQ(text.find("itr ,"), std::string::npos) << text;
    EXPECT_EQ(text.find("tr  ("), std::string::npos) << text;
  }
}

// The line of a translation without its field numbers: "[7|give]" reads "[give]".
std::string WithoutFieldNumbers(const std::string& line) {
  return std::regex_replace(line, std::regex(R"(\[\d+\|)"), "[");
}

// A verb frame typed into an existing translation ("hand s.th. to s.o.") is taken as the same
// text typed as a new translation is: its placeholders become the verb's complements, shown
// so before the Save, stored so, and never stored as the case keywords they are read as.
TEST(ParloraConfirmedEdits, AFrameTypedIntoAnExistingTranslationIsStoredAsInANewOne) {
  struct Case {
    const char* pair;
    const char* line;  // the entry imported first; nullptr: the demo's, copied into yours
    const char* headword;
    const char* field;  // the translation's text field in the entry dialog
    const char* added;  // the number a translation added to the first sense takes
    const char* typed;
    const char* kept;  // a word of the typed text the verb keeps, or nullptr
  };
  const Case cases[] = {
      {"de-en", nullptr, "geben", "7", "1.2.", "hand s.th. to s.o.", "hand"},
      {"de-en", nullptr, "geben", "7", "1.2.", "give s.o. s.th.", "give"},
      {"fr-en", "partir@@@leave@@@v", "partir", "6", "1.2.", "leave s.o. behind", "behind"},
      {"de-es", "geben@@@dar@@@v", "geben", "7", "1.2.", "dar algo a alguien", "dar"},
      // A French word after the placeholder is the verb's own, as "behind" is above.
      {"en-fr", "leave@@@partir@@@v", "leave", "6", "1.2.", "laisser qqn derri\xC3\xA8re",
       "derri\xC3\xA8re"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pair) + " " + c.typed);
    // The two ways in, each on its own dictionary: typed over the first translation, or added
    // as a new one.
    std::string shown[2];
    std::string looked[2];
    for (const bool added : {false, true}) {
      const ParloraRunner parlora;
      std::vector<std::string> head = {"--player"};
      std::string copy = "yes\n";  // the demo's entry is copied into yours first
      if (c.line != nullptr) {
        std::ofstream(parlora.Path("list.txt"), std::ios::binary) << c.line << "\n";
        ASSERT_EQ(parlora
                      .Run({"--pair", c.pair, "import", parlora.Path("list.txt"), "--dict",
                            parlora.Path("mine"), "--run"})
                      .status,
                  0);
        // The import names a German-English dictionary with its own ending.
        const std::string made = std::filesystem::exists(parlora.Path("mine.de"))
                                     ? parlora.Path("mine.de")
                                     : parlora.Path("mine");
        head = {"--player", "--user-dict", made, "--pair", c.pair};
        copy = "";
      }
      const auto run = [&](std::vector<std::string> args, const std::string& input) {
        args.insert(args.begin(), head.begin(), head.end());
        return parlora.Run(args, input);
      };
      const std::string steps = added ? "field 433 2\nclick 305\n"
                                      : std::string("field 433 ") + c.field + "\nclick 303\n";
      const RunResult edit = run({"edit", c.headword}, copy + steps + "type 1449 " + c.typed +
                                                           "\nclick 1\nclick 1\nyes\n");
      ASSERT_EQ(edit.status, 0) << edit.err;
      const std::size_t saved = edit.out.find("Saved.");
      ASSERT_NE(saved, std::string::npos) << edit.out;
      const std::string number = added ? c.added : "1.1.";
      const std::string confirmed =
          TranslationLine(LastEntryText(edit.out.substr(0, saved)), number);
      ASSERT_FALSE(confirmed.empty()) << edit.out;
      const RunResult reloaded = run({"edit", c.headword}, "escape\n");
      EXPECT_EQ(TranslationLine(LastEntryText(reloaded.out), number), confirmed) << reloaded.out;
      shown[added] = WithoutFieldNumbers(confirmed.substr(confirmed.find(']') + 1));
      looked[added] = run({"look", c.headword}, "").out;
      const std::string xml = run({"xml", c.headword}, "").out;
      for (const char* keyword : {" acc", " dat"}) {
        EXPECT_EQ(confirmed.find(keyword), std::string::npos) << confirmed;
        EXPECT_EQ(looked[added].find(keyword), std::string::npos) << looked[added];
        EXPECT_EQ(xml.find(keyword), std::string::npos) << xml;
      }
      if (c.kept != nullptr) {
        EXPECT_NE(confirmed.find(c.kept), std::string::npos) << confirmed;
        EXPECT_NE(looked[added].find(c.kept), std::string::npos) << looked[added];
      }
    }
    EXPECT_EQ(shown[0], shown[1]);
  }
}

// The entry text printed after the Save is the text the entry dialog shows when it opens the
// saved entry again: the senses' lines as the dialog has them, without a sense-level
// subject-area line the dialog does not show (entries whose translations have areas).
TEST(ParloraConfirmedEdits, TheTextPrintedAfterTheSaveIsTheReopenedDialogs) {
  // The entry dialog's text, each line without the indent the player gives it.
  const auto dialogText = [](const std::string& out) {
    const std::size_t at = out.rfind("entry text of 433 (fields as [N|text]):\n");
    if (at == std::string::npos) return std::string();
    const std::size_t from = out.find('\n', at) + 1;
    std::string text;
    std::istringstream lines(out.substr(from, out.find("(\"help\" lists", from) - from));
    for (std::string line; std::getline(lines, line);)
      text += (line.rfind("    ", 0) == 0 ? line.substr(4) : line) + "\n";
    return text;
  };
  for (const char* headword : {"Bank", "Arzt", "Band"}) {
    SCOPED_TRACE(headword);
    const ParloraRunner parlora;
    const RunResult saved = parlora.Run({"edit", headword}, "yes\nclick 1\n");
    ASSERT_EQ(saved.status, 0) << saved.err;
    const std::string lead = "Saved. Your dictionary now holds:\n\n";
    const std::size_t at = saved.out.find(lead);
    ASSERT_NE(at, std::string::npos) << saved.out;
    const std::size_t from = at + lead.size();
    const std::string printed = saved.out.substr(from, saved.out.find("Fields:\n", from) - from);
    const RunResult reopened = parlora.Run({"edit", headword}, "escape\n");
    EXPECT_EQ(printed, dialogText(reopened.out)) << reopened.out;
  }
}

}  // namespace confirmededits

namespace confirmededits {

// The items of a combo box in the player's "show" listing, in their order.
std::vector<std::string> ComboItems(const std::string& out, const std::string& id) {
  std::vector<std::string> items;
  const std::size_t at = out.find("  " + id + " combo ");
  if (at == std::string::npos) return items;
  const std::string line = out.substr(at, out.find('\n', at) - at);
  const std::string list = line.substr(line.find("items=["));
  static const std::regex item(R"re("([^"]*)":\d+)re");
  for (std::sregex_iterator i(list.begin(), list.end(), item), end; i != end; ++i)
    items.push_back((*i)[1]);
  return items;
}

// The German preposition boxes show prepositions, never a table key: a postposition filed as
// "[0|'gegenüber']" reads "jdm./etw. gegenüber", and choosing it stores that key as before.
TEST(ParloraConfirmedEdits, PrepositionBoxesShowThePrepositionAndStoreItsKey) {
  const std::string postposition =
      "jdm./etw. gegen\xC3\xBC"
      "ber";
  const struct {
    const char* headword;
    const char* open;   // the entry dialog's field that opens the complement dialog
    const char* tick;   // the prepositional row's tick box
    const char* combo;  // its preposition box
    const char* again;  // the same field in the saved entry, which may stand after another
  } cases[] = {
      {"helfen", "4", "1389", "1386", "4"},
      {"Haus", "4", "1378", "1379", "21"},
      {"klein", "3", "1378", "1379", "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.headword);
    const ParloraRunner parlora;
    const std::string open = std::string("yes\nedit 433 ") + c.open + "\n";
    const RunResult shown =
        parlora.Run({"edit", c.headword, "--extended"}, open + "show\nescape\nescape\nescape\n");
    const std::vector<std::string> items = ComboItems(shown.out, c.combo);
    ASSERT_GT(items.size(), 10u) << shown.out;
    int index = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].find('['), std::string::npos) << items[i];
      if (items[i] == postposition) index = static_cast<int>(i);
    }
    ASSERT_GE(index, 0) << shown.out;
    const RunResult saved = parlora.Run({"edit", c.headword, "--extended"},
                                        open + "check " + c.tick + " on\nselect " + c.combo + " " +
                                            std::to_string(index) + "\nclick 1\nclick 1\nyes\n");
    ASSERT_NE(saved.out.find("Saved."), std::string::npos) << saved.out;
    // Only the list key puts the object in front: the plain "gegenüber" reads the other way.
    const std::string look = parlora.Run({"look", c.headword}).out;
    EXPECT_NE(look.find("(" + postposition + ")"), std::string::npos) << look;
    // Reopened, the box shows the chosen postposition again.
    const RunResult reopened =
        parlora.Run({"edit", c.headword, "--extended"},
                    std::string("edit 433 ") + c.again + "\nshow\nescape\nescape\nescape\n");
    EXPECT_NE(reopened.out.find("  " + std::string(c.combo) + " combo \"" + postposition + "\""),
              std::string::npos)
        << reopened.out;
  }
}

}  // namespace confirmededits
