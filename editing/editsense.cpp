// The sense view. The translation views stand at the index of their transfers in the
// sense's transfer list; every operation that adds or removes one keeps both lists in step.
//
// A word of a language without edit words (the factory answers none) is kept and stored as
// loaded or typed: every use of the source or a target edit word checks for none, and a
// sense or translation without one simply offers no fields to edit.
#include "editing/editsense.h"

#include <cstdio>
#include <new>
#include <string>

#include "editing/dialogopeners.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/filetext.h"
#include "editing/plainword.h"
#include "editing/subjectareas.h"
#include "editing/viewstates.h"
#include "lexicon/entries/sense.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/word.h"
#include "platform/classlib/modulestate.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/win/messagebox.h"
#include "resources/wordforge_module.h"

namespace {

CWord* SourceWord(const CEditSense& sense) {
  return sense.m_pSense != nullptr ? sense.m_pSense->m_pWord : nullptr;
}

CWord* TargetWord(const CEditTStruct* view) {
  return view != nullptr && view->m_pTransfer != nullptr ? view->m_pTransfer->m_pWord : nullptr;
}

bool IsDeleted(const CEditTStruct* view) { return !viewstates::CountsTranslation(*view); }

// Deleted and merged translations are not rendered, so the field ids their edit words
// still hold are stale and may equal ids of the current rendering.
bool IsShown(const CEditTStruct* view) { return viewstates::ShowsTranslation(*view); }

// A new view in state 2 for a transfer just appended to the sense, appended itself. When
// the view cannot be made the transfer goes again, so that both lists stay in step.
CEditTStruct* AppendNewView(CEditSense& sense, CTStruct* transfer) {
  auto* view = new (std::nothrow) CEditTStruct(transfer, kStateNew);
  if (view == nullptr) {
    CTransCol& transfers = sense.m_pSense->m_Transfers;
    const int at = transfers.GetItemIndex(transfer);
    if (at >= 0) transfers.RemoveAt(at);
    delete transfer;
    return nullptr;
  }
  view->m_pTargetEditWord =
      CEditSense::CreateEditWord(transfer->m_pWord, sense.m_pSourceEditWord, kStateNew, 1);
  sense.m_Translations.Add(view);
  return view;
}

// A copy of another translation appended as a new view; none when it cannot be made.
CEditTStruct* AppendCopy(CEditSense& sense, CEditTStruct* other) {
  if (sense.m_pSense == nullptr || other == nullptr || other->m_pTransfer == nullptr)
    return nullptr;
  CTStruct* transfer = sense.m_pSense->AddTransfer(other->m_pTransfer);
  if (transfer == nullptr) return nullptr;
  return AppendNewView(sense, transfer);
}

}  // namespace

CEditSense::CEditSense(CSense* sense, CString headword, int editState)
    : m_pSense(sense), m_EditState(editState) {
  if (const COptionen* options = GetPOptionen()) m_Edition = options->Version();
  if (m_pSense == nullptr) return;
  if (CWord* word = SourceWord(*this)) {
    m_pSourceEditWord = CreateEditWord(word, nullptr, editState, 0);
    word->m_Lemma = headword;
  }

  for (int i = 0; i < m_pSense->m_Transfers.GetSize(); ++i) {
    CTStruct* transfer = m_pSense->Transfer(i);
    auto* view = new CEditTStruct(transfer, editState);
    if (CWord* target = transfer->m_pWord) {
      target->ExpandFrenchReflexive(target->m_Lemma, target->m_Language);
      view->m_pTargetEditWord = CreateEditWord(target, m_pSourceEditWord, editState, 1);
      if (editState != kStateNew) {
        // The target-lemma index entry that a later store or deletion replaces: only a
        // lemma ending in "." has one.
        CString lemma;
        target->m_StoredLemma = view->getTranslation(lemma);
        const bool dot =
            view->m_pTargetEditWord != nullptr
                ? view->m_pTargetEditWord->IndexLemmaEndsWithDot() != 0
                : !target->m_StoredLemma.IsEmpty() && target->m_StoredLemma.str().back() == '.';
        if (!dot) target->m_StoredLemma.Empty();
      }
    }
    m_Translations.Add(view);
  }
}

CEditSense::~CEditSense() {
  m_Translations.FreeAll();
  delete m_pSourceEditWord;
}

int CEditSense::GetPos() {
  AFX_MANAGE_STATE(WordforgeModuleState());
  if (CWord* word = SourceWord(*this)) return word->get_pos();
  return m_pSense != nullptr ? m_pSense->m_PartOfSpeech : 0;
}

CString CEditSense::GetDescription() {
  AFX_MANAGE_STATE(WordforgeModuleState());
  const CWord* word = SourceWord(*this);
  return word != nullptr ? word->m_Description : CString();
}

