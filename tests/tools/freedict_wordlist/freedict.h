#pragma once
// Turns a dictd dictionary of the FreeDict project (German-English, French-German,
// Spanish-German) into a
// word list of the import: one line per (headword, part of speech, translation).
//
// dictd files: "<name>.index" holds a line per entry, "headword TAB offset TAB length", the
// numbers in base 64 ("A-Za-z0-9+/", most significant digit first) counting bytes of the
// uncompressed "<name>.dict" (stored gzip-compressed as ".dict.dz"). An entry's text is UTF-8:
//
//   Abblocken /ˈapblˌɔkən/ <neut, n, sg>
//    [soc.] defensiveness <n>
//       Synonym: {Abwehrhaltung}
//
// the headword with its pronunciation and grammar in angle brackets (the part of speech is
// one of its comma-separated items: n, v, adj, adv, pn), then translations, one sense a line,
// optionally numbered ("1. ") and led by domains in square brackets, divided by commas
// outside parentheses; lines such as "Synonym:", "Note:" or "see:" are not translations.
// Headwords "00-database-..." describe the file and are skipped.
//
// What a translation carries beside its words goes into the target description, where the
// import keeps it, never into the target (which the import would refuse or store wrongly):
// its closing parenthesised gloss ("house (building)" gives house and building), labels in
// square brackets anywhere in it ("fibre <n> [Br.]" gives fibre and [Br.]), and an
// abbreviation glued to its grammar tag ("street <n>St,  /ˌɛstˈeː/" gives street and St;
// the pronunciation after it is no translation). Entries of other parts of speech, and
// headwords or translations that Windows-1252 cannot write, are skipped and counted.

#include <string>
#include <string_view>
#include <vector>

namespace freedict {

struct IndexEntry {
  std::string headword;
  long offset = 0;
  long length = 0;
};

// The index's lines; throws std::runtime_error naming the line that is malformed.
std::vector<IndexEntry> ReadIndex(const std::string& path);
// The whole uncompressed text of a ".dict.dz" (or plain ".dict") file; throws on failure.
std::string ReadDict(const std::string& path);
// Base-64 number of the index; -1 for a character outside the alphabet or an overflow.
long DecodeNumber(const std::string& digits);

struct Translation {
  int pos = 0;                    // 1 noun, 2 proper noun, 3 verb, 4 adjective, 5 adverb
  std::string source;             // Windows-1252
  std::string target;             // Windows-1252
  std::string targetDescription;  // Windows-1252
};

struct Counts {
  long entries = 0;       // entries looked at
  long otherPos = 0;      // entries without a part of speech the import knows
  long unmappable = 0;    // headwords or translations Windows-1252 cannot write
  long translations = 0;  // lines made
};

// The headword of an entry's first line: the text before its pronunciation ("/.../") or
// grammar ("<...>"). The index's own keys are folded (lower case, punctuation dropped).
std::string HeadwordOf(const std::string& firstLine);
// One comma-separated piece of a translation line as target and description (UTF-8); an
// empty target when the piece holds no translation.
struct Piece {
  std::string target;
  std::string description;
};
Piece SplitPiece(std::string_view piece);
// Lines of an entry that are no translation: in the French-German dictionary each sense's
// line of translations may be followed by a line explaining it in French, unnumbered, so
// only the first line and numbered ones ("2. Türflügel") hold translations there.
enum class Glosses { None, AfterEachSense };
// How a word's forms are given: the Spanish-German dictionary names a word's masculine and
// feminine forms together ("modisto, | modista /.../", "claro, clara", and so its German
// "Schneider, | Schneiderin"), leads some headwords with labels ("[Am.] aeromoza") and
// gives some pieces that are only a gloss ("(Schiffe)"). First takes a headword's first
// form without its labels, reads a piece's "| " as no word, and takes a piece that is only
// a parenthesised gloss for no translation.
enum class Forms { AsWritten, First };
// The first form of a headword as Forms::First reads it: "[Am.]  [Chile] paco, | paca"
// gives "paco".
std::string FirstForm(std::string_view headword);
// The translations of one entry's text (the part of speech from its grammar).
std::vector<Translation> ParseEntry(const std::string& text, Counts& counts,
                                    Glosses glosses = Glosses::None,
                                    Forms forms = Forms::AsWritten);

enum class Layout { Separated, Tagged };
// One word-list line (without its line end).
std::string FormatLine(const Translation& t, Layout layout, const std::string& separator);

// Converts every `every`-th entry of the index (0, every, 2 x every, ...).
std::vector<Translation> Convert(const std::vector<IndexEntry>& index, const std::string& dict,
                                 int every, Counts& counts, Glosses glosses = Glosses::None,
                                 Forms forms = Forms::AsWritten);
// The same list with the sides swapped, for the reverse pair (a Spanish-German dictionary
// read as German-Spanish): the target description stays with its line.
std::vector<Translation> Swapped(std::vector<Translation> lines);

}  // namespace freedict
