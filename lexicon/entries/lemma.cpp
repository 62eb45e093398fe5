#include "lexicon/entries/lemma.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/records/dictionaryset.h"
#include "lexicon/records/displayform.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partstext.h"
#include "lexicon/words/rest.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace {

constexpr int kEnglish = 1;

struct FreeDeleter {
  void operator()(sourcepart* p) const { std::free(p); }
};

bool IsSubPart(int type) { return type == 19 || type == 20 || type == 21; }

// The sense code of a source part's type; -1 for the types that make a CRest word.
int CodeOfType(int type) {
  switch (type) {
    case 1:
      return 3;
    case 3:
      return 1;
    case 4:
      return 4;
    case 5:
      return 5;
    case 9:
      return 2;
    default:
      return -1;
  }
}

// What the engine and the parts reader write into while a dictionary's parts are read:
// the text at its full size (64 KB) and the reader's array (128 records of 976 bytes).
// Made afresh for every key of every entry they were most of the allocating and clearing
// an entry's load did, so each thread keeps one set. Only the reading of the parts uses
// them, and it calls nothing that loads an entry: what it keeps is copied out first.
struct PartsScratch {
  std::vector<char> text = std::vector<char>(kSourcePartsTextSize);
  std::unique_ptr<sourcepart, FreeDeleter> records;
  int capacity = 0;
};

PartsScratch& ThePartsScratch() {
  thread_local PartsScratch scratch;
  return scratch;
}

// The file name of a dictionary path, without its folder.
CString FileName(const char* path) {
  const char* slash = std::strrchr(path, '\\');
  const char* other = std::strrchr(path, '/');
  if (other != nullptr && (slash == nullptr || other > slash)) slash = other;
  return CString(slash != nullptr ? slash + 1 : path);
}

// Puts the parts of each key where the key's first live index entry stands, keeping the
// order inside a key; parts whose key was found nowhere in the text leave the order alone.
void OrderByKeyPlace(std::vector<sourcepart>& parts, const std::vector<std::size_t>& places) {
  if (std::is_sorted(places.begin(), places.end()) ||
      std::find(places.begin(), places.end(), std::string_view::npos) != places.end())
    return;
  std::vector<std::size_t> order(parts.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return places[a] < places[b]; });
  std::vector<sourcepart> sorted;
  sorted.reserve(parts.size());
  for (const std::size_t k : order) sorted.push_back(parts[k]);
  parts.swap(sorted);
}

}  // namespace

CLemma::~CLemma() { m_Senses.FreeAll(); }

int CLemma::AddSense(int dictionary, int sourceLanguage, int targetLanguage, int code,
                     CString transferText, CString semType) {
  auto* sense = new (std::nothrow) CSense(m_LanguagePair);
  if (sense == nullptr) return -1;
  sense->m_Dictionary = dictionary;
  sense->m_pWord = CSense::CreateWord(code, sourceLanguage, nullptr);
  if (sense->m_pWord == nullptr) {
    delete sense;
    return -1;
  }
  sense->m_PartOfSpeech = code == 111 ? 1 : code;
  if ((code == 111 || code == 2) && !semType.IsEmpty())
    sense->m_pWord->m_SemTypes.Add(new CStringElement(semType));
  sense->m_pWord->m_Language = sourceLanguage;
  sense->m_pWord->m_Lemma = m_Headword;
  sense->AddTransfer(targetLanguage, code, transferText);
  return m_Senses.SortedInsert(sense);
}

int CLemma::AddSense(int dictionary, CSense* other) {
  if (other == nullptr || other->m_pWord == nullptr) return -1;
  auto* sense = new (std::nothrow) CSense(m_LanguagePair);
  if (sense == nullptr) return -1;
  sense->m_Dictionary = dictionary;
  sense->m_PartOfSpeech = other->m_PartOfSpeech;
  CWord* source = other->m_pWord;
  sense->m_pWord = CSense::CreateWord(source->get_pos(), source->m_Language, source);
  if (sense->m_pWord == nullptr) {
    delete sense;
    return -1;
  }
  sense->m_pWord->CopyWord(source);
  // A closed-class word writes no records of its own: the copy takes the other sense's
  // along, without their numbers (the store gives them).
  if (dynamic_cast<const CRest*>(source) != nullptr) {
    for (int i = 0; i < other->m_SourceParts.GetSize(); ++i) {
      const sourcepart* part = other->SourcePart(i);
      if (part == nullptr) continue;
      auto* copy = new (std::nothrow) sourcepart(*part);
      if (copy == nullptr) {
        delete sense;
        return -1;
      }
      copy->number = 0;
      copy->dictionary = dictionary;
      sense->m_SourceParts.Add(copy);
    }
  }
  for (int i = 0; i < other->m_Transfers.GetSize(); ++i) sense->AddTransfer(other->Transfer(i));
  return m_Senses.SortedInsert(sense);
}

