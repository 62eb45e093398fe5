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
    // An inseparable prefix before a stem whose first letters read as a separable part
    // (be+inhalten, not bein+halten; ver+anlassen; über+anstrengen; über+eignen).
    {"beinhalten", false, "beinhaltete", "beinhaltet"},
    {"beirren", false, "beirrte", "beirrt"},
    {"beurlauben", false, "beurlaubte", "beurlaubt"},
    {"beauftragen", false, "beauftragte", "beauftragt"},
    {"beanspruchen", false, "beanspruchte", "beansprucht"},
    {"beabsichtigen", false, "beabsichtigte", "beabsichtigt"},
    {"beherbergen", false, "beherbergte", "beherbergt"},
    {"veranstalten", false, "veranstaltete", "veranstaltet"},
    {"verabreden", false, "verabredete", "verabredet"},
    {"verabschieden", false, "verabschiedete", "verabschiedet"},
    {"veranschlagen", false, "veranschlagte", "veranschlagt"},
    {"überanstrengen", false, "überanstrengte", "überanstrengt"},
    {"überantworten", false, "überantwortete", "überantwortet"},
    {"übereignen", false, "übereignete", "übereignet"},
    // Verbs of um-, über-, unter-, durch-, wider-, voll- and hinter- used inseparably only.
    {"umarmen", false, "umarmte", "umarmt"},
    {"umringen", false, "umringte", "umringt"},
    {"umzingeln", false, "umzingelte", "umzingelt"},
    {"umklammern", false, "umklammerte", "umklammert"},
    {"umrahmen", false, "umrahmte", "umrahmt"},
    {"umsorgen", false, "umsorgte", "umsorgt"},
    {"umgeben", true, "umgab", "umgeben"},
    {"umschließen", true, "umschloss", "umschlossen"},
    {"umwerben", true, "umwarb", "umworben"},
    {"überraschen", false, "überraschte", "überrascht"},
    {"überzeugen", false, "überzeugte", "überzeugt"},
    {"überprüfen", false, "überprüfte", "überprüft"},
    {"überqueren", false, "überquerte", "überquert"},
    {"überreden", false, "überredete", "überredet"},
    {"übertreiben", true, "übertrieb", "übertrieben"},
    {"überweisen", true, "überwies", "überwiesen"},
    {"unterbrechen", true, "unterbrach", "unterbrochen"},
    {"unterscheiden", true, "unterschied", "unterschieden"},
    {"unterschreiben", true, "unterschrieb", "unterschrieben"},
    {"unterrichten", false, "unterrichtete", "unterrichtet"},
    {"unterstützen", false, "unterstützte", "unterstützt"},
    {"untersuchen", false, "untersuchte", "untersucht"},
    {"unterdrücken", false, "unterdrückte", "unterdrückt"},
    {"durchsuchen", false, "durchsuchte", "durchsucht"},
    {"durchqueren", false, "durchquerte", "durchquert"},
    {"durchlöchern", false, "durchlöcherte", "durchlöchert"},
    {"widersprechen", true, "widersprach", "widersprochen"},
    {"widerlegen", false, "widerlegte", "widerlegt"},
    {"vollenden", false, "vollendete", "vollendet"},
    {"vollziehen", true, "vollzog", "vollzogen"},
    {"hinterlassen", true, "hinterließ", "hinterlassen"},
    {"hinterfragen", false, "hinterfragte", "hinterfragt"},
    // ... and where the separable reading is a rare colloquial one.
    {"übernehmen", true, "übernahm", "übernommen"},
    {"übergeben", true, "übergab", "übergeben"},
    {"unterhalten", true, "unterhielt", "unterhalten"},
    {"unternehmen", true, "unternahm", "unternommen"},
    {"umfassen", false, "umfasste", "umfasst"},
    // ... while these prefixes stay separable where the verb is.
    {"umsteigen", true, "stieg um", "umgestiegen"},
    {"umbringen", true, "brachte um", "umgebracht"},
    {"untergehen", true, "ging unter", "untergegangen"},
    {"durchführen", false, "führte durch", "durchgeführt"},
    {"widerspiegeln", false, "spiegelte wider", "widergespiegelt"},
    {"volltanken", false, "tankte voll", "vollgetankt"},
    // Weak verbs the strong table held by their letters: stecken (stak is archaic) and its
    // compounds.
    {"stecken", false, "steckte", "gesteckt"},
    {"anstecken", false, "steckte an", "angesteckt"},
    {"einstecken", false, "steckte ein", "eingesteckt"},
    {"aufstecken", false, "steckte auf", "aufgesteckt"},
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
