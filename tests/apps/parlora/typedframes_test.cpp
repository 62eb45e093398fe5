// A frame typed with a translation ("tired of s.th.", "verzichten auf etw.") is taken the same
// way in every word class and language pair, whether it is typed over an existing translation
// or added as a new one: the entry dialog shows before the Save what the Save stores, the two
// ways store the same translation, and no case keyword the placeholders are read as ("acc",
// "dat") is ever stored as a word.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "parlorarun.h"

namespace typedframes {

using parloratest::ParloraRunner;
using parloratest::RunResult;

struct Case {
  const char* pair;
  const char* line;  // the entry imported first; nullptr: the demo's, copied into yours
  const char* headword;
  const char* field;  // the first translation's text field in the entry dialog
  const char* added;  // the number a translation added to the first sense takes
  const char* typed;
  const char* kept;  // a word of the typed frame the stored translation keeps, or nullptr
  // An entry-dialog session (with --extended) run first, such as one that gives the source
  // word a complement; nullptr: none.
  const char* setup = nullptr;
  const char* sense = "2";    // the number field of the sense a translation is added to
  std::size_t before = 0;     // the look's translation lines of the senses before it
  const char* over = "1.1.";  // the number of the translation typed over
};

// The entry text of the dialog after its last change.
std::string LastEntryText(const std::string& out) {
  const std::size_t at = out.rfind("entry text of 433");
  return at == std::string::npos ? "" : out.substr(at, out.find("dialog 433>", at) - at);
}

// A translation in an entry text: from its number field to the end of its syntax line.
std::string TranslationLine(const std::string& text, const std::string& number) {
  const std::size_t at = text.find("|" + number + " ]");
  if (at == std::string::npos) return "";
  const std::size_t syntax = text.find('\n', at);
  return text.substr(at, syntax == std::string::npos ? syntax : text.find('\n', syntax + 1) - at);
}

// The translation's own text and syntax, without its number and field numbers.
std::string Shown(const std::string& line) {
  const std::string text = line.substr(line.find(']') + 1);
  return std::regex_replace(text, std::regex(R"(\[\d+\|)"), "[");
}

// The look's translation lines, «...» first, in their order.
std::vector<std::string> LookTranslations(const std::string& look) {
  std::vector<std::string> lines;
  std::istringstream in(look);
  for (std::string line; std::getline(in, line);)
    if (line.find("\xC2\xAB") != std::string::npos) lines.push_back(line);
  return lines;
}

// A case keyword standing as a word of its own.
bool HasCaseKeyword(const std::string& text) {
  static const std::regex keyword(R"((^|[^A-Za-z])(acc|dat|gen|nom)([^A-Za-z]|$))");
  return std::regex_search(text, keyword);
}

// What one way in (typed over the first translation, or added) showed and stored.
struct Outcome {
  std::string shown;   // the translation in the entry dialog before the Save
  std::string looked;  // its line in the look
};

// Imports c.line into a new dictionary of the runner's and returns the file the import made:
// it names the dictionary with an ending of its source language.
std::string ImportLine(const ParloraRunner& parlora, const Case& c) {
  std::ofstream(parlora.Path("list.txt"), std::ios::binary) << c.line << "\n";
  const RunResult imported = parlora.Run({"--pair", c.pair, "import", parlora.Path("list.txt"),
                                          "--dict", parlora.Path("mine"), "--run"});
  EXPECT_EQ(imported.status, 0) << imported.out << imported.err;
  std::string made = parlora.Path("mine");
  for (const char* ending : {".de", ".ed"})
    if (std::filesystem::exists(parlora.Path(std::string("mine") + ending)))
      made = parlora.Path(std::string("mine") + ending);
  return made;
}

Outcome TypeFrame(const Case& c, bool added) {
  Outcome outcome;
  const ParloraRunner parlora;
  std::vector<std::string> head = {"--player"};
  std::string copy = "yes\n";  // the demo's entry is copied into yours first
  if (c.line != nullptr) {
    head = {"--player", "--user-dict", ImportLine(parlora, c), "--pair", c.pair};
    copy = "";
  }
  if (c.setup != nullptr) {
    std::vector<std::string> args = head;
    args.insert(args.end(), {"edit", c.headword, "--extended"});
    const RunResult setup = parlora.Run(args, copy + c.setup);
    EXPECT_NE(setup.out.find("Saved."), std::string::npos) << setup.out;
    copy = "";
  }
  const auto run = [&](std::vector<std::string> args, const std::string& input) {
    args.insert(args.begin(), head.begin(), head.end());
    return parlora.Run(args, input);
  };
  const std::string steps = added ? std::string("field 433 ") + c.sense + "\nclick 305\n"
                                  : std::string("field 433 ") + c.field + "\nclick 303\n";
  const RunResult edit = run({"edit", c.headword},
                             copy + steps + "type 1449 " + c.typed + "\nclick 1\nclick 1\nyes\n");
  EXPECT_EQ(edit.status, 0) << edit.err;
  const std::size_t saved = edit.out.find("Saved.");
  EXPECT_NE(saved, std::string::npos) << edit.out;
  if (saved == std::string::npos) return outcome;
  const std::string number = added ? c.added : c.over;
  const std::string confirmed = TranslationLine(LastEntryText(edit.out.substr(0, saved)), number);
  EXPECT_FALSE(confirmed.empty()) << edit.out;
  // Reopened, the dialog shows what was confirmed.
  const RunResult reloaded = run({"edit", c.headword}, "escape\n");
  EXPECT_EQ(TranslationLine(LastEntryText(reloaded.out), number), confirmed) << reloaded.out;
  outcome.shown = Shown(confirmed);

  const std::string look = run({"look", c.headword}, "").out;
  const std::vector<std::string> lines = LookTranslations(look);
  // Yours come first, in their numbers' order.
  const std::size_t index = c.before + std::stoul(number.substr(number.find('.') + 1)) - 1;
  EXPECT_GT(lines.size(), index) << look;
  if (lines.size() > index) outcome.looked = lines[index];
  const std::string xml = run({"xml", c.headword}, "").out;
  EXPECT_FALSE(HasCaseKeyword(confirmed)) << confirmed;
  EXPECT_FALSE(HasCaseKeyword(look)) << look;
  EXPECT_FALSE(HasCaseKeyword(xml)) << xml;
  if (c.kept != nullptr) {
    EXPECT_NE(confirmed.find(c.kept), std::string::npos) << confirmed;
    EXPECT_NE(outcome.looked.find(c.kept), std::string::npos) << look;
  }
  return outcome;
}

void CheckTypedFrames(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pair) + " " + c.headword + ": " + c.typed);
    const Outcome typedOver = TypeFrame(c, false);
    const Outcome typedNew = TypeFrame(c, true);
    EXPECT_EQ(typedOver.shown, typedNew.shown);
    EXPECT_EQ(typedOver.looked, typedNew.looked);
  }
}

