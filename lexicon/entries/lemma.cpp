#include "lexicon/entries/lemma.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "lexicon/entries/entryparts.h"
#include "lexicon/records/dictionaryset.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partstext.h"
#include "lexicon/words/rest.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"

namespace {

constexpr int kEnglish = 1;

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

bool CLemma::ReadsDamaged(int selector) {
  const int loaded = LoadSenses(selector, {0, 0, true, true});
  // A failure of another dictionary of the set may outrank the damage in what the load
  // answers; an entry another user holds is not judged.
  return loaded == LEX_E_FORMAT || (loaded != LEX_LOCKED && m_Unreadable > 0);
}

namespace {

// How badly a dictionary's look-up failed, for the worst of a set: another user's lock
// first (its callers say so on its own), then a failure of the file (an I/O error), a
// damaged record, another program's write past the wait; not found and found are none.
int Severity(int result) {
  switch (result) {
    case 0:
    case LEX_NOT_FOUND:
      return 0;
    case LEX_BUSY:
      return 1;
    case LEX_E_FORMAT:
      return 2;
    case LEX_LOCKED:
      return 4;
    default:
      return 3;
  }
}

}  // namespace

int CLemma::LoadSenses(int selector, const LoadScope& scope) {
  const long handle = GetTransHandle();
  const ReadsOfOneEntry reads(handle);
  // One list serves both the set and the file names; it is kept while the engine's list
  // stays the same.
  const DictListEntry* const list = CurrentDictList(handle);
  const int before = m_Senses.GetSize();
  m_DanglingEntries = 0;
  m_Unreadable = 0;
  m_LoadFailure = 0;
  int last = LEX_NOT_FOUND;  // also when no dictionary of the set is present
  int judgedSenses = 0;      // the senses a judging load would have made
  // Without the list no dictionary is present.
  const std::vector<int> present =
      list != nullptr ? PresentDictionaries(handle, list, selector) : std::vector<int>{};
  // The file names are taken before any dictionary loads: a load may ask for the list anew.
  std::vector<CString> fileNames;
  fileNames.reserve(present.size());
  for (const int d : present) fileNames.push_back(DictionaryFileName(list[d].path));
  for (std::size_t p = 0; p < present.size(); ++p) {
    const int d = present[p];
    char index[kIndexTextSize];
    index[0] = '\0';
    last = DictGetLemmaIndexes(handle, d, m_Headword, LEX_MODE_EXACT, index, nullptr);
    if (last == LEX_E_FORMAT) ++m_Unreadable;
    // A later dictionary that lacks the headword does not hide an earlier one's failure.
    if (Severity(last) > Severity(m_LoadFailure)) m_LoadFailure = last;
    if (last != 0) continue;
    const int from = m_Senses.GetSize();
    judgedSenses += LoadDictionary(d, index, scope);
    for (int i = from; i < m_Senses.GetSize(); ++i) m_Senses.Sense(i)->m_FileName = fileNames[p];
  }
  if (m_Unreadable > 0 && Severity(LEX_E_FORMAT) > Severity(m_LoadFailure))
    m_LoadFailure = LEX_E_FORMAT;
  if (m_LoadFailure == LEX_LOCKED) return LEX_LOCKED;
  // Senses found answer 0 even when another dictionary of the set failed: m_LoadFailure
  // keeps that, for a caller that would store the entry.
  if (m_Senses.GetSize() > before || judgedSenses > 0) return 0;
  return m_LoadFailure != 0 ? m_LoadFailure : last;
}

int CLemma::LoadDictionary(int d, const char* indexText, const LoadScope& scope) {
  const long handle = GetTransHandle();
  int sourceLanguage = 0;
  int targetLanguage = 0;
  GetLanguages(sourceLanguage, targetLanguage);

  // The parts the index names, in the text order of their keys.
  EntryParts read = ReadEntryParts(handle, d, m_Headword, indexText, sourceLanguage);
  m_DanglingEntries += read.dangling;
  m_Unreadable += read.unreadable;
  const std::vector<sourcepart>& parts = read.parts;
  if (parts.empty()) return 0;
  int judged = 0;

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

    if (scope.judgeOnly) {
      // The reads below, without the sense: its word's making is what costs.
      int loaded = CSense::JudgeTP(d, p.number, targetLanguage);
      if (loaded != 0 && loaded != LEX_E_FORMAT && firstNumber != 0)
        loaded = CSense::JudgeTP(d, firstNumber, targetLanguage);
      const int used =
          loaded != 0 && loaded != LEX_E_FORMAT && firstNumber != 0 ? firstNumber : p.number;
      char description[kDescriptionTextSize];
      description[0] = '\0';
      const int described = DictGetSourceDescription(handle, d, p.key, used, description);
      if (loaded == LEX_E_FORMAT || described == LEX_E_FORMAT)
        ++m_Unreadable;
      else
        ++judged;
      continue;
    }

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
  return judged;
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

CString CLemma::DamagedTargetLemma() const {
  for (int i = 0; i < m_Senses.GetSize(); ++i)
    if (const CSense* sense = m_Senses.Sense(i); !sense->m_DamagedTargetLemma.IsEmpty())
      return sense->m_DamagedTargetLemma;
  return CString();
}

CString CLemma::FullTargetLemma() const {
  for (int i = 0; i < m_Senses.GetSize(); ++i)
    if (const CSense* sense = m_Senses.Sense(i); !sense->m_FullTargetLemma.IsEmpty())
      return sense->m_FullTargetLemma;
  return CString();
}

void CLemma::GetLanguages(int& source, int& target) const {
  GetLanguageCodes(m_LanguagePair, &source, &target);
}
