/*
 * Turns the dictionary text into DemoEntry records and stops at the first error with an exception.
 * ParseDemoSource reads the stream line by line and hands each line to Reader, which converts and
 * trims it, then decides by its first character and by whether a block is open what the line
 * means. Sense and translation lines go on to ParseSense and ParseTranslation, which cut them at
 * semicolons; nouns are also checked against the German grammar, which supplies their inflection
 * class. A sense is checked for translations when the next sense or the end of its block closes
 * it, so Finish has to follow the last line.
 */
#include "apps/parlora/maker/demosource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>

#include "platform/win/codepage.h"
#include "wordclasses/german/germangrammar.h"

namespace demo {
namespace {

// Size of each form buffer handed to InflectNoun. FindNounClass refuses a headword, genitive or
// plural of this length or more, so 199 characters is the longest it passes on.
constexpr int kBuffer = 200;
// The widths of the record fields the texts end up in: a headword is the key of its source
// part (60 characters), a translation the quoted target text (100 characters with its
// quotes, an apostrophe written twice), a subject area a key of 63 characters. The word
// classes would cut a longer text without a word.
constexpr std::size_t kMaxHeadword = 60;
// The field's 100 less the two quotes. Apostrophes are added before the comparison, so 97
// characters with two apostrophes count as 99 and are refused.
constexpr std::size_t kMaxTranslation = 98;
constexpr std::size_t kMaxArea = 63;

// A row's pos must not be 0, which ParseSense takes for an unknown kind. The codes 1, 2 and 3 are
// tied to the cases of its switch.
struct KindRow {
  const char* name;
  int pos;
};
constexpr KindRow kKinds[] = {{"noun", 1},
                              {"name", 2},
                              {"verb", 3},
                              {"adj", 4},
                              {"adv", 5},
                              {"art", kArticle},
                              {"pron", kPronoun},
                              {"prep", kPreposition},
                              {"conj", kConjunction},
                              {"num", kNumeral},
                              {"part", kParticle}};

// Reports errors at one line of one file.
class Place {
 public:
  Place(const std::string& file, int line) : file_(file), line_(line) {}
  [[noreturn]] void Fail(const std::string& what) const { FailAt(file_, line_, what); }

 private:
  // A reference, not a copy: the file name must outlive the Place.
  const std::string& file_;
  int line_;
};

// One UTF-8 line as Windows-1252 bytes; refuses malformed sequences and characters the code
// page lacks, naming the character.
std::string ToCp1252(std::string_view utf8, const Place& place) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The high bits of the lead byte give the length of the sequence; 0 marks a byte that cannot
    // start one, such as a stray continuation byte.
    int length = lead < 0x80             ? 1
                 : (lead & 0xE0) == 0xC0 ? 2
                 : (lead & 0xF0) == 0xE0 ? 3
                 : (lead & 0xF8) == 0xF0 ? 4
                                         : 0;
    // The length is held against the end of the text first, so the loop below cannot read past it.
    if (length == 0 || i + length > utf8.size()) place.Fail("malformed UTF-8");
    // The shift leaves the payload bits of the lead byte. For the bytes C3 A4 the mask is 0x1F,
    // which gives 3; the next byte adds 0x24, and the code is 0xE4, "ä".
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) place.Fail("malformed UTF-8");
      code = (code << 6) | (next & 0x3F);
    }
    // The smallest code that needs each length, indexed by length, so that overlong forms are
    // refused: C1 81 decodes to 0x41, which is below 0x80. Surrogates and codes above 0x10FFFF are
    // refused with them.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      place.Fail("malformed UTF-8");
    // Control characters have no place in a dictionary text (a tab included).
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0)) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
      place.Fail(std::string("control character ") + name);
    }
    const int byte = win::UnicodeToCp1252(code);
    if (byte < 0)
      place.Fail("\"" + std::string(utf8.substr(i, length)) + "\" has no Windows-1252 form");
    // Each character becomes one byte, so the size() checks further on count characters.
    out += static_cast<char>(byte);
    i += length;
  }
  return out;
}

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // An all-blank text must leave here, since substr throws when it starts at npos.
  if (first == std::string_view::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// Returns at least one piece, even for an empty text, so callers may read pieces[0] without a
// check. Empty pieces are kept: "a;;b" gives three.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    pieces.push_back(Trim(text.substr(start, at == std::string_view::npos ? at : at - start)));
    if (at == std::string_view::npos) return pieces;
    start = at + 1;
  }
}

