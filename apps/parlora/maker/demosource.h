#pragma once
// The source of the demo dictionary: a UTF-8 text of German-English entries (language pair
// 0), one entry per block. Blocks are separated by blank lines; a line whose first
// character is '#' is a comment and is skipped wherever it stands.
//
// A block is made of:
//
//   Haus                            the headword, alone on the block's first line
//   + noun n Hauses Häuser          a sense: its kind and the kind's forms and frame
//   = house                         a translation of the sense above
//   = home ; desc: where one lives  a translation with options
//
// A block holds one or more senses, each followed by one or more translations. After the
// kind, a sense line may end in "; desc: TEXT" (the description of the German word). The
// kinds and what follows them:
//
//   noun m|f|n GENITIVE PLURAL      gender, genitive singular and nominative plural written
//                                   out in full; "-" as plural for a noun without one
//   noun pl                         a noun used only in the plural (the headword)
//   name m|f|n                      a proper noun (a place, a country, ...)
//   verb [ITEM...]                  a verb (the headword is one word, the infinitive);
//                                   without items it takes a subject and an accusative
//                                   object. Items: "intr" (no object), "dat" (a dative
//                                   object in place of the accusative one), "sich" (reflexive
//                                   with an accusative "sich", in place of the object),
//                                   "sich+dat" (reflexive with a dative "sich", the object
//                                   stays), "PREP+acc" or "PREP+dat" (a prepositional
//                                   object, for instance "auf+acc"), "sein" (perfect with
//                                   "sein").
//   adj, adv                        adjective, adverb
//   conj, prep, pron, art, num, part   closed-class words (conjunction, preposition,
//                                   pronoun, article, numeral, particle); the entry model
//                                   reads such words but stores none, so the builder
//                                   writes their records itself
//
// A translation line is the English text, then options, each "; KEY: VALUE":
//   area: A, B       subject areas (their names are their keys)
//   region: GB|US    British or American usage
//   desc: TEXT       the description of the translation
//   prep: P          the English preposition of the verb's prepositional object, or of
//                    its object when it has no prepositional one ("suchen" = "look for")
//
// A line holds no ";" but as the separator of options. A byte order mark at the start of
// the file is skipped. Texts are turned into Windows-1252. Errors: a character the code page
// lacks, a control character (a tab too), malformed UTF-8; a headword of more than 60
// characters, a translation of more than 98 (an apostrophe counts twice), a subject area of
// more than 63 (the widths of the dictionary's fields); an unknown kind or option, a sense
// without translations, a translation before any sense; noun forms that fit no German
// inflection class; two senses of one kind with the same description (nothing would tell
// them apart); a headword given twice.
// Every error is a DemoSourceError whose message starts with "FILE:LINE: ".

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace demo {

class DemoSourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Texts below are Windows-1252 bytes.
struct DemoTranslation {
  int line = 0;
  std::string text;
  std::string areas;  // comma-separated keys, as the entry model takes them
  int region = 0;     // 0, 1 British, 2 American
  std::string description;
  std::string preposition;
};

struct DemoSense {
  int line = 0;
  int pos = 0;     // 1 noun, 2 proper noun, 3 verb, 4 adjective, 5 adverb, or a closed-class code
  int gender = 0;  // 1 masculine, 2 feminine, 4 neuter, 0 none (plural only)
  std::string genitive;
  std::string plural;         // empty: no plural
  std::string nounClass;      // the German inflection class the forms gave
  bool intransitive = false;  // verbs: no object
  bool dativeObject = false;
  bool perfectWithSein = false;
  int reflexive = 0;        // verbs: 1 accusative "sich", 2 dative "sich"
  std::string preposition;  // verbs: the prepositional object's preposition
  std::string caseName;     // "acc" or "dat"
  std::string description;
  std::vector<DemoTranslation> translations;
};

struct DemoEntry {
  int line = 0;  // of the headword
  std::string headword;
  std::vector<DemoSense> senses;
};

// Throws the DemoSourceError "FILE:LINE: what".
[[noreturn]] void FailAt(const std::string& fileName, int line, const std::string& what);

// Reads the whole source; fileName is what the messages call it.
std::vector<DemoEntry> ParseDemoSource(std::istream& in, const std::string& fileName);

// Part-of-speech codes of the closed-class kinds.
inline constexpr int kArticle = 6;
inline constexpr int kPronoun = 7;
inline constexpr int kPreposition = 8;
inline constexpr int kConjunction = 11;
inline constexpr int kNumeral = 18;
inline constexpr int kParticle = 23;

}  // namespace demo
