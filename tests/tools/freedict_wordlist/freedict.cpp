/*
 * Turns a dictd index and its dictionary text into translations and prints them as word-list
 * lines. ReadIndex and ReadDict load the two files; Convert picks entries, checks their ranges and
 * hands their text to ParseEntry. That takes part of speech and headword from the first line, then
 * cleans and splits the lines below and has SplitPiece part words from description. Texts are cut
 * up as UTF-8 and converted to Windows-1252 afterwards. No state is kept between calls; the
 * caller's Counts add up over them. A malformed file throws, while an unusable entry or
 * translation is passed over.
 */
#include "tests/tools/freedict_wordlist/freedict.h"

#include <zlib.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/win/codepage.h"

namespace freedict {
namespace {

// A character's position here is its digit value: A is 0, a is 26, 0 is 52 and / is 63.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The result is a view into the caller's text, so it must be copied before that text changes or
// goes away. A carriage return is dropped at the end only, which lets lines ending in CR LF parse
// like the others.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Windows-1252 bytes of a UTF-8 text; nothing when a character has no such form.
std::optional<std::string> ToCp1252(std::string_view utf8) {
  std::string out;
  // One character without a byte gives up the whole text, so no half-converted word reaches the
  // list. An empty text gives an empty string rather than nothing, which ParseEntry needs for
  // translations without a description.
  for (char16_t unit : win::Utf8ToUtf16(utf8)) {
    const int byte = win::UnicodeToCp1252(unit);
    if (byte < 0 || unit == 0xFFFD) return std::nullopt;
    out += static_cast<char>(byte);
  }
  return out;
}

// The part of speech named by the grammar's items ("<neut, n, sg>", "<v, trans>"); 0: none
// the import knows.
int PosOfGrammar(std::string_view grammar) {
  while (!grammar.empty()) {
    const std::size_t comma = grammar.find(',');
    // Items are compared whole and the first known one wins: in "neut, n, sg" the item "neut"
    // matches nothing, then "n" gives 1 and "sg" is not looked at.
    const std::string_view item = Trim(grammar.substr(0, comma));
    if (item == "n") return 1;
    if (item == "pn") return 2;
    if (item == "v") return 3;
    if (item == "adj") return 4;
    if (item == "adv") return 5;
    if (comma == std::string_view::npos) break;
    grammar.remove_prefix(comma + 1);
  }
  return 0;
}

// A line of labels or examples rather than translations.
bool IsTranslationLine(std::string_view line) {
  if (line.empty() || line.front() == '"' || line.front() == '{') return false;
  const std::size_t colon = line.find(':');
  const std::size_t blank = line.find(' ');
  // A colon inside the first word marks a label: "Synonym: {Abwehrhaltung}" has its colon at 7 and
  // its blank at 8. A colon after the first blank is ordinary text.
  return !(colon != std::string_view::npos && (blank == std::string_view::npos || colon < blank));
}

// The line without its number ("2. ") and leading domains ("[soc.] ").
std::string CleanLine(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  // The number goes first because the domains stand behind it: "1. [arch.] house" becomes "[arch.]
  // house", then "house". The blank after the dot is required, so "2." alone stays as it is.
  if (digits > 0 && digits + 1 < line.size() && line[digits] == '.' && line[digits + 1] == ' ')
    line = Trim(line.substr(digits + 2));
  while (!line.empty() && line.front() == '[') {
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) break;
    line = Trim(line.substr(close + 1));
  }
  return std::string(line);
}

// Pieces divided by a comma and a blank outside parentheses, labels and grammar tags (a
// comma without the blank belongs to the text, as in "1,4-dichlorobenzene").
std::vector<std::string> SplitTranslations(const std::string& line) {
  std::vector<std::string> pieces;
  std::string piece;
  int depth = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // One depth serves all three kinds of bracket, so the comma in "<n, m>" divides nothing. A
    // bracket left open keeps the rest of the line in one piece; a stray closing one is ignored at
    // depth 0.
    if (c == '(' || c == '[' || c == '<') ++depth;
    if ((c == ')' || c == ']' || c == '>') && depth > 0) --depth;
    if (c == ',' && depth == 0 && i + 1 < line.size() && line[i + 1] == ' ') {
      pieces.emplace_back(Trim(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  pieces.emplace_back(Trim(piece));
  return pieces;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

}  // namespace

Piece SplitPiece(std::string_view piece) {
  // The text outside grammar tags and labels; the labels as written; an abbreviation glued
  // to a grammar tag ("street <n>St": St) up to the piece's end.
  std::string text;
  std::vector<std::string> labels;
  std::string abbreviation;
  for (std::size_t i = 0; i < piece.size();) {
    const char c = piece[i];
    if (c == '<' || c == '[') {
      // An unclosed tag or label is taken as plain text up to the end, so "open [label" stays
      // whole.
      const std::size_t close = piece.find(c == '<' ? '>' : ']', i);
      if (close == std::string_view::npos) {
        text.append(piece.substr(i));
        break;
      }
      if (c == '[') labels.emplace_back(piece.substr(i, close - i + 1));
      i = close + 1;
      // Only what touches a grammar tag is an abbreviation; what touches a label's closing bracket
      // stays in the text.
      if (c == '<' && i < piece.size() && piece[i] != ' ' && piece[i] != '<' && piece[i] != '[') {
        const std::size_t end = piece.find_first_of(" <[", i);
        abbreviation = std::string(piece.substr(i, end - i));
        i = end == std::string_view::npos ? piece.size() : end;
      }
      continue;
    }
    text += c;
    ++i;
  }
  // Blanks that stood around a tag or label become one.
  std::string target;
  for (const char c : Trim(text)) {
    if (c == ' ' && !target.empty() && target.back() == ' ') continue;
    target += c;
  }
  // A closing parenthesised gloss of the text ("house (building)") is a description too.
  std::string gloss;
  if (!target.empty() && target.back() == ')') {
    const std::size_t open = target.rfind('(');
    // An opening parenthesis at position 0 is left alone, since removing it would leave no
    // translation: "(Schiffe)" stays the target. In "house (building)" it is at 6 of 16
    // characters, so the gloss is the 16 - 6 - 2 = 8 characters from 7 on.
    if (open != std::string::npos && open > 0) {
      gloss =
          std::string(Trim(std::string_view(target).substr(open + 1, target.size() - open - 2)));
      target = std::string(Trim(std::string_view(target).substr(0, open)));
    }
  }
  // The number of a following sense that holds no translation, left at the end of the last
  // piece before it ("helfen, unterstützen 2."), belongs to no translation.
  if (const std::size_t blank = target.rfind(' ');
      blank != std::string::npos && target.size() > blank + 2 && target.back() == '.' &&
      target.find_first_not_of("0123456789", blank + 1) == target.size() - 1)
    target = std::string(Trim(std::string_view(target).substr(0, blank)));
  // A piece that is only a pronunciation ("/ˌɛstˈeː/", after a glued abbreviation) is none.
  if (target.size() >= 2 && target.front() == '/' && target.back() == '/') target.clear();
  // The order is fixed as gloss, abbreviation, labels, and Joined leaves out empty parts: "wing
  // (of a building) <n> [arch.]" gives "of a building [arch.]".
  std::vector<std::string> description = {gloss, abbreviation};
  description.insert(description.end(), labels.begin(), labels.end());
  return {target, Joined(description)};
}

long DecodeNumber(const std::string& digits) {
  long value = 0;
  for (char c : digits) {
    const std::size_t d = kAlphabet.find(c);
    // The limit is tested before the multiplication: nine "/" digits give 2^54 - 1, and a tenth is
    // refused because the value is then above 2^50.
    if (d == std::string_view::npos || value > (1L << 50)) return -1;
    value = value * 64 + static_cast<long>(d);
  }
  return digits.empty() ? -1 : value;
}

std::vector<IndexEntry> ReadIndex(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<IndexEntry> entries;
  std::string line;
  long number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::size_t a = line.find('\t');
    // Without a first tab there is no second one either, so testing b alone covers both.
    const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    IndexEntry entry;
    if (b != std::string::npos) {
      entry.headword = line.substr(0, a);
      entry.offset = DecodeNumber(line.substr(a + 1, b - a - 1));
      entry.length = DecodeNumber(line.substr(b + 1));
    }
    // The length runs to the line's end, so a third tab or a carriage return there makes it -1 and
    // the line malformed. An empty line is malformed too.
    if (b == std::string::npos || entry.offset < 0 || entry.length < 0)
      throw std::runtime_error(path + ":" + std::to_string(number) + ": not an index line");
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string ReadDict(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are
  if (file == nullptr) throw std::runtime_error("cannot read " + path);
  std::string text;
  char buffer[1 << 16];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) text.append(buffer, got);
  // The error state belongs to the open file and must be read before gzclose frees it. It is
  // needed besides the sign of got, because a gzip stream that is cut short can end the loop
  // without a negative result.
  int error = Z_OK;
  gzerror(file, &error);
  gzclose(file);
  if (got < 0 || (error != Z_OK && error != Z_STREAM_END))
    throw std::runtime_error("damaged " + path);
  return text;
}

std::string HeadwordOf(const std::string& firstLine) {
  // The pronunciation is looked for first because it stands before the grammar. With neither
  // present, end is npos and the whole line is the headword.
  std::size_t end = firstLine.find(" /");
  if (end == std::string::npos) end = firstLine.find(" <");
  return std::string(Trim(std::string_view(firstLine).substr(0, end)));
}

std::string FirstForm(std::string_view headword) {
  std::string_view text = Trim(headword);
  while (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) break;
    text = Trim(text.substr(close + 1));
  }
  // The cut needs comma and blank, and a headword without them is kept whole: "claro, clara" gives
  // "claro".
  return std::string(Trim(text.substr(0, text.find(", "))));
}

namespace {

// "1. Klöppel": a sense's number opens the line.
bool IsNumbered(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  // The blank must follow the dot, so neither "2." alone nor "1,4-dichlorobenzene" counts as
  // numbered.
  return digits > 0 && line.substr(digits, 2) == ". ";
}

}  // namespace

std::vector<Translation> ParseEntry(const std::string& text, Counts& counts, Glosses glosses,
                                    Forms forms) {
  ++counts.entries;
  std::vector<Translation> out;
  std::istringstream lines(text);
  std::string first;
  std::getline(lines, first);
  const std::string headword =
      forms == Forms::First ? FirstForm(HeadwordOf(first)) : HeadwordOf(first);
  const std::size_t open = first.find('<');
  const std::size_t close = open == std::string::npos ? open : first.find('>', open);
  // Only the first tag of the first line decides, and a missing or unclosed one gives 0.
  const int pos =
      close == std::string::npos ? 0 : PosOfGrammar(first.substr(open + 1, close - open - 1));
  // This comes before the headword's check, so an entry failing both is counted once, under
  // otherPos.
  if (pos == 0) {
    ++counts.otherPos;
    return out;
  }
  const std::optional<std::string> source = ToCp1252(headword);
  if (!source || source->empty()) {
    ++counts.unmappable;
    return out;
  }
  std::string line;
  // firstLine turns false after the first line below the headword even when that line was skipped
  // as a label.
  for (bool firstLine = true; std::getline(lines, line); firstLine = false) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) break;  // the translations end at the first blank line
    if (!IsTranslationLine(trimmed)) continue;
    if (glosses == Glosses::AfterEachSense && !firstLine && !IsNumbered(trimmed)) continue;
    // The pieces are strings of their own, so the loop may change text without touching the line.
    for (std::string text : SplitTranslations(CleanLine(trimmed))) {
      if (forms == Forms::First) {
        text = std::string(Trim(text));
        if (text.rfind("| ", 0) == 0) text.erase(0, 2);
        if (text.size() >= 2 && text.front() == '(' && text.back() == ')') continue;
      }
      const auto [piece, description] = SplitPiece(text);
      // A piece without words, such as a lone pronunciation, is passed over uncounted and before
      // the conversion, which would count its phonetic letters as unmappable.
      if (piece.empty()) continue;
      const std::optional<std::string> target = ToCp1252(piece);
      const std::optional<std::string> gloss = ToCp1252(description);
      // A description that cannot be written drops its translation as well, rather than losing the
      // description silently.
      if (!target || !gloss) {
        ++counts.unmappable;
        continue;
      }
      out.push_back({pos, *source, *target, *gloss});
      ++counts.translations;
    }
  }
  return out;
}

std::string FormatLine(const Translation& t, Layout layout, const std::string& separator) {
  // The array is indexed by pos, so a Translation must hold 0 to 5; ParseEntry makes 1 to 5.
  static const char* const kPos[] = {"", "n", "propn", "v", "adj", "adv"};
  if (layout == Layout::Tagged) {
    std::string line =
        "<TargetTerm>" + t.target + "<SourceTerm>" + t.source + "<PartOfSpeech>" + kPos[t.pos];
    if (!t.targetDescription.empty()) line += "<TargetDescr>" + t.targetDescription;
    return line;
  }
  std::string line = t.source + separator + t.target + separator + kPos[t.pos];
  // Three separators leave two empty columns between part of speech and description. Without a
  // description the line ends at the part of speech.
  if (!t.targetDescription.empty()) line += separator + separator + separator + t.targetDescription;
  return line;
}

std::vector<Translation> Convert(const std::vector<IndexEntry>& index, const std::string& dict,
                                 int every, Counts& counts, Glosses glosses, Forms forms) {
  std::vector<Translation> out;
  // A step of 0 would keep i in place forever.
  if (every < 1) every = 1;
  for (std::size_t i = 0; i < index.size(); i += static_cast<std::size_t>(every)) {
    const IndexEntry& entry = index[i];
    // Skipped descriptive entries still take up a position in the stepping, but do not count as
    // entries.
    if (entry.headword.rfind("00-database-", 0) == 0 || entry.headword.rfind("00database", 0) == 0)
      continue;
    // An entry may end exactly at the end of dict. One reaching past it is counted as unmappable
    // without being parsed, so it does not raise counts.entries.
    if (entry.offset < 0 || static_cast<std::size_t>(entry.offset + entry.length) > dict.size()) {
      ++counts.unmappable;
      continue;
    }
    for (Translation& t : ParseEntry(dict.substr(static_cast<std::size_t>(entry.offset),
                                                 static_cast<std::size_t>(entry.length)),
                                     counts, glosses, forms))
      out.push_back(std::move(t));
  }
  return out;
}

// The list is taken by value, so the caller's own stays unswapped unless it is moved in.
std::vector<Translation> Swapped(std::vector<Translation> lines) {
  for (Translation& t : lines) std::swap(t.source, t.target);
  return lines;
}

}  // namespace freedict