// Several spaces in a row make Split return empty pieces; dropping them lets a source line be
// aligned freely.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  for (const std::string& piece : Split(text, ' '))
    if (!piece.empty()) words.push_back(piece);
  return words;
}

// "key: value" of an option; fails when the piece has no key.
std::pair<std::string, std::string> Option(const std::string& piece, const Place& place) {
  // The first colon separates, so a value may hold more of them: "desc: a: b" has the value "a:
  // b". A semicolon at the end of a line leaves an empty piece, which fails here.
  const std::size_t colon = piece.find(':');
  if (colon == std::string::npos) place.Fail("option \"" + piece + "\" has no \"KEY:\"");
  std::string value = Trim(std::string_view(piece).substr(colon + 1));
  if (value.empty()) place.Fail("option \"" + piece + "\" has no value");
  return {Trim(std::string_view(piece).substr(0, colon)), value};
}

int GenderOf(const std::string& letter, const Place& place) {
  if (letter == "m") return 1;
  if (letter == "f") return 2;
  if (letter == "n") return 4;
  place.Fail("gender \"" + letter + "\" is not m, f or n");
}

// The dative plural the forms imply: the plural with "n" unless it ends in "n" or "s".
std::string DativePlural(const std::string& plural) {
  // "Häuser" becomes "Häusern", while "Frauen" and "Autos" stay. An empty plural stays empty, so a
  // noun without a plural gets no dative plural either.
  if (plural.empty() || plural.back() == 'n' || plural.back() == 's') return plural;
  return plural + "n";
}

// The inflection class whose forms are the given ones; the class must give back the plural
// as written, so that what the dictionary shows is what the source says.
void FindNounClass(const std::string& headword, DemoSense& sense, const Place& place) {
  if (headword.size() >= kBuffer || sense.genitive.size() >= kBuffer ||
      sense.plural.size() >= kBuffer)
    place.Fail("noun forms too long");
  CGermanGrammar grammar;
  // For a plural-only noun the headword is the plural, so the singular nominative is passed empty,
  // as the genitive already is.
  const std::string nominative = sense.gender == 0 ? "" : headword;
  const std::string dative = DativePlural(sense.plural);
  char code[12] = {};
  grammar.FindNounClassForForms(nominative.c_str(), sense.genitive.c_str(), sense.plural.c_str(),
                                dative.c_str(), sense.gender, code, 0);
  char forms[4][kBuffer] = {};
  if (code[0] != '\0')
    grammar.InflectNoun(forms[0], forms[1], forms[2], forms[3], headword.c_str(), sense.gender,
                        code, nullptr);
  const std::string plural = sense.gender == 0 ? headword : sense.plural;
  // The empty code needs its own test: for a noun without a plural, the zeroed forms[2] would
  // equal the empty plural and pass.
  if (code[0] == '\0' || plural != forms[2]) {
    place.Fail("no German inflection class gives \"" + headword + "\" the genitive \"" +
               sense.genitive + "\" and the plural \"" +
               (sense.plural.empty() ? std::string("-") : sense.plural) + "\"");
  }
  sense.nounClass = code;
}

void ParseNoun(const std::string& headword, const std::vector<std::string>& args, DemoSense& sense,
               const Place& place) {
  if (args.size() == 1 && args[0] == "pl") {
    sense.gender = 0;
    // The headword doubles as the plural, so the class search also gets a dative made from it:
    // "Leute" gives "Leuten".
    sense.plural = headword;
  } else if (args.size() == 3) {
    sense.gender = GenderOf(args[0], place);
    sense.genitive = args[1];
    sense.plural = args[2] == "-" ? "" : args[2];
  } else {
    place.Fail("a noun takes \"m|f|n GENITIVE PLURAL\" or \"pl\"");
  }
  FindNounClass(headword, sense, place);
}

