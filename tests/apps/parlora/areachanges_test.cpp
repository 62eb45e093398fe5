// Changes of the subject-area tree made in a translation's dialog are stored as they are
// made: a Cancel of the entry after one says they were saved; an area removed while
// translations of other entries name it is shown by no reader (look, xml, the word-list
// and XML exports, the entry dialog), as the Save of such a translation stores it; and the
// Save's question about translations without subject areas counts them as the readers
// show them when the Save is made, whatever another process removed meanwhile.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interactive.h"
#include "parlorarun.h"
#include "plainreader.h"

namespace parloratest {
namespace {

bool ListsArea(const std::string& dict, const std::string& name) {
  for (const StoredArea& area : StoredAreas(dict))
    if (area.name == name) return true;
  return false;
}

constexpr char kAreasSaved[] =
    "The entry was not saved; the changes to the subject-area list were saved as they were made.";

// Each tree change of the dialog, then Cancel of the translation and of the entry: the
// change is in the dictionary, and said to be; a Cancel without a change saves nothing.
TEST(ParloraAreaChanges, ACancelledEntrySaysTheTreeChangesItsDialogStored) {
  struct Case {
    const char* change;
    std::string steps;  // in the translation dialog of E's translation (field 6)
    bool changed;
    bool altListed;
    bool neuListed;
  };
  const std::vector<Case> cases = {
      {"none", "", false, true, false},
      {"added", "click 1327\ntype 1629 Neu\nclick 1\n", true, true, true},
      {"removed", "choose 1325 Alt\nclick 1328\nyes\n", true, false, false},
      {"moved", "choose 1325 Alt\nclick 1506\ntype 1629 Blau\nclick 1\n", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    ParloraRunner runner;
    const std::string dict =
        ImportIntoMine(runner, "E@@@e1@@@n@@@Blau@@@@@@\nF@@@f1@@@n@@@Alt@@@@@@\n");
    ASSERT_FALSE(dict.empty());
    const RunResult run = runner.Run({"--user-dict", dict, "edit", "E"},
                                     "edit 433 6\n" + c.steps + "escape\nescape\n");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(ListsArea(dict, "Alt"), c.altListed);
    EXPECT_EQ(ListsArea(dict, "Neu"), c.neuListed);
    if (c.changed) {
      EXPECT_NE(run.out.find(kAreasSaved), std::string::npos) << run.out;
      EXPECT_EQ(run.out.find("Nothing saved."), std::string::npos) << run.out;
    } else {
      EXPECT_NE(run.out.find("Nothing saved."), std::string::npos) << run.out;
      EXPECT_EQ(run.out.find(kAreasSaved), std::string::npos) << run.out;
    }
    // The entry itself is as it was.
    const RunResult again = runner.Run({"--user-dict", dict, "look", "E"});
    EXPECT_NE(again.out.find("e1"), std::string::npos) << again.out;
  }
}

// The look-up window's Edit and New, each cancelled after a tree change in the translation
// dialog: the window says that the change was kept, in the interface's language; a Cancel
// without one says nothing.
TEST(ParloraAreaChanges, TheLookupWindowSaysTheTreeChangesACancelledEntryKept) {
  struct Case {
    const char* command;
    std::string opening;  // in the look-up window, up to the entry dialog
    const char* change;
    std::string steps;  // in the translation dialog of the entry's translation (field 8)
    bool changed;
  };
  const std::string edit = "type 1322 E\nwait 100\nclick 303\n";
  const std::string added =
      "type 1322 Neuwort\nwait 100\nclick 304\ncheck 1325 on\n"
      "type 1449 neu1\nclick 1\n";
  const std::vector<Case> cases = {
      {"Edit", edit, "none", "", false},
      {"Edit", edit, "added", "click 1327\ntype 1629 Neu\nclick 1\n", true},
      {"Edit", edit, "removed", "choose 1325 Alt\nclick 1328\nyes\n", true},
      {"Edit", edit, "moved", "choose 1325 Alt\nclick 1506\ntype 1629 Blau\nclick 1\n", true},
      {"New", added, "none", "", false},
      {"New", added, "added", "click 1327\ntype 1629 Neu\nclick 1\n", true},
  };
  const std::pair<const char*, const char*> languages[] = {
      {"de",
       "Der Eintrag wurde nicht gespeichert; die \xC3\x84nderungen an der Liste der "
       "Sachgebiete wurden gespeichert, als sie vorgenommen wurden."},
      {"en", kAreasSaved},
  };
  for (const auto& [ui, said] : languages) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(ui) + " " + c.command + " " + c.change);
      ParloraRunner runner;
      const std::string dict =
          ImportIntoMine(runner, "E@@@e1@@@n@@@Blau@@@@@@\nF@@@f1@@@n@@@Alt@@@@@@\n");
      ASSERT_FALSE(dict.empty());
      const std::string dialog = std::string(ui) == "en" ? "10433" : "433";
      const RunResult run =
          runner.Run({"--user-dict", dict, "--ui", ui, "lookup"},
                     c.opening + "edit " + dialog + " 8\n" + c.steps + "escape\nescape\n" +
                         (c.changed ? "ok\n" : "") + "close\n");
      EXPECT_EQ(run.status, 0) << run.out << run.err;
      const std::size_t box = run.out.find(said);
      EXPECT_EQ(box != std::string::npos, c.changed) << run.out;
      EXPECT_EQ(ListsArea(dict, "Neu"), std::string(c.change) == "added");
      EXPECT_EQ(ListsArea(dict, "Alt"), std::string(c.change) != "removed");
      // Nothing of the entry was stored.
      const RunResult look = runner.Run({"--user-dict", dict, "look", "E", "Neuwort"});
      EXPECT_NE(look.out.find("e1"), std::string::npos) << look.out;
      EXPECT_EQ(look.out.find("neu1"), std::string::npos) << look.out;
    }
  }
}