CEditTStruct* CEditSense::AddTransfer(int targetLanguage, int pos, CString translation,
                                      CString description, int, CString subjectAreas) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  if (m_pSense == nullptr) return nullptr;
  CTStruct* transfer = m_pSense->AddTransfer(targetLanguage, pos, translation);
  if (transfer == nullptr) return nullptr;
  CEditTStruct* view = AppendNewView(*this, transfer);
  if (view == nullptr) return nullptr;
  view->DeriveFromSource();

  CWord* target = transfer->m_pWord;
  target->m_Description = description;
  subjectareas::AddKeysFromText(*target, subjectAreas, m_pSense->m_Dictionary);

  m_pCurrentTransfer = view;
  m_EditState = viewstates::Changed(m_EditState);
  return view;
}

CEditTStruct* CEditSense::AddTransferCopy(CEditTStruct* other) {
  CEditTStruct* view = AppendCopy(*this, other);
  if (view == nullptr) return nullptr;
  m_pCurrentTransfer = view;
  m_EditState = viewstates::Changed(m_EditState);
  return view;
}

int CEditSense::ReplaceTransfer(CEditTStruct* old, CEditTStruct* other) {
  if (other == nullptr) return 0;
  // The copy takes the other's lemma text as it is composed now.
  if (CWord* word = TargetWord(other); word != nullptr && other->m_pTargetEditWord != nullptr) {
    CString lemma;
    word->m_Lemma = other->m_pTargetEditWord->CreateLemma("", 1, 0, lemma);
  }
  if (old == nullptr || m_Translations.GetItemIndex(old) < 0) return 0;
  // The copy is made first: when it cannot be made, the old translation stays as it was.
  if (AppendCopy(*this, other) == nullptr) return 0;
  m_pCurrentTransfer = old;
  DeleteCurrentTransfer();
  m_EditState = viewstates::Changed(m_EditState);
  return 1;
}

int CEditSense::DeleteCurrentTransfer() {
  if (m_pCurrentTransfer == nullptr) return 0;
  const int state = m_pCurrentTransfer->m_EditState;
  m_pCurrentTransfer->m_EditState =
      state == kStateNew || state == kStateNewDeleted ? kStateNewDeleted : kStateDeleted;
  m_pCurrentTransfer = nullptr;
  m_EditState = viewstates::Changed(m_EditState);
  return 1;
}

int CEditSense::MarkCurrentMerged() {
  if (m_pCurrentTransfer == nullptr) return 0;
  m_pCurrentTransfer->m_EditState = kStateMerged;
  m_pCurrentTransfer = nullptr;
  return 1;
}

void CEditSense::GetCurrentTranslation(CString& out) {
  out = "";
  if (m_pCurrentTransfer != nullptr) m_pCurrentTransfer->getTranslation(out);
}

CEditTStruct* CEditSense::GetTransfer(int index) {
  if (index < 0 || index >= m_Translations.GetSize()) return nullptr;
  return static_cast<CEditTStruct*>(m_Translations.GetAt(index));
}

int CEditSense::GetTransferCount() {
  int count = 0;
  for (int i = 0; i < m_Translations.GetSize(); ++i)
    if (!IsDeleted(GetTransfer(i))) ++count;
  return count;
}

CEditTStruct* CEditSense::FindTransfer(CString text) {
  for (int i = 0; i < m_Translations.GetSize(); ++i) {
    CEditTStruct* view = GetTransfer(i);
    CString lemma;
    if (view->getTranslation(lemma) == text) return view;
  }
  return nullptr;
}

int CEditSense::GetRegion() {
  const CWord* word = SourceWord(*this);
  return word != nullptr ? word->m_Region : 0;
}

void CEditSense::SetRegion(int region) {
  if (CWord* word = SourceWord(*this)) word->m_Region = region;
}

int CEditSense::EditField(CWnd* parent, int, int fieldId, int uiOffset, int extended) {
  if (viewstates::IsDeleted(m_EditState)) return kEditNotMine;
  if (fieldId != 0 && fieldId == m_NumberFieldId) return kEditNumber;

  CWord* word = SourceWord(*this);
  int codes[10] = {};
  if (word != nullptr) word->GetSlotCodes(codes);

  int result = kEditNotMine;
  const bool sourceAnswered =
      m_pSourceEditWord != nullptr && (result = m_pSourceEditWord->EditField(
                                           parent, 0, fieldId, uiOffset, extended)) != kEditNotMine;
  if (!sourceAnswered) {
    for (int i = 0; i < m_Translations.GetSize() && result == kEditNotMine; ++i) {
      CEditTStruct* view = GetTransfer(i);
      if (!IsShown(view)) continue;
      const CEditWord* target = view->m_pTargetEditWord;
      if (target != nullptr && fieldId != 0 &&
          (fieldId == target->m_HeadwordFieldId || fieldId == target->m_RegionFieldId ||
           fieldId == target->m_SubjectAreaFieldId)) {
        m_pCurrentTransfer = view;
        const int end = RunTranslationDialog(parent, this, 432 + uiOffset, uiOffset);
        if (end == win::IDOK) {
          SortTranslationsAsStored();
          m_EditState = viewstates::Changed(m_EditState);
          result = kEditChanged;
        } else {
          result = kEditUnchanged;
        }
        break;
      }
      result = view->EditField(parent, fieldId, uiOffset, extended);
      if (result == kEditNumber) m_pCurrentTransfer = view;
    }
  } else if (result == kEditChanged && word != nullptr) {
    const int kind = m_pSourceEditWord->GetFieldKind(fieldId);
    // A word dialog that wrote the source's complements made new slot objects even when the
    // roles stayed: the translations' slots pointed at the old ones and are matched anew.
    if (kind == kFieldInflection || kind == kFieldSyntax) {
      for (int i = 0; i < m_Translations.GetSize(); ++i) GetTransfer(i)->SyncComplements(codes);
    }
  }
  if (result == kEditChanged) m_EditState = viewstates::Changed(m_EditState);
  return result;
}

