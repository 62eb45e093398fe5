/*
 * Merges another dictionary file into the active dictionary from one settings dialog. OnOK is the
 * whole path: it checks the input, opens the source for reading, tests its system record, brings
 * its subject areas across in TransferSubjectAreas and then runs the walk over the headwords in
 * RunEntries. The areas go first because the entries name them by key; m_RenameMap carries the
 * keys changed by ReconcileKeys on to the walk, and m_pSourceAreas keeps the source's list alive
 * for it. Results are copied into members before the source is closed, so callers can read them
 * after DoModal.
 */
#include "shell/merge/mergedlg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "editing/help.h"
#include "editing/messagebox.h"
#include "editing/subjectareas/sanames.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/cfiledialog.h"
#include "platform/classlib/controls.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/win/charcase.h"
#include "platform/win/codepage.h"
#include "resources/wordforge_module.h"
#include "shell/merge/mergeentrydlg.h"

namespace {

// Numbers of the German texts. m_StringOffset is added at the call, so with offset 10000 message
// 400 is loaded as 10400.
constexpr UINT kSelectSource = 400;
constexpr UINT kNoActive = 399;
constexpr UINT kAlreadyOpen = 398;
constexpr UINT kOpenFailed = 395;
constexpr UINT kEmpty = 338;
constexpr UINT kNotValid = 316;
constexpr UINT kDuplicateArea = 413;
constexpr UINT kInvalidName = 334;
constexpr UINT kAreasBusy = 741;  // another program's write held the dictionary
constexpr int kMergeEntryTemplate = 455;

const char* const kCompareItemsDe[] = {"Allen Wörterbüchern", "Benutzerwörterbuch",
                                       "Systemwörterbuch", "zusätzliche Wörterbüchern"};
const char* const kCompareItemsEn[] = {"all dictionaries", "user dictionary", "system dictionary",
                                       "additional dictionaries"};

// Windows-1252 texts of the items above: the sources are UTF-8.
CString Ansi(const char* utf8) { return CString(win::Utf8ToCp1252(utf8).c_str()); }

// Keys compare without regard to case, as the engine compares them.
bool SameKey(const char* a, const char* b) { return win::CompareNoCase1252(a, b) == 0; }

// The fields hold 64 bytes: at most 63 characters and the terminator, so a text of 70 characters
// is cut to 63. memmove allows the text to lie in the same record as the field.
void SetText64(char* field, const char* text) {
  const size_t length = strnlen(text, 63);
  std::memmove(field, text, length);
  field[length] = '\0';
}

// Owns a list the engine handed out.
struct ListHolder {
  SGList* list = nullptr;
  ~ListHolder() {
    // TransferSubjectAreas takes the source list out by setting the pointer to null; the list then
    // outlives this holder.
    if (list != nullptr) FreeSGList(list);
  }
};

}  // namespace

// The language is read off the string offset: 10000 means the English texts and area names, any
// other offset the German ones.
CMergeDlg::CMergeDlg(UINT templateNumber, CWnd* parent, CString sourcePath, int languagePair,
                     int stringOffset)
    : CDialog(templateNumber, parent),
      m_LanguagePair(languagePair),
      m_StringOffset(stringOffset),
      m_TemplateNumber(static_cast<int>(templateNumber)),
      m_SourcePath(std::move(sourcePath)),
      m_English(stringOffset == 10000 ? 1 : 0) {}

CMergeDlg::~CMergeDlg() = default;

// The module state is switched before the base class looks for the template, so that the dialog's
// resources come from this library and not from the host program.
INT_PTR CMergeDlg::DoModal() {
  AFX_MANAGE_STATE(WordforgeModuleState());
  return CDialog::DoModal();
}

BEGIN_MESSAGE_MAP(CMergeDlg, CDialog)
  ON_BN_CLICKED(CMergeDlg::kAllEntries, &CMergeDlg::OnRadioAllOrExisting)
  ON_BN_CLICKED(CMergeDlg::kExistingOnly, &CMergeDlg::OnRadioAllOrExisting)
  ON_BN_CLICKED(CMergeDlg::kNoEntries, &CMergeDlg::OnRadioNone)
  ON_BN_CLICKED(CMergeDlg::kSelect, &CMergeDlg::OnSelect)
  ON_BN_CLICKED(IDHELP, &CMergeDlg::OnHelp)
END_MESSAGE_MAP()