// "Haus" + "vor (Dativ)" in the noun dialog: its sense of the building comes second, and its
// translations take the partner "(of s.o./s.th.)".
constexpr const char* kHausBeforeSlot =
    "edit 433 4\ncheck 1378 on\nselect 1379 37\nclick 1\nclick 1\nyes\n";

// Rows: a frame the old translation had, one with another preposition, another case, and
// one with a particle, for each class that takes a frame.
TEST(ParloraTypedFrames, GermanEnglish) {
  CheckTypedFrames({
      {"de-en", nullptr, "denken", "7", "1.2.", "think of s.th.", "of"},
      {"de-en", nullptr, "denken", "7", "1.2.", "think about s.th.", "about"},
      {"de-en", nullptr, "denken", "7", "1.2.", "think s.o.", nullptr},
      {"de-en", nullptr, "denken", "7", "1.2.", "think s.th. over", "over"},
      {"de-en", nullptr, "folgen", "7", "1.2.", "come after s.o.", "after"},
      {"de-en", nullptr,
       "m\xC3\xBC"
       "de",
       "5", "1.2.", "tired of s.th.", nullptr},
      {"de-en", nullptr, "nett", "5", "1.3.", "kind to s.o.", nullptr},
      {"de-en", nullptr, "Antwort", "6", "1.3.", "answer to s.th.", nullptr},
      {"de-en", nullptr, "Antwort", "6", "1.3.", "reply of s.o.", nullptr},
      // The source noun given a complement first: its translations' partners are replaced.
      {"de-en", nullptr, "Haus", "24", "2.3.", "house of s.th.", nullptr, kHausBeforeSlot, "15", 2,
       "2.2."},
      {"de-en", nullptr, "Haus", "24", "2.3.", "house with s.o.", "with", kHausBeforeSlot, "15", 2,
       "2.2."},
      // A class without complements keeps the frame as typed.
      {"de-en", "zusammen@@@together@@@adv", "zusammen", "5", "1.2.", "together with s.o.",
       "together with s.o."},
      {"de-en", "Anna@@@Anna@@@propn", "Anna", "6", "1.2.", "Anna of s.o.", "Anna of s.o."},
  });
}