void ParseVerb(const std::vector<std::string>& args, DemoSense& sense, const Place& place) {
  for (const std::string& item : args) {
    // "sich+dat" also has the shape of a prepositional item, so it is tested before that branch;
    // otherwise it would be stored as a preposition "sich" with the dative.
    const std::size_t plus = item.find('+');
    if (item == "intr") {
      sense.intransitive = true;
    } else if (item == "dat") {
      sense.dativeObject = true;
    } else if (item == "sich" || item == "sich+dat") {
      if (sense.reflexive != 0) place.Fail("\"sich\" given twice");
      sense.reflexive = item == "sich" ? 1 : 2;
    } else if (item == "sein") {
      sense.perfectWithSein = true;
    } else if (plus != std::string::npos && plus > 0 &&
               (item.substr(plus + 1) == "acc" || item.substr(plus + 1) == "dat")) {
      if (!sense.preposition.empty()) place.Fail("a verb takes one prepositional object");
      // "auf+acc" is cut into the preposition "auf" and the case "acc".
      sense.preposition = item.substr(0, plus);
      sense.caseName = item.substr(plus + 1);
    } else {
      place.Fail("unknown verb item \"" + item + "\"");
    }
  }
  // The flags add up as 0 or 1. A dative "sich" has the value 2 and is not counted because the
  // object stays: "dat sich+dat" sums to 1 and passes, "intr sich" to 2 and fails. A prepositional
  // object may join any of them.
  if (sense.intransitive + sense.dativeObject + (sense.reflexive == 1) > 1)
    place.Fail("\"intr\", \"dat\" and \"sich\" exclude each other");
}

DemoSense ParseSense(const std::string& headword, const std::string& text, int line,
                     const Place& place) {
  DemoSense sense;
  sense.line = line;
  const std::vector<std::string> pieces = Split(text, ';');
  const std::vector<std::string> words = Words(pieces[0]);
  if (words.empty()) place.Fail("a sense line names its kind");
  for (const KindRow& row : kKinds)
    if (words[0] == row.name) sense.pos = row.pos;
  if (sense.pos == 0) place.Fail("unknown kind \"" + words[0] + "\"");
  const std::vector<std::string> args(words.begin() + 1, words.end());
  switch (sense.pos) {
    case 1:
      ParseNoun(headword, args, sense, place);
      break;
    case 2:
      // Without an argument the gender stays 0.
      if (args.size() > 1) place.Fail("a proper noun takes at most its gender");
      if (!args.empty()) sense.gender = GenderOf(args[0], place);
      break;
    case 3:
      if (headword.find(' ') != std::string::npos)
        place.Fail("a verb's headword is one word (a reflexive verb takes the item \"sich\")");
      ParseVerb(args, sense, place);
      break;
    default:
      if (!args.empty()) place.Fail("\"" + words[0] + "\" takes nothing after it");
  }
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const auto [key, value] = Option(pieces[i], place);
    if (key != "desc") place.Fail("unknown sense option \"" + key + "\"");
    sense.description = value;
  }
  return sense;
}

// Needs the finished sense, because whether "prep" is allowed depends on the verb's frame.
DemoTranslation ParseTranslation(const DemoSense& sense, const std::string& text, int line,
                                 const Place& place) {
  DemoTranslation translation;
  translation.line = line;
  const std::vector<std::string> pieces = Split(text, ';');
  translation.text = pieces[0];
  if (translation.text.empty()) place.Fail("empty translation");
  const std::size_t quoted =
      translation.text.size() + std::count(translation.text.begin(), translation.text.end(), '\'');
  if (quoted > kMaxTranslation)
    place.Fail("translation longer than " + std::to_string(kMaxTranslation) +
               " characters (an apostrophe counts twice)");
  std::set<std::string> seen;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const auto [key, value] = Option(pieces[i], place);
    if (!seen.insert(key).second) place.Fail("option \"" + key + "\" given twice");
    if (key == "area") {
      // Each name is measured on its own, but the list is stored whole, commas included.
      for (const std::string& area : Split(value, ','))
        if (area.size() > kMaxArea)
          place.Fail("subject area longer than " + std::to_string(kMaxArea) + " characters");
      translation.areas = value;
    } else if (key == "region") {
      if (value == "GB")
        translation.region = 1;
      else if (value == "US")
        translation.region = 2;
      else
        place.Fail("region \"" + value + "\" is not GB or US");
    } else if (key == "desc") {
      translation.description = value;
    } else if (key == "prep") {
      // A prepositional object is enough even for an "intr" verb. Without one, "intr" and the
      // accusative "sich" leave no object to attach to; a dative "sich" does.
      const bool hasObject = sense.pos == 3 && (!sense.preposition.empty() ||
                                                (!sense.intransitive && sense.reflexive != 1));
      if (!hasObject) place.Fail("\"prep:\" needs a verb with an object");
      translation.preposition = value;
    } else {
      place.Fail("unknown translation option \"" + key + "\"");
    }
  }
  return translation;
}