int CMergeDlg::CompareSetOfItem(int item) {
  // The position in this table is the combo item's index, so its order must stay that of
  // kCompareItemsDe and kCompareItemsEn. Item 1, the user dictionary, gives LEX_DICT_ACTIVE;
  // CB_ERR (-1) gives -1.
  constexpr std::array<int, 4> kSets = {LEX_SET_ALL, LEX_DICT_ACTIVE, LEX_DICT_SYSTEM,
                                        LEX_SET_PASSIVE};
  return item >= 0 && item < 4 ? kSets[static_cast<size_t>(item)] : -1;
}

// 1 asks at each headword, 2 at those that exist already. The other two are sums of bits which the
// entries dialog tests: 12 is 8 + 4 and 20 is 16 + 4, where 8 takes the source's entry over an
// existing one and 16 keeps the existing one.
int CMergeDlg::ManualEditMode() const {
  if (IsDlgButtonChecked(kAllEntries)) return 1;
  if (IsDlgButtonChecked(kExistingOnly)) return 2;
  return IsDlgButtonChecked(kNeverOverwrite) ? 20 : 12;
}

BOOL CMergeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // A path from the caller wins over the saved one. The saved start word is read only together
  // with the saved path, because it is a place in that file.
  if (m_SourcePath.IsEmpty()) {
    if (CWoerterbuecher* options = GetPWoerterbuecher()) {
      m_SourcePath = options->MergeFileName().GetString();
      m_StartWord = options->MergeNextWord().GetString();
    }
  }
  if (!m_SourcePath.IsEmpty()) SetDlgItemText(kSourceEdit, m_SourcePath);
  if (!m_StartWord.IsEmpty()) SetDlgItemText(kStartEdit, m_StartWord);
  for (const char* item : m_English ? kCompareItemsEn : kCompareItemsDe)
    SendDlgItemMessage(kCompareCombo, CB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(Ansi(item).GetString()));
  SendDlgItemMessage(kCompareCombo, CB_SETCURSEL, 0);
  CheckDlgButton(kExistingOnly, BST_CHECKED);
  CheckDlgButton(kAlwaysTakeSource, BST_CHECKED);
  // The two overwrite choices count only under kNoEntries, and the dialog starts with
  // kExistingOnly checked.
  GetDlgItem(kAlwaysTakeSource)->EnableWindow(FALSE);
  GetDlgItem(kNeverOverwrite)->EnableWindow(FALSE);
  m_Converted = 0;
  return TRUE;
}

void CMergeDlg::OnRadioAllOrExisting() {
  GetDlgItem(kAlwaysTakeSource)->EnableWindow(FALSE);
  GetDlgItem(kNeverOverwrite)->EnableWindow(FALSE);
}

void CMergeDlg::OnRadioNone() {
  const BOOL on = IsDlgButtonChecked(kNoEntries) ? TRUE : FALSE;
  GetDlgItem(kAlwaysTakeSource)->EnableWindow(on);
  GetDlgItem(kNeverOverwrite)->EnableWindow(on);
}

void CMergeDlg::OnSelect() {
  const char* extension = nullptr;
  UINT filter = 0;
  // For a pair not listed here the name stays as typed and the file dialog gets neither a default
  // extension nor a filter text.
  switch (m_LanguagePair) {
    case 0:
      extension = "de";
      filter = 414;
      break;
    case 1:
      extension = "ed";
      filter = 415;
      break;
    case 5:
      extension = "df";
      filter = 464;
      break;
    case 7:
      extension = "fd";
      filter = 465;
      break;
    default:
      break;
  }
  CString text;
  GetDlgItemText(kSourceEdit, text);
  CString name = text;
  if (extension != nullptr) {
    // With pair 0 an empty field gives "*.de" and "animals" gives "animals.de"; a text that has a
    // dot is passed on as it is.
    if (text.IsEmpty())
      name = CString("*.") + extension;
    else if (text.Find('.') < 0)
      name = text + "." + extension;
  }
  CString filterText;
  // The English table has no filter for pairs 5 and 7: the German one serves.
  if (filter != 0 && !filterText.LoadString(filter + m_StringOffset)) filterText.LoadString(filter);
  CFileDialog dialog(TRUE, extension, name, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filterText, this);
  if (dialog.DoModal() == IDOK) SetDlgItemText(kSourceEdit, dialog.GetPathName());
}