int CEditSense::FindField(int fieldId, CEditTStruct*& translation) {
  translation = nullptr;
  // A deleted sense is not rendered: its ids are stale, as in EditField.
  if (viewstates::IsDeleted(m_EditState)) return kFieldNone;
  if (fieldId != 0 && fieldId == m_NumberFieldId) return kFieldSenseNumber;
  if (m_pSourceEditWord != nullptr) {
    const int kind = m_pSourceEditWord->GetFieldKind(fieldId);
    if (kind > 0) return kind;
  }
  for (int i = 0; i < m_Translations.GetSize(); ++i) {
    CEditTStruct* view = GetTransfer(i);
    if (!IsShown(view)) continue;
    const int kind = view->GetFieldKind(fieldId);
    if (kind > 0) {
      translation = view;
      m_pCurrentTransfer = view;
      return kind;
    }
  }
  return kFieldNone;
}

int CEditSense::CopyField(CEditSense* other, int fieldId) {
  if (other == nullptr) return 0;
  int copied = 0;
  if (m_pSourceEditWord != nullptr && other->m_pSourceEditWord != nullptr)
    copied = m_pSourceEditWord->CopyField(other->m_pSourceEditWord, fieldId);
  if (copied == 0 && m_pCurrentTransfer != nullptr && other->m_pCurrentTransfer != nullptr)
    copied = m_pCurrentTransfer->CopyField(other->m_pCurrentTransfer, fieldId);
  if (copied == 0) return 0;
  m_EditState = viewstates::Changed(m_EditState);
  return 1;
}

CString CEditSense::SetHeadword(CString text) {
  CWord* word = SourceWord(*this);
  if (word == nullptr) return text;
  if (m_pSourceEditWord != nullptr)
    m_pSourceEditWord->SetLemmaText(text, 0);
  else
    word->m_Lemma = text;
  m_EditState = viewstates::Changed(m_EditState);
  return word->m_Lemma;
}

void CEditSense::PrepareNewSense(CString& out) {
  out = "";
  CWord* word = SourceWord(*this);
  if (m_pSourceEditWord != nullptr) {
    m_pSourceEditWord->ApplyHeadwordText(0, 0);
  } else if (word != nullptr && word->m_BaseForm.IsEmpty() && word->m_Segments.GetSize() == 0) {
    // Nobody segments this word: it is stored as typed.
    word->m_BaseForm = word->m_Lemma;
  }
  if (CEditTStruct* first = GetTransfer(0)) first->DeriveFromSource();
  if (word != nullptr) out = word->m_Lemma;
}

void CEditSense::OpenTransferDialog(CWnd* parent, int uiOffset) {
  m_pCurrentTransfer = nullptr;
  if (RunTranslationDialog(parent, this, 432 + uiOffset, uiOffset) == win::IDOK)
    SortTranslationsAsStored();
}

int CEditSense::HasAmbiguousTranslations() {
  int unmarked = 0;
  for (int i = 0; i < m_Translations.GetSize(); ++i) {
    CEditTStruct* view = GetTransfer(i);
    if (IsDeleted(view)) continue;
    // As the readers show it at this moment: a key whose area was removed marks nothing.
    if (!view->IsMarked()) ++unmarked;
  }
  return unmarked >= 2 ? 1 : 0;
}

void CEditSense::ExportTM(FILE* file) {
  if (file == nullptr) return;
  // Without its part the closing tags below would stand without their opening ones.
  plainword::ExportWord source(m_pSourceEditWord, SourceWord(*this));
  if (CEditWord* word = source.get()) word->ExportTM(file, 0);
  for (int i = 0; i < m_Translations.GetSize(); ++i) GetTransfer(i)->ExportTM(file);
  WriteFileText(file, "</sense>\n</hom>\n");
}
