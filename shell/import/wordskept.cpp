#include "shell/import/wordskept.h"

#include <cstring>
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

}  // namespace wordskept
