// The import dialog: choose the files, set up the target as dictionary 0, run the importer,
// put the active dictionary back and sum up. Every way the dialog ends after a successful
// Create puts the saved active dictionary back and closes the target.

#include "shell/import/importdlg.h"

#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "editing/help.h"
#include "editing/messagebox.h"
#include "lexicon/records/globals.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cfiledialog.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/msgmap.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "platform/win/codepage.h"
#include "platform/win/volumes.h"
#include "shell/import/importhook.h"
#include "shell/import/progressdlg.h"
#include "shell/import/subjectareasdlg.h"
#include "shell/import/wordlistimporter.h"

namespace {

constexpr int kWordListEdit = 1329;
constexpr int kSelectButton = 1332;
constexpr int kSeparatorCombo = 1505;
constexpr int kTargetEdit = 1333;
constexpr int kCreateButton = 1336;
constexpr int kProtocolEdit = 1330;
constexpr int kChangeButton = 1334;
constexpr int kSubjectAreasButton = 1337;
constexpr int kImportHelpButton = 9;

// The ids do not rise with the positions (1328 is 2, 1326 is 3), so a position has to be looked up
// here and cannot be computed from the id.
struct PosButton {
  int id;
  int pos;
};
constexpr std::array<PosButton, 5> kPosButtons = {
    {{1325, 1}, {1328, 2}, {1326, 3}, {1327, 4}, {1331, 5}}};

// Takes the place of string 389 at the head of the summary when the protocol could not be written.
constexpr UINT kProtocolIncomplete = 409;
// The lines of those imported that were stored with a field cut to its limit.
constexpr UINT kStoredShortened = 744;

// Separate bits, so the two steps can be done in either order and RestoreActive can take back the
// second alone.
constexpr int kWordListChosen = 1;
constexpr int kTargetSetUp = 2;

// The dictionary file of a language pair: extension and filter string.
struct PairFiles {
  int pair;
  const char* extension;
  // A string number without the language offset; Text adds that.
  UINT filter;
};
constexpr std::array<PairFiles, 4> kPairFiles = {
    {{0, "de", 414}, {1, "ed", 415}, {5, "df", 464}, {7, "fd", 465}}};

// The text is for display only: OnOK knows the tab item by its index 0. An offset other than 10000
// and 40000 gets the German text.
const char* TabItemText(int stringOffset) {
  if (stringOffset == 10000) return "Tab character";
  if (stringOffset == 40000) return "Tabulation";
  return "Tabulatorzeichen";
}

// The engine takes native UTF-8 paths; the dialog's are Windows-1252 texts in Windows form.
std::string EnginePath(const CString& path) {
  return win::NativeFileName(win::Cp1252ToUtf16(path.GetString()));
}

}  // namespace

CString ProtocolNameOf(const CString& path) {
  // The extension is the file's own: a dot in a folder's name (or a name's leading dot)
  // starts none, and the protocol stays in the file's folder.
  int start = 0;
  // Leaves start just behind the last separator. The colon counts too, so that in "C:words.txt"
  // the name begins at 2.
  for (int i = 0; i < path.GetLength(); ++i)
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
  const int dot = path.ReverseFind('.');
  // In "C:\my.lists\words" the name starts at 12 and the last dot is at 5, so ".prt" is appended
  // to the whole path. In "C:\a\words.txt" the name starts at 5 and the dot is at 10, which gives
  // "C:\a\words.prt". With no dot at all, ReverseFind gives -1, which is below every start.
  return (dot > start ? path.Left(dot) : path) + ".prt";
}

CString InitialFileName(const CString& field, const char* extension) {
  if (field.IsEmpty()) return CString("*.") + extension;
  if (field.Find('.') < 0) return field + "." + extension;
  return field;
}

