#include "editing/dialogs/headworddlg.h"

#include "editing/editlemma.h"
#include "editing/headworddisplay.h"
#include "editing/help.h"
#include "editing/messagebox.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/msgbox.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

constexpr UINT kEnterHeadword = 438;
constexpr UINT kHeadwordExists = 440;
constexpr int kFrench = 4;

}  // namespace

CHeadwordDlg::CHeadwordDlg(UINT templateNumber, CWnd* parent, CEditLemma* entry, int uiOffset)
    : CDialog(templateNumber, parent),
      m_pEntry(entry),
      m_UiOffset(uiOffset),
      m_TemplateNumber(static_cast<int>(templateNumber)) {}

BEGIN_MESSAGE_MAP(CHeadwordDlg, CDialog)
  ON_BN_CLICKED(IDHELP, &CHeadwordDlg::OnHelp)
END_MESSAGE_MAP()

BOOL CHeadwordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString text;
  if (m_pEntry != nullptr) m_pEntry->GetHeadwordDisplayText(text);
  m_ShownAtOpening = text;
  SetDlgItemText(kHeadwordEdit, text);
  return TRUE;
}

void CHeadwordDlg::OnOK() {
  if (m_pEntry == nullptr) {
    EndDialog(IDCANCEL);
    return;
  }
  CString text;
  GetDlgItemText(kHeadwordEdit, text);
  text = AsTaken(text);
  const CString current = m_pEntry->m_pLemma->m_Headword;
  if (text.IsEmpty()) {
    ShowMessageEx(m_hWnd, kEnterHeadword + m_UiOffset, MB_ICONERROR);
    SetDlgItemText(kHeadwordEdit, current);
    return;
  }
  // The edit shows the display form (number placeholders in brackets, a French aspirated h
  // marked): the text shown at opening is the current headword, and a display form typed
  // anew stands for its stored form. Neither is ever stored as shown.
  if (text == AsTaken(m_ShownAtOpening)) {
    EndDialog(IDOK);
    return;
  }
  int source = 0;
  int target = 0;
  m_pEntry->m_pLemma->GetLanguages(source, target);
  text = HeadwordFromDisplay(text, source == kFrench);
  if (text == current) {
    EndDialog(IDOK);
    return;
  }
  // The entry's own stored headword is no other entry to overwrite.
  const bool exists = text != m_pEntry->m_LoadedHeadword && ExistsInActiveDictionary(text);
  if (exists &&
      ShowMessageEx(m_hWnd, kHeadwordExists + m_UiOffset, MB_ICONERROR | MB_YESNO) != IDYES) {
    EndDialog(IDOK);
    return;
  }
  m_pEntry->SetHeadword(text);
  // Question 440 said the existing entry goes when this one is saved.
  m_pEntry->m_OverwrittenHeadword = exists ? m_pEntry->m_pLemma->m_Headword : CString();
  EndDialog(IDOK);
}

CString CHeadwordDlg::AsTaken(CString text) {
  if (text.GetLength() > kMaxHeadword) text = text.Left(kMaxHeadword);
  CollapseWhiteSpace(text);
  return text;
}

bool CHeadwordDlg::ExistsInActiveDictionary(const CString& headword) const {
  // Locked by another user still means the entry is there. Any other engine error counts
  // as not found: the change is then taken without a question.
  char found[LEX_MAX_HEADWORD] = {};
  const int result = DictGetLemmaIndexes(static_cast<long>(GetTransHandle()), 0, headword,
                                         LEX_MODE_EXACT, nullptr, found);
  return result == LEX_OK || result == LEX_LOCKED;
}

void CHeadwordDlg::OnHelp() { ShowHelp(m_hWnd, m_TemplateNumber); }

LRESULT CHeadwordDlg::OnCommandHelp(WPARAM, LPARAM) {
  OnHelp();
  return 1;
}
