// Storing an entry's senses and the lists drawn from its translations.
//
// Only senses of the active dictionary (0) are ever written or deleted: the system
// dictionary and the passive dictionaries are read-only to the editor, whatever state a view
// of one of their senses is in.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "editing/editlemma_views.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "lexicon/entries/engineparts.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/modulestate.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "resources/wordforge_module.h"

using editlemma::IsLive;
using editlemma::kActiveDictionary;
using editlemma::PosOf;
using editlemma::ViewAt;
using editlemma::ViewOf;

namespace {

// Writes one sense of the active dictionary according to its view's state: a deleted sense
// is deleted (80 counts as done when acceptMissing), a loaded, changed or new one stored.
int WriteSense(CEditSense* view, CString& headword, int acceptMissing) {
  if (view->m_pSense->m_Dictionary != kActiveDictionary) return 0;
  std::string text = headword.str();
  switch (view->m_EditState) {
    case kStateDeleted: {
      const int r = view->m_pSense->Delete(text.data());
      return r == LEX_NOT_FOUND && acceptMissing != 0 ? 0 : r;
    }
    case kStateLoaded:
    case kStateChanged:
    case kStateNew:
      return view->Store(text.data());
    default:  // new and deleted, merged: never in the dictionary
      return 0;
  }
}

// The part numbers of a sense read from another dictionary are that dictionary's: in the
// target they may belong to any other sense, which the store's clean-up would delete or
// whose hidden translations it would take over, and a translation's number keys its
// description there. The sense forgets them; the store gives records without a number
// fresh ones of the target (the words that write their records number them anyway, the
// closed-class words store theirs as they stand), the translations their source part's.
void ForgetPartNumbers(CSense& sense) {
  for (int i = 0; i < sense.m_SourceParts.GetSize(); ++i)
    if (sourcepart* part = sense.SourcePart(i)) part->number = 0;
  for (int i = 0; i < sense.m_Transfers.GetSize(); ++i) {
    transpart& record = sense.Transfer(i)->m_TransferPart;
    record.number = 0;
    record.sourcePartNumber = 0;
  }
}

// Whether the entry may be stored: 0 when it was read whole and the keys of its stored
// senses still read whole, else the reason (the load's failure in any dictionary it read:
// 106 for a damaged record, 105 for an I/O error, 116 busy, 24 locked). A load that failed
// saw less than the dictionary holds: a store would take what it missed for absent. A store writes
// each sense's key back from what it reads there: over a record it could not read, or a key that
// lists a part twice since the load (taking out one copy leaves the other behind as a sense of its
// own), it would lose or double senses. Nothing is written then.
int StoredWhole(const CLemma& lemma, const CCollection& views) {
  if (lemma.m_LoadFailure != 0) return lemma.m_LoadFailure;
  if (lemma.m_Unreadable > 0) return LEX_E_FORMAT;
  std::vector<std::string> keys;
  for (int i = 0; i < lemma.m_Senses.GetSize(); ++i) {
    const CSense* sense = lemma.m_Senses.Sense(i);
    if (sense->m_Dictionary != kActiveDictionary || ViewOf(views, sense) == nullptr) continue;
    for (int p = 0; p < sense->m_SourceParts.GetSize(); ++p) {
      const sourcepart* part = sense->SourcePart(p);
      if (part == nullptr || part->number <= 0) continue;  // never stored
      std::string key(part->key, strnlen(part->key, sizeof part->key));
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
    }
  }
  std::vector<int> numbers;
  for (const std::string& key : keys) {
    const int r =
        engineparts::ReadKeyPartNumbers(GetTransHandle(), kActiveDictionary, key.c_str(), numbers);
    // A key gone since the load holds nothing to lose: the store writes the senses anew.
    if (r != 0 && r != LEX_NOT_FOUND) return r;
  }
  return 0;
}

}  // namespace

int CEditLemma::SaveInDB(int acceptMissing) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  if (const int r = StoredWhole(*m_pLemma, m_Senses); r != 0) return r;
  CSenseCol& senses = m_pLemma->m_Senses;
  senses.Sort();
  for (int i = 0; i < senses.GetSize(); ++i) {
    CEditSense* view = ViewOf(m_Senses, senses.Sense(i));
    if (view == nullptr) continue;
    if (const int r = WriteSense(view, m_pLemma->m_Headword, acceptMissing); r != 0) return r;
  }
  return 0;
}

int CEditLemma::MoveAndSaveSenses(int from, int to) {
  if (const int r = StoredWhole(*m_pLemma, m_Senses); r != 0) return r;
  CSenseCol& senses = m_pLemma->m_Senses;
  senses.Sort();
  for (int i = 0; i < senses.GetSize(); ++i) {
    CSense* sense = senses.Sense(i);
    if (sense->m_Dictionary != from && sense->m_Dictionary != to) continue;
    if (sense->m_Dictionary == from && from != to) {
      sense->m_Dictionary = to;
      ForgetPartNumbers(*sense);
    }
    CEditSense* view = ViewOf(m_Senses, sense);
    if (view == nullptr) continue;
    if (const int r = WriteSense(view, m_pLemma->m_Headword, 0); r != 0) return r;
  }
  return 0;
}

int CEditLemma::GetTranslationList(int pos, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  if (size == 1) {
    buffer[0] = 0;
    return 0;
  }
  // The buffer starts with "\n" so that "\n" + text + "\n" finds a whole line.
  std::strcpy(buffer, "\n");
  int written = 1;
  int count = 0;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    if (pos != 0 && PosOf(view) != pos) continue;
    // In the list's order, the order the entry was stored in, as every view shows it.
    for (int t = 0; t < view->m_Translations.GetSize(); ++t) {
      // The text the rendering shows, with or without an edit word.
      CString line;
      static_cast<CEditTStruct*>(view->m_Translations.GetAt(t))->getTranslation(line);
      if (line.IsEmpty()) continue;
      line += "\n";
      const CString whole = CString("\n") + line;
      if (std::strstr(buffer, whole) != nullptr) continue;
      if (line.GetLength() >= size - written) continue;
      std::memcpy(buffer + written, line.GetString(), line.GetLength() + 1);
      written += line.GetLength();
      ++count;
    }
  }
  std::memmove(buffer, buffer + 1, written);  // drops the leading "\n", keeps the zero
  return count;
}

int CEditLemma::MergeEqualTranslations() {
  int merged = 0;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    if (IsLive(view)) merged += view->MergeEqualTranslations();
  }
  return merged;
}
