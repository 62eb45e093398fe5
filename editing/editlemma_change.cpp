// Changing an entry's senses: adding, copying and merging senses and translations, and
// marking senses deleted. Nothing here reaches the dictionary before SaveInDB.

#include <algorithm>

#include "editing/editlemma.h"
#include "editing/editlemma_views.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/subjectareas.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/lextools.h"
#include "platform/classlib/modulestate.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "resources/wordforge_module.h"

using editlemma::DictionaryOf;
using editlemma::IsLive;
using editlemma::MarkDeleted;
using editlemma::PosOf;
using editlemma::ViewAt;

namespace {

// The first live view of that part of speech; none when no live view has it.
CEditSense* FirstLiveOfPos(const CCollection& views, int pos) {
  for (int i = 0; i < views.GetSize(); ++i) {
    CEditSense* view = ViewAt(views, i);
    if (IsLive(view) && PosOf(view) == pos) return view;
  }
  return nullptr;
}

bool IsLiveViewOf(const CCollection& views, const CEditSense* view) {
  return view != nullptr && views.GetItemIndex(const_cast<CEditSense*>(view)) >= 0 && IsLive(view);
}

// Puts a view at the position its sense took in the entry (at the end when the views are
// fewer, as after senses were passed over at loading).
void InsertView(CCollection& views, int position, CEditSense* view) {
  views.InsertAt(std::clamp(position, 0, static_cast<int>(views.GetSize())), view);
}

// Adds a copy of another sense to the entry as a sense of the dictionary, with a new view
// that becomes current; none when the entry refuses the copy.
CEditSense* AddSenseCopy(CEditLemma& entry, int dictionary, CEditSense* other) {
  const int position = entry.m_pLemma->AddSense(dictionary, other->m_pSense);
  if (position < 0) return nullptr;
  auto* view =
      new CEditSense(entry.m_pLemma->GetSense(position), entry.m_pLemma->m_Headword, kStateNew);
  InsertView(entry.m_Senses, position, view);
  entry.m_pCurrentSense = view;
  return view;
}

}  // namespace

CEditSense* CEditLemma::AddSense(int dictionary, int sourceLanguage, int targetLanguage, int pos,
                                 CString translation, CString sourceDescription,
                                 CString translationDescription, int /*unused*/,
                                 CString subjectAreas, CString broaderTerm) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  const int position =
      m_pLemma->AddSense(dictionary, sourceLanguage, targetLanguage, pos, translation, broaderTerm);
  if (position < 0) return nullptr;
  CSense* sense = m_pLemma->GetSense(position);
  auto* view = new CEditSense(sense, m_pLemma->m_Headword, kStateNew);
  CString lemma;
  view->PrepareNewSense(lemma);
  // A sense without an edit word composes no lemma text; the headword then stays as it is.
  if (!lemma.IsEmpty()) m_pLemma->m_Headword = lemma;
  if (sense->m_pWord != nullptr) sense->m_pWord->m_Description = sourceDescription;
  InsertView(m_Senses, position, view);
  if (CTStruct* first = sense->Transfer(0); first != nullptr && first->m_pWord != nullptr) {
    first->m_pWord->m_Description = translationDescription;
    subjectareas::AddKeysFromText(*first->m_pWord, subjectAreas, dictionary);
  }
  m_pCurrentSense = view;
  return view;
}

CEditTStruct* CEditLemma::AddTransferToPos(int pos, int targetLanguage, int translationPos,
                                           CString translation) {
  CEditSense* view = FirstLiveOfPos(m_Senses, pos);
  if (view == nullptr) return nullptr;
  return view->AddTransfer(targetLanguage, translationPos, translation, "", 0, "");
}

int CEditLemma::RefileSense(CEditSense* view) {
  if (view == nullptr || m_pLemma == nullptr) return -1;
  CSenseCol& senses = m_pLemma->m_Senses;
  const int at = senses.GetItemIndex(view->m_pSense);
  const int viewAt = m_Senses.GetItemIndex(view);
  if (at < 0 || viewAt < 0) return -1;
  senses.RemoveAt(at);
  const int position = senses.SortedInsert(view->m_pSense);
  m_Senses.RemoveAt(viewAt);
  InsertView(m_Senses, position, view);
  return position;
}

CEditSense* CEditLemma::FindSenseWithLemma(int pos, const CString& lemma) {
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    if (IsLive(view) && PosOf(view) == pos && SourceLemmaOf(view) == lemma) return view;
  }
  return nullptr;
}

int CEditLemma::HasTranslationOfLemma(int pos, const CString& lemma, CString text) {
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    if (IsLive(view) && PosOf(view) == pos && SourceLemmaOf(view) == lemma &&
        view->FindTransfer(text) != nullptr)
      return 1;
  }
  return 0;
}

CString CEditLemma::SourceLemmaOf(CEditSense* view) {
  CString lemma;
  if (view == nullptr) return lemma;
  if (view->m_pSourceEditWord != nullptr)
    view->m_pSourceEditWord->CreateLemma("", 0, 0, lemma);
  else if (view->m_pSense != nullptr && view->m_pSense->m_pWord != nullptr)
    lemma = view->m_pSense->m_pWord->m_Lemma;
  return lemma;
}

void CEditLemma::CopyTransferToPos(int pos, CEditTStruct* other) {
  if (other == nullptr) return;
  if (CEditSense* view = FirstLiveOfPos(m_Senses, pos); view != nullptr)
    view->AddTransferCopy(other);
}

int CEditLemma::CopyTransferToSense(CEditSense* sense, CEditTStruct* old, CEditTStruct* other) {
  if (!IsLiveViewOf(m_Senses, sense) || other == nullptr) return 0;
  return sense->ReplaceTransfer(old, other);
}

int CEditLemma::DeleteSense() {
  AFX_MANAGE_STATE(WordforgeModuleState());
  if (m_pCurrentSense == nullptr) return 0;
  MarkDeleted(m_pCurrentSense);
  m_pCurrentSense = nullptr;
  return 1;
}

void CEditLemma::DeleteEntry(int dictionary) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    if (DictionaryOf(view) == dictionary) MarkDeleted(view);
  }
}

int CEditLemma::DeleteTranslation() {
  return m_pCurrentSense != nullptr ? m_pCurrentSense->DeleteCurrentTransfer() : 0;
}

void CEditLemma::MergeFrom(int dictionary, CEditLemma* other) {
  DeleteEntry(dictionary);
  if (other == nullptr || other == this) return;
  for (int i = 0; i < other->m_Senses.GetSize(); ++i)
    MergeSense(dictionary, ViewAt(other->m_Senses, i));
}

CEditSense* CEditLemma::MergeSense(int dictionary, CEditSense* other) {
  if (other == nullptr || other->m_pSense == nullptr) return nullptr;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    if (IsLive(view) && DictionaryOf(view) == DictionaryOf(other) && PosOf(view) == PosOf(other))
      return view;
  }
  return AddSenseCopy(*this, dictionary, other);
}

int CEditLemma::ReplaceSense(int dictionary, CEditSense* old, CEditSense* other) {
  if (!IsLiveViewOf(m_Senses, old) || DictionaryOf(old) != dictionary) return 0;
  if (other == nullptr || other->m_pSense == nullptr) return 0;
  // The copy comes first: an entry that refuses it keeps the old sense untouched.
  CEditSense* added = AddSenseCopy(*this, dictionary, other);
  if (added == nullptr) return 0;
  MarkDeleted(old);
  m_pCurrentSense = added;
  return 1;
}
