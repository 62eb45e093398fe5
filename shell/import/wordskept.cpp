#include "shell/import/wordskept.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "platform/win/charcase.h"

namespace wordskept {
namespace {

// Blanks, control bytes and the signs that divide words in an entry's text: a table, as
// it is asked for every byte of every text compared.
constexpr std::array<bool, 256> kDivides = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c <= ' '; ++c) table[c] = true;
  for (const char c : std::string_view("()[]{}<>/\\,;:!?\"=*+|~"))
    table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool Divides(char c) { return kDivides[static_cast<unsigned char>(c)]; }

// The words of texts side by side in one buffer, each marked taken or not: a check runs
// for every line read back, so it allocates for the list, not for each word. A word is
// kept without its full stops: the word classes spell the placeholders of complements
// their own way ("sth." as "s.th.", "sb." as "s.o.").
class WordPool {
 public:
  void Add(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
      while (at < text.size() && Divides(text[at])) ++at;
      const std::size_t from = chars_.size();
      const std::size_t start = at;
      while (at < text.size() && !Divides(text[at])) ++at;
      const std::string_view run = text.substr(start, at - start);
      if (run.find('.') == std::string_view::npos) {
        chars_ += run;
      } else {
        for (const char c : run)
          if (c != '.') chars_ += c;
      }
      if (std::string_view(chars_).substr(from) == "sb") chars_.replace(from, 2, "so");
      if (chars_.size() > from) words_.push_back({from, chars_.size() - from, false});
    }
  }
  std::size_t Size() const { return words_.size(); }
  std::string_view At(std::size_t i) const {
    return std::string_view(chars_).substr(words_[i].from, words_[i].size);
  }
  bool Taken(std::size_t i) const { return words_[i].taken; }
  // Marks the first word not taken yet that equals word.
  bool Take(std::string_view word) {
    for (std::size_t i = 0; i < words_.size(); ++i) {
      if (!words_[i].taken && At(i) == word) {
        words_[i].taken = true;
        return true;
      }
    }
    return false;
  }
  void Mark(std::size_t i) { words_[i].taken = true; }

 private:
  struct Word {
    std::size_t from;
    std::size_t size;
    bool taken;
  };
  std::string chars_;
  std::vector<Word> words_;
};

// The word with its first letter raised.
void Raise(std::string_view word, std::string& raised) {
  raised.assign(word);
  raised[0] = static_cast<char>(win::ToUpper1252(static_cast<unsigned char>(raised[0])));
}

}  // namespace

std::vector<std::string> Words(std::string_view text) {
  WordPool pool;
  pool.Add(text);
  std::vector<std::string> words;
  words.reserve(pool.Size());
  for (std::size_t i = 0; i < pool.Size(); ++i) words.emplace_back(pool.At(i));
  return words;
}

std::string XmlText(std::string_view xml) {
  static constexpr struct {
    std::string_view entity;
    char c;
  } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
  std::string text;
  text.reserve(xml.size());
  std::size_t at = 0;
  while (at < xml.size()) {
    const std::size_t sign = xml.find_first_of("<&", at);  // every entity starts with "&"
    text += xml.substr(at, sign - at);
    if (sign == std::string_view::npos) break;
    if (xml[sign] == '<') {
      const std::size_t tagEnd = xml.find('>', sign + 1);
      if (tagEnd == std::string_view::npos) break;
      text += ' ';  // a tag divides words
      at = tagEnd + 1;
      continue;
    }
    at = sign + 1;
    char c = '&';
    for (const auto& e : kEntities) {
      if (xml.substr(sign, e.entity.size()) == e.entity) {
        c = e.c;
        at = sign + e.entity.size();
        break;
      }
    }
    text += c;
  }
  return text;
}

std::string XmlWordsText(std::string_view xml) {
  static constexpr std::string_view kOther[] = {"vflex",    "plural", "descr",   "descr1",
                                                "subjarea", "region", "semtype", "termdbname",
                                                "entryid",  "pos",    "simple"};
  std::string kept;
  std::size_t at = 0;
  while (at < xml.size()) {
    const std::size_t open = xml.find('<', at);
    if (open == std::string_view::npos) break;
    const std::size_t nameEnd = xml.find_first_of(" >/", open + 1);
    if (nameEnd == std::string_view::npos) break;
    const std::string_view name = xml.substr(open + 1, nameEnd - open - 1);
    if (std::find(std::begin(kOther), std::end(kOther), name) == std::end(kOther)) {
      kept += xml.substr(at, nameEnd - at);
      at = nameEnd;
      continue;
    }
    // Left out up to its end tag (none of these elements nests in itself), or alone when
    // it is empty ("<descr/>").
    kept += xml.substr(at, open - at);
    kept += ' ';
    const std::size_t tagEnd = xml.find('>', nameEnd);
    if (tagEnd == std::string_view::npos) return XmlText(kept);
    if (xml[tagEnd - 1] == '/') {
      at = tagEnd + 1;
      continue;
    }
    const std::string end = "</" + std::string(name) + ">";
    const std::size_t close = xml.find(end, tagEnd);
    at = close == std::string_view::npos ? xml.size() : close + end.size();
  }
  if (at < xml.size()) kept += xml.substr(at);
  return XmlText(kept);
}

std::string XmlElementText(std::string_view xml, std::string_view name) {
  const std::string open = "<" + std::string(name) + ">";
  const std::string close = "</" + std::string(name) + ">";
  const std::size_t from = xml.find(open);
  if (from == std::string_view::npos) return {};
  const std::size_t to = xml.find(close, from + open.size());
  if (to == std::string_view::npos) return {};
  return XmlText(xml.substr(from + open.size(), to - from - open.size()));
}

Kept Compare(std::string_view line, const std::vector<std::string_view>& shown, bool raiseFirst) {
  // Mostly the line comes back as it was given: each of its words then stands there as it
  // is, whatever the other texts show.
  if (std::find(shown.begin(), shown.end(), line) != shown.end()) return Kept::Same;
  WordPool pool;
  for (const std::string_view text : shown) pool.Add(text);
  WordPool given;
  given.Add(line);
  Kept kept = Kept::Same;
  std::string raised;
  for (std::size_t i = 0; i < given.Size(); ++i) {
    const std::string_view word = given.At(i);
    if (pool.Take(word)) continue;
    Raise(word, raised);
    if (!raiseFirst || raised == word || !pool.Take(raised)) return Kept::Changed;
    kept = Kept::FirstLetterRaised;
  }
  return kept;
}

bool AddsWords(std::string_view shownLemma, std::string_view line, bool raiseFirst) {
  if (shownLemma == line) return false;
  WordPool given;
  given.Add(line);
  WordPool shown;
  shown.Add(shownLemma);
  std::string raised;
  for (std::size_t w = 0; w < shown.Size(); ++w) {
    const std::string_view word = shown.At(w);
    bool found = false;
    for (std::size_t i = 0; i < given.Size() && !found; ++i) {
      if (given.Taken(i)) continue;
      found = given.At(i) == word;
      if (!found && raiseFirst) {
        Raise(given.At(i), raised);
        found = raised == word;
      }
      if (found) given.Mark(i);
    }
    if (!found) return true;
  }
  return false;
}

}  // namespace wordskept
