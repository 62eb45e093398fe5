// The entry dialog's commands: moving between fields, the field notifications of the
// rich-text control, editing, adding and deleting, extended coding, and the button state
// that follows every selection. Every command first asks for the entry model and the view:
// without a control there are neither, and only Cancel and Help act.

#include <array>
#include <vector>

#include "editing/dialogs/editentrydlg.h"
#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/entrytextview.h"
#include "editing/messagebox.h"
#include "editing/numberfield.h"
#include "editing/viewstates.h"
#include "lexicon/entries/lemma.h"
#include "platform/richtext/txmessages.h"

namespace {

constexpr UINT kAskDeleteEntry = 311;
constexpr UINT kAskDeleteDefinition = 313;
constexpr UINT kAskDeleteTranslation = 314;
constexpr int kFieldTextSize = 2048;

// The sense or translation a question names, as the entry shows it: its number and its
// translations ("1 (house, home)").
CString Named(const CString& number, const std::vector<CEditTStruct*>& translations) {
  // Empty translations are skipped and the comma is added only from the second text on: "house",
  // "" and "home" under number 1 give "1 (house, home)". If no text is left, the number stands
  // alone.
  CString texts;
  for (CEditTStruct* translation : translations) {
    CString text;
    translation->getTranslation(text);
    if (text.IsEmpty()) continue;
    texts += texts.IsEmpty() ? text : ", " + text;
  }
  return texts.IsEmpty() ? number : number + " (" + texts + ")";
}

}  // namespace

BOOL CEditEntryDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The null test matters: commands posted by the dialog itself carry an lParam of 0, which would
  // equal the handle of a control that was never made. A notification has its code in the high
  // word of wParam and the field id in the low word.
  if (m_hControl != nullptr && lParam == reinterpret_cast<LPARAM>(m_hControl)) {
    const WORD code = HIWORD(static_cast<DWORD_PTR>(wParam));
    if (code == richtext::TXN_FIELDCLICKED || code == richtext::TXN_FIELDCHOSEN)
      FieldNotification(LOWORD(static_cast<DWORD_PTR>(wParam)), code);
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CEditEntryDlg::FieldNotification(int fieldId, WORD code) {
  if (!HasModel()) return;
  // A single click ends with this selection and the button update; a double click also edits, and
  // renders again only if the edit changed something.
  m_pView->SelectField(fieldId);
  if (code == richtext::TXN_FIELDCHOSEN &&
      m_pEntry->EditField(this, 0, fieldId, m_UiOffset, m_Extended) == kEditChanged) {
    Render();
    m_pView->ReselectField();
  }
  SetButtonState(fieldId);
}

void CEditEntryDlg::SetButtonState(int fieldId) {
  auto enable = [this](int id, bool on) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(on ? TRUE : FALSE);
  };
  // Field 0 means no selection. OK becomes the default button, so Enter saves. Add Definition is
  // left alone, as it depends on the parts of speech and not on the field.
  if (fieldId <= 0 || !HasModel()) {
    enable(kEditField, false);
    SetDefID(IDOK);
    enable(kDeleteDefinition, false);
    enable(kAddTranslation, false);
    enable(kDeleteTranslation, false);
    return;
  }
  std::array<char, kFieldTextSize> text{};
  bool afterTranslationNumber = false;
  // If the field before the selected one holds a translation number, the selection is that
  // translation's text and Delete Translation must be available. EditField is called on the number
  // field with its result ignored, because the delete commands take no field id and rely on the
  // model's current sense and translation. Field 1 has no predecessor.
  if (fieldId > 1) {
    m_pView->GetFieldText(fieldId - 1, text.data());
    if (editing::IsTranslationNumber(text.data())) {
      enable(kDeleteTranslation, true);
      m_pEntry->EditField(this, 0, fieldId - 1, m_UiOffset, m_Extended);
      afterTranslationNumber = true;
    }
  }
  // The buffer is used twice; clearing it keeps the previous field's text from being classified
  // with this one's.
  text.fill('\0');
  m_pView->GetFieldText(fieldId, text.data());
  // A number field cannot be edited as text, so the default button becomes the action on what it
  // numbers: delete for a translation, add a translation for a sense.
  switch (editing::ClassifyNumberField(text.data())) {
    case editing::NumberField::Translation:
      enable(kDeleteDefinition, false);
      enable(kDeleteTranslation, true);
      enable(kAddTranslation, false);
      enable(kEditField, false);
      SetDefID(kDeleteTranslation);
      m_pEntry->EditField(this, 0, fieldId, m_UiOffset, m_Extended);
      break;
    case editing::NumberField::Sense:
      enable(kDeleteDefinition, true);
      enable(kDeleteTranslation, false);
      enable(kAddTranslation, true);
      enable(kEditField, false);
      SetDefID(kAddTranslation);
      m_pEntry->EditField(this, 0, fieldId, m_UiOffset, m_Extended);
      break;
    case editing::NumberField::None:
      enable(kEditField, true);
      SetDefID(kEditField);
      enable(kDeleteDefinition, false);
      enable(kAddTranslation, false);
      // Keeps the button on when the preceding number field switched it on above.
      if (!afterTranslationNumber) enable(kDeleteTranslation, false);
      break;
  }
}

