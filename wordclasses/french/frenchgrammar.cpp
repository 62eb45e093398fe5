/*
 * Answers gender, plural, elision and vowel questions about French words, from existing entries
 * and from word endings. Entries are reached through the one registered look-up in g_lookup, with
 * dictionary and pair chosen from the current language pair. GuessNounGender starts from an entry
 * and then applies its ending rules, while GetNounPlural and NounTakesElision answer 0 without an
 * entry.
 */
#include "wordclasses/french/frenchgrammar.h"

#include <cstring>
#include <string>

#include "lexicon/records/globals.h"
#include "platform/hostlibs/flexa/flexa.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace {

// The vowels before which French elides, with the oe ligature (0x9C).
const char kFrenchVowels[] =
    "aeiou\xE1\xE9\xED\xF3\xFA\xE0\xE8\xEC\xF2\xF9\xE2\xEA\xEE\xF4\xFB\xEFy\x9C";

// Not owned: whoever registers an object must keep it alive until another one, or null, is set.
FrenchEntryLookup* g_lookup = nullptr;

// Keeps the language globals as they were: the look-ups set them from the options only
// for the time of the look-up.
class GlobalsKeeper {
 public:
  GlobalsKeeper() : source_(SourceLanguageCode), target_(TargetLanguageCode) {}
  ~GlobalsKeeper() {
    SourceLanguageCode = source_;
    TargetLanguageCode = target_;
  }
  GlobalsKeeper(const GlobalsKeeper&) = delete;
  GlobalsKeeper& operator=(const GlobalsKeeper&) = delete;

 private:
  int source_, target_;
};

bool EndsNoCase(const std::string& word, const char* tail) {
  const std::size_t n = std::strlen(tail);
  return word.size() >= n && CString(word.substr(word.size() - n).c_str()).CompareNoCase(tail) == 0;
}

// True when the inflection's regular plural of the word (looked up in lower case, as its
// exception lists are written) ends in "aux".
bool RegularPluralEndsInAux(const std::string& word, int gender) {
  CString lower(word.c_str());
  lower.MakeLower();
  CFFlexClass regular(gender, "");
  CFFlexSpec plural(0, 0, 0, 2, gender, 0, 0, 0, 0, 0);
  CString out;
  return fnoun(&regular, &plural, lower, out) == 1 && out.GetLength() >= 3 && out.Right(3) == "aux";
}

// The look-up of one word through the dictionaries the current pair asks for.
template <typename F>
int LookupForPair(F&& lookup) {
  if (!g_lookup) return 0;
  // Declared before the globals are changed, so that both returns below put them back.
  GlobalsKeeper keep;
  const int pair = CurrentFrenchLookupPair();
  if (GetPOptionen()) GetLanguageCodes(pair, &SourceLanguageCode, &TargetLanguageCode);
  // For source language 4, dictionary 63 is tried only when dictionary 0 finds nothing, both with
  // the current pair. Other languages use the global dictionary and ReverseLanguagePair instead.
  if (SourceLanguageCode == 4) return lookup(0, pair) || lookup(63, pair) ? 1 : 0;
  return lookup(LookupDictionary, ReverseLanguagePair) ? 1 : 0;
}

}  // namespace

// The earlier look-up is handed back so that a caller can restore it.
FrenchEntryLookup* SetFrenchEntryLookup(FrenchEntryLookup* lookup) {
  FrenchEntryLookup* before = g_lookup;
  g_lookup = lookup;
  return before;
}

int CurrentFrenchLookupPair() {
  if (const COptionen* options = GetPOptionen()) return options->m_Sprachpaar;
  return GetReverseLanguagePair(ReverseLanguagePair);
}

int CFrenchGrammar::IsVowel(int ch) {
  const char c = static_cast<char>(ch);
  // strchr also finds the terminating zero, so without the test of c a zero would count as a
  // vowel. Capitals are not in the list: 'A' gives 0.
  return c && std::strchr(kFrenchVowels, c) ? 1 : 0;
}

int CFrenchGrammar::FindNounEntryForPair(const char* word, int kind, int* gender, char* inflection,
                                         char* secondText) {
  if (!word || !gender) return 0;
  return LookupForPair([&](int dictionary, int pair) {
    return g_lookup->LookupEntry(word, kind, gender, inflection, secondText, nullptr, dictionary,
                                 pair);
  });
}

