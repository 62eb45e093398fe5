#pragma once
// The walks over the headwords equal to a word but for case that one gender guess makes.
// A guess asks about a word, its compound heads and its tails while nothing is written, and
// most of what it asks no dictionary holds; a compound's last part comes again among the
// tails, capitalised there and not here. While a guess runs, a word that a walk found no
// headword for in a dictionary is not walked for again in that dictionary, in any case of
// its ASCII letters (for those the engine's collation and the walk's comparison agree that
// case alone makes no difference; for other letters they need not). A walk that found a
// headword is made again each time: what it visits decides the answer.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class VariantWalks {
 public:
  using Visit = std::function<bool(const std::string&)>;
  using Walk = std::function<void(long handle, int dictionary, const char* word, const Visit&)>;

  // walk: ForEachHeadwordIgnoringCase, or a stand-in.
  explicit VariantWalks(Walk walk);

  // Pairs nest; what was learnt is forgotten when the outermost one ends.
  void BeginGuess();
  void EndGuess();
  bool Guessing() const { return guesses_ > 0; }

  // Calls visit with each headword of the dictionary equal to word but for case, as walk
  // does, until visit answers true.
  void ForEach(long handle, int dictionary, const char* word, const Visit& visit);

 private:
  struct Absent {
    std::string word;
    int dictionary;
  };
  bool KnownAbsent(std::string_view word, int dictionary) const;

  Walk walk_;
  int guesses_ = 0;
  std::vector<Absent> absent_;
};
