#include "lexicon/entries/verbsources.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "lexicon/entries/headwordwalk.h"
#include "lexicon/entries/sense.h"
#include "lexicon/records/dictionaryset.h"
#include "lexicon/records/displayform.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partstext.h"
#include "platform/classlib/cstring.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace {

constexpr int kVerbPart = 1;  // the part type whose sense is a verb

bool IsSubPart(int type) { return type == 19 || type == 20 || type == 21; }

struct FreeDeleter {
  void operator()(sourcepart* p) const { std::free(p); }
};

// The engine's text and the reader's array, kept per thread: a look-up reads many keys.
struct Scratch {
  std::vector<char> text = std::vector<char>(kSourcePartsTextSize);
  std::unique_ptr<sourcepart, FreeDeleter> records;
  int capacity = 0;
};

Scratch& TheScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// The parts an entry's load keeps from one dictionary, in the order it makes senses of
// them: each key's parts where the key's first live index entry stands, those of the
// system dictionary whose display form is not the headword left out, type 23 left out
// beside others.
std::vector<sourcepart> EntryParts(long handle, int d, const CString& headword,
                                   const char* indexText, int sourceLanguage) {
  std::vector<sourcepart> parts;
  std::vector<std::size_t> keyPlaces;
  const auto records = ParseLemmaIndex(indexText);
  const std::string_view index(indexText);
  Scratch& scratch = TheScratch();
  for (int i = 0; i < records->GetSize(); ++i) {
    const CLemmaIndex* record = records->Record(i);
    scratch.text[0] = '\0';
    if (DictGetSourcePartsChar(handle, d, LEX_MODE_EXACT, record->key, scratch.text.data(), 0) != 0)
      continue;
    scratch.text.back() = '\0';
    int count = 0;
    sourcepart* read =
        ReadSourceParts(scratch.records.release(), scratch.capacity, count, scratch.text.data(), 0);
    scratch.records.reset(read);
    if (read == nullptr) {
      scratch.capacity = 0;
      continue;
    }
    SetWordAndLex(read, record->key, d, count);
    const auto* const numbers = record->numbers;
    const auto* const numbersEnd = record->numbers + record->count;
    std::size_t keyPlace = std::string_view::npos;
    for (const auto* n = numbers; n != numbersEnd; ++n) {
      if (std::none_of(read, read + count, [&](const sourcepart& s) { return s.number == *n; }))
        continue;
      keyPlace = std::min(keyPlace, IndexEntryPosition(index, LemmaIndexEntry(record->key, *n)));
    }
    for (int k = 0; k < count; ++k) {
      sourcepart& p = read[k];
      if (std::find(numbers, numbersEnd, p.number) == numbersEnd) continue;
      if (!IsSubPart(p.type) && d == LEX_DICT_SYSTEM) {
        MakeDisplayForm(&p, sourceLanguage, 0);
        if (headword.CompareNoCase(p.displayForm) != 0) continue;
      }
      parts.push_back(p);
    }
    keyPlaces.resize(parts.size(), keyPlace);
  }
  const bool ordered =
      std::is_sorted(keyPlaces.begin(), keyPlaces.end()) ||
      std::find(keyPlaces.begin(), keyPlaces.end(), std::string_view::npos) != keyPlaces.end();
  if (!ordered) {
    std::vector<std::size_t> order(parts.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keyPlaces[a] < keyPlaces[b]; });
    std::vector<sourcepart> sorted;
    sorted.reserve(parts.size());
    for (const std::size_t k : order) sorted.push_back(parts[k]);
    parts.swap(sorted);
  }
  if (parts.size() > 1) std::erase_if(parts, [](const sourcepart& p) { return p.type == 23; });
  return parts;
}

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
      EntryParts(handle, dictionary, lemma, index, sourceLanguage);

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
    if (p.type != kVerbPart) continue;
    std::unique_ptr<CWord> word(CSense::CreateWord(3, sourceLanguage, nullptr));
    auto* verb = dynamic_cast<CVerb*>(word.get());
    if (verb == nullptr) continue;
    // The word reads its records and keeps none of them.
    CPtrArray records;
    for (const sourcepart* s : own) records.Add(const_cast<sourcepart*>(s));
    verb->m_Language = sourceLanguage;
    verb->m_Region = 0;
    verb->m_Lemma = lemma;
    verb->FillSource(records, dictionary);
    records.RemoveAll();
    word.release();
    return std::unique_ptr<CVerb>(verb);
  }
  return nullptr;
}
