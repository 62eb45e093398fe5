#include "editing/worddialogs/complementdialog.h"

#include "editing/editword.h"
#include "editing/worddialogs/complementcontrols.h"
#include "platform/classlib/msgmap.h"

CComplementDialog::CComplementDialog(UINT templateId, CWnd* parent, CEditWord* editWord,
                                     int isTarget, int uiOffset, int helpSelector)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, helpSelector),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr) {}

CComplementDialog::~CComplementDialog() = default;

// The shared check boxes are the ids 1387 to 1390, their fillers 1381 to 1384.
// clang-format off
BEGIN_MESSAGE_MAP(CComplementDialog, CWordDialog)
  ON_CONTROL_RANGE(BN_CLICKED, kDirectObjectCheck, kSecondPrepositionalCheck, &CComplementDialog::OnRowCheck)
  ON_CONTROL_RANGE(CBN_EDITCHANGE, kSecondPrepositionalFiller, kDirectObjectFiller, &CComplementDialog::OnRowFiller)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kSecondPrepositionalFiller, kDirectObjectFiller, &CComplementDialog::OnRowFiller)
  ON_CBN_SELCHANGE(kFirstPrepositions, &CComplementDialog::UpdatePreview)
  ON_CBN_SELCHANGE(kSecondPrepositions, &CComplementDialog::UpdatePreview)
END_MESSAGE_MAP()
// clang-format on

void CComplementDialog::OnComplementCheck() {
  UpdateControls();
  UpdatePreview();
}

void CComplementDialog::OnFillerChange() {
  if (m_bTarget == 0) UpdatePreview();
}

void CComplementDialog::OnRowCheck(UINT) { OnComplementCheck(); }

void CComplementDialog::OnRowFiller(UINT) { OnFillerChange(); }