// Most checks return with the dialog still open, so that the input can be corrected. A source
// whose system record does not fit ends the dialog with IDOK, just as a finished run does: IDOK
// alone does not tell a caller that entries were merged.
void CMergeDlg::OnOK() {
  const long handle = static_cast<long>(GetTransHandle());
  GetDlgItemText(kStartEdit, m_StartWord);
  GetDlgItemText(kSourceEdit, m_SourcePath);
  if (m_SourcePath.IsEmpty()) {
    ShowMessageEx(m_hWnd, kSelectSource + m_StringOffset, MB_ICONERROR);
    SendDlgItemMessage(kSourceEdit, EM_SETSEL, 0, -1);
    GetDlgItem(kSourceEdit)->SetFocus();
    return;
  }
  const int item = static_cast<int>(SendDlgItemMessage(kCompareCombo, CB_GETCURSEL));
  if (item < 0) return;
  m_CompareWith = CompareSetOfItem(item);
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  DictGetDictList(handle, list.data());
  // Slot 0 is the active dictionary, the target of the merge; without it there is nothing to merge
  // into.
  if (list[0].present == 0) {
    m_SourceDict = -1;
    ShowMessageEx(m_hWnd, kNoActive + m_StringOffset, MB_ICONERROR);
    GetDlgItem(kSourceEdit)->SetFocus();
    return;
  }
  // The edit field holds Windows-1252 text, while the engine is given its paths in UTF-8.
  const std::string path = win::Cp1252ToUtf8(m_SourcePath.str());
  if (DictDoesDictExist(path.c_str(), list.data()) != 0) {
    ShowMessageEx(m_hWnd, kAlreadyOpen + m_StringOffset, MB_ICONERROR);
    return;
  }
  // The source is only read: an older format's keys are reconciled in memory below, so a
  // cancelled merge leaves the file as it was and the next merge reconciles it again.
  int number = -1;
  const int opened = DictOpenDBEx(handle, path.c_str(), GetWhichDB(), LEX_OPEN_READ, &number);
  if (opened != LEX_OK) {
    // SourceNumber() then returns the negated result of the failed open instead of a dictionary
    // number.
    m_SourceDict = -opened;
    ShowMessageEx(m_hWnd, kOpenFailed + m_StringOffset, MB_ICONERROR);
    GetDlgItem(kSourceEdit)->SetFocus();
    return;
  }
  m_SourceDict = number;
  // Asked while the source is open, since the engine knows it by its number; the text is kept for
  // the caller.
  m_SourceChangesUnseen = LexOwnersChangesUnseen(handle, m_SourceDict);
  int count = 0;
  const int counted = DictGetEntryCount(handle, m_SourceDict, "3", &count);
  if (counted != LEX_OK || count <= 0) {
    CloseSource();
    // An index that reads as another table's is no empty dictionary: the file does not open.
    if (counted == LEX_E_FORMAT)
      ShowMessageEx(m_hWnd, kOpenFailed + m_StringOffset, MB_ICONERROR);
    else
      ShowMessageEx(m_hWnd, kEmpty + m_StringOffset, MB_OK);
    return;
  }
  int record[LEX_SYSTEM_INTS] = {};
  const bool read = DictGetSystemStructEx(handle, m_SourceDict, record) == LEX_OK;
  // The format version is the upper half of the word: 0x00030000 gives 3. The cast to unsigned
  // keeps a set top bit from being shifted in as a sign.
  const unsigned version = static_cast<unsigned>(record[1]) >> 16;
  if (!read || version < 1 || version > 3 || record[5] != m_LanguagePair || record[6] != 1) {
    CloseSource();
    ShowMessageEx(m_hWnd, kNotValid + m_StringOffset, MB_ICONERROR);
    m_RenameMap.RemoveAll();
    EndDialog(IDOK);
    return;
  }
  // Formats 1 and 2 made their subject-area keys otherwise.
  m_Converted = version < 3 ? 1 : 0;
  // The dialog stays open after a stop, so the map is emptied here: pairs left from this attempt
  // would rename areas in the entries of the next source.
  if (!TransferSubjectAreas()) {
    CloseSource();
    m_RenameMap.RemoveAll();
    return;
  }
  RunEntries();
  // Both questions need the walk behind them and the source still open, so they stand between
  // RunEntries and CloseSource.
  m_SourceIndexDamaged = LexIndexOrderDamaged(handle, m_SourceDict) != 0;
  m_SourceDamage = LexFileDamage(handle, m_SourceDict);
  // The entries dialog worked with this pointer without owning it; the list can go now that the
  // dialog has ended.
  if (m_pSourceAreas != nullptr) FreeSGList(std::exchange(m_pSourceAreas, nullptr));
  CloseSource();
  m_RenameMap.RemoveAll();
  EndDialog(IDOK);
}