TEST(ParloraTypedFrames, EnglishGerman) {
  CheckTypedFrames({
      {"en-de", "renounce@@@verzichten@@@v", "renounce", "6", "1.2.", "etw. verzichten", nullptr},
      {"en-de", "renounce@@@verzichten@@@v", "renounce", "6", "1.2.", "verzichten auf etw.", "auf"},
      {"en-de", "trust@@@vertrauen@@@v", "trust", "6", "1.2.", "jdm. vertrauen", "jdm."},
      {"en-de", "fetch@@@holen@@@v", "fetch", "6", "1.2.", "jdn. abholen", "abholen"},
      {"en-de", "house@@@Haus@@@n", "house", "6", "1.2.", "Haus von jdm.", nullptr},
      {"en-de", "proud@@@stolz@@@adj", "proud", "5", "1.2.", "stolz auf jdn.", nullptr},
      {"en-de", "together@@@zusammen@@@adv", "together", "5", "1.2.", "zusammen mit jdm.",
       "zusammen mit jdm."},
  });
}

TEST(ParloraTypedFrames, EnglishFrench) {
  // French words after the verb are its own, kept as typed.
  CheckTypedFrames({
      {"en-fr", "speak@@@parler@@@v", "speak", "6", "1.2.", "parler qqn", nullptr},
      {"en-fr", "speak@@@parler@@@v", "speak", "6", "1.2.", "parler \xC3\xA0 qqn", "\xC3\xA0 qqn"},
      {"en-fr", "speak@@@parler@@@v", "speak", "6", "1.2.", "parler de qch", "de qch"},
      {"en-fr", "house@@@maison@@@n", "house", "6", "1.2.", "maison de qqn", nullptr},
      {"en-fr", "proud@@@fier@@@adj", "proud", "5", "1.2.", "fier de qqn", nullptr},
  });
}

TEST(ParloraTypedFrames, FrenchEnglish) {
  CheckTypedFrames({
      {"fr-en", "compter@@@count@@@v", "compter", "6", "1.2.", "count s.th.", nullptr},
      {"fr-en", "compter@@@count@@@v", "compter", "6", "1.2.", "count on s.o.", "on"},
      {"fr-en", "compter@@@count@@@v", "compter", "6", "1.2.", "count to s.o.", nullptr},
      {"fr-en", "compter@@@count@@@v", "compter", "6", "1.2.", "count s.o. in", "in"},
      {"fr-en", "maison@@@house@@@n", "maison", "6", "1.2.", "house of s.o.", nullptr},
      {"fr-en", "vieux@@@old@@@adj", "vieux", "6", "1.2.", "fond of s.o.", nullptr},
  });
}

TEST(ParloraTypedFrames, GermanSpanish) {
  // Spanish words are kept as typed: the language reads no placeholders.
  CheckTypedFrames({
      {"de-es", "geben@@@dar@@@v", "geben", "7", "1.2.", "dar algo a alguien", "a alguien"},
      {"de-es", "Haus@@@casa@@@n", "Haus", "6", "1.2.", "casa de alguien", nullptr},
      {"de-es", "nett@@@amable@@@adj", "nett", "5", "1.2.", "amable con alguien", nullptr},
  });
}

// A reflexive verb typed as a translation is one with its pronoun, not a verb beside a word or
// a placeholder: its syntax names the verb with the pronoun in front, the same before the
// Save and after it, the same whichever way it was typed, and as the same translation
// imported shows it.
struct ReflexiveCase {
  Case typed;
  const char* pronoun;  // as the syntax line writes it
  const char* syntax;   // the pattern of the verb with its pronoun in the syntax line
  // The look names the verb reflexive; a Spanish verb, kept as typed, is a verb of its own.
  bool marked = true;
};