void CEditEntryDlg::OnNextField() {
  if (!HasModel()) return;
  const int last = m_pView->GetLastFieldId();
  if (last <= 0) return;
  // Wraps at the end: with 12 fields, field 12 leads to 13, which is past the last, so field 1 is
  // selected.
  const int next = m_pView->GetCurrentFieldId() + 1;
  m_pView->SelectField(next > last ? 1 : next);
  SetButtonState(m_pView->GetCurrentFieldId());
}

void CEditEntryDlg::OnPreviousField() {
  if (!HasModel()) return;
  const int last = m_pView->GetLastFieldId();
  if (last <= 0) return;
  // Wraps the other way: from field 1 the result is 0, so the last field is selected; with no
  // selection it is -1 and ends there too.
  const int previous = m_pView->GetCurrentFieldId() - 1;
  m_pView->SelectField(previous <= 0 ? last : previous);
  SetButtonState(m_pView->GetCurrentFieldId());
}

void CEditEntryDlg::OnEditField() {
  if (!HasModel()) return;
  const int current = m_pView->GetCurrentFieldId();
  if (current != 0 &&
      m_pEntry->EditField(this, 0, current, m_UiOffset, m_Extended) == kEditChanged) {
    // The rendering rebuilds the text, so the selection has to be restored after it.
    Render();
    m_pView->ReselectField();
    SetDefID(IDOK);
  }
  FocusView();
}

void CEditEntryDlg::OnAddDefinition() {
  if (!HasModel()) return;
  // The sense count before and after tells whether a definition was added; if the user backs out,
  // it is unchanged and the display stays as it was.
  const int before = m_pEntry->GetSenseCount();
  m_pEntry->NewSense(this, m_NewSenseText, m_UiOffset, m_Extended, Reflexive() ? 1 : 0);
  if (m_pEntry->GetSenseCount() > before) {
    // Takes over the model's headword after the addition, so that GetHeadword reports a change
    // made along the way.
    m_Headword = m_pEntry->m_pLemma->m_Headword;
    if (!m_Extended && m_pEntry->CountPartsOfSpeech() == 5)
      GetDlgItem(kAddDefinition)->EnableWindow(FALSE);
    // The new sense's number field is in the view only after this rendering, so selecting it has
    // to come later.
    Render();
    if (CEditSense* sense = m_pEntry->GetCurrentSense())
      m_pView->SelectField(sense->m_NumberFieldId);
    SetButtonState(m_pView->GetCurrentFieldId());
  }
  FocusView();
}

void CEditEntryDlg::OnAddTranslation() {
  if (!HasModel()) return;
  // Success is read from the count here as well; an unchanged count leaves rendering and selection
  // alone.
  const int before = m_pEntry->GetTranslationCount();
  m_pEntry->NewTranslation(this, m_UiOffset);
  if (m_pEntry->GetTranslationCount() > before) {
    Render();
    if (CEditTStruct* translation = m_pEntry->GetCurrentTransfer())
      m_pView->SelectField(translation->m_NumberFieldId);
    SetButtonState(m_pView->GetCurrentFieldId());
  }
  FocusView();
}

