// Storing a sense: the deleted translations go first (each through the engine when it was
// stored), the source word takes the subject areas and regions of its translations, and
// the sense is written. No transaction is opened here: the caller's transaction (when it
// has one) covers the whole store, and the first engine error stops it and is returned.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editverb.h"
#include "editing/editword.h"
#include "editing/subjectareas.h"
#include "lexicon/entries/sense.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/partnumbers.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/word.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"

namespace {

CEditTStruct* View(const CEditSense& sense, int index) {
  return static_cast<CEditTStruct*>(sense.m_Translations.GetAt(index));
}

// The source word's union of its translations' subject areas, duplicates skipped.
void AddAreaKey(CEditWord* edit, CWord& word, const char* key) {
  if (edit != nullptr) {
    edit->AddSubjectAreaKey(key);
  } else {
    subjectareas::AddKey(word, key);
  }
}

// The sort puts the transfers in subject-area order; the views follow, so that each stays
// at the index of its transfer.
void FollowTransferOrder(CEditSense& sense) {
  const CTransCol& transfers = sense.m_pSense->m_Transfers;
  std::vector<CObject*> ordered;
  for (int i = 0; i < transfers.GetSize(); ++i) {
    for (int j = 0; j < sense.m_Translations.GetSize(); ++j) {
      CEditTStruct* view = View(sense, j);
      if (view->m_pTransfer == transfers.Transfer(i)) {
        ordered.push_back(view);
        break;
      }
    }
  }
  if (static_cast<int>(ordered.size()) != sense.m_Translations.GetSize()) return;
  for (int i = 0; i < sense.m_Translations.GetSize(); ++i)
    sense.m_Translations.SetAt(i, ordered[static_cast<std::size_t>(i)]);
}

// The source verb's records hold its inseparable prefixes joined to its base form (and its
// head segment); the model keeps them apart, as a load gives them. The join lasts for the
// store only, so storing the same model again writes the same records.
class PrefixesJoinedForStore {
 public:
  PrefixesJoinedForStore(CEditWord* edit, CWord* word) : word_(word) {
    if (edit == nullptr || word_ == nullptr || word_->get_pos() != 3) return;
    baseForm_ = word_->m_BaseForm;
    for (int i = 0; i < word_->m_Segments.GetSize(); ++i)
      segments_.push_back(Segment(i) != nullptr ? Segment(i)->m_Text : CString());
    joined_ = true;
    edit->PrependPrefixes();
  }
  ~PrefixesJoinedForStore() {
    if (!joined_) return;
    word_->m_BaseForm = baseForm_;
    for (int i = 0; i < word_->m_Segments.GetSize() && i < static_cast<int>(segments_.size()); ++i)
      if (CMultiwordPart* segment = Segment(i)) segment->m_Text = segments_[i];
  }
  PrefixesJoinedForStore(const PrefixesJoinedForStore&) = delete;
  PrefixesJoinedForStore& operator=(const PrefixesJoinedForStore&) = delete;

 private:
  CMultiwordPart* Segment(int i) const {
    return static_cast<CMultiwordPart*>(word_->m_Segments.GetAt(i));
  }

