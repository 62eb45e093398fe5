// German verbs imported from a word list are conjugated as the verb they are, where their
// letters also hold a strong verb behind a prefix: "bereiten" (to prepare) is weak though
// "be" + "reiten" reads as the strong verb, while the true compounds of a strong verb
// ("ausreiten", "entgleiten") keep its strong forms.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "parlorarun.h"

namespace {

using parloratest::ImportIntoMine;
using parloratest::ParloraRunner;
using parloratest::RunResult;

struct ConjugationCase {
  const char* verb;
  bool strong;  // shown with "irr"
  const char* past;
  const char* participle;
};

// Each row as a German grammar gives the verb's preterite and participle.
const ConjugationCase kConjugations[] = {
    // Weak, though their letters hold a strong verb behind an inseparable prefix.
    {"bereiten", false, "bereitete", "bereitet"},
    {"vorbereiten", false, "bereitete vor", "vorbereitet"},
    {"zubereiten", false, "bereitete zu", "zubereitet"},
    {"begleiten", false, "begleitete", "begleitet"},
    {"beschaffen", false, "beschaffte", "beschafft"},
    {"verschaffen", false, "verschaffte", "verschafft"},
    {"bescheren", false, "bescherte", "beschert"},
    {"bedingen", false, "bedingte", "bedingt"},
    {"verstecken", false, "versteckte", "versteckt"},
    // ... and behind a separable one.
    {"abschaffen", false, "schaffte ab", "abgeschafft"},
    {"anschaffen", false, "schaffte an", "angeschafft"},
    // Weak, holding no strong verb's full letters.
    {"beantworten", false, "beantwortete", "beantwortet"},
    {"bereichern", false, "bereicherte", "bereichert"},
    {"verbreitern", false, "verbreiterte", "verbreitert"},
    {"erbeuten", false, "erbeutete", "erbeutet"},
    {"beleidigen", false, "beleidigte", "beleidigt"},
    {"verarbeiten", false, "verarbeitete", "verarbeitet"},
    {"bearbeiten", false, "bearbeitete", "bearbeitet"},
    {"beantragen", false, "beantragte", "beantragt"},
    {"veranlassen", false, "veranlasste", "veranlasst"},
    // The strong verbs and their true compounds.
    {"reiten", true, "ritt", "geritten"},
    {"ausreiten", true, "ritt aus", "ausgeritten"},
    {"gleiten", true, "glitt", "geglitten"},
    {"ausgleiten", true, "glitt aus", "ausgeglitten"},
    {"entgleiten", true, "entglitt", "entglitten"},
    {"erschaffen", true, "erschuf", "erschaffen"},
    {"bestreiten", true, "bestritt", "bestritten"},
    {"erleiden", true, "erlitt", "erlitten"},
    {"vergleichen", true, "verglich", "verglichen"},
    {"beschreiben", true, "beschrieb", "beschrieben"},
};

TEST(ParloraHomographVerbs, ImportedVerbsTakeTheirOwnConjugation) {
  std::string lines;
  for (const ConjugationCase& c : kConjugations) lines += std::string(c.verb) + "@@@sense@@@v\n";
  const ParloraRunner parlora;
  const std::string dict = ImportIntoMine(parlora, lines);
  ASSERT_NE(dict, "");
  for (const ConjugationCase& c : kConjugations) {
    SCOPED_TRACE(c.verb);
    const RunResult look = parlora.Run({"--user-dict", dict, "look", c.verb});
    EXPECT_EQ(look.status, 0) << look.err;
    // The auxiliary is the import's choice, not the conjugation's.
    const std::string expected = std::string("(^|\n)") + c.verb + " Verb " +
                                 (c.strong ? "irr " : "") + "\\(" + c.past + ", (hat|ist) " +
                                 c.participle + "\\)";
    EXPECT_TRUE(std::regex_search(look.out, std::regex(expected))) << look.out;
  }
}

}  // namespace
