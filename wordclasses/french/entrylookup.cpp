// Existing French entries are found by loading each entry whose headword matches the word
// (ignoring case) and reading its first sense of the part of speech asked for.
#include "wordclasses/french/entrylookup.h"

#include <string>
#include <vector>

#include "lexicon/entries/headwordwalk.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/records/dictionaryset.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/verb.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "wordclasses/french/frenchgrammar.h"

namespace {

// The callers' text buffers hold 1024 bytes; the texts come from record fields far shorter.
constexpr int kTextSize = 1024;

// A selector from 0 to LEX_DICT_COUNT - 1 is taken as one dictionary without asking whether it is
// present; every other value, negative ones included, is left to PresentDictionaries.
std::vector<int> Dictionaries(long handle, int selector) {
  if (selector >= 0 && selector < LEX_DICT_COUNT) return {selector};
  return PresentDictionaries(handle, selector);
}

// Loads, one by one, the entries of the dictionaries whose headword equals word ignoring
// case; take(sense of kind or null) answers true when it found what it wanted.
template <class Take>
bool FindEntry(const char* word, int kind, int dictionary, int pair, Take take) {
  if (word == nullptr || word[0] == '\0') return false;
  const long handle = GetTransHandle();
  for (const int d : Dictionaries(handle, dictionary)) {
    bool found = false;
    // found is set anew for each headword, so the walk has to end at the first true answer or a
    // later entry would overwrite it.
    ForEachHeadwordIgnoringCase(handle, d, word, [&](const std::string& headword) {
      // The lemma lives only for this one call, so take must copy out what it needs and keep no
      // pointer to the sense.
      CLemma lemma(pair, const_cast<char*>(headword.c_str()));
      lemma.Load(d);
      found = take(lemma.FindSenseByPos(kind));
      return found;
    });
    if (found) return true;
  }
  return false;
}

// A null buffer is skipped. Any other must really hold kTextSize bytes, because that is the only
// limit CopyField is given.
void PutText(char* out, const CString& text) {
  if (out != nullptr) CopyField(out, kTextSize, text);
}

class LemmaFrenchLookup : public FrenchEntryLookup {
 public:
  // Kind 1 reads a noun and kind 2 a proper noun; with any other kind every entry is refused and
  // the result is 0.
  int LookupEntry(const char* word, int kind, int* gender, char* inflection, char* secondText,
                  int* option, int dictionary, int pair) override {
    return FindEntry(word, kind, dictionary, pair,
                     [&](const CSense* sense) {
                       if (sense == nullptr) return false;
                       if (kind == 1) {
                         auto* noun = dynamic_cast<CNoun*>(sense->m_pWord);
                         // Refusing before the first output is written leaves the caller's values
                         // untouched while the search goes on with the next entry.
                         if (noun == nullptr) return false;
                         if (option != nullptr) *option = noun->m_UsageOption;
                         if (gender != nullptr) *gender = noun->m_Gender;
                         PutText(inflection, noun->m_InflectionClass);
                         PutText(secondText, noun->m_PluralForm);
                         return true;
                       }
                       auto* proper = dynamic_cast<CProperNoun*>(sense->m_pWord);
                       if (kind != 2 || proper == nullptr) return false;
                       if (option != nullptr) *option = proper->m_UsageOption;
                       if (gender != nullptr) *gender = proper->m_Gender;
                       PutText(inflection, proper->m_InflectionClass);
                       PutText(secondText, proper->m_PluralForm);
                       return true;
                     })
               ? 1
               : 0;
  }

  // Kind 3 is the verb sense. As with nouns, only the first such sense of an entry is looked at,
  // and an entry without one is passed over.
  int LookupVerbEntry(const char* word, int* inflectionClass, int* usesEtre, int dictionary,
                      int pair) override {
    return FindEntry(word, 3, dictionary, pair,
                     [&](const CSense* sense) {
                       auto* verb =
                           sense != nullptr ? dynamic_cast<CVerb*>(sense->m_pWord) : nullptr;
                       if (verb == nullptr) return false;
                       if (inflectionClass != nullptr) *inflectionClass = verb->m_InflectionClass;
                       if (usesEtre != nullptr) *usesEtre = verb->m_BeAuxiliary;
                       return true;
                     })
               ? 1
               : 0;
  }
};

}  // namespace

void InstallFrenchEntryLookup() {
  // Static, because SetFrenchEntryLookup keeps only the pointer: the object must outlive this
  // call, and a second call registers the same one.
  static LemmaFrenchLookup lookup;
  SetFrenchEntryLookup(&lookup);
}
