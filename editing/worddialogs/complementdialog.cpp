#include "editing/worddialogs/complementdialog.h"

#include "editing/editword.h"

CComplementDialog::CComplementDialog(UINT templateId, CWnd* parent, CEditWord* editWord,
                                     int isTarget, int uiOffset, int helpSelector)
    : CWordDialog(templateId, parent, editWord, isTarget, uiOffset, helpSelector),
      m_pSourceEditWord(editWord != nullptr ? editWord->m_pSourceEditWord : nullptr) {}

CComplementDialog::~CComplementDialog() = default;

void CComplementDialog::OnComplementCheck() {
  UpdateControls();
  UpdatePreview();
}

void CComplementDialog::OnFillerChange() {
  if (m_bTarget == 0) UpdatePreview();
}
