// The entry dialog's life: creating the rich-text control and the view, loading the entry,
// the first rendering, showing, Cancel and Close. Commands and the button state are in
// editentrydlg_commands.cpp, saving in editentrydlg_save.cpp.

#include "editing/dialogs/editentrydlg.h"

#include <cstring>
#include <string>

#include "editing/dialogs/hostedition.h"
#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/entrydamage.h"
#include "editing/entrytextview.h"
#include "editing/help.h"
#include "editing/loadrefusal.h"
#include "editing/messagebox.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/modulestate.h"
#include "platform/richtext/tx32.h"
#include "resources/wordforge_module.h"

namespace {

constexpr UINT kEntryLocked = 455;
// The view receives this bare array, so the position of an entry decides which of the view's
// commands it serves; keep the order in step with the view.
constexpr int kNavigation[CEntryTextView::kCommandCount] = {CEditEntryDlg::kDeleteEntry,
                                                            CEditEntryDlg::kAddDefinition,
                                                            CEditEntryDlg::kDeleteDefinition,
                                                            CEditEntryDlg::kAddTranslation,
                                                            CEditEntryDlg::kDeleteTranslation,
                                                            CEditEntryDlg::kEditField,
                                                            CEditEntryDlg::kPreviousField,
                                                            CEditEntryDlg::kNextField,
                                                            -1,
                                                            -1};
constexpr int kControlFontHeight = 180;
// Already in client coordinates, unlike the placeholder's rectangle, which CreateControl has to
// convert.
constexpr RECT kFallbackRect = {20, 20, 200, 200};

// Only the extended bit changes later, in OnExtendedCoding; the other flags hold for each
// rendering of the dialog.
int InitialRenderFlags(int extended) {
  return kRenderEditable | kRenderNoDictLine | kRenderActiveOnly | (extended ? kRenderExtended : 0);
}

bool StartsWith(const CString& text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool EndsWith(const CString& text, const char* suffix) {
  const int n = static_cast<int>(std::strlen(suffix));
  return text.GetLength() >= n && text.Right(n) == suffix;
}

// The base form under which a reflexive headword's entry is stored.
CString ReflexiveBase(const CString& headword, int sourceLanguage) {
  // Cuts by fixed lengths without checking, so call it only after IsReflexiveHeadword said yes.
  // "sich waschen" loses 5 characters and gives "waschen", "wash oneself" keeps 12 - 8 = 4 and
  // gives "wash", "se laver" gives "laver" and "s'asseoir" gives "asseoir".
  switch (sourceLanguage) {
    case 0:
      return headword.Mid(5);
    case 1:
      return headword.Left(headword.GetLength() - 8);
    case 4:
      return headword.Mid(StartsWith(headword, "se ") ? 3 : 2);
    default:
      return headword;
  }
}

}  // namespace

// Nothing is loaded here: m_pEntry stays null until OnInitDialog sees m_OwnsEntry and calls
// LoadEntry, where a refusal can still be shown over the dialog window.
CEditEntryDlg::CEditEntryDlg(UINT templateNumber, CWnd* parent, int languagePair, int uiOffset,
                             CString headword, CString newSenseText, int extended)
    : CDialog(templateNumber, parent),
      m_HeadwordAtOpening(headword),
      m_Headword(headword),
      m_NewSenseText(newSenseText),
      m_LanguagePair(languagePair),
      m_UiOffset(uiOffset),
      m_TemplateNumber(static_cast<int>(templateNumber)),
      m_Extended(extended),
      m_OwnsEntry(1),
      m_RenderFlags(InitialRenderFlags(extended)),
      m_Edition(HostEdition()) {}

// With m_OwnsEntry at 0 OnInitDialog skips LoadEntry, and as m_OwnedEntry stays empty, Release
// merely forgets the caller's model.
CEditEntryDlg::CEditEntryDlg(UINT templateNumber, CWnd* parent, int languagePair, int uiOffset,
                             CEditLemma* entry, int extended)
    : CDialog(templateNumber, parent),
      m_pEntry(entry),
      m_LanguagePair(languagePair),
      m_UiOffset(uiOffset),
      m_TemplateNumber(static_cast<int>(templateNumber)),
      m_Extended(extended),
      m_OwnsEntry(0),
      m_RenderFlags(InitialRenderFlags(extended)),
      m_Edition(HostEdition()) {
  // The model keeps no headword of its own at opening: without this one the save would take
  // every handed-in entry for renamed and store a second model for "".
  if (entry != nullptr && entry->m_pLemma != nullptr) {
    m_HeadwordAtOpening = entry->m_pLemma->m_Headword;
    m_Headword = m_HeadwordAtOpening;
    m_LoadedHeadword = m_HeadwordAtOpening;
  }
}

CEditEntryDlg::~CEditEntryDlg() { Release(); }

INT_PTR CEditEntryDlg::DoModal() {
  // The macro's object lives to the end of the function, so the library's state covers the whole
  // modal loop and not just the search for the template.
  AFX_MANAGE_STATE(WordforgeModuleState());
  return CDialog::DoModal();
}

BEGIN_MESSAGE_MAP(CEditEntryDlg, CDialog)
  ON_COMMAND(CEditEntryDlg::kNextField, &CEditEntryDlg::OnNextField)
  ON_COMMAND(CEditEntryDlg::kPreviousField, &CEditEntryDlg::OnPreviousField)
  ON_BN_CLICKED(CEditEntryDlg::kEditField, &CEditEntryDlg::OnEditField)
  ON_BN_CLICKED(CEditEntryDlg::kAddDefinition, &CEditEntryDlg::OnAddDefinition)
  ON_BN_CLICKED(CEditEntryDlg::kAddTranslation, &CEditEntryDlg::OnAddTranslation)
  ON_BN_CLICKED(CEditEntryDlg::kDeleteDefinition, &CEditEntryDlg::OnDeleteDefinition)
  ON_BN_CLICKED(CEditEntryDlg::kDeleteTranslation, &CEditEntryDlg::OnDeleteTranslation)
  ON_BN_CLICKED(CEditEntryDlg::kDeleteEntry, &CEditEntryDlg::OnDeleteEntry)
  ON_BN_CLICKED(CEditEntryDlg::kExtendedCoding, &CEditEntryDlg::OnExtendedCoding)
  ON_BN_CLICKED(CEditEntryDlg::kFocusEntry, &CEditEntryDlg::OnFocusEntry)
  ON_BN_CLICKED(IDHELP, &CEditEntryDlg::OnHelp)
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
END_MESSAGE_MAP()

bool CEditEntryDlg::IsReflexiveHeadword(const CString& headword, int sourceLanguage) {
  // The lengths are compared with > so that a bare "sich " (5 characters) or "s'" (2) does not
  // count as reflexive; ReflexiveBase therefore never cuts a headword down to nothing.
  const int n = headword.GetLength();
  switch (sourceLanguage) {
    case 0:
      return n > 5 && StartsWith(headword, "sich ");
    case 1:
      return n > 8 && EndsWith(headword, " oneself");
    case 4:
      return (n > 3 && StartsWith(headword, "se ")) || (n > 2 && StartsWith(headword, "s'"));
    default:
      return false;
  }
}

bool CEditEntryDlg::Reflexive() const {
  // Asks about the headword at opening, not m_Headword, so a rename during the session does not
  // change the answer.
  return IsReflexiveHeadword(m_HeadwordAtOpening, SourceLanguageCode);
}

BOOL CEditEntryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // There is no view yet, so this takes the early branch of SetButtonState and turns the field
  // buttons off; they stay off if the control cannot be made.
  SetButtonState(0);
  if (m_Edition != 0) {
    if (CWnd* box = GetDlgItem(kExtendedCoding)) {
      box->EnableWindow(FALSE);
      box->ShowWindow(SW_HIDE);
    }
  } else if (m_Extended) {
    CheckDlgButton(kExtendedCoding, BST_CHECKED);
  }
  m_pView = std::make_unique<CEntryTextView>(kNavigation);
  // Dropping the view makes HasModel false even when the caller handed in an entry, and the
  // commands that test it then return at once.
  if (!CreateControl()) {
    m_pView.reset();
    return TRUE;
  }
  // After a refused load m_pEntry is still null; the next line leaves before anything is rendered,
  // and the Cancel that LoadEntry posted ends the dialog.
  if (m_OwnsEntry) LoadEntry();
  if (m_pEntry == nullptr) return TRUE;
  Render(kRenderFirst);
  // Without extended coding, Add Definition closes at five parts of speech. The count is looked at
  // again after an added or deleted definition and when the coding is switched.
  if (!m_Extended && m_pEntry->CountPartsOfSpeech() == 5)
    GetDlgItem(kAddDefinition)->EnableWindow(FALSE);
  return TRUE;
}