// OnCreate needs the cast because the class also brings in the window's OnCreate from CDialog; the
// cast picks the overload without parameters. Import and Cancel have no entry here, since they
// arrive through the overridden OnOK and OnCancel.
BEGIN_MESSAGE_MAP(CImportDlg, CDialog)
  ON_BN_CLICKED(kSelectButton, &CImportDlg::OnSelect)
  ON_EN_KILLFOCUS(kWordListEdit, &CImportDlg::OnWordListKillFocus)
  ON_BN_CLICKED(kChangeButton, &CImportDlg::OnChange)
  ON_BN_CLICKED(kCreateButton, static_cast<void (CImportDlg::*)()>(&CImportDlg::OnCreate))
  ON_BN_CLICKED(kSubjectAreasButton, &CImportDlg::OnSubjectAreas)
  ON_BN_CLICKED(kImportHelpButton, &CImportDlg::OnHelpButton)
  ON_MESSAGE(WM_COMMANDHELP, &CImportDlg::OnHelpRequest)
END_MESSAGE_MAP()

CImportDlg::CImportDlg(UINT templateId, CWnd* parent, int languagePair, int stringOffset,
                       int transactionDictionary, int hostHelp, CString helpFile, int helpContext)
    : CDialog(templateId, parent),
      m_LanguagePair(languagePair),
      m_StringOffset(stringOffset),
      m_TemplateId(templateId),
      m_TransactionDictionary(transactionDictionary),
      m_HostHelp(hostHelp),
      m_HelpFile(std::move(helpFile)),
      m_HelpContext(helpContext) {
  GetLanguageCodes(languagePair, &m_SourceLanguage, &m_TargetLanguage);
}

CImportDlg::~CImportDlg() {
  // A dialog deleted without ending (its owner went) still gives the active dictionary back.
  if (m_TargetOpened) RestoreActive();
  m_DefaultSubjectAreas.FreeAll();
}

// Each language's strings lie at a fixed distance from the base numbers: with offset 10000, number
// 402 loads string 10402.
CString CImportDlg::Text(UINT number) const {
  CString text;
  text.LoadString(number + static_cast<UINT>(m_StringOffset));
  return text;
}

// A type of 0 stands for the default stop message. MB_OK is itself 0, so a plain box without an
// icon cannot be asked for here.
int CImportDlg::Message(UINT number, UINT type) {
  return ShowMessageEx(m_hWnd, number + static_cast<UINT>(m_StringOffset),
                       type != 0 ? type : MB_OK | MB_ICONSTOP);
}

BOOL CImportDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kSeparatorCombo))) {
    combo->AddString(TabItemText(m_StringOffset));
    // The selection is cleared before the default separator text is set below, because clearing it
    // also empties the combo's edit field. With no item selected, OnOK takes the separator from
    // the text.
    combo->SetCurSel(-1);
  }
  SetDlgItemText(kSeparatorCombo, "@@@");
  // The range 1325 to 1331 covers all five ids of kPosButtons, so exactly one is checked at the
  // start: 1325, position 1.
  CheckRadioButton(1325, 1331, 1325);
  if (m_HostHelp)
    if (CWnd* button = GetDlgItem(kSubjectAreasButton)) button->ShowWindow(SW_HIDE);
  m_Readiness = 0;
  UpdateImportButton();
  return TRUE;
}

void CImportDlg::UpdateImportButton() {
  if (CWnd* button = GetDlgItem(IDOK))
    button->EnableWindow(m_Readiness == (kWordListChosen | kTargetSetUp));
}

void CImportDlg::FocusImportWhenReady() {
  // The button just pressed keeps the focus otherwise, and Enter would press it again.
  CWnd* button = GetDlgItem(IDOK);
  if (button != nullptr && button->IsWindowEnabled()) GotoDlgCtrl(button);
}

// A list picked here always renames the protocol after itself, even over a name typed before. This
// is the one place that sets kWordListChosen; a cancelled dialog changes nothing.
void CImportDlg::OnSelect() {
  CString field;
  GetDlgItemText(kWordListEdit, field);
  CFileDialog dialog(TRUE, "txt", InitialFileName(field, "txt"), OFN_FILEMUSTEXIST, Text(417),
                     this);
  if (dialog.DoModal() != IDOK) return;
  SetDlgItemText(kWordListEdit, dialog.GetPathName());
  SetDlgItemText(kProtocolEdit, ProtocolNameOf(dialog.GetPathName()));
  m_Readiness |= kWordListChosen;
  UpdateImportButton();
  FocusImportWhenReady();
}