  CWord* word_;
  bool joined_ = false;
  CString baseForm_;
  std::vector<CString> segments_;
};

// The source word's subject areas and region as a store of the sense gives them: the union
// of its translations' when every one shows areas or has a region, none otherwise (a
// translation whose keys all name removed areas shows none, as every reader has it).
bool SourceWordKeepsItsAreas(CEditSense& sense, const CWord& word) {
  std::vector<CString> keys;
  int region = 0;
  bool everyOneMarked = true;
  for (int i = 0; i < sense.m_Translations.GetSize(); ++i) {
    CEditTStruct* view = View(sense, i);
    if (!view->IsMarked()) everyOneMarked = false;
  }
  for (int i = 0; everyOneMarked && i < sense.m_Translations.GetSize(); ++i) {
    CEditTStruct* view = View(sense, i);
    CString key;
    for (int k = 0; k < view->GetSubjectAreaCount(); ++k) {
      view->GetSubjectArea(key, k);
      const CString kept = subjectareas::KeptKey(key);
      if (!kept.IsEmpty() && std::find(keys.begin(), keys.end(), kept) == keys.end())
        keys.push_back(kept);
    }
    region |= view->GetRegion();
  }
  if (word.m_Region != region || word.m_SubjectAreas.GetSize() != static_cast<int>(keys.size()))
    return false;
  for (int i = 0; i < word.m_SubjectAreas.GetSize(); ++i) {
    const auto* area = static_cast<const CWordSubjectArea*>(word.m_SubjectAreas.GetAt(i));
    if (area == nullptr || std::strcmp(area->m_Key, keys[static_cast<std::size_t>(i)]) != 0)
      return false;
  }
  return true;
}

// Where the sort of the store puts the translation at added among the others; -1 when it
// would move any of the others.
int SortedPlace(const CTransCol& transfers, int added, int dictionary) {
  // Translations without subject areas all sort equal: each keeps its place.
  bool anyAreas = false;
  for (int i = 0; i < transfers.GetSize() && !anyAreas; ++i) {
    const CTStruct* transfer = transfers.Transfer(i);
    anyAreas = transfer != nullptr && transfer->m_pWord != nullptr &&
               transfer->m_pWord->m_SubjectAreas.GetSize() > 0;
  }
  if (!anyAreas) return added;
  CTransCol sorted;  // borrows the translations: emptied before it goes
  for (int i = 0; i < transfers.GetSize(); ++i) sorted.Add(transfers.GetAt(i));
  const COptionen* options = GetPOptionen();
  sorted.Sort(GetTransHandle(), dictionary, options != nullptr ? options->GetGuiLang() : 0);
  int place = -1;
  for (int i = 0, other = 0; i < sorted.GetSize() && place != -2; ++i) {
    if (sorted.GetAt(i) == transfers.GetAt(added)) {
      place = i;
    } else {
      if (other == added) ++other;
      if (sorted.GetAt(i) != transfers.GetAt(other)) place = -2;
      ++other;
    }
  }
  const bool whole = sorted.GetSize() == transfers.GetSize();
  sorted.RemoveAll();
  return whole && place >= 0 ? place : -1;
}

bool SameText(const char* a, const char* b, std::size_t size) {
  return std::strncmp(a, b, size) == 0;
}

// The records the same but for their numbers, which a store draws anew.
bool SameRecord(const sourcepart& a, const sourcepart& b) {
  return SameText(a.key, b.key, sizeof a.key) &&
         SameText(a.wordText, b.wordText, sizeof a.wordText) &&
         SameText(a.displayForm, b.displayForm, sizeof a.displayForm) && a.type == b.type &&
         SameText(a.reference, b.reference, sizeof a.reference) &&
         SameText(a.features, b.features, sizeof a.features) &&
         SameText(a.inflection, b.inflection, sizeof a.inflection) &&
         SameText(a.frame, b.frame, sizeof a.frame) &&
         SameText(a.adjective, b.adjective, sizeof a.adjective) &&
         SameText(a.kind, b.kind, sizeof a.kind) && a.segmentCount == b.segmentCount &&
         a.dictionary == b.dictionary;
}

// Whether the source word writes the records it was loaded from: a store writes them
// afresh, and a record that the word no longer writes as stored changes with any store.
bool SourcePartsAsStored(CEditSense& view) {
  CSense& sense = *view.m_pSense;
  const PrefixesJoinedForStore joined(view.m_pSourceEditWord, sense.m_pWord);
  if (view.m_pSourceEditWord != nullptr && sense.m_pWord->get_pos() == 3) {
    if (auto* verb = dynamic_cast<CEditVerb*>(view.m_pSourceEditWord)) verb->PrepareForStore();
  }
  // Filled only to be compared: the numbers the words draw come from a scratch copy of the
  // counters, so that the check moves no counter of the dictionary.
  const ScratchPartNumbers scratch(sense.m_Dictionary);
  CPtrArray written;
  bool same = sense.m_pWord->FillSourceParts(written, sense.m_Dictionary) == 0 &&
              written.GetSize() == sense.m_SourceParts.GetSize();
  for (int i = 0; same && i < written.GetSize(); ++i) {
    const sourcepart* stored = sense.SourcePart(i);
    same = stored != nullptr && written[i] != nullptr &&
           SameRecord(*static_cast<const sourcepart*>(written[i]), *stored);
  }
  FreeSourceParts(written);
  return same;
}

}  // namespace