bool CEditEntryDlg::CreateControl() {
  RECT rect = kFallbackRect;
  if (CWnd* placeholder = GetDlgItem(kPlaceholder)) {
    // GetWindowRect answers in screen coordinates, but a child window is placed relative to the
    // dialog's client area.
    placeholder->GetWindowRect(&rect);
    ScreenToClient(&rect);
  }
  richtext::TxFontDesc font;
  font.lfHeight = kControlFontHeight;
  std::strcpy(font.lfFaceName, "Arial");
  // The control's id equals the template number, for instance 433 + 10000 = 10433.
  const UINT id = static_cast<UINT>(kTemplate + m_UiOffset);
  m_hControl = Tx32CreateControl(m_hWnd, id, rect, &font);
  if (m_hControl == nullptr) {
    Tx32GetLastError();  // asked once before the retry, as the library wants
    m_hControl = Tx32CreateControl(m_hWnd, id, rect, &font);
  }
  if (m_hControl == nullptr) {
    CString text;
    text.Format("Could not create TX control: %ld", Tx32GetErrorNumber());
    MessageBox(text, nullptr, MB_OK);
    return false;
  }
  CWnd::FromHandle(m_hControl)->ShowWindow(SW_SHOW);
  // Until the attach succeeds the view does not look after the window, so a failure has to destroy
  // it here. The handle is cleared too, because OnCommand compares it with incoming messages.
  if (!m_pView->AttachControl(m_hControl)) {
    ::DestroyWindow(m_hControl);
    m_hControl = nullptr;
    return false;
  }
  return true;
}