// For a list typed by hand: a protocol name is proposed only while that field is empty, so a name
// already there survives. Readiness is left alone.
void CImportDlg::OnWordListKillFocus() {
  CString list;
  CString protocol;
  GetDlgItemText(kWordListEdit, list);
  GetDlgItemText(kProtocolEdit, protocol);
  if (protocol.IsEmpty() && !list.IsEmpty()) SetDlgItemText(kProtocolEdit, ProtocolNameOf(list));
}

void CImportDlg::OnChange() {
  CString field;
  GetDlgItemText(kProtocolEdit, field);
  CFileDialog dialog(FALSE, "prt", InitialFileName(field, "prt"),
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, Text(416), this);
  if (dialog.DoModal() == IDOK) SetDlgItemText(kProtocolEdit, dialog.GetPathName());
}

// Gives an empty text and not null for a pair missing from the table, so OnCreate can test the
// first character directly.
const char* DictionaryExtensionOf(int languagePair) {
  for (const PairFiles& files : kPairFiles)
    if (files.pair == languagePair) return files.extension;
  return "";
}

// Chooses the target file, makes it if needed, opens it and puts it into slot 0 of the engine's
// list. Readiness gains kTargetSetUp only at the end, so a failure on the way leaves Import
// disabled unless an earlier target is still open.
void CImportDlg::OnCreate() {
  const char* extension = DictionaryExtensionOf(m_LanguagePair);
  CString filter;
  for (const PairFiles& files : kPairFiles)
    if (files.pair == m_LanguagePair) filter = Text(files.filter);
  CString field;
  GetDlgItemText(kWordListEdit, field);
  CString initial;
  if (*extension == '\0') {
    initial = field;
  } else if (field.IsEmpty() || field.Find('.') < 0) {
    initial = InitialFileName(field, extension);
  } else {
    const int dot = field.ReverseFind('.');
    // The proposal comes from the word list's name. For the extension "de", "words.txt" becomes
    // "words", to which the file dialog adds its default extension, while "words.de" stays as it
    // is. The comparison ignores case.
    initial = field.Mid(dot + 1).CompareNoCase(extension) != 0 ? field.Left(dot) : field;
  }
  CFileDialog dialog(FALSE, *extension != '\0' ? extension : nullptr, initial,
                     OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     filter.IsEmpty() ? static_cast<LPCTSTR>(nullptr) : filter.GetString(), this);
  const bool chosen = dialog.DoModal() == IDOK;
  if (chosen) {
    m_TargetPath = dialog.GetPathName();
    SetDlgItemText(kTargetEdit, m_TargetPath);
    SetDlgItemText(kProtocolEdit, ProtocolNameOf(m_TargetPath));
  }
  // A cancelled choice keeps the target this dialog has open: opening it again would only
  // find it open already.
  if (!chosen && m_TargetOpened) return;
  // A cancelled choice with no target open goes on with the path an earlier try left; only without
  // one does it end here.
  if (m_TargetPath.IsEmpty()) {
    Message(394);
    return;
  }

  const long handle = GetTransHandle();
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  DictGetDictList(handle, list.data());
  const std::string path = EnginePath(m_TargetPath);
  // Tested before the first target is closed, so choosing a dictionary that is already in the list
  // leaves the list and the open target untouched.
  if (DictDoesDictExist(path.c_str(), list.data())) {
    Message(398);
    return;
  }
  // A second target replaces the first; the active dictionary saved by the first stays.
  if (m_TargetOpened) RestoreActive();

  // A file that exists is opened as it is; a new one is made whole with its language pair.
  const int created = LexCreateDictionary(handle, path.c_str(), GetWhichDB(), m_LanguagePair);
  // LEX_E_EXISTS is no failure here: the file is there and the open below takes it.
  if (created != LEX_OK && created != LEX_E_EXISTS) {
    // A full disk and its kin are named by the system's reason.
    const int error = created == LEX_E_IO ? LexCreateSystemError() : 0;
    if (error != 0)
      ShowMessageText(m_hWnd, Text(397) + " (" + std::strerror(error) + ")", MB_OK | MB_ICONSTOP);
    else
      Message(397);
    return;
  }
  DictListEntry target{};
  // The list is changed only after the open has succeeded, so a failure leaves the active
  // dictionary in slot 0.
  if (DictOpenDB(handle, path.c_str(), GetWhichDB(), LEX_OPEN_WRITE, &target) != 0) {
    Message(395);
    return;
  }
  // Read afresh, because RestoreActive may have changed slot 0 since the list was first read. Slot
  // 0 then holds the active dictionary again, and saving it below keeps the one the first Create
  // found.
  DictGetDictList(handle, list.data());
  if (!m_TargetOpened) m_SavedActive = list[0];
  list[0] = target;
  DictSetDictList(handle, list.data());
  m_TargetOpened = 1;
  // Reloaded after the list has been set, here as in RestoreActive, because the dictionary in slot
  // 0 has changed.
  ReloadGlobalSGList(handle);
  m_Readiness |= kTargetSetUp;
  UpdateImportButton();
  FocusImportWhenReady();
}