int CFrenchGrammar::FindEntryForPair(const char* word, int* inflectionClass, int* usesEtre) {
  if (!word || !inflectionClass) return 0;
  return LookupForPair([&](int dictionary, int pair) {
    return g_lookup->LookupVerbEntry(word, inflectionClass, usesEtre, dictionary, pair);
  });
}

// An entry's gender and class are the starting values. The ending "aison" overrides the gender,
// the other endings only fill one that is still 0, and a non-empty word gives 1 even without an
// entry. Without an entry "bateau" gets gender 1 from "eau" and then the class "x".
int CFrenchGrammar::GuessNounGender(const char* word, int* gender, char* inflection,
                                    char* secondText, int properNoun) {
  int g = 0;
  char x[1024] = "";
  int result = word ? FindNounEntryForPair(word, properNoun ? 2 : 1, &g, x, secondText) : 0;
  const std::string w = word ? word : "";
  if (!w.empty()) {
    if (w.size() >= 5 && EndsNoCase(w, "aison")) g = 2;
    if (w.size() >= 4 && g == 0 && (EndsNoCase(w, "isme") || EndsNoCase(w, "ment"))) g = 1;
    if (w.size() >= 3 && g == 0) {
      for (const char* e : {"age", "\xE8ge", "eau", "ail", "ent", "oir", "ier"})
        if (EndsNoCase(w, e)) {
          g = 1;
          break;
        }
      if (g == 0)
        for (const char* e : {"eur", "son", "\xE7on", "ion", "ti\xE9"})
          if (EndsNoCase(w, e)) {
            g = 2;
            break;
          }
    }
    // The short endings come after the long ones: "nation" already has 2 from "ion", where "on"
    // would have made it 1.
    if (g == 0 && w.size() >= 2) {
      if (EndsNoCase(w, "al") || EndsNoCase(w, "et") || EndsNoCase(w, "on"))
        g = 1;
      else if (EndsNoCase(w, "t\xE9"))
        g = 2;
    }
    if (g == 0) g = EndsNoCase(w, "e") ? 2 : 1;
    // The ending alone does not make a class: bal, festival and détail take -s, and the
    // inflection's exceptions know which nouns in -al and -ail form -aux.
    if (w.size() >= 2 && EndsNoCase(w, "al") && RegularPluralEndsInAux(w, g))
      std::strcpy(x, "al");
    else if (w.size() >= 3 && EndsNoCase(w, "eau"))
      std::strcpy(x, "x");
    else if (w.size() >= 3 && EndsNoCase(w, "ail") && RegularPluralEndsInAux(w, g))
      std::strcpy(x, "lx");
    // From here a guess counts as much as an entry, so the result does not tell the caller which
    // of the two it got.
    result = 1;
  }
  if (gender) *gender = g;
  if (inflection) std::strcpy(inflection, x);
  return result;
}

int CFrenchGrammar::GetNounPlural(CString word, char* plural) {
  const int pair = CurrentFrenchLookupPair();
  if ((pair != 5 && pair != 7) || !plural || !g_lookup) return 0;
  // Pair 5 searches the global dictionary and pair 7 dictionary 63, but the look-up below is given
  // pair 7 in both cases.
  const int dictionary = pair == 5 ? LookupDictionary : 63;
  int g = 0;
  char t[1024] = "";
  if (!g_lookup->LookupEntry(word, 1, &g, t, nullptr, nullptr, dictionary, 7)) return 0;
  CFFlexClass flexClass(g, t);
  CFFlexSpec spec(0, 0, 0, 2, g, 0, 0, 0, 0, 0);
  CString out;
  fnoun(&flexClass, &spec, word, out);
  // strncpy fills the rest of the 127 bytes with zeros, so the caller's buffer must hold 128 bytes
  // even for a short plural.
  std::strncpy(plural, out, 127);
  plural[127] = '\0';
  return 1;
}

// The spelling is not examined: the answer is the entry's usage option, and only option 1 means
// yes.
int CFrenchGrammar::NounTakesElision(CString word) {
  const int pair = CurrentFrenchLookupPair();
  if ((pair != 5 && pair != 7) || !g_lookup) return 0;
  const int dictionary = pair == 5 ? LookupDictionary : 63;
  int g = 0, option = 0;
  if (!g_lookup->LookupEntry(word, 1, &g, nullptr, nullptr, &option, dictionary, pair)) return 0;
  return option == 1 ? 1 : 0;
}