void CMergeDlg::CloseSource() {
  // 0 is the active dictionary, which must stay open, and a negative number means that no source
  // is open. The reset to -1 makes a second call do nothing.
  if (m_SourceDict > 0) DictCloseDBEx(static_cast<long>(GetTransHandle()), m_SourceDict);
  m_SourceDict = -1;
}

// Returns true also when one of the lists cannot be had: the entries are then merged without
// moving areas. False stops the merge, either because the name dialog was cancelled or because the
// areas could not be committed.
bool CMergeDlg::TransferSubjectAreas() {
  const long handle = static_cast<long>(GetTransHandle());
  ListHolder source;
  if (DictGetSGList(handle, m_SourceDict, &source.list) != LEX_OK || source.list == nullptr)
    return true;
  DictBeginTransaction(handle, 0);
  ListHolder active;
  const int rc = DictGetSGList(handle, 0, &active.list);
  // A target with no stored areas yet (LEX_NOT_FOUND) is accepted as long as a list came back to
  // add to.
  if ((rc != LEX_OK && rc != LEX_NOT_FOUND) || active.list == nullptr) {
    DictEndTransaction(handle, 0);
    return true;
  }
  // The list as read: only what the transfer adds to it is written, to the list as the
  // dictionary holds it then.
  ListHolder asRead;
  asRead.list = CreateSGList(active.list->count);
  if (asRead.list == nullptr) {
    DictEndTransaction(handle, 0);
    return true;
  }
  std::copy(active.list->records, active.list->records + active.list->count, asRead.list->records);
  // TransferHierarchySG below is handed the global list, so it is read afresh first. It is read
  // again after the commit or abort, when the dictionary's list may be another.
  ReloadGlobalSGList(handle);
  // The keys must be settled before the transfer, which works from the source records as they
  // stand now.
  if (m_Converted != 0 && !ReconcileKeys(source.list, active.list)) {
    DictAbortTransaction(handle, 0);
    ReloadGlobalSGList(handle);
    return false;
  }
  for (int i = 0; i < source.list->count; ++i)
    TransferHierarchySG(handle, &active.list, source.list, GetGlobalSGList(handle),
                        source.list->records[i], m_English);
  // The entries are merged under the keys this transfer made: when it does not commit, the
  // merge stops.
  const int changed = DictChangeSGList(handle, 0, asRead.list, active.list);
  // The commit is tried only after the change succeeded; a failure of either step leads to the
  // same abort.
  const bool committed = changed == LEX_OK && DictEndTransaction(handle, 0) == LEX_OK;
  if (!committed) DictAbortTransaction(handle, 0);
  // Another program's write held the dictionary past the wait: the person hears that, not
  // only that the merge did not start.
  if (changed == LEX_BUSY) ShowMessageEx(m_hWnd, kAreasBusy + m_StringOffset, MB_ICONERROR);
  ReloadGlobalSGList(handle);
  // Another session may remove an area before an entry naming it is stored: each entry's
  // write makes again from this list what it names and the target lacks then.
  if (committed) m_pSourceAreas = std::exchange(source.list, nullptr);
  return committed;
}

