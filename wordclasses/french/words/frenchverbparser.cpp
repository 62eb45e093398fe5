// The French verb's target text read back, its target-structure items and the contraction of
// the articles in their phrases.
#include <cstring>
#include <string>

#include "wordclasses/french/frenchgrammar.h"
#include "wordclasses/french/words/frenchverb.h"
#include "wordclasses/languages/shared/structureitems.h"
#include "wordclasses/languages/shared/verbtargettext.h"

void CFrenchVerb::ParseTargetText(const char* text, const char* features, const char*) {
  verbtargettext::ParseRomance(*this, m_TargetSide, text, features,
                               structureitems::ItemLanguage::French,
                               [this](CString& phrase) { ContractArticles(phrase); });
}

void CFrenchVerb::RenderStructureItem(const char* item, CString& phrase, CString& notation) {
  structureitems::RenderItem(structureitems::ItemLanguage::French, item, phrase, notation);
}

namespace {

// The first occurrence of pattern that stands as words of its own: at the start or after a
// blank, and (when the pattern does not end in a blank) followed by a blank or the end.
size_t FindWords(const std::string& text, const std::string& pattern) {
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + 1)) {
    if (at > 0 && text[at - 1] != ' ') continue;
    const size_t end = at + pattern.size();
    if (pattern.back() != ' ' && end < text.size() && text[end] != ' ') continue;
    return at;
  }
  return std::string::npos;
}

}  // namespace

bool CFrenchVerb::ContractArticles(CString& phrase) {
  static const char* const kPatterns[] = {"de les",  "de le",   "de la", "de ", "\xE0 les",
                                          "\xE0 le", "\xE0 la", "le ",   "la "};
  const std::string text = phrase.str();
  std::string pattern;
  size_t at = std::string::npos;
  for (const char* candidate : kPatterns) {
    at = FindWords(text, candidate);
    if (at != std::string::npos) {
      pattern = candidate;
      break;
    }
  }
  if (at == std::string::npos) return false;
  // "le " and "la " are one pattern: whichever comes first in the phrase.
  if (pattern == "le " || pattern == "la ") {
    const size_t other = FindWords(text, pattern == "le " ? "la " : "le ");
    if (other != std::string::npos && other < at) at = other;
  }

  const std::string before = text.substr(0, at);
  // A: the words after the pattern (past the blank that separates them).
  size_t afterAt = at + pattern.size();
  if (pattern.back() != ' ' && afterAt < text.size()) ++afterAt;
  std::string after = afterAt < text.size() ? text.substr(afterAt) : "";
  const std::string word = after.substr(0, after.find(' '));
  const bool oneWord = after.find(' ') == std::string::npos;
  CFrenchGrammar grammar;
  const bool elision = !word.empty() && (grammar.IsVowel(static_cast<unsigned char>(word[0])) ||
                                         grammar.NounTakesElision(CString(word)));
  std::string result;
  if (pattern == "de les") {
    if (oneWord) {
      int gender = 0;
      char inflection[1024] = "", second[1024] = "";
      grammar.GuessNounGender(after.c_str(), &gender, inflection, second, 0);
      after = second;
    }
    result = "des " + after;
  } else if (pattern == "de le") {
    result = (elision ? "de l'" : "du ") + after;
  } else if (pattern == "de la") {
    result = (elision ? "de l'" : "de la ") + after;
  } else if (pattern == "de ") {
    result = (elision ? "d'" : "de ") + after;
  } else if (pattern == "\xE0 les") {
    if (oneWord) {
      char plural[128] = "";
      if (grammar.GetNounPlural(CString(after), plural) == 0) plural[0] = '\0';
      after = plural;
    }
    result = "aux " + after;
  } else if (pattern == "\xE0 le") {
    result = (elision ? "\xE0 l'" : "au ") + after;
  } else if (pattern == "\xE0 la") {
    result = (elision ? "\xE0 l'" : "\xE0 la ") + after;
  } else {
    result = elision ? "l'" + after : text.substr(at);
  }
  phrase = CString(before + result);
  return true;
}
