#include "shell/import/wordskept.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/win/charcase.h"

namespace wordskept {
namespace {

bool Divides(char c) {
  return static_cast<unsigned char>(c) <= ' ' ||
         std::strchr("()[]{}<>/\\,;:!?\"=*+|~", c) != nullptr;
}

// A word without its full stops: the word classes spell the placeholders of complements
// their own way ("sth." as "s.th.", "sb." as "s.o.").
std::string Plain(std::string word) {
  std::erase(word, '.');
  if (word == "sb") word = "so";
  return word;
}

}  // namespace

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    if (!Divides(c)) {
      word += c;
      continue;
    }
    if (!word.empty()) words.push_back(Plain(std::move(word)));
    word.clear();
  }
  if (!word.empty()) words.push_back(Plain(std::move(word)));
  std::erase(words, std::string());
  return words;
}

std::string XmlText(std::string_view xml) {
  static constexpr struct {
    std::string_view entity;
    char c;
  } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
  std::string text;
  bool inTag = false;
  for (std::size_t at = 0; at < xml.size(); ++at) {
    const char c = xml[at];
    if (inTag) {
      inTag = c != '>';
      if (!inTag) text += ' ';  // a tag divides words
      continue;
    }
    if (c == '<') {
      inTag = true;
      continue;
    }
    if (c != '&') {  // every entity starts with one
      text += c;
      continue;
    }
    bool named = false;
    for (const auto& e : kEntities) {
      if (xml.substr(at, e.entity.size()) == e.entity) {
        text += e.c;
        at += e.entity.size() - 1;
        named = true;
        break;
      }
    }
    if (!named) text += c;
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

Kept Compare(std::string_view line, const std::vector<std::string>& shown, bool raiseFirst) {
  std::vector<std::string> pool;
  for (const std::string& text : shown)
    for (std::string& word : Words(text)) pool.push_back(std::move(word));
  std::vector<bool> used(pool.size(), false);
  const auto take = [&](const std::string& word) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
      if (!used[i] && pool[i] == word) {
        used[i] = true;
        return true;
      }
    }
    return false;
  };
  Kept kept = Kept::Same;
  for (const std::string& word : Words(line)) {
    if (take(word)) continue;
    std::string raised = word;
    raised[0] = static_cast<char>(win::ToUpper1252(static_cast<unsigned char>(raised[0])));
    if (!raiseFirst || raised == word || !take(raised)) return Kept::Changed;
    kept = Kept::FirstLetterRaised;
  }
  return kept;
}

bool AddsWords(std::string_view shownLemma, std::string_view line, bool raiseFirst) {
  std::vector<std::string> given = Words(line);
  std::vector<bool> used(given.size(), false);
  for (const std::string& word : Words(shownLemma)) {
    bool found = false;
    for (std::size_t i = 0; i < given.size() && !found; ++i) {
      if (used[i]) continue;
      std::string raised = given[i];
      raised[0] = static_cast<char>(win::ToUpper1252(static_cast<unsigned char>(raised[0])));
      found = given[i] == word || (raiseFirst && raised == word);
      used[i] = found;
    }
    if (!found) return true;
  }
  return false;
}

}  // namespace wordskept
