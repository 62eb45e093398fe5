/*
 * Runs the walk handed to the constructor and, between the outermost BeginGuess and its EndGuess,
 * keeps a list of word and dictionary pairs for which that walk visited nothing. ForEach asks the
 * list before it walks and adds to it afterwards; outside a guess it does neither.
 */
#include "wordclasses/german/variantwalks.h"

#include <utility>

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameButForAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace

VariantWalks::VariantWalks(Walk walk) : walk_(std::move(walk)) {}

void VariantWalks::BeginGuess() {
  if (guesses_++ == 0) absent_.clear();
}

void VariantWalks::EndGuess() {
  if (guesses_ == 0 || --guesses_ > 0) return;
  absent_.clear();
}

bool VariantWalks::KnownAbsent(std::string_view word, int dictionary) const {
  for (const Absent& absent : absent_)
    if (absent.dictionary == dictionary && SameButForAsciiCase(absent.word, word)) return true;
  return false;
}

void VariantWalks::ForEach(long handle, int dictionary, const char* word, const Visit& visit) {
  if (word == nullptr) return;
  if (Guessing() && KnownAbsent(word, dictionary)) return;
  bool any = false;
  walk_(handle, dictionary, word, [&](const std::string& headword) {
    any = true;
    return visit(headword);
  });
  // Being visited is what counts, not the visitor's answer: a headword that visit turned down
  // still keeps the word off the list.
  if (!any && Guessing()) absent_.push_back({word, dictionary});
}