namespace {

// An entry's load reads each dictionary as one snapshot: consistent, and its read locks
// are taken once for the entry rather than for each of the many calls.
class ReadsOfOneEntry {
 public:
  explicit ReadsOfOneEntry(long handle) : m_handle(handle), m_held(LexBeginReads(handle) == 0) {}
  ~ReadsOfOneEntry() {
    if (m_held) LexEndReads(m_handle);
  }
  ReadsOfOneEntry(const ReadsOfOneEntry&) = delete;
  ReadsOfOneEntry& operator=(const ReadsOfOneEntry&) = delete;

 private:
  long m_handle;
  bool m_held;
};

}  // namespace

int CLemma::Load(int selector, int onlyPart, int onlyTransfer) {
  return LoadSenses(selector, {onlyPart, onlyTransfer, true});
}

int CLemma::LoadSources(int selector) { return LoadSenses(selector, {0, 0, false}); }

int CLemma::LoadSenses(int selector, const LoadScope& scope) {
  const long handle = GetTransHandle();
  const ReadsOfOneEntry reads(handle);
  // One list serves both the set and the file names; it is kept while the engine's list
  // stays the same.
  const DictListEntry* const list = CurrentDictList(handle);
  const int before = m_Senses.GetSize();
  m_DanglingEntries = 0;
  m_Unreadable = 0;
  bool locked = false;
  int last = LEX_NOT_FOUND;  // also when no dictionary of the set is present
  // Without the list no dictionary is present.
  const std::vector<int> present =
      list != nullptr ? PresentDictionaries(handle, list, selector) : std::vector<int>{};
  // The file names are taken before any dictionary loads: a load may ask for the list anew.
  std::vector<CString> fileNames;
  fileNames.reserve(present.size());
  for (const int d : present) fileNames.push_back(FileName(list[d].path));
  for (std::size_t p = 0; p < present.size(); ++p) {
    const int d = present[p];
    char index[kIndexTextSize];
    index[0] = '\0';
    last = DictGetLemmaIndexes(handle, d, m_Headword, LEX_MODE_EXACT, index, nullptr);
    if (last == LEX_LOCKED) locked = true;
    if (last == LEX_E_FORMAT) ++m_Unreadable;
    if (last != 0) continue;
    const int from = m_Senses.GetSize();
    LoadDictionary(d, index, scope);
    for (int i = from; i < m_Senses.GetSize(); ++i) m_Senses.Sense(i)->m_FileName = fileNames[p];
  }
  if (locked) return LEX_LOCKED;
  // Senses found answer 0 even when a later dictionary of the set lacked the headword.
  if (m_Senses.GetSize() > before) return 0;
  return m_Unreadable > 0 ? LEX_E_FORMAT : last;
}