void CEditEntryDlg::LoadEntry() {
  const CString text =
      Reflexive() ? ReflexiveBase(m_HeadwordAtOpening, SourceLanguageCode) : m_HeadwordAtOpening;
  // The constructor takes a writable char buffer; this local copy provides one and leaves
  // m_HeadwordAtOpening untouched.
  std::string headword = text.str();
  int result = 0;
  m_OwnedEntry = std::make_unique<CEditLemma>(m_LanguagePair, 0, headword.data(), &result);
  if (result == 24) {
    // Another user edits the entry: nothing here may act on it.
    m_OwnedEntry.reset();
    ShowMessageEx(m_hWnd, kEntryLocked + m_UiOffset, MB_ICONINFORMATION);
    // Posted, so that Cancel runs once OnInitDialog has returned. m_SaveRefused stays false here:
    // the caller sees a plain Cancel for a locked entry.
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return;
  }
  // An entry read in part (damaged, an I/O error, another program's write), or taken for
  // new because its read failed, would be saved over what could not be read: it is not
  // opened, and the caller hears that nothing was saved.
  if (const int failure = LoadFailure(*m_OwnedEntry); failure != 0) {
    m_OwnedEntry.reset();
    ShowMessageEx(m_hWnd, LoadRefusalMessage(failure) + m_UiOffset, MB_ICONERROR);
    m_SaveRefused = true;
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return;
  }
  // Set only after both refusals are ruled out, so HasModel never lets a command reach a rejected
  // entry.
  m_pEntry = m_OwnedEntry.get();
  // Read back from the model, because for a reflexive opening the entry was loaded under its base
  // form and not under m_HeadwordAtOpening.
  m_LoadedHeadword = m_pEntry->m_pLemma->m_Headword;
}

void CEditEntryDlg::Render(int extraFlags) {
  if (!HasModel()) return;
  // extraFlags are joined for this one rendering and not stored, so kRenderFirst does not come
  // back in later calls.
  m_pEntry->Render(m_pView.get(), m_RenderFlags | extraFlags, 0xFFDF, 0xFFFF, m_UiOffset);
}

void CEditEntryDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (!show) return;  // hiding at the end must not start anything new
  FocusView();
  // An entry without senses, or a reflexive opening for which FindVerbDef(1) finds nothing, starts
  // with Add Definition. Both commands are posted, so the showing finishes first, and in this
  // order, so the move to the next field comes after the new definition.
  if (HasModel() &&
      (m_pEntry->GetSenseCount() == 0 || (Reflexive() && m_pEntry->FindVerbDef(1) == nullptr)))
    PostMessage(WM_COMMAND, kAddDefinition, 0);
  PostMessage(WM_COMMAND, kNextField, 0);
}

void CEditEntryDlg::FocusView() {
  // Commands call this even when they have changed nothing, and the view may be missing or have no
  // window.
  if (m_pView != nullptr && m_pView->m_hWnd != nullptr) m_pView->SetFocus();
}

void CEditEntryDlg::OnCancel() {
  // Releases before ending, so the model is gone when the caller resumes; GetHeadword and
  // SaveRefused still work because they read the dialog's own members.
  Release();
  EndDialog(IDCANCEL);
}

void CEditEntryDlg::OnClose() {
  // Cancel releases a second time after this, which does nothing because the pointers are already
  // empty.
  Release();
  CDialog::OnClose();  // the dialog's default turns it into Cancel
}

void CEditEntryDlg::Release() {
  // The view goes before the model it was rendered from. Clearing m_hControl keeps OnCommand from
  // matching a dead handle, and the destructor can repeat all of this without effect.
  m_pView.reset();  // destroys the control window
  m_hControl = nullptr;
  m_OwnedEntry.reset();
  m_pEntry = nullptr;
}

void CEditEntryDlg::OnHelp() { ShowHelp(m_hWnd, m_TemplateNumber); }

LRESULT CEditEntryDlg::OnCommandHelp(WPARAM, LPARAM) {
  OnHelp();
  return 1;
}
