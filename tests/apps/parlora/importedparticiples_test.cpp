// German verbs imported from a word list get the same participle whatever the dictionary
// already holds: imported into an empty dictionary, after their base verb, or in one list
// with it. A separable verb built on a verb with an inseparable prefix keeps that prefix
// out of the "ge" (abbestellen: "abbestellt").

#include <gtest/gtest.h>

#include <string>

#include "parlorarun.h"

namespace {

using parloratest::ImportIntoMine;
using parloratest::ParloraRunner;
using parloratest::RunResult;

struct ParticipleCase {
  const char* base;  // the base verb the dictionary may hold first
  const char* verb;
  const char* conjugation;  // as `look` shows it
};

const ParticipleCase kImportedParticiples[] = {
    // Separable on an inseparable prefix.
    {"bestellen", "abbestellen", "(bestellte ab, hat abbestellt)"},
    {"bestellen", "einbestellen", "(bestellte ein, hat einbestellt)"},
    {"erledigen", "erledigt", "(erledigte, hat erledigt)"},
    {"verkaufen", "weiterverkaufen", "(verkaufte weiter, hat weiterverkauft)"},
    {"erledigen", "vorerledigen", "(erledigte vor, hat vorerledigt)"},
    // Inseparable, and separable on a plain verb.
    {"stellen", "bestellen", "(bestellte, hat bestellt)"},
    {"legen", "erledigen", "(erledigte, hat erledigt)"},
    {"kaufen", "verkaufen", "(verkaufte, hat verkauft)"},
    {"stellen", "abstellen", "(stellte ab, hat abgestellt)"},
    {"beten", "anbeten", "(betete an, hat angebetet)"},
    {"erben", "vererben", "(vererbte, hat vererbt)"},
};

// The sense line of `look` for the verb in the dictionary at path.
std::string LookOfImported(const ParloraRunner& parlora, const std::string& dict,
                           const char* verb) {
  const RunResult look = parlora.Run({"--user-dict", dict, "look", verb});
  EXPECT_EQ(look.status, 0) << look.err;
  return look.out;
}

TEST(ParloraImportedParticiples, AreTheSameInAnEmptyDictionaryAndBesideTheirBaseVerb) {
  for (const ParticipleCase& c : kImportedParticiples) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.verb);
    const std::string line = std::string(c.verb) + "@@@" + "some sense@@@v\n";
    const std::string baseLine = std::string(c.base) + "@@@" + "other sense@@@v\n";
    const std::string expected = std::string(c.verb) + " Verb " + c.conjugation;

    const ParloraRunner alone;
    const std::string empty = ImportIntoMine(alone, line);
    ASSERT_NE(empty, "");
    EXPECT_NE(LookOfImported(alone, empty, c.verb).find(expected), std::string::npos)
        << "into an empty dictionary: " << LookOfImported(alone, empty, c.verb);

    const ParloraRunner after;
    ASSERT_NE(ImportIntoMine(after, baseLine), "");
    const std::string held = ImportIntoMine(after, line);
    ASSERT_NE(held, "");
    EXPECT_NE(LookOfImported(after, held, c.verb).find(expected), std::string::npos)
        << "after its base verb: " << LookOfImported(after, held, c.verb);

    const ParloraRunner together;
    const std::string one = ImportIntoMine(together, baseLine + line);
    ASSERT_NE(one, "");
    EXPECT_NE(LookOfImported(together, one, c.verb).find(expected), std::string::npos)
        << "in one list with its base verb: " << LookOfImported(together, one, c.verb);
  }
}

}  // namespace
