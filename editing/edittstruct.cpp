// The translation view. Its target edit word may be missing: the factory makes none for a
// language without edit words (Spanish, Italian, Dutch). Such a translation is kept and
// stored as it was loaded or typed: its lemma text is the word's own, changes of the text
// go straight to the word, and the field operations find nothing to edit.
#include "editing/edittstruct.h"

#include "editing/editword.h"
#include "editing/plainword.h"
#include "editing/subjectareanames.h"
#include "editing/viewstates.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/words/word.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"

namespace {

CWord* TargetWord(const CEditTStruct& view) {
  return view.m_pTransfer != nullptr ? view.m_pTransfer->m_pWord : nullptr;
}

// The role codes the source word's complement slots have now (ended by 0).
void ReadSourceCodes(CWord* target, int codes[10]) {
  for (int i = 0; i < 10; ++i) codes[i] = 0;
  if (target != nullptr && target->m_pOwner != nullptr) target->m_pOwner->GetSlotCodes(codes);
}

}  // namespace

CEditTStruct::CEditTStruct(CTStruct* transfer, int editState)
    : m_pTransfer(transfer), m_EditState(editState) {}

CEditTStruct::~CEditTStruct() { delete m_pTargetEditWord; }

CString& CEditTStruct::getTranslation(CString& out) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  // A German verb's lemma starts with a blank before its separable part (" abgeben"); the
  // callers compare and list the text as written.
  if (m_pTargetEditWord != nullptr)
    return m_pTargetEditWord->CreateLemma("", 1, 0, out).TrimLeft(' ');
  const CWord* word = TargetWord(*this);
  return out = word != nullptr ? plainword::Text(*word) : CString();
}

void CEditTStruct::SetLemmaText(CString text) {
  CWord* word = TargetWord(*this);
  if (word == nullptr) return;
  if (m_pTargetEditWord != nullptr) {
    m_pTargetEditWord->SetLemmaText(text, 1);
  } else {
    plainword::SetText(*word, text);
  }
  m_EditState = viewstates::Changed(m_EditState);
  int codes[10];
  ReadSourceCodes(word, codes);
  SyncComplements(codes);
}

int CEditTStruct::GetRegion() {
  const CWord* word = TargetWord(*this);
  return word != nullptr ? word->m_Region : 0;
}

void CEditTStruct::SetRegion(int region) {
  if (CWord* word = TargetWord(*this)) word->m_Region = region;
}

int CEditTStruct::GetSubjectAreaCount() {
  const CWord* word = TargetWord(*this);
  return word != nullptr ? word->m_SubjectAreas.GetSize() : 0;
}

int CEditTStruct::GetShownSubjectAreaCount() {
  CWord* word = TargetWord(*this);
  if (word == nullptr || word->m_SubjectAreas.GetSize() == 0) return 0;
  int shown = 0;
  RefreshedSubjectAreaNames(*word, &shown);
  return shown;
}

bool CEditTStruct::IsMarked() { return GetRegion() != 0 || GetShownSubjectAreaCount() > 0; }

void CEditTStruct::GetSubjectArea(CString& out, int index) {
  out = "";
  const CWord* word = TargetWord(*this);
  if (word == nullptr || index < 0 || index >= word->m_SubjectAreas.GetSize()) return;
  const auto* area = static_cast<const CWordSubjectArea*>(word->m_SubjectAreas.GetAt(index));
  if (area != nullptr) out = area->m_Key;
}

int CEditTStruct::GetPos() {
  CWord* word = TargetWord(*this);
  return word != nullptr ? word->get_pos() : 0;
}

int CEditTStruct::EditField(CWnd* parent, int fieldId, int uiOffset, int extended) {
  if (viewstates::IsDeleted(m_EditState)) return kEditNotMine;
  if (fieldId != 0 && fieldId == m_NumberFieldId) return kEditNumber;
  if (m_pTargetEditWord == nullptr) return kEditNotMine;
  const int result = m_pTargetEditWord->EditField(parent, 1, fieldId, uiOffset, extended);
  if (result == kEditChanged) m_EditState = viewstates::Changed(m_EditState);
  return result;
}

int CEditTStruct::GetFieldKind(int fieldId) {
  if (fieldId != 0 && fieldId == m_NumberFieldId) return kFieldTranslationNumber;
  if (m_pTargetEditWord == nullptr) return kFieldNone;
  const int kind = m_pTargetEditWord->GetFieldKind(fieldId);
  return kind > 0 ? kind : kFieldNone;
}

int CEditTStruct::CopyField(CEditTStruct* other, int fieldId) {
  if (other == nullptr || m_pTargetEditWord == nullptr || other->m_pTargetEditWord == nullptr)
    return 0;
  return m_pTargetEditWord->CopyField(other->m_pTargetEditWord, fieldId);
}

void CEditTStruct::SyncComplements(int oldCodes[10]) {
  if (m_pTargetEditWord != nullptr) m_pTargetEditWord->SyncComplements(oldCodes);
}

void CEditTStruct::DeriveFromSource() {
  CWord* word = TargetWord(*this);
  if (word == nullptr) return;
  int codes[10];
  ReadSourceCodes(word, codes);
  if (m_pTargetEditWord == nullptr) {
    plainword::KeepTextForStore(*word);
    return;
  }
  m_pTargetEditWord->ApplyHeadwordText(1, 0);
  m_pTargetEditWord->SyncComplements(codes);
}

void CEditTStruct::ExportTM(FILE* file) {
  plainword::ExportWord target(m_pTargetEditWord, TargetWord(*this));
  if (CEditWord* word = target.get()) word->ExportTM(file, 1);
}