// What every reader shows of F, whose translation names the areas Zone and Bleibt.
struct ReadersShow {
  std::string look;
  std::string xml;
  std::string wordlist;
  std::string exportXml;
  std::string dialog;
};

ReadersShow EveryReaderOfF(const ParloraRunner& runner, const std::string& dict,
                           const std::string& tag) {
  ReadersShow shown;
  const RunResult look = runner.Run({"--user-dict", dict, "look", "F"});
  EXPECT_EQ(look.status, 0) << look.err;
  shown.look = look.out;
  const std::string xml = runner.Path("f" + tag + ".xml");
  const RunResult made = runner.Run({"--user-dict", dict, "xml", "F", "--out", xml});
  EXPECT_EQ(made.status, 0) << made.err;
  shown.xml = ReadFile(xml);
  const std::string list = runner.Path("list" + tag + ".txt");
  const RunResult exported = runner.Run({"--user-dict", dict, "export", "--wordlist", list});
  EXPECT_EQ(exported.status, 0) << exported.out << exported.err;
  shown.wordlist = ReadFile(list);
  const std::string whole = runner.Path("export" + tag + ".xml");
  const RunResult all = runner.Run({"--user-dict", dict, "export", "--xml", whole});
  EXPECT_EQ(all.status, 0) << all.out << all.err;
  shown.exportXml = ReadFile(whole);
  const RunResult dialog = runner.Run({"--user-dict", dict, "edit", "F"}, "escape\n");
  EXPECT_EQ(dialog.status, 0) << dialog.err;
  shown.dialog = dialog.out;
  return shown;
}

// Zone is removed in E's dialog and E saved; F's translation still names its key. No reader
// shows Zone on F, each still shows Bleibt, and a Save of F's translation dialog left as it
// is changes none of what they show.
TEST(ParloraAreaChanges, AnAreaRemovedIsShownByNoReaderOfATranslationThatNamedIt) {
  ParloraRunner runner;
  const std::string dict =
      ImportIntoMine(runner, "E@@@e1@@@n@@@Zone@@@@@@\nF@@@f1@@@n@@@Zone,Bleibt@@@@@@\n");
  ASSERT_FALSE(dict.empty());
  const ReadersShow before = EveryReaderOfF(runner, dict, "0");
  ASSERT_NE(before.look.find("Zone"), std::string::npos) << before.look;

  const RunResult removed = runner.Run({"--user-dict", dict, "edit", "E"},
                                       "edit 433 6\nchoose 1325 Zone\nclick 1328\nyes\n"
                                       "click 1\nclick 1\n");
  ASSERT_NE(removed.out.find("Saved."), std::string::npos) << removed.out << removed.err;
  ASSERT_FALSE(ListsArea(dict, "Zone"));

  const ReadersShow after = EveryReaderOfF(runner, dict, "1");
  for (const auto& [reader, text] : std::vector<std::pair<const char*, const std::string*>>{
           {"look", &after.look},
           {"xml", &after.xml},
           {"export --wordlist", &after.wordlist},
           {"export --xml", &after.exportXml},
           {"entry dialog", &after.dialog}}) {
    EXPECT_EQ(text->find("Zone"), std::string::npos) << reader << ":\n" << *text;
    EXPECT_NE(text->find("Bleibt"), std::string::npos) << reader << ":\n" << *text;
    EXPECT_NE(text->find("f1"), std::string::npos) << reader << ":\n" << *text;
  }

  // F's translation dialog opened and left with OK, the entry saved: what it stores is what
  // was shown.
  const RunResult saved =
      runner.Run({"--user-dict", dict, "edit", "F"}, "edit 433 6\nclick 1\nclick 1\n");
  ASSERT_NE(saved.out.find("Saved."), std::string::npos) << saved.out << saved.err;
  EXPECT_EQ(saved.out.find("Zone"), std::string::npos) << saved.out;
  const ReadersShow stored = EveryReaderOfF(runner, dict, "2");
  EXPECT_EQ(stored.look, after.look);
  EXPECT_EQ(stored.xml, after.xml);
  EXPECT_EQ(stored.wordlist, after.wordlist);
  EXPECT_EQ(stored.exportXml, after.exportXml);
  EXPECT_EQ(stored.dialog, after.dialog);
}