void CImportDlg::OnSubjectAreas() {
  const long handle = GetTransHandle();
  // The transaction spans the whole modal dialog. Nothing may return between here and
  // DictEndTransaction, or it would stay open.
  DictBeginTransaction(handle, m_TransactionDictionary);
  // The French interface has no subject areas dialog of its own: it gets the English one.
  const int offset = m_StringOffset == 0 ? 0 : 10000;
  CSubjectAreasDlg dialog(490 + static_cast<UINT>(offset), this, &m_DefaultSubjectAreas, offset);
  dialog.DoModal();
  DictEndTransaction(handle, m_TransactionDictionary);
}

// Call it only while m_TargetOpened is set. Otherwise slot 0 holds the active dictionary itself,
// which would be closed and replaced by whatever m_SavedActive contains.
void CImportDlg::RestoreActive() {
  const long handle = GetTransHandle();
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  DictGetDictList(handle, list.data());
  // Copied out before slot 0 is overwritten, as the close needs it. The list is set first and the
  // target closed after, so the list never names a closed dictionary.
  const DictListEntry target = list[0];
  list[0] = m_SavedActive;
  DictSetDictList(handle, list.data());
  DictCloseDB(handle, target);
  // Cleared so that the destructor does not restore and close a second time.
  m_TargetOpened = 0;
  m_Readiness &= ~kTargetSetUp;
  ReloadGlobalSGList(handle);
}

CString CImportDlg::Summary(long read, long imported, long duplicates, long shortened) const {
  CString counts;
  // String 402 must take four long values in this order. With 100 read, 90 imported and 6
  // duplicates the last is 4, the refused lines. Shortened lines are among the imported ones and
  // do not enter the subtraction.
  counts.Format(Text(402).GetString(), read, imported, duplicates, read - imported - duplicates);
  if (shortened > 0) {
    CString cut;
    cut.Format(Text(kStoredShortened).GetString(), shortened);
    counts += cut;
  }
  return counts;
}

