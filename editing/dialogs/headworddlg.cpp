#include "editing/dialogs/headworddlg.h"

#include "editing/editlemma.h"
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
  if (text.GetLength() > kMaxHeadword) text = text.Left(kMaxHeadword);
  CollapseWhiteSpace(text);
  const CString current = m_pEntry->m_pLemma->m_Headword;
  if (text.IsEmpty()) {
    ShowMessageEx(m_hWnd, kEnterHeadword + m_UiOffset, MB_ICONERROR);
    SetDlgItemText(kHeadwordEdit, current);
    return;
  }
  if (text == current) {
    EndDialog(IDOK);
    return;
  }
  if (ExistsInActiveDictionary(text) &&
      ShowMessageEx(m_hWnd, kHeadwordExists + m_UiOffset, MB_ICONERROR | MB_YESNO) != IDYES) {
    EndDialog(IDOK);
    return;
  }
  m_pEntry->SetHeadword(text);
  EndDialog(IDOK);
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
