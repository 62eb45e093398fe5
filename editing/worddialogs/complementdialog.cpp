/*
 * Holds what the complement dialogs have in common: the reaction to the shared controls and the
 * checks made on OK. The message map sends clicks and changes to handlers that call UpdateControls
 * and UpdatePreview, which each concrete dialog supplies. The Accept functions turn a result into
 * a message box and a yes or no, so a caller can stop at the first false without reporting
 * anything itself.
 */
#include "editing/worddialogs/complementdialog.h"

#include "editing/editword.h"
#include "editing/worddialogs/complementcontrols.h"
#include "lexicon/words/word.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/msgmap.h"

namespace {

constexpr int kMessageTransferError = 436;
constexpr int kMessageUnassigned = 724;

}  // namespace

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

// The id is needed for the range handler's signature but is not used, as the reaction is the same
// for each row.
void CComplementDialog::OnRowCheck(UINT) { OnComplementCheck(); }

void CComplementDialog::OnRowFiller(UINT) { OnFillerChange(); }

bool CComplementDialog::AcceptRows(int result) {
  // A row result is 0, negative or a message number: 0 passes silently, -1 shows 436, and 424
  // would be shown as message 424.
  if (result == 0) return true;
  Message(static_cast<UINT>(result < 0 ? kMessageTransferError : result), MB_ICONERROR);
  return false;
}

bool CComplementDialog::AcceptCoverage(bool covered) {
  if (!covered) Message(kMessageUnassigned, MB_ICONINFORMATION);
  return covered;
}

bool CComplementDialog::AcceptFrame(CTransferAssignments& assignments) {
  CWord* word = m_pEditWord != nullptr ? m_pEditWord->m_pWord : nullptr;
  // Without a word the frame is not tried and the check fails with the same message. The argument
  // is a bool, so this calls the other overload and does not recurse.
  return AcceptFrame(word != nullptr && TryFrame(*word, assignments, m_nSourceComplements));
}

bool CComplementDialog::AcceptFrame(bool fits) {
  if (!fits) Message(kMessageTransferError, MB_ICONERROR);
  return fits;
}