// Checks the fields, runs the importer, gives the active dictionary back and only then shows the
// result. Each failed check returns with the dialog open and the target still set up, so the
// person can correct the field and press Import again.
void CImportDlg::OnOK() {
  CString wordList;
  CString protocol;
  CString separator;
  GetDlgItemText(kWordListEdit, wordList);
  GetDlgItemText(kTargetEdit, m_TargetPath);
  GetDlgItemText(kProtocolEdit, protocol);
  auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(kSeparatorCombo));
  // Item 0 is the tab entry, whose displayed name must not be used as the separator.
  if (combo != nullptr && combo->GetCurSel() == 0)
    separator = "\t";
  else
    GetDlgItemText(kSeparatorCombo, separator);
  if (wordList.IsEmpty()) return void(Message(390));
  if (m_TargetPath.IsEmpty()) return void(Message(394));
  if (protocol.IsEmpty()) return void(Message(391));
  if (separator.IsEmpty()) return void(Message(392));
  int pos = 0;
  for (const PosButton& button : kPosButtons)
    if (IsDlgButtonChecked(button.id)) pos = button.pos;
  if (pos == 0) return void(Message(324));

  auto importer = std::make_unique<CWordListImporter>(
      wordList, m_TransactionDictionary, protocol, separator, pos, &m_DefaultSubjectAreas,
      m_LanguagePair, m_StringOffset, this, GetImportListEncodingState());
  if (!importer->WordListOpen()) return void(Message(453));
  if (!importer->ProtocolOpen()) return void(Message(454));
  // The observer holds importer by reference, which is good only as long as this local lives. A
  // non-zero answer from the hook presses Cancel in the progress dialog; the test of m_Cancelled
  // keeps it from being pressed again on later lines.
  if (ImportProgressHook hook = GetImportProgressHookState())
    importer->SetObserver([hook, &importer](long read, long total) {
      CProgressDlg* progress = importer->GetProgressDlg();
      if (hook(read, total) != 0 && progress != nullptr && !progress->m_Cancelled)
        progress->SendMessage(WM_COMMAND, IDCANCEL);
    });

  // Both buttons are off during the run, so neither a second import nor Cancel, which would close
  // the target, can start from this dialog.
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
  long read = 0;
  long imported = 0;
  long duplicates = 0;
  const int cancelled = importer->Run(&read, &imported, &duplicates);
  // The results are fetched before the importer is destroyed, and the importer is gone before
  // RestoreActive closes the target.
  const long shortened = importer->StoredShortened();
  const bool protocolFailed = importer->ProtocolFailed();
  const bool stored = !importer->StorageFailed() && !protocolFailed && !importer->ReadFailed();
  importer.reset();
  if (m_TargetOpened) RestoreActive();

  const long errors = read - imported - duplicates;
  const CString counts = Summary(read, imported, duplicates, shortened);
  // The first case that fits wins, so a failed protocol or store is reported ahead of a cancel,
  // and a cancel ahead of refused lines. After a run that read lines, m_TargetPath survives only a
  // Yes to the last question, which tells the caller to merge.
  if (read == 0) {
    // Nothing read: the dialog stays open and says nothing.
  } else if (protocolFailed) {
    // The protocol stopped short: the summary must not call the import complete.
    ShowMessageText(m_hWnd, Text(kProtocolIncomplete) + counts, MB_OK | MB_ICONSTOP);
    m_TargetPath.Empty();
  } else if (!stored) {
    ShowMessageText(m_hWnd, Text(389) + counts + Text(388), MB_OK | MB_ICONSTOP);
    m_TargetPath.Empty();
  } else if (cancelled) {
    // String 388 follows only when lines were refused; a cancelled run without errors shows just
    // the counts.
    ShowMessageText(m_hWnd, Text(403) + counts + (errors > 0 ? Text(388) : CString()),
                    MB_OK | MB_ICONINFORMATION);
    m_TargetPath.Empty();
  } else if (errors > 0) {
    ShowMessageText(m_hWnd, Text(389) + counts + Text(388), MB_OK | MB_ICONINFORMATION);
    m_TargetPath.Empty();
  } else if (m_HostHelp) {
    // With host help set, no merge is offered: the box has only OK, and the path is emptied.
    ShowMessageTextOkCaption(m_hWnd, Text(389) + counts, Text(385), MB_OK);
    m_TargetPath.Empty();
  } else if (ShowMessageText(m_hWnd, Text(389) + counts + Text(439), MB_YESNO | MB_ICONQUESTION) !=
             IDYES) {
    m_TargetPath.Empty();
  }
  GetDlgItem(IDOK)->EnableWindow(TRUE);
  GetDlgItem(IDCANCEL)->EnableWindow(TRUE);
  // Must follow the plain enabling above: RestoreActive has cleared kTargetSetUp, so this disables
  // Import again until the next Create.
  UpdateImportButton();
  if (read > 0) EndDialog(IDOK);
}

// The path is emptied so that the caller does not take a cancelled dialog for a wish to merge.
void CImportDlg::OnCancel() {
  m_TargetPath.Empty();
  if (m_TargetOpened) RestoreActive();
  CDialog::OnCancel();
}

void CImportDlg::OnHelpButton() {
  if (m_HostHelp)
    HtmlHelpA(m_hWnd, m_HelpFile, HH_HELP_CONTEXT, static_cast<DWORD_PTR>(m_HelpContext));
  else
    ShowHelp(m_hWnd, static_cast<int>(m_TemplateId));
}

// The non-zero answer tells the framework that the help request has been handled.
LRESULT CImportDlg::OnHelpRequest(WPARAM, LPARAM) {
  ShowHelp(m_hWnd, static_cast<int>(m_TemplateId));
  return 1;
}