// While inBlock_ is true, the last element of entries_ is the open block and its last sense takes
// the translations.
class Reader {
 public:
  explicit Reader(const std::string& fileName) : file_(fileName) {}

  void Line(int number, const std::string& utf8) {
    const Place place(file_, number);
    // Tested on the raw line, before conversion, so a comment may hold characters the code page
    // lacks. It also returns before the blank-line test, so a comment does not end a block; an
    // indented "#" is no comment.
    if (!utf8.empty() && utf8[0] == '#') return;
    const std::string text = Trim(ToCp1252(utf8, place));
    if (text.empty()) {
      EndBlock();
      return;
    }
    if (!inBlock_) {
      if (text[0] == '+' || text[0] == '=') place.Fail("a block starts with its headword");
      if (text.size() > kMaxHeadword)
        place.Fail("headword longer than " + std::to_string(kMaxHeadword) + " characters");
      if (!headwords_.insert(text).second) place.Fail("headword \"" + text + "\" given twice");
      entries_.push_back({number, text, {}});
      inBlock_ = true;
      return;
    }
    DemoEntry& entry = entries_.back();
    if (text[0] == '+') {
      // The previous sense must be closed before the new one is appended, since CloseSense looks
      // at the last sense.
      CloseSense();
      DemoSense sense = ParseSense(entry.headword, text.substr(1), number, place);
      // A reader tells two senses of one kind apart by their descriptions only.
      for (const DemoSense& other : entry.senses)
        if (other.pos == sense.pos && other.description == sense.description)
          place.Fail("two senses of one kind need different descriptions");
      entry.senses.push_back(std::move(sense));
    } else if (text[0] == '=') {
      if (entry.senses.empty()) place.Fail("a translation before the first sense");
      DemoSense& sense = entry.senses.back();
      sense.translations.push_back(ParseTranslation(sense, Trim(text.substr(1)), number, place));
    } else {
      place.Fail("a line of a block starts with \"+\" or \"=\"");
    }
  }

  // Closes a last block that no blank line ended. The entries are moved out, so this is called
  // once, after the last line.
  std::vector<DemoEntry> Finish() {
    EndBlock();
    return std::move(entries_);
  }

 private:
  // Reports at the line of the sense itself, not at the later line that closed it.
  void CloseSense() {
    if (entries_.empty() || entries_.back().senses.empty()) return;
    const DemoSense& sense = entries_.back().senses.back();
    if (sense.translations.empty()) Place(file_, sense.line).Fail("a sense without translations");
  }
  void EndBlock() {
    // Makes repeated blank lines, and blank lines at the start or end of the file, harmless.
    if (!inBlock_) return;
    CloseSense();
    const DemoEntry& entry = entries_.back();
    if (entry.senses.empty()) Place(file_, entry.line).Fail("an entry without senses");
    inBlock_ = false;
  }

  const std::string file_;
  std::vector<DemoEntry> entries_;
  std::set<std::string> headwords_;
  bool inBlock_ = false;
};

}  // namespace

void FailAt(const std::string& fileName, int line, const std::string& what) {
  throw DemoSourceError(fileName + ":" + std::to_string(line) + ": " + what);
}

std::vector<DemoEntry> ParseDemoSource(std::istream& in, const std::string& fileName) {
  Reader reader(fileName);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Without this, the "\r" of a CRLF line would be refused as a control character, and a blank
    // line would not end its block.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A byte order mark some editors write at the start of a UTF-8 file.
    if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    reader.Line(number, line);
  }
  // getline stops the loop both at the end and on a read error; without this test a partly read
  // source would pass as a complete one.
  if (in.bad()) throw DemoSourceError(fileName + ": cannot be read");
  return reader.Finish();
}

}  // namespace demo