void CLemma::LoadDictionary(int d, const char* indexText, const LoadScope& scope) {
  const long handle = GetTransHandle();
  int sourceLanguage = 0;
  int targetLanguage = 0;
  GetLanguages(sourceLanguage, targetLanguage);

  // The parts the index names, in the text order of their keys. An entry naming a part
  // that is not stored (an older deletion left it) is skipped and counted; it does not
  // decide where its key stands, or a plural part would come before its noun.
  std::vector<sourcepart> parts;
  std::vector<std::size_t> keyPlaces;  // per part: where its key's first live entry stands
  const LemmaIndexKeys records(indexText);
  const std::string_view index(indexText != nullptr ? indexText : "");
  PartsScratch& scratch = ThePartsScratch();
  for (int i = 0; i < records.Count(); ++i) {
    const char* const key = records.Key(i);
    const std::span<const int> numbers = records.Numbers(i);
    const int listedCount = static_cast<int>(numbers.size());
    scratch.text[0] = '\0';
    const int got = DictGetSourcePartsChar(handle, d, LEX_MODE_EXACT, key, scratch.text.data(), 0);
    if (got == LEX_NOT_FOUND) m_DanglingEntries += listedCount;
    if (got == LEX_E_FORMAT) m_Unreadable += listedCount;
    if (got != 0) continue;
    scratch.text.back() = '\0';
    int count = 0;
    // The reader reuses the array it is given (growing it when needed) and frees it only
    // when it answers null.
    sourcepart* read =
        ReadSourceParts(scratch.records.release(), scratch.capacity, count, scratch.text.data(), 0);
    scratch.records.reset(read);
    if (read == nullptr) {
      scratch.capacity = 0;
      continue;
    }
    SetWordAndLex(read, key, d, count);
    std::size_t keyPlace = std::string_view::npos;
    for (const int number : numbers) {
      if (std::none_of(read, read + count,
                       [&](const sourcepart& s) { return s.number == number; })) {
        ++m_DanglingEntries;
        continue;
      }
      keyPlace = std::min(keyPlace, IndexEntryPosition(index, LemmaIndexEntry(key, number)));
    }
    for (int k = 0; k < count; ++k) {
      sourcepart& p = read[k];
      const bool listed = std::find(numbers.begin(), numbers.end(), p.number) != numbers.end();
      if (!listed) continue;
      if (!IsSubPart(p.type) && d == LEX_DICT_SYSTEM) {
        MakeDisplayForm(&p, sourceLanguage, 0);
        if (m_Headword.CompareNoCase(p.displayForm) != 0) continue;
      }
      parts.push_back(p);
    }
    keyPlaces.resize(parts.size(), keyPlace);
  }
  OrderByKeyPlace(parts, keyPlaces);
  for (std::size_t i = parts.size(); i-- > 0 && parts.size() > 1;) {
    if (parts[i].type == 23) parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (parts.empty()) return;

  const int firstNumber = parts.front().number;
  const bool englishPair = sourceLanguage == kEnglish || targetLanguage == kEnglish;
  const bool blankInHeadword = m_Headword.Find(' ') >= 0;
  std::vector<int> attached;  // sub-parts taken by a main part in this load
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const sourcepart& p = parts[i];
    if (IsSubPart(p.type)) continue;  // belongs to the main part that attaches it

    // A sense passed by still takes its sub-parts, which no later sense may attach then.
    std::vector<std::size_t> subParts;
    for (std::size_t k = i + 1; k < parts.size(); ++k) {
      const sourcepart& s = parts[k];
      if (!IsSubPart(s.type) || std::strcmp(s.reference, p.key) != 0) continue;
      if (std::find(attached.begin(), attached.end(), s.number) != attached.end()) continue;
      attached.push_back(s.number);
      subParts.push_back(k);
    }
    if (scope.onlyPart != 0 && p.number != scope.onlyPart) continue;

    auto sense = std::make_unique<CSense>(m_LanguagePair);
    sense->m_Dictionary = d;
    sense->m_SourceParts.Add(new sourcepart(p));
    int code = CodeOfType(p.type);
    int senseCode = code;
    if (code < 0) {
      code = p.type;
      senseCode = 0;
    }
    if (code == 2 && blankInHeadword && !englishPair) {
      code = 111;
      senseCode = 1;
    }
    for (const std::size_t k : subParts) sense->m_SourceParts.Add(new sourcepart(parts[k]));
    sense->m_pWord = CSense::CreateWord(code, sourceLanguage, nullptr);
    if (sense->m_pWord == nullptr) continue;
    sense->m_pWord->m_Lemma = m_Headword;
    sense->m_PartOfSpeech = senseCode;

    if (!scope.translations) {
      sense->FillSource(m_Headword);
      m_Senses.Add(sense.release());
      continue;
    }
    int used = p.number;
    int loaded = sense->LoadTP(p.number, scope.onlyTransfer);
    if (loaded != 0 && loaded != LEX_E_FORMAT && firstNumber != 0) {
      used = firstNumber;
      loaded = sense->LoadTP(firstNumber, scope.onlyTransfer);
    }
    char description[kDescriptionTextSize];
    description[0] = '\0';
    const int described = DictGetSourceDescription(handle, d, p.key, used, description);
    // A sense shown in part would be saved in part: it is left out whole.
    if (loaded == LEX_E_FORMAT || described == LEX_E_FORMAT) {
      ++m_Unreadable;
      continue;
    }
    if (described == 0) sense->m_pWord->m_Description = description;
    sense->FillSource(m_Headword);
    sense->FillTransfers();
    m_Senses.Add(sense.release());
  }
}

int CLemma::DeleteSense(int index) {
  CSense* sense = GetSense(index);
  if (sense == nullptr) return LEX_NOT_FOUND;
  std::string headword = m_Headword.str();
  const int r = sense->Delete(headword.data());
  if (r == 0) {
    m_Senses.RemoveAt(index);
    delete sense;
  }
  return r;
}

CSense* CLemma::FindSenseByPos(int code) const {
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CSense* sense = m_Senses.Sense(i);
    if (sense->m_pWord != nullptr && sense->m_pWord->get_pos() == code) return sense;
  }
  return nullptr;
}

void CLemma::GetLanguages(int& source, int& target) const {
  GetLanguageCodes(m_LanguagePair, &source, &target);
}