// Changes the source list in memory only and notes each old key with its new one in m_RenameMap,
// from which the walk renames the areas in the entries. Phase 1 asks the person about clashes with
// the active dictionary; phase 2 needs no questions.
bool CMergeDlg::ReconcileKeys(SGList* source, const SGList* active) {
  const long handle = static_cast<long>(GetTransHandle());
  ListHolder system;
  DictGetSGList(handle, LEX_DICT_SYSTEM, &system.list);
  const auto inSystem = [&](const char* key) {
    return system.list != nullptr && FindInternSG(system.list, key, nullptr) != 0;
  };
  // Phase 1: a key the active dictionary uses under another parent gets a new name.
  for (int i = 0; i < source->count; ++i) {
    SGRecord& record = source->records[i];
    int at = -1;
    if (inSystem(record.key) || FindInternSG(active, record.key, &at) == 0) continue;
    // The same key under the same parent is taken for the same area and needs no new name.
    if (SameKey(active->records[at].parent, record.parent)) continue;
    const CString oldKey = record.key;
    CString shown = record.names[m_English ? 1 : 0];
    char name[64] = {};
    // Repeats until a name is accepted: an invalid one is asked for again, and one the source list
    // already uses is shown in the next question as the clashing name.
    for (;;) {
      ShowMessageArg(m_hWnd, kDuplicateArea + m_StringOffset, shown, MB_ICONINFORMATION);
      std::memset(name, 0, sizeof name);
      const int answer = GetNewSAName(m_English, this, name);
      // Earlier records may already be renamed at this point. That does no harm: the caller frees
      // this list and aborts, and OnOK empties the map.
      if (answer == 1) return false;
      if (answer != 0) {
        ShowMessageEx(m_hWnd, kInvalidName + m_StringOffset, MB_ICONERROR);
        continue;
      }
      if (FindExistingSG(source, name, "") != 0) {
        shown = name;
        continue;
      }
      break;
    }
    // The key is made before the record takes the name, so that it cannot find itself.
    char newKey[64] = {};
    MakeInternFromExternSG(source, newKey, name, "");
    for (auto& text : record.names) SetText64(text, name);
    SetText64(record.key, newKey);
    record.mark = 0;
    // Children point to their parent by key, so they must follow. If "X1" becomes "Y1", each
    // record whose parent is "X1" now names "Y1".
    for (int j = 0; j < source->count; ++j)
      if (SameKey(source->records[j].parent, oldKey)) SetText64(source->records[j].parent, newKey);
    m_RenameMap.SetAt(oldKey, CString(newKey));
  }
  // Phase 2: keys made anew from the German names, as this format makes them.
  for (int i = 0; i < source->count; ++i) {
    SGRecord& record = source->records[i];
    const CString oldKey = record.key;
    CString newKey;
    int at = -1;
    // An area the system dictionary knows by its German name (names[0]) takes over that record's
    // key, parent and names, so that both dictionaries mean the same area.
    if (system.list != nullptr && FindExternSG(system.list, record.names[0], &at) != 0) {
      const SGRecord& known = system.list->records[at];
      SetText64(record.key, known.key);
      SetText64(record.parent, known.parent);
      for (int n = 0; n < 6; ++n) SetText64(record.names[n], known.names[n]);
      newKey = known.key;
    } else {
      char made[64] = {};
      if (MakeInternFromExternSG(source, made, record.names[0], record.parent) != 0) {
        newKey = made;
        SetText64(record.key, made);
      }
    }
    // No key could be made: the record keeps its old one, and neither its children nor the map
    // change.
    if (newKey.IsEmpty()) continue;
    for (int j = 0; j < source->count; ++j)
      if (std::strcmp(source->records[j].parent, oldKey) == 0)
        SetText64(source->records[j].parent, newKey);
    m_RenameMap.SetAt(oldKey, newKey);
  }
  return true;
}

// The entries dialog lives only in this call, so what callers may ask for later is copied out of
// it here.
void CMergeDlg::RunEntries() {
  CWoerterbuecher* options = GetPWoerterbuecher();
  CMergeEntryDlg entries(kMergeEntryTemplate + m_StringOffset, this, m_SourceDict, m_TargetDict,
                         m_CompareWith, m_StartWord, m_LanguagePair, m_StringOffset,
                         ManualEditMode(), &m_RenameMap);
  entries.SetSourceAreas(m_pSourceAreas);
  entries.SetEnglishNames(m_English);
  const INT_PTR result = entries.DoModal();
  m_Skipped = entries.SkippedHeadwords();
  m_Merged = entries.MergedCount();
  m_DurabilityFailed = entries.DurabilityFailed();
  m_WalkError = entries.WalkError();
  m_StoppedAfter = entries.StoppedAfter();
  if (options == nullptr) return;
  // IDCANCEL is also how a walk without questions ends normally, so the wish to continue is tested
  // as well. The headword saved is the one not yet dealt with, where the next merge starts.
  if (result == IDCANCEL && entries.GetContinueLater() != 0) {
    options->MergeFileName(QORstring(m_SourcePath.GetString()));
    options->MergeNextWord(QORstring(entries.GetCurrentHeadword().GetString()));
  } else {
    options->Clear();
  }
  // Reached from both branches, so that a cleared resume point is written out just like a new one.
  options->WriteReg();
}

void CMergeDlg::OnHelp() { ShowHelp(m_hWnd, m_TemplateNumber); }

LRESULT CMergeDlg::OnCommandHelp(WPARAM, LPARAM) {
  // The 1 returned after this tells the framework that the help request has been handled.
  OnHelp();
  return 1;
}