constexpr char kAskWithoutAreas[] = "mehrere Übersetzungen ohne Sachgebiete";

// E has e1 (its areas as the row gives) and e2 without areas. A person changes e2's text in
// the entry dialog; meanwhile another process removes an area in F's dialog and saves F;
// then the person saves E. The question comes exactly when two of E's translations show no
// area at that moment, and E then shows what the question said.
TEST(ParloraAreaChanges, TheSaveAsksAboutTranslationsWithoutTheAreasAnotherProcessRemoved) {
  struct Case {
    const char* name;
    const char* e1Areas;
    const char* removed;  // by the other process
    bool asks;
    const char* e1Shows;  // what look shows after e1's text; "" none
  };
  const Case cases[] = {
      {"e1's only area removed", "Zone", "Zone", true, ""},
      {"one of e1's two areas removed", "Zone,Bleibt", "Zone", false, "Bleibt"},
      {"an area no translation of E names removed", "Zone", "Andere", false, "Zone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParloraRunner runner;
    const std::string dict =
        ImportIntoMine(runner, std::string("E@@@e1@@@n@@@") + c.e1Areas +
                                   "@@@@@@\nE@@@e2@@@n@@@@@@@@@\nF@@@f1@@@n@@@Bleibt@@@@@@\n"
                                   "G@@@g1@@@n@@@Andere@@@@@@\n");
    ASSERT_FALSE(dict.empty());
    Interactive person(runner, {"--user-dict", dict, "edit", "E"});
    ASSERT_TRUE(person.Started());
    ASSERT_TRUE(person.AwaitOutput(kEntryPrompt)) << person.Output();
    for (const char* step : {"edit 433 11", "type 1449 e2x", "click 1"})
      ASSERT_TRUE(person.Type(step));
    ASSERT_TRUE(person.AwaitNew("back in dialog 433")) << person.Output();
    ASSERT_EQ(person.AwaitPrompt(), kEntryPrompt) << person.Output();

    const RunResult other = runner.Run({"--user-dict", dict, "edit", "F"},
                                       std::string("edit 433 6\nchoose 1325 ") + c.removed +
                                           "\nclick 1328\nyes\nclick 1\nclick 1\n");
    ASSERT_NE(other.out.find("Saved."), std::string::npos) << other.out << other.err;
    ASSERT_FALSE(ListsArea(dict, c.removed));

    ASSERT_TRUE(person.Type("click 1"));
    const std::string prompt = person.AwaitPrompt();
    EXPECT_EQ(prompt == "answer> ", c.asks) << person.Output();
    EXPECT_EQ(person.Output().find(kAskWithoutAreas) != std::string::npos, c.asks)
        << person.Output();
    if (prompt == "answer> ") {
      ASSERT_TRUE(person.Type("yes"));
    }
    EXPECT_EQ(person.Finish(), 0) << person.Output();
    EXPECT_NE(person.Output().find("Saved."), std::string::npos) << person.Output();

    const RunResult look = runner.Run({"--user-dict", dict, "look", "E"});
    const std::size_t e1 = look.out.find("«e1»");
    ASSERT_NE(e1, std::string::npos) << look.out;
    const std::string e1Line = look.out.substr(e1, look.out.find('\n', e1) - e1);
    if (c.e1Shows[0] == '\0') {
      EXPECT_EQ(e1Line.find("Sachgebiet"), std::string::npos) << look.out;
    } else {
      EXPECT_NE(e1Line.find(std::string("Sachgebiet: ") + c.e1Shows), std::string::npos)
          << look.out;
    }
    EXPECT_NE(look.out.find("«e2x»"), std::string::npos) << look.out;
  }
}

}  // namespace
}  // namespace parloratest