void CEditEntryDlg::OnDeleteDefinition() {
  if (!HasModel()) return;
  CEditSense* sense = m_pEntry->GetCurrentSense();
  // Deleted translations stay in the sense's list with a deleted state, so they are filtered out
  // to keep the question in line with what the entry shows.
  std::vector<CEditTStruct*> shown;
  for (int i = 0; sense != nullptr && i < sense->m_Translations.GetSize(); ++i)
    if (CEditTStruct* view = sense->GetTransfer(i); !viewstates::IsDeleted(view->m_EditState))
      shown.push_back(view);
  const CString which = sense != nullptr ? Named(sense->m_ShownNumber, shown) : CString();
  // The sense is deleted only after Yes, and a result of 0 from DeleteSense leaves the display
  // alone.
  if (ShowMessageArg(m_hWnd, kAskDeleteDefinition + m_UiOffset, which,
                     MB_ICONQUESTION | MB_YESNO) == IDYES &&
      m_pEntry->DeleteSense() != 0) {
    // Going from five parts of speech to four opens Add Definition again; with extended coding the
    // count does not matter.
    if (m_Extended || m_pEntry->CountPartsOfSpeech() < 5)
      GetDlgItem(kAddDefinition)->EnableWindow(TRUE);
    AfterDeletion();
  }
  FocusView();
}

void CEditEntryDlg::OnDeleteTranslation() {
  if (!HasModel()) return;
  CEditSense* sense = m_pEntry->GetCurrentSense();
  CEditTStruct* translation = sense != nullptr ? sense->GetCurrentTransfer() : nullptr;
  const CString which = translation != nullptr ? Named(translation->m_ShownNumber,
                                                       std::vector<CEditTStruct*>{translation})
                                               : CString();
  if (ShowMessageArg(m_hWnd, kAskDeleteTranslation + m_UiOffset, which,
                     MB_ICONQUESTION | MB_YESNO) == IDYES &&
      m_pEntry->DeleteTranslation() != 0)
    AfterDeletion();
  FocusView();
}

// After a sense or translation went: render and select the field that now stands where the
// deleted one stood, or the last field when the rendering got shorter than that.
void CEditEntryDlg::AfterDeletion() {
  Render();
  // If field 8 was current and only 6 fields remain, field 6 is selected; otherwise the same
  // number is selected again and now shows what moved up.
  if (m_pView->GetCurrentFieldId() > m_pView->GetLastFieldId())
    m_pView->SelectField(m_pView->GetLastFieldId());
  else
    m_pView->ReselectField();
  SetButtonState(m_pView->GetCurrentFieldId());
}

void CEditEntryDlg::OnDeleteEntry() {
  if (!HasModel()) return;
  if (ShowMessageEx(m_hWnd, kAskDeleteEntry + m_UiOffset, MB_ICONQUESTION | MB_YESNO) != IDYES)
    return;
  m_pEntry->DeleteEntry(0);
  m_EntryDeleted = 1;
  // Sent and not posted, so the OK handling runs before this returns. Nothing may follow it,
  // because the dialog may have ended by then.
  SendMessage(WM_COMMAND, IDOK, 0);
}

void CEditEntryDlg::OnExtendedCoding() {
  const int on = IsDlgButtonChecked(kExtendedCoding) == BST_CHECKED ? 1 : 0;
  CWnd* addDefinition = GetDlgItem(kAddDefinition);
  if (on) {
    addDefinition->EnableWindow(TRUE);
    m_RenderFlags |= kRenderExtended;
  } else {
    // Without a model nothing counts as full, so the button is enabled.
    const bool full = HasModel() && m_pEntry->CountPartsOfSpeech() >= 5;
    addDefinition->EnableWindow(full ? FALSE : TRUE);
    m_RenderFlags &= ~kRenderExtended;
  }
  if (on != m_Extended && HasModel()) {
    // Must be set before SetButtonState, which passes m_Extended on to EditField.
    m_Extended = on;
    Render();
    m_pView->ReselectField();
    SetButtonState(m_pView->GetCurrentFieldId());
  }
  // Records the choice even without a model, since the caller reads it through GetExtended.
  m_Extended = on;
  FocusView();
}

// Needs only the view, so the control gets the focus even when no entry is loaded.
void CEditEntryDlg::OnFocusEntry() { FocusView(); }
