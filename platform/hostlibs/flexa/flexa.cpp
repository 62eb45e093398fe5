/*
 * Builds French noun plurals, verb forms and feminine adjectives from spelling rules, with tables
 * for the words that break them. getVerbMorph sorts a verb into a class and a stem; fverb takes
 * that pair back, as class name and stem, and joins an ending, a table form or an auxiliary to it.
 * The class number therefore ties ClassOf, Present, Participle and Infinitive together: a change
 * to what one cuts off must be matched in the others. Helpers signal failure with an empty string,
 * which the public functions turn into the result 0. The word tables are constant, so no state is
 * kept between calls.
 */
#include "platform/hostlibs/flexa/flexa.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Accented letters of Windows-1252 as written in the literals below.
#define E_ACUTE "\xE9"
// The letters are separate literals because a hex escape takes in the hex digits that follow it:
// in "\xE9crit" the c would be read as part of the number.
#define E_GRAVE "\xE8"
#define E_CIRC "\xEA"
#define C_CED "\xE7"
#define I_CIRC "\xEE"
#define U_CIRC "\xFB"

namespace {

// An empty tail matches any text; getVerbStem relies on this for class 10, where nothing is cut.
bool EndsWith(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  // The size test comes first because the subtraction is unsigned and would wrap for a word
  // shorter than the tail.
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Needs n no greater than the length, so callers test the ending first: with a larger n the
// subtraction wraps and the whole word comes back uncut.
std::string Cut(const std::string& s, std::size_t n) { return s.substr(0, s.size() - n); }

// Compares whole words, case included, so a listed word with anything before it is treated as not
// listed.
bool OneOf(const std::string& s, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (s == w) return true;
  return false;
}

// --- Nouns -----------------------------------------------------------------------------

std::string RegularPlural(const std::string& w) {
  if (w.empty()) return w;
  // A compound like "pomme de terre" takes the plural on its head.
  const std::size_t de = w.find(" de ");
  // The cut is at the first " de ", so the head contains none and the recursion ends after one
  // step: "pomme" becomes "pommes", then " de terre" is put back unchanged.
  if (de != std::string::npos) return RegularPlural(w.substr(0, de)) + w.substr(de);
  if (EndsWith(w, "s") || EndsWith(w, "x") || EndsWith(w, "z")) return w;
  // The listed words only add s ("bal", "bals"); others swap the ending, as "cheval" loses two
  // letters and becomes "chevaux".
  if (EndsWith(w, "al"))
    return OneOf(w, {"bal", "carnaval", "chacal", "festival", "r" E_ACUTE "cital",
                     "r" E_ACUTE "gal", "cal", "narval", "pal"})
               ? w + "s"
               : Cut(w, 2) + "aux";
  // Here the list works the other way round from -al: the listed words change ("travail",
  // "travaux") and the rest take s ("détail", "détails").
  if (EndsWith(w, "ail"))
    return OneOf(w,
                 {"bail", "corail", E_ACUTE "mail", "soupirail", "travail", "vantail", "vitrail"})
               ? Cut(w, 3) + "aux"
               : w + "s";
  if (EndsWith(w, "eau") || EndsWith(w, "au") || EndsWith(w, "eu"))
    return OneOf(w, {"pneu", "bleu", "landau", "sarrau", E_ACUTE "meu", "lieu"}) && w != "lieu"
               ? w + "s"
               : w + "x";
  if (EndsWith(w, "ou"))
    return OneOf(w, {"bijou", "caillou", "chou", "genou", "hibou", "joujou", "pou"}) ? w + "x"
                                                                                     : w + "s";
  return w + "s";
}

// An unknown class name falls back to the regular rules. Class "irreg" without a stem under "pl"
// gives the empty text, so fnoun reports failure.
std::string ClassPlural(const std::string& w, const CFFlexClass& c) {
  const std::string cls = c.ClassName().str();
  if (cls.empty()) return RegularPlural(w);
  if (cls == "irreg") return c.Secstem("pl").str();
  if (cls == "inv") return w;
  if (cls == "s") return w + "s";
  if (cls == "x") return w + "x";
  // A class that does not fit the word gives the empty text instead of a guess: "al" turns
  // "cheval" into "chevaux" but yields nothing for "chou".
  if (cls == "al") return EndsWith(w, "al") ? Cut(w, 2) + "aux" : std::string();
  if (cls == "lx") return EndsWith(w, "ail") ? Cut(w, 3) + "aux" : std::string();
  return RegularPlural(w);
}

// --- Verbs -----------------------------------------------------------------------------

struct IrregularVerb {
  // May be just the tail of real verbs, such as "cevoir" for "recevoir"; whatever precedes it is
  // kept in front of the forms below.
  const char* infinitive;
  const char* present3;
  // Masculine singular; fverb adds the agreement endings.
  const char* participle;
  bool derivable;  // also the root of longer verbs (revenir, comprendre, ...)
};

// Row order does not matter: whole words are tried first, and two different roots ending the same
// verb cannot have the same length.
constexpr IrregularVerb kIrregular[] = {
    {E_CIRC "tre", "est", E_ACUTE "t" E_ACUTE, false},
    {"avoir", "a", "eu", false},
    {"aller", "va", "all" E_ACUTE, false},
    {"faire", "fait", "fait", true},
    {"dire", "dit", "dit", false},
    {"venir", "vient", "venu", true},
    {"tenir", "tient", "tenu", true},
    {"prendre", "prend", "pris", true},
    {"mettre", "met", "mis", true},
    {"voir", "voit", "vu", true},
    {"pouvoir", "peut", "pu", false},
    {"vouloir", "veut", "voulu", false},
    {"devoir", "doit", "d" U_CIRC, false},
    {"savoir", "sait", "su", false},
    {"falloir", "faut", "fallu", false},
    {"valoir", "vaut", "valu", false},
    {"pleuvoir", "pleut", "plu", false},
    {"boire", "boit", "bu", false},
    {"croire", "croit", "cru", false},
    {"lire", "lit", "lu", true},
    {E_ACUTE "crire", E_ACUTE "crit", E_ACUTE "crit", true},
    {"crire", "crit", "crit", true},
    {"conna" I_CIRC "tre", "conna" I_CIRC "t", "connu", true},
    {"para" I_CIRC "tre", "para" I_CIRC "t", "paru", true},
    {"na" I_CIRC "tre", "na" I_CIRC "t", "n" E_ACUTE, false},
    {"mourir", "meurt", "mort", false},
    {"ouvrir", "ouvre", "ouvert", true},
    {"couvrir", "couvre", "couvert", true},
    {"offrir", "offre", "offert", true},
    {"souffrir", "souffre", "souffert", false},
    {"courir", "court", "couru", true},
    {"cevoir", C_CED "oit", C_CED "u", true},
    {"vivre", "vit", "v" E_ACUTE "cu", true},
    {"suivre", "suit", "suivi", true},
    {"plaire", "pla" I_CIRC "t", "plu", true},
    {"rire", "rit", "ri", true},
    {"duire", "duit", "duit", true},
    {"truire", "truit", "truit", true},
    {"craindre", "craint", "craint", true},
    {"eindre", "eint", "eint", true},
    {"oindre", "oint", "oint", true},
    {"asseoir", "assied", "assis", false},
    {"battre", "bat", "battu", true},
    {"cueillir", "cueille", "cueilli", true},
    {"fuir", "fuit", "fui", true},
    {"acqu" E_ACUTE "rir", "acquiert", "acquis", false},
    {"conqu" E_ACUTE "rir", "conquiert", "conquis", false},
    {"conclure", "conclut", "conclu", false},
    {"vaincre", "vainc", "vaincu", true},
};

// The row for a verb and the length of the part before the row's infinitive; null when the
// verb is not irregular. Whole words first, then derived verbs by their longest root.
const IrregularVerb* FindIrregular(const std::string& verb, std::size_t* prefixLength) {
  // This pass must come first: "pouvoir" is not derivable and would otherwise be taken for "voir"
  // with the prefix "pou", giving "pouvoit".
  for (const IrregularVerb& v : kIrregular)
    if (verb == v.infinitive) {
      *prefixLength = 0;
      return &v;
    }
  const IrregularVerb* best = nullptr;
  // The longest root wins because roots overlap. "recevoir" ends in both "voir" and "cevoir"; the
  // second is taken, the prefix length is 8 - 6 = 2, and the present becomes "re" + "çoit".
  for (const IrregularVerb& v : kIrregular)
    if (v.derivable && EndsWith(verb, v.infinitive) &&
        (!best || std::strlen(v.infinitive) > std::strlen(best->infinitive)))
      best = &v;
  // Set only on a match, so callers must test the returned pointer before using the length.
  if (best) *prefixLength = verb.size() - std::strlen(best->infinitive);
  return best;
}

// -ir verbs of the third group conjugated like partir.
bool IsPartirVerb(const std::string& v) {
  // Tested as endings, so compounds such as "repartir" and "endormir" are found too.
  for (const char* root : {"partir", "sortir", "dormir", "servir", "mentir", "sentir"})
    if (EndsWith(v, root)) return true;
  return false;
}

// Irregular verbs are looked up before the endings, since "venir" would otherwise pass as class 2
// and "prendre" as class 3. Their stem is the whole infinitive, from which Participle and fverb
// find the row again.
int ClassOf(const std::string& verb, std::string* stem) {
  std::size_t pre = 0;
  if (FindIrregular(verb, &pre)) {
    *stem = verb;
    return 10;
  }
  // The length test keeps the stem from being empty, which fverb would refuse.
  if (verb.size() > 2 && EndsWith(verb, "er")) {
    *stem = Cut(verb, 2);
    return 1;
  }
  if (verb.size() > 2 && EndsWith(verb, "ir")) {
    *stem = Cut(verb, 2);
    return IsPartirVerb(verb) ? 4 : 2;
  }
  // Only "re" is cut although more is tested, so the consonant stays in the stem: "vendre" gives
  // "vend", "rompre" gives "romp".
  if (verb.size() > 3 && (EndsWith(verb, "dre") || EndsWith(verb, "ompre"))) {
    *stem = Cut(verb, 2);
    return 3;
  }
  stem->clear();
  return 0;
}

// The ending tables share one order, which the index in Present depends on: singular persons 1 to
// 3, then plural persons 1 to 3.
const char* const kEndingsFirst[] = {"e", "es", "e", "ons", "ez", "ent"};
const char* const kEndingsSecond[] = {"is", "is", "it", "issons", "issez", "issent"};
const char* const kEndingsThird[] = {"s", "s", "", "ons", "ez", "ent"};
const char* const kEndingsPartir[] = {"s", "s", "t", "ons", "ez", "ent"};

// First-group stem before a silent ending: lève, achète, appelle, jette, préfère, nettoie.
std::string FirstGroupStressedStem(const std::string& stem) {
  // The y turns into i: "nettoy" becomes "nettoi", so that Present makes "nettoie".
  if (EndsWith(stem, "oy") || EndsWith(stem, "uy") || EndsWith(stem, "ay"))
    return Cut(stem, 1) + "i";
  if (stem.size() >= 3) {
    // appeler, jeter and their kin double the consonant; the rest take è.
    if (EndsWith(stem, "el") && (EndsWith(stem, "appel") || EndsWith(stem, "ficel") ||
                                 EndsWith(stem, "renouvel") || EndsWith(stem, "rappel")))
      return stem + "l";
    if (EndsWith(stem, "jet") || EndsWith(stem, "cachet") || EndsWith(stem, "feuillet"))
      return stem + "t";
    // Looks at the last three letters, hence the size test above. "préfér" ends in f, é, r and
    // becomes "préfèr"; "lev" becomes "lèv".
    const std::size_t n = stem.size();
    const char c2 = stem[n - 2];
    const unsigned char last = static_cast<unsigned char>(stem[n - 1]);
    // Bytes from 0x80 up are accented letters and do not count as consonants, so the stem "cré" of
    // "créer" is left alone.
    const bool consonant = std::strchr("aeiouy", last) == nullptr && last < 0x80;
    if (consonant && (c2 == 'e' || static_cast<unsigned char>(c2) == 0xE9) &&
        std::strchr("aeiou", stem[n - 3]) == nullptr)
      return stem.substr(0, n - 2) + E_GRAVE + stem.substr(n - 1);
  }
  return stem;
}

std::string Present(int cls, const std::string& stem, int person, int number) {
  // Maps person and number to 0 to 5: second person plural gives 3 + 1 = 4. A person outside 1 to
  // 3 counts as the third, and a number other than 2 as singular, so the index stays within the
  // tables.
  const int i = (number == 2 ? 3 : 0) + (person >= 1 && person <= 3 ? person - 1 : 2);
  // The endings e, es and ent are not pronounced, which is when the stem changes; "ons" and "ez"
  // keep it: "appelle" but "appelons".
  const bool silent = i <= 2 || i == 5;
  switch (cls) {
    case 1: {
      std::string s = silent ? FirstGroupStressedStem(stem) : stem;
      // Before the o of "ons" a g or c would turn hard, so the spelling is adjusted for this form
      // alone.
      if (i == 3 && EndsWith(stem, "g")) s += "e";               // mangeons
      if (i == 3 && EndsWith(stem, "c")) s = Cut(s, 1) + C_CED;  // commençons
      return s + kEndingsFirst[i];
    }
    case 2:
      return stem + kEndingsSecond[i];
    case 3:
      // "vendre" has no ending in the third person singular ("vend"), while "rompre" takes t
      // ("rompt").
      return stem + (EndsWith(stem, "romp") && i == 2 ? "t" : kEndingsThird[i]);
    case 4:
      // The singular drops the last consonant of the stem: "dorm" gives "dors" and "dort", but
      // "dormons" in the plural.
      return (i <= 2 ? Cut(stem, 1) : stem) + kEndingsPartir[i];
    default:
      return std::string();
  }
}

std::string Participle(int cls, const std::string& stem) {
  switch (cls) {
    case 1:
      return stem + E_ACUTE;
    case 2:
    case 4:
      return stem + "i";
    case 3:
      return stem + "u";
    case 10: {
      std::size_t pre = 0;
      // For class 10 the stem is the infinitive: "comprendre" matches "prendre" after 3 letters
      // and gives "com" + "pris".
      const IrregularVerb* v = FindIrregular(stem, &pre);
      return v ? stem.substr(0, pre) + v->participle : std::string();
    }
    default:
      return std::string();
  }
}

// Puts back what ClassOf cut off, so the two must change together.
std::string Infinitive(int cls, const std::string& stem) {
  switch (cls) {
    case 1:
      return stem + "er";
    case 2:
    case 4:
      return stem + "ir";
    case 3:
      return stem + "re";
    case 10:
      return stem;
    default:
      return std::string();
  }
}

std::string Auxiliary(int aux, int person, int number) {
  static const char* const avoir[] = {"ai", "as", "a", "avons", "avez", "ont"};
  static const char* const etre[] = {"suis", "es", "est", "sommes", E_CIRC "tes", "sont"};
  // Same index as in Present, with the same fallbacks.
  const int i = (number == 2 ? 3 : 0) + (person >= 1 && person <= 3 ? person - 1 : 2);
  return aux == 2 ? etre[i] : avoir[i];
}

// --- Adjectives ------------------------------------------------------------------------

std::string Feminine(const std::string& m) {
  struct Pair {
    const char* masculine;
    const char* feminine;
  };
  static constexpr Pair kIrregularAdj[] = {{"beau", "belle"},
                                           {"nouveau", "nouvelle"},
                                           {"fou", "folle"},
                                           {"mou", "molle"},
                                           {"vieux", "vieille"},
                                           {"long", "longue"},
                                           {"frais", "fra" I_CIRC "che"},
                                           {"gentil", "gentille"},
                                           {"nul", "nulle"},
                                           {"favori", "favorite"},
                                           {"malin", "maligne"},
                                           {"b" E_ACUTE "nin", "b" E_ACUTE "nigne"},
                                           {"blanc", "blanche"},
                                           {"franc", "franche"},
                                           {"sec", "s" E_GRAVE "che"},
                                           {"grec", "grecque"},
                                           {"faux", "fausse"},
                                           {"roux", "rousse"},
                                           {"doux", "douce"},
                                           {"gros", "grosse"},
                                           {"bas", "basse"},
                                           {"las", "lasse"},
                                           {"gras", "grasse"},
                                           {E_ACUTE "pais", E_ACUTE "paisse"},
                                           {"complet", "compl" E_GRAVE "te"},
                                           {"concret", "concr" E_GRAVE "te"},
                                           {"discret", "discr" E_GRAVE "te"},
                                           {"inquiet", "inqui" E_GRAVE "te"},
                                           {"secret", "secr" E_GRAVE "te"},
                                           {"bon", "bonne"},
                                           {"public", "publique"},
                                           {"caduc", "caduque"},
                                           {"turc", "turque"},
                                           {"bref", "br" E_GRAVE "ve"},
                                           {"jaloux", "jalouse"},
                                           {"andalou", "andalouse"}};
  // The table goes first because many of its words also fit a rule below: "vieux" would become
  // "vieuse" by the -eux rule.
  for (const Pair& p : kIrregularAdj)
    if (m == p.masculine) return p.feminine;
  if (m.empty()) return m;
  // An accented é is another byte and does not match, so "fatigué" goes on to the last rule and
  // becomes "fatiguée".
  if (EndsWith(m, "e")) return m;
  if (EndsWith(m, "eux")) return Cut(m, 1) + "se";
  // The -eur rules run from special to general: "créateur" gives "créatrice", while "menteur" is
  // held back by its n and reaches the plain rule as "menteuse". Tested later, "supérieur" would
  // be caught by that rule too.
  if (EndsWith(m, "teur") && !EndsWith(m, "nteur")) return Cut(m, 4) + "trice";
  if (EndsWith(m, "ieur")) return m + "e";  // supérieur, meilleur-like comparatives
  if (EndsWith(m, "eur")) return Cut(m, 1) + "se";
  if (EndsWith(m, "if")) return Cut(m, 1) + "ve";
  if (EndsWith(m, "er")) return Cut(m, 2) + E_GRAVE "re";
  if (EndsWith(m, "el") || EndsWith(m, "eil") || EndsWith(m, "ul")) return m + "le";
  if (EndsWith(m, "ien") || EndsWith(m, "en") || EndsWith(m, "on")) return m + "ne";
  if (EndsWith(m, "et")) return m + "te";
  // Just these words double the t; others in -ot fall through to a plain e, as "idiot" does to
  // "idiote".
  if (EndsWith(m, "ot") && (m == "sot" || m == "vieillot" ||
                            m == "p"
                                 "\xE2"
                                 "lot"))
    return m + "te";
  if (EndsWith(m, "c")) return m.substr(0, m.size() - 1) + "que";
  return m + "e";
}

}  // namespace

CFFlexClass::CFFlexClass(int gender, CString className)
    : m_gender(gender), m_className(std::move(className)) {}

// Keeps at most one stem per tag: a repeated tag replaces the earlier stem, so Secstem can stop at
// its first match.
void CFFlexClass::AddSecstem(CString stem, CString tag) {
  for (auto& [t, s] : m_secstems)
    if (t == tag) {
      s = stem;
      return;
    }
  m_secstems.emplace_back(std::move(tag), std::move(stem));
}

CString CFFlexClass::Secstem(const CString& tag) const {
  for (const auto& [t, s] : m_secstems)
    if (t == tag) return s;
  return CString();
}

CFFlexSpec::CFFlexSpec(int v0, int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8,
                       int v9)
    : m_values{v0, v1, v2, v3, v4, v5, v6, v7, v8, v9} {}

// The output is emptied before the checks, so a refused call leaves no earlier text behind. A
// number other than 2 returns the word as it came.
int fnoun(CFFlexClass* flexClass, CFFlexSpec* spec, CString word, CString& out) {
  out.Empty();
  if (!flexClass || !spec || word.IsEmpty()) return 0;
  const std::string form = spec->Value(3) == 2 ? ClassPlural(word.str(), *flexClass) : word.str();
  out = CString(form);
  return out.IsEmpty() ? 0 : 1;
}

int fverb(CFFlexClass* flexClass, CFFlexSpec* spec, CString stem, CString& out, int /*formFlag*/) {
  out.Empty();
  if (!flexClass || !spec || stem.IsEmpty()) return 0;
  // Text that is not a number gives 0, which matches no verb class, so the form stays empty and
  // the call returns 0.
  const int cls = std::atoi(flexClass->ClassName());
  const std::string s = stem.str();
  const int person = spec->Value(2), number = spec->Value(3);
  std::string form;
  // The infinitive is decided by mood alone, before tense is read. A tense other than 1 or 9
  // builds nothing.
  if (spec->Value(0) == 5) {
    form = Infinitive(cls, s);
  } else if (spec->Value(1) == 9) {
    std::string participle = Participle(cls, s);
    // Without this test an unknown class would yield the auxiliary alone and count as success.
    if (!participle.empty()) {
      // The e must come before the s: "venu" becomes "venue", then "venues". A participle already
      // ending in s takes no second one, so "pris" stays the same in the masculine plural.
      if (spec->Value(9) == 1 && spec->Value(4) == 2) participle += "e";
      if (spec->Value(9) == 1 && number == 2 && !EndsWith(participle, "s")) participle += "s";
      form = Auxiliary(spec->Value(8), person, number) + " " + participle;
    }
  } else if (spec->Value(1) == 1) {
    // Other persons of an irregular verb are refused with 0. Person must be exactly 3 here, unlike
    // in Present, where an odd value counts as the third.
    if (cls == 10) {
      std::size_t pre = 0;
      const IrregularVerb* v = FindIrregular(s, &pre);
      // The library knows the third person singular of its irregular verbs.
      if (v && person == 3 && number != 2) form = s.substr(0, pre) + v->present3;
    } else {
      form = Present(cls, s, person, number);
    }
  }
  out = CString(form);
  return out.IsEmpty() ? 0 : 1;
}

int getVerbStem(int /*argument*/, CString verb, int inflectionClass, CString& out) {
  out.Empty();
  const std::string v = verb.str();
  // The caller's class decides the ending and is not checked against the verb; an unknown class
  // leaves null and fails below.
  const char* ending = inflectionClass == 1                           ? "er"
                       : inflectionClass == 2 || inflectionClass == 4 ? "ir"
                       : inflectionClass == 3                         ? "re"
                       : inflectionClass == 10                        ? ""
                                                                      : nullptr;
  // Comparing with <= also refuses a verb that is nothing but its ending, so the stem is never
  // empty. For class 10 only an empty verb fails.
  if (!ending || v.size() <= std::strlen(ending) || !EndsWith(v, ending)) return 0;
  out = CString(Cut(v, std::strlen(ending)));
  return 1;
}

int getVerbMorph(int /*argument*/, CString verb, CString& classText, CString& stem) {
  classText.Empty();
  stem.Empty();
  // The reflexive pronoun is taken off before sorting: "se laver" is handled as "laver" and gives
  // class 1 with stem "lav". The pronoun is not reported back.
  std::string v = verb.str();
  if (v.rfind("se ", 0) == 0)
    v = v.substr(3);
  else if (v.rfind("s'", 0) == 0)
    v = v.substr(2);
  std::string s;
  const int cls = ClassOf(v, &s);
  if (cls == 0) return 0;
  classText = CString(std::to_string(cls));
  stem = CString(s);
  return 1;
}

// An empty masculine passes through Feminine unchanged and so returns 0.
int crDefaultAdjFemForm(CString masculine, CString& feminine, int /*mode*/) {
  feminine = CString(Feminine(masculine.str()));
  return feminine.IsEmpty() ? 0 : 1;
}
