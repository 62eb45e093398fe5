#include "editing_other/english/englishlookup.h"

#include <string>

#include "lexicon/entries/headwordwalk.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/records/globals.h"

namespace englishlookup {

namespace {
// The language pair whose entries are English headwords.
constexpr int kEnglishPair = 1;
}  // namespace

std::vector<int> EnglishDictionaries() {
  if (SourceLanguageCode == 1) return {0, 63};
  return {LookupDictionary};
}

bool FindEntryWord(const char* word, int pos, int dictionary,
                   const std::function<bool(CWord*)>& take) {
  if (word == nullptr || word[0] == '\0') return false;
  const long handle = static_cast<long>(GetTransHandle());
  bool found = false;
  // The walk starts at the first case variant of the word, so "Bus" is seen before "bus".
  ForEachHeadwordIgnoringCase(handle, dictionary, word, [&](const std::string& headword) {
    CLemma lemma(kEnglishPair, const_cast<char*>(headword.c_str()));
    lemma.Load(dictionary);
    const CSense* sense = lemma.FindSenseByPos(pos);
    found = take(sense != nullptr ? sense->m_pWord : nullptr);
    return found;
  });
  return found;
}

}  // namespace englishlookup
