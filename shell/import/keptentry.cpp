#include "shell/import/keptentry.h"

#include <mutex>

#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/viewstates.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/records/dictionaryset.h"
#include "lexicon/records/partstext.h"

namespace {

// The one sense the line changed (its view or a translation not as loaded), every other
// one as loaded, all of dictionary 0 and in the model's order; -1 when the model is not so.
int ChangedSense(const CEditLemma& entry) {
  if (entry.m_pLemma == nullptr) return -1;
  const CLemma& lemma = *entry.m_pLemma;
  if (lemma.m_DanglingEntries != 0 || lemma.m_Unreadable != 0) return -1;
  if (entry.m_Senses.GetSize() != lemma.m_Senses.GetSize()) return -1;
  int changed = -1;
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
    const auto* view = static_cast<const CEditSense*>(entry.m_Senses.GetAt(i));
    if (view == nullptr || view->m_pSense != lemma.m_Senses.Sense(i)) return -1;
    if (view->m_pSense->m_Dictionary != 0) return -1;
    if (viewstates::Untouched(*view)) continue;
    if (changed >= 0) return -1;
    changed = i;
  }
  return changed;
}

// The model as a load of the stored entry makes it: the changed sense is replaced by its
// load (numbers, sequence numbers and target lemmas are the engine's), the headword is the
// one loaded and the first sense current. False when the load is not of that sense.
bool Refresh(CEditLemma& entry, int changed, CEditLemma& reloaded) {
  CLemma& lemma = *entry.m_pLemma;
  if (reloaded.m_pLemma == nullptr) return false;
  CLemma& fresh = *reloaded.m_pLemma;
  if (fresh.m_DanglingEntries != 0 || fresh.m_Unreadable != 0) return false;
  if (fresh.m_Senses.GetSize() != 1 || reloaded.m_Senses.GetSize() != 1) return false;
  CSense* stored = lemma.m_Senses.Sense(changed);
  CSense* loaded = fresh.m_Senses.Sense(0);
  const sourcepart* storedPart = stored->SourcePart(0);
  const sourcepart* loadedPart = loaded != nullptr ? loaded->SourcePart(0) : nullptr;
  if (storedPart == nullptr || loadedPart == nullptr || storedPart->number != loadedPart->number ||
      loaded->m_Dictionary != 0 || fresh.m_Headword != lemma.m_Headword)
    return false;

  // The loaded sense moves into the entry with the view its load made of it (under the
  // same headword): a view made again would cost as much as the sense's load.
  auto* view = static_cast<CEditSense*>(reloaded.m_Senses.GetAt(0));
  if (view == nullptr || view->m_pSense != loaded) return false;
  reloaded.m_Senses.RemoveAt(0);
  reloaded.m_pCurrentSense = nullptr;
  fresh.m_Senses.RemoveAt(0);
  delete static_cast<CEditSense*>(entry.m_Senses.GetAt(changed));
  entry.m_Senses.SetAt(changed, view);
  lemma.m_Senses.SetAt(changed, loaded);
  delete stored;
  entry.m_pCurrentSense = static_cast<CEditSense*>(entry.m_Senses.GetAt(0));
  entry.m_LoadedHeadword = lemma.m_Headword;
  return true;
}

struct CheckState {
  std::mutex mutex;
  KeptEntryCheck check = nullptr;
  void* context = nullptr;
};

CheckState& State() {
  static CheckState state;
  return state;
}

}  // namespace

std::optional<SessionStamps> SessionStamps::Now(long handle) {
  SessionStamps stamps;
  if (LexGetDictListStamp(handle, &stamps.list) != LEX_OK) return std::nullopt;
  const DictListEntry* list = CurrentDictList(handle);
  if (list == nullptr) return std::nullopt;
  for (int d = 0; d < LEX_DICT_COUNT; ++d) {
    if (list[d].present == 0) continue;
    LexChangeStamp stamp;
    if (LexGetChangeStamp(handle, d, &stamp) != LEX_OK) return std::nullopt;
    stamps.dictionaries.emplace_back(d, stamp);
  }
  return stamps;
}

bool KeptEntry::Keep(std::unique_ptr<CEditLemma> entry, CEditLemma& changedSense,
                     std::string headword, SessionStamps stamps) {
  Drop();
  if (entry == nullptr) return false;
  const int changed = ChangedSense(*entry);
  if (changed < 0) return false;
  // A sense the line added stands where the model filed it, which need not be where a load
  // of the stored entry puts it among the others.
  const auto* view = static_cast<const CEditSense*>(entry->m_Senses.GetAt(changed));
  if (view->m_EditState == kStateNew && entry->m_Senses.GetSize() > 1) return false;
  if (!Refresh(*entry, changed, changedSense)) return false;
  entry_ = std::move(entry);
  headword_ = std::move(headword);
  stamps_ = std::move(stamps);
  return true;
}

void KeptEntry::KeepLoaded(std::unique_ptr<CEditLemma> entry, std::string headword,
                           SessionStamps stamps) {
  Drop();
  entry_ = std::move(entry);
  headword_ = std::move(headword);
  stamps_ = std::move(stamps);
}

std::unique_ptr<CEditLemma> KeptEntry::Take(long handle, const std::string& headword,
                                            const SessionStamps& now) {
  std::unique_ptr<CEditLemma> entry = std::move(entry_);
  const bool same = entry != nullptr && headword == headword_ && now == stamps_;
  Drop();
  if (!same) return nullptr;
  // The load's first step: the headword's index, which inside the transaction takes this
  // session's lock on the entry, and answers locked while another session holds it.
  char index[kIndexTextSize];
  index[0] = '\0';
  if (DictGetLemmaIndexes(handle, 0, headword.c_str(), LEX_MODE_EXACT, index, nullptr) != LEX_OK)
    return nullptr;
  return entry;
}

void KeptEntry::Drop() {
  entry_.reset();
  headword_.clear();
  stamps_ = {};
}

void SetKeptEntryCheckState(KeptEntryCheck check, void* context) {
  CheckState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.check = check;
  state.context = context;
}

KeptEntryCheck GetKeptEntryCheckState(void** context) {
  CheckState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (context != nullptr) *context = state.context;
  return state.check;
}
