#pragma once
// Made-up words for generated word lists: syllables drawn from a fixed set of twenty, so a
// seed gives the same list on every machine.

#include <random>
#include <string>

namespace benchsupport {

inline std::string SyllableWord(std::mt19937& rng, int syllables, bool capital) {
  static const char* const kSyllables[] = {"ba",  "ker", "lin",  "mo",  "sta", "ren", "hau",
                                           "fe",  "dor", "wi",   "gel", "un",  "tra", "zo",
                                           "pil", "ma",  "schu", "ne",  "ro",  "te"};
  std::string word;
  for (int i = 0; i < syllables; ++i) word += kSyllables[rng() % 20];
  if (capital) word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}

}  // namespace benchsupport
