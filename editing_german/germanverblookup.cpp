// The base-verb look-up of the German verb edit word. Entries are loaded as plain entries
// (no edit words), so a verb found here is read as stored and its own prefixes are not
// looked up again: a look-up goes one level deep.
#include <memory>
#include <string>
#include <vector>

#include "editing_german/editgermanverb.h"
#include "editing_german/germanverbtexts.h"
#include "lexicon/entries/headwordwalk.h"
#include "lexicon/entries/verbsources.h"
#include "lexicon/records/dictionaryset.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/verb.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"

namespace {

constexpr int kUserDictionary = 0;
constexpr int kSystemDictionary = 63;
constexpr int kLastNumber = 63;
constexpr int kLastSelector = 67;

// The dictionaries a number or a set selector names; none outside 0-67.
std::vector<int> Dictionaries(long handle, int selector) {
  if (selector >= 0 && selector <= kLastNumber) return {selector};
  if (selector > kLastNumber && selector <= kLastSelector)
    return PresentDictionaries(handle, selector);
  return {};
}

}  // namespace

int CEditGermanVerb::LookupBaseVerb(const CString& infinitive, CString& sep1, CString& sep2,
                                    CString& prefix, CString& stem) {
  if (infinitive.IsEmpty()) return 0;
  if (SourceLanguageCode == 0) {
    const COptionen* options = GetPOptionen();
    // Without host options the German-English pair (0) is searched.
    const int pair = options != nullptr ? options->m_Sprachpaar : 0;
    return LookupVerbEntry(pair, kUserDictionary, infinitive, sep1, sep2, prefix, stem) ||
           LookupVerbEntry(pair, kSystemDictionary, infinitive, sep1, sep2, prefix, stem);
  }
  for (const int dictionary : Dictionaries(GetTransHandle(), LookupDictionary))
    if (LookupVerbEntry(ReverseLanguagePair, dictionary, infinitive, sep1, sep2, prefix, stem))
      return 1;
  return 0;
}

int CEditGermanVerb::LookupVerbEntry(int pair, int dictionary, const CString& infinitive,
                                     CString& sep1, CString& sep2, CString& prefix, CString& stem) {
  bool found = false;
  ForEachHeadwordIgnoringCase(
      GetTransHandle(), dictionary, infinitive, [&](const std::string& headword) {
        // Only the verb sense's own records are read, not the whole entry.
        const std::unique_ptr<CVerb> verb = LoadFirstStoredVerb(pair, dictionary, headword.c_str());
        if (verb == nullptr) return false;
        sep1 = germanverb::EntryAt(verb->m_SepPrefixes, 0);
        sep2 = germanverb::EntryAt(verb->m_SepPrefixes, 1);
        prefix = germanverb::EntryAt(verb->m_Prefixes, 0);
        stem = verb->m_BaseForm;
        found = true;
        return true;
      });
  return found ? 1 : 0;
}