// How often the pronoun stands in text as a word of its own (an elided one before a word).
std::size_t PronounCount(const std::string& text, const std::string& pronoun) {
  const std::string end = pronoun.back() == '\'' ? "" : "([^A-Za-z]|$)";
  const std::regex word("(^|[^A-Za-z])" + pronoun + end);
  return std::distance(std::sregex_iterator(text.begin(), text.end(), word),
                       std::sregex_iterator());
}

// The translation's syntax line: the text after "Syntax: ".
std::string SyntaxOf(const std::string& shown) {
  const std::size_t at = shown.find("Syntax: ");
  return at == std::string::npos ? "" : shown.substr(at + 8);
}

// The first translation's line in the entry dialog of an entry imported from line.
std::string ImportedTranslation(const Case& c) {
  const ParloraRunner parlora;
  const std::string made = ImportLine(parlora, c);
  const RunResult opened = parlora.Run(
      {"--player", "--user-dict", made, "--pair", c.pair, "edit", c.headword}, "escape\n");
  return Shown(TranslationLine(LastEntryText(opened.out), "1.1."));
}

void CheckTypedReflexives(const std::vector<ReflexiveCase>& cases) {
  for (const ReflexiveCase& r : cases) {
    const Case& c = r.typed;
    SCOPED_TRACE(std::string(c.pair) + " " + c.headword + ": " + c.typed);
    const Outcome typedOver = TypeFrame(c, false);
    const Outcome typedNew = TypeFrame(c, true);
    for (const Outcome* outcome : {&typedOver, &typedNew}) {
      const std::string syntax = SyntaxOf(outcome->shown);
      EXPECT_TRUE(std::regex_search(syntax, std::regex(r.syntax))) << outcome->shown;
      // The pronoun once, in front of the verb: never again as a complement of its own.
      EXPECT_EQ(PronounCount(syntax, r.pronoun), 1u) << syntax;
      // The look names the reflexive complement once, not the pronoun for each of its cases.
      EXPECT_EQ(outcome->looked.find(std::string("/ ") + r.pronoun), std::string::npos)
          << outcome->looked;
      EXPECT_EQ(outcome->looked.find("reflexiv") != std::string::npos, r.marked) << outcome->looked;
    }
    EXPECT_EQ(typedOver.looked, typedNew.looked);
    // Imported, the same translation is the same reflexive verb.
    Case imported = c;
    const std::string line = std::string(c.line);
    imported.line = nullptr;
    const std::string importLine = line.substr(0, line.find("@@@") + 3) + c.typed + "@@@v";
    imported.line = importLine.c_str();
    EXPECT_EQ(SyntaxOf(ImportedTranslation(imported)), SyntaxOf(typedNew.shown));
  }
}

TEST(ParloraTypedFrames, ReflexiveVerbs) {
  // Rows: a pronoun, an elided one, a verb of several words; "sich", which the syntax writes
  // before the complements; Spanish, whose verbs are kept as typed, imported or not.
  CheckTypedReflexives({
      {{"en-fr", "rise@@@lever@@@v", "rise", "6", "1.2.", "se lever", "se lever"},
       "se",
       "^(tr|itr) se lever( |,)"},
      {{"en-fr", "sit@@@asseoir@@@v", "sit", "6", "1.2.", "s'asseoir", "s'asseoir"},
       "s'",
       "^(tr|itr) s'asseoir( |,)"},
      {{"en-fr", "realize@@@rendre@@@v", "realize", "6", "1.2.", "se rendre compte",
        "se rendre compte"},
       "se",
       "^(tr|itr) se rendre compte( |,)"},
      {{"en-de", "rejoice@@@freuen@@@v", "rejoice", "6", "1.2.", "sich freuen", "sich freuen"},
       "sich",
       "^(tr|itr) sich .*freuen,"},
      {{"de-es", "waschen@@@lavar@@@v", "waschen", "7", "1.2.", "lavarse", "lavarse"},
       "lavarse",
       "lavarse",
       false},
  });
}

}  // namespace typedframes
