// German verbs of the demo dictionary as the views show them: the conjugation with the
// auxiliary the dictionary holds ("ist" for a verb whose perfect takes "sein"), the particle
// of a separable verb behind its preterite, and "sich" of a reflexive verb.

#include <gtest/gtest.h>

#include <string>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::ReadFile;
using parloratest::RunResult;

struct VerbCase {
  const char* word;
  const char* text;  // in the sense line of `look`
  const char* xml;   // in the entry XML
};

const VerbCase kVerbs[] = {
    // Perfect with "sein", strong.
    {"fahren", "fahren Verb irr (fuhr, ist gefahren)", "<vflex>irr (fuhr, ist gefahren)</vflex>"},
    {"gehen", "gehen Verb irr (ging, ist gegangen)", "<vflex>irr (ging, ist gegangen)</vflex>"},
    // Weak, with "haben".
    {"kaufen", "kaufen Verb (kaufte, hat gekauft)", "<vflex>(kaufte, hat gekauft)</vflex>"},
    // Strong with an inseparable prefix, which the record keeps apart ("ver+").
    {"verstehen", "verstehen Verb irr (verstand, hat verstanden)",
     "<vflex>irr (verstand, hat verstanden)</vflex>"},
    {"bestehen", "bestehen Verb irr (bestand, hat bestanden)",
     "<vflex>irr (bestand, hat bestanden)</vflex>"},
    // Separable: the particle follows the preterite and joins the participle.
    {"anrufen", "anrufen Verb irr (rief an, hat angerufen)",
     "<vflex>irr (rief an, hat angerufen)</vflex>"},
    // Reflexive: filed without "sich", shown with it; no blank before the comma.
    {"waschen", "sich waschen Verb irr (wusch sich, hat sich gewaschen)",
     "<extended>sich waschen</extended>"},
    {"freuen", "sich freuen Verb (freute sich, hat sich gefreut)",
     "<extended>sich (auf jdn./etw.) freuen</extended>"},
};

TEST(ParloraGermanVerbs, EveryViewShowsConjugationAuxiliaryAndReflexive) {
  const ParloraRunner parlora;
  for (const VerbCase& c : kVerbs) {
    const RunResult look = parlora.Run({"look", c.word, "--html", parlora.Path("page.html")});
    ASSERT_EQ(look.status, 0) << look.err;
    EXPECT_NE(look.out.find(c.text), std::string::npos) << look.out;
    const std::string page = ReadFile(parlora.Path("page.html"));
    const std::string text = c.text;
    const std::string conjugation = text.substr(text.find('('));
    EXPECT_NE(page.find("<i>" + conjugation + "</i>"), std::string::npos) << c.word;

    const RunResult xml = parlora.Run({"xml", c.word});
    ASSERT_EQ(xml.status, 0) << xml.err;
    EXPECT_NE(xml.out.find(c.xml), std::string::npos) << xml.out;
  }
}

}  // namespace

namespace {

TEST(ParloraGermanVerbs, TheConjugationFieldOpensTheVerbDialog) {
  const ParloraRunner parlora;
  // Copy the entry, double-click the conjugation (field 3), choose "sein", save.
  const RunResult run =
      parlora.Run({"edit", "anrufen"}, "yes\nedit 433 3\ncheck 1395 on\nclick 1\nclick 1\nyes\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t dialog = run.out.find("dialog 451 \"Deutsche Verben\"");
  ASSERT_NE(dialog, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1369 radio \"Sie rufen an (angerufen)\"", dialog), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Saved.", dialog), std::string::npos) << run.out;

  // The separable particle and the new auxiliary come back from the user dictionary.
  const RunResult look = parlora.Run({"look", "anrufen"});
  EXPECT_NE(look.out.find("anrufen Verb irr (rief an, ist angerufen)"), std::string::npos)
      << look.out;
}

}  // namespace

namespace {

TEST(ParloraGermanVerbs, ExtendedCodingOpensTheComplementDialog) {
  const ParloraRunner parlora;
  // Extended coding on, double-click the syntax (field 4), add a dative object, save.
  const RunResult run = parlora.Run(
      {"edit", "warten"}, "yes\ncheck 1400 on\nedit 433 4\ncheck 1388 on\nclick 1\nclick 1\nyes\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t dialog = run.out.find("dialog 458 \"Deutsche Verben\"");
  ASSERT_NE(dialog, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("1508 static \"(auf jdn./etw.) warten\"", dialog), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("[4|itr (jdm./etw.) (auf jdn./etw.) warten]", dialog), std::string::npos)
      << run.out;

  const RunResult look = parlora.Run({"look", "warten"});
  EXPECT_NE(look.out.find("sie (jdm./etw.) (auf jdn./etw.)"), std::string::npos) << look.out;
}

}  // namespace

namespace {

// The frame of a verb in `look`: its subject, its reflexive pronoun and its complements are
// words of their own, an empty slot leaves no blank behind.
TEST(ParloraGermanVerbs, TheFramesSlotsStandApartInLook) {
  const ParloraRunner parlora;
  const struct {
    const char* word;
    const char* text;
  } cases[] = {
      {"freuen", "reflexiv  sie sich (auf jdn./etw.)"},
      {"beeilen", "reflexiv  sie sich\n"},
      {"fahren", "transitiv  sie (jdn./etw.)"},
      {"fahren",
       "\xC2\xAB"
       "drive\xC2\xBB Verb (drove, driven)  transitiv  They (s.o./s.th.)"},
      {"warten", "intransitiv  They (for s.o./s.th.)"},
      {"freuen", "intransitiv  They (to s.o./s.th.)"},
  };
  for (const auto& c : cases) {
    const RunResult look = parlora.Run({"look", c.word});
    ASSERT_EQ(look.status, 0) << look.err;
    EXPECT_NE(look.out.find(c.text), std::string::npos) << c.word << "\n" << look.out;
  }
  // No word of any verb's frame runs into the next one.
  for (const char* word :
       {"freuen", "beeilen", "fahren", "warten", "k\xC3\xBCmmern", "\xC3\xA4rgern"}) {
    const RunResult look = parlora.Run({"look", word});
    for (const char* joined : {"siesich", "sichsie", ")(", "They(", "sie(", "sich("})
      EXPECT_EQ(look.out.find(joined), std::string::npos) << joined << "\n" << look.out;
  }
}

}  // namespace
