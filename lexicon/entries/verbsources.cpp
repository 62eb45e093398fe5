/*
 * Looks up the indexes of a headword, reads the parts they name, and goes through those parts in
 * stored order until a verb main part yields a CVerb. Sub-parts are shared out among the main
 * parts on the way, and the verb is filled from its own share while the vector holding the records
 * is still alive. The finished word belongs to the caller.
 */
#include "lexicon/entries/verbsources.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "lexicon/entries/entryparts.h"
#include "lexicon/entries/headwordwalk.h"
#include "lexicon/entries/sense.h"
#include "lexicon/records/dictionaryset.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partstext.h"
#include "platform/classlib/cstring.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace {

constexpr int kVerbPart = 1;  // the part type whose sense is a verb

}  // namespace

std::unique_ptr<CVerb> LoadFirstStoredVerb(int pair, int dictionary, const char* headword) {
  if (headword == nullptr || headword[0] == '\0') return nullptr;
  const long handle = GetTransHandle();
  const HeadwordReads reads(handle);
  const DictListEntry* const list = CurrentDictList(handle);
  if (list == nullptr || PresentDictionaries(handle, list, dictionary).empty()) return nullptr;
  char index[kIndexTextSize];
  index[0] = '\0';
  if (DictGetLemmaIndexes(handle, dictionary, headword, LEX_MODE_EXACT, index, nullptr) != 0)
    return nullptr;
  int sourceLanguage = 0;
  int targetLanguage = 0;
  GetLanguageCodes(pair, &sourceLanguage, &targetLanguage);
  const CString lemma(headword);
  const std::vector<sourcepart> parts =
      ReadEntryParts(handle, dictionary, lemma, index, sourceLanguage).parts;

  // Each main part takes the sub-parts after it that name its key and no earlier main
  // part took, whether or not it makes the verb.
  std::vector<int> attached;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const sourcepart& p = parts[i];
    if (IsSubPart(p.type)) continue;
    std::vector<const sourcepart*> own{&p};
    for (std::size_t k = i + 1; k < parts.size(); ++k) {
      const sourcepart& s = parts[k];
      if (!IsSubPart(s.type) || std::strcmp(s.reference, p.key) != 0) continue;
      if (std::find(attached.begin(), attached.end(), s.number) != attached.end()) continue;
      attached.push_back(s.number);
      own.push_back(&s);
    }
    // Tested only after the sub-parts are taken: when a main part of another type with key K
    // precedes a verb with key K, the sub-parts naming K stay with the first and the verb is
    // filled from its main part alone.
    if (p.type != kVerbPart) continue;
    std::unique_ptr<CWord> word(CSense::CreateWord(3, sourceLanguage, nullptr));
    auto* verb = dynamic_cast<CVerb*>(word.get());
    if (verb == nullptr) continue;
    // The word reads its records and keeps none of them.
    CPtrArray records;
    // The main part goes in first, then its sub-parts in stored order.
    for (const sourcepart* s : own) records.Add(const_cast<sourcepart*>(s));
    verb->m_Language = sourceLanguage;
    verb->m_Region = 0;
    verb->m_Lemma = lemma;
    verb->FillSource(records, dictionary);
    records.RemoveAll();
    // verb points to the same object as word, so word must let go before the returned pointer
    // takes ownership.
    word.release();
    return std::unique_ptr<CVerb>(verb);
  }
  return nullptr;
}