int CEditSense::Store(char* headword, const std::vector<const CSense*>* later) {
  if (m_pSense == nullptr) return 0;
  CSense& sense = *m_pSense;

  int error = 0;
  bool everyOneMarked = true;  // every kept translation shows subject areas or has a region
  for (int i = 0; error == 0 && i < m_Translations.GetSize();) {
    CEditTStruct* view = View(*this, i);
    if (view->m_EditState == kStateDeleted) {
      error = sense.DeleteTransfer(i);
      if (error != 0) break;  // the transfer is still there: so is its view
    } else if (view->m_EditState == kStateNewDeleted) {
      CTStruct* transfer = sense.Transfer(i);
      sense.m_Transfers.RemoveAt(i);
      delete transfer;
    } else {
      if (!view->IsMarked()) everyOneMarked = false;
      ++i;
      continue;
    }
    // The next translation took the removed one's place.
    m_Translations.RemoveAt(i);
    if (m_pCurrentTransfer == view) m_pCurrentTransfer = nullptr;
    delete view;
  }

  if (m_Translations.GetSize() == 0) {
    // Nothing is left to translate: the sense goes. Not finding it stored (a sense that
    // never was) is no failure; any other failure is the caller's to know.
    const int deleted = sense.Delete(headword);
    if (error == 0 && deleted != 0 && deleted != LEX_NOT_FOUND) error = deleted;
    return error;
  }

  CWord* word = sense.m_pWord;
  if (word != nullptr) {
    word->DeleteAllSubjectAreas();
    word->m_Region = 0;
    if (error == 0 && everyOneMarked) {
      int region = 0;
      for (int i = 0; i < m_Translations.GetSize(); ++i) {
        CEditTStruct* view = View(*this, i);
        CString key;
        for (int k = 0; k < view->GetSubjectAreaCount(); ++k) {
          view->GetSubjectArea(key, k);
          AddAreaKey(m_pSourceEditWord, *word, key);
        }
        region |= view->GetRegion();
      }
      word->m_Region = region;
    }
  }

  const COptionen* options = GetPOptionen();
  sense.m_Transfers.Sort(GetTransHandle(), sense.m_Dictionary,
                         options != nullptr ? options->GetGuiLang() : 0);
  FollowTransferOrder(*this);
  if (error != 0) return error;

  const PrefixesJoinedForStore joined(m_pSourceEditWord, word);
  if (m_pSourceEditWord != nullptr && word != nullptr && word->get_pos() == 3) {
    if (auto* verb = dynamic_cast<CEditVerb*>(m_pSourceEditWord)) verb->PrepareForStore();
  }
  for (int i = 0; i < m_Translations.GetSize(); ++i) {
    CEditTStruct* view = View(*this, i);
    CEditWord* edit = view->m_pTargetEditWord;
    CWord* target = view->m_pTransfer != nullptr ? view->m_pTransfer->m_pWord : nullptr;
    // A word without an edit word keeps its text: nothing could compose it again.
    if (edit == nullptr || target == nullptr) continue;
    CString lemma;
    target->m_Lemma = edit->CreateLemma("", 1, 0, lemma);
    if (!edit->LemmaEndsWithDot()) target->m_Lemma.Empty();
  }
  return sense.Store(headword, later);
}

void CEditSense::SortTranslationsAsStored() {
  if (m_pSense == nullptr) return;
  CTransCol& transfers = m_pSense->m_Transfers;
  if (transfers.GetSize() != m_Translations.GetSize()) return;
  for (int i = 0; i < transfers.GetSize(); ++i)
    if (View(*this, i)->m_pTransfer != transfers.Transfer(i)) return;
  const COptionen* options = GetPOptionen();
  transfers.Sort(GetTransHandle(), m_pSense->m_Dictionary,
                 options != nullptr ? options->GetGuiLang() : 0);
  FollowTransferOrder(*this);
}

int CEditSense::StoreAddedTranslation(bool& stored) {
  stored = false;
  if (m_pSense == nullptr || m_pSense->m_pWord == nullptr || m_EditState == kStateNew) return 0;
  CSense& sense = *m_pSense;
  const int count = m_Translations.GetSize();
  if (count < 2 || count != sense.m_Transfers.GetSize()) return 0;
  int added = -1;
  for (int i = 0; i < count; ++i) {
    const CEditTStruct* view = View(*this, i);
    if (view->m_pTransfer != sense.Transfer(i)) return 0;
    if (view->m_EditState == kStateNew && added < 0) {
      added = i;
    } else if (view->m_EditState != kStateLoaded) {
      return 0;
    }
  }
  if (added < 0 || !SourceWordKeepsItsAreas(*this, *sense.m_pWord)) return 0;
  const int place = SortedPlace(sense.m_Transfers, added, sense.m_Dictionary);
  if (place < 0 || !SourcePartsAsStored(*this)) return 0;
  // The lemmas as the store composes them; one filed under a target lemma takes the full
  // store.
  for (int i = 0; i < count; ++i) {
    CEditTStruct* view = View(*this, i);
    CEditWord* edit = view->m_pTargetEditWord;
    CWord* target = view->m_pTransfer->m_pWord;
    if (edit == nullptr || target == nullptr) continue;
    if (edit->LemmaEndsWithDot()) return 0;
    if (view->m_EditState != kStateNew) continue;
    CString lemma;
    target->m_Lemma = edit->CreateLemma("", 1, 0, lemma);
    target->m_Lemma.Empty();
  }
  const int r = sense.StoreAddedTransfer(added, place, stored);
  if (!stored) return r;
  // The translation and its view stand where the sort put them.
  CObject* transfer = sense.m_Transfers.GetAt(added);
  sense.m_Transfers.RemoveAt(added);
  sense.m_Transfers.InsertAt(place, transfer);
  CObject* view = m_Translations.GetAt(added);
  m_Translations.RemoveAt(added);
  m_Translations.InsertAt(place, view);
  return r;
}
