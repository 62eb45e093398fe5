/*
 * Walks the source dictionary's headwords and merges them into the target, unasked or as the
 * person decides. The walk is a chain of posted kNextHeadword commands: OnHandleHeadword loads the
 * two entries, opens a transaction on the target and either stores through HandleAutomatically or
 * shows both sides and waits; NextHeadword steps on and posts the next command. m_Waiting marks an
 * open transaction which a button handler must settle before the walk can move. m_Headword and
 * m_Position describe the same place, and headwords that could not be merged are gathered in
 * m_Skipped for the caller.
 */
#include "shell/merge/mergeentrydlg.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "editing/dialogs/editentrydlg.h"
#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/entrydamage.h"
#include "editing/entrytextview.h"
#include "editing/help.h"
#include "editing/messagebox.h"
#include "editing/numberfield.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/richtext/tx32.h"
#include "platform/win/console.h"
#include "resources/wordforge_module.h"
#include "shell/merge/mergehook.h"

namespace {

constexpr UINT kLocked = 457;
constexpr UINT kStoreFailed = 309;
constexpr UINT kDictionaryBusy = 741;
constexpr UINT kTooManyHeads = 723;
constexpr UINT kAmbiguous = 318;
constexpr UINT kContinueLater = 404;
constexpr UINT kCompleted = 405;
constexpr UINT kEntryOf = 407;
constexpr int kEditEntryTemplate = 433;
// This and kLockedResult are compared with results of CEditLemma calls; they are no message
// numbers and take no string offset.
constexpr int kTooManyEntries = 20;
constexpr int kLockedResult = 24;

// The two tables differ only in slots 6 and 7, which is how a step command tells the source view
// from the target view.
constexpr int kSourceCommands[CEntryTextView::kCommandCount] = {
    -1, -1, -1, -1, -1, -1, CMergeEntryDlg::kSourcePrevious, CMergeEntryDlg::kSourceNext, -1, -1};
constexpr int kTargetCommands[CEntryTextView::kCommandCount] = {
    -1, -1, -1, -1, -1, -1, CMergeEntryDlg::kTargetPrevious, CMergeEntryDlg::kTargetNext, -1, -1};

// The three functions share one signature so that StoreWithRetry can call any of them; two ignore
// the dictionary numbers. A retry runs the whole function again, the deletion included.
int DeleteAndSave(CEditLemma& target, int, int) {
  target.DeleteEntry(0);
  return target.SaveInDB(0);
}
int MoveAndSave(CEditLemma& source, int from, int to) { return source.MoveAndSaveSenses(from, to); }
int Save(CEditLemma& target, int, int) { return target.SaveInDB(0); }

}  // namespace

// Besides storing its arguments, it counts how many headwords lie before the start word, for the
// counter and the progress hook. If the start word is empty or cannot be reached, m_Position keeps
// its initial value.
CMergeEntryDlg::CMergeEntryDlg(UINT templateNumber, CWnd* parent, int sourceDict, int targetDict,
                               int compareWith, CString startWord, int languagePair,
                               int stringOffset, int mode, CMapStringToString* renameMap)
    : CDialog(templateNumber, parent),
      m_pRenameMap(renameMap),
      m_SourceDict(sourceDict),
      m_TargetDict(targetDict),
      m_CompareWith(compareWith),
      m_Headword(std::move(startWord)),
      m_Handle(static_cast<long>(GetTransHandle())),
      m_LanguagePair(languagePair),
      m_StringOffset(stringOffset),
      m_TemplateNumber(static_cast<int>(templateNumber)),
      m_Mode(mode) {
  DictGetEntryCount(m_Handle, m_SourceDict, "3", &m_EntryCount);
  // The place of the first headword at or after the start word, stepping from the first.
  char index[LEX_MAX_INDEX] = {};
  char word[LEX_MAX_HEADWORD] = {};
  if (m_Headword.IsEmpty()) return;
  char start[LEX_MAX_HEADWORD] = {};
  // A damaged row (LEX_E_FORMAT) comes with its headword: it may be the start or the first.
  const auto found = [](int rc) { return rc == LEX_OK || rc == LEX_E_FORMAT; };
  if (!found(DictGetLemmaIndexes(m_Handle, m_SourceDict, m_Headword, LEX_MODE_AT_OR_AFTER, index,
                                 start)))
    return;
  if (!found(DictGetLemmaIndexes(m_Handle, m_SourceDict, "", LEX_MODE_AT_OR_AFTER, index, word)))
    return;
  // With the headwords "Abend", "Baum" and "Haus" and the start word "Haus", place runs from 1 to
  // 3 and m_Position becomes 2; the counter adds 1 and shows 3. The cost is one step for each
  // headword before the start.
  int place = 1;
  while (std::strcmp(word, start) != 0) {
    // A damaged row (LEX_E_FORMAT) has its place as well: the walk steps over it.
    const CString before(word);
    const int rc = DictGetNextLemmaIndexes(m_Handle, m_SourceDict, index, word);
    if (rc != LEX_OK && rc != LEX_E_FORMAT) return;
    if (rc == LEX_E_FORMAT && before == word) return;  // a step that did not move
    ++place;
  }
  m_Position = place - 1;
}

// DoModal settles both flags when it returns, so this acts only when the dialog did not get that
// far.
CMergeEntryDlg::~CMergeEntryDlg() {
  if (m_Waiting) DictAbortTransaction(m_Handle, m_TargetDict);
  if (m_Bulk) LexSetBulkDurability(m_Handle, m_TargetDict, 0);
}

INT_PTR CMergeEntryDlg::DoModal() {
  AFX_MANAGE_STATE(WordforgeModuleState());
  const INT_PTR result = CDialog::DoModal();
  // However the dialog ended, the target commits durably again.
  if (m_Waiting) {
    // A window closed while the person was still deciding leaves the headword's transaction open;
    // what was not saved is dropped.
    m_Waiting = false;
    DictAbortTransaction(m_Handle, m_TargetDict);
  }
  EndBulk();
  return result;
}

// Called for each headword handled, so an unchanged state costs nothing. m_Bulk becomes true only
// if the engine agreed; after a refusal the next unasked headword tries again.
void CMergeEntryDlg::SetBulk(bool on) {
  if (on == m_Bulk) return;
  if (on) {
    m_Bulk = LexSetBulkDurability(m_Handle, m_TargetDict, 1) == LEX_OK;
    return;
  }
  // Cleared before the engine is asked, so that a failure is reported once and not again by a
  // later EndBulk. m_DurabilityFailed stays set for the caller.
  m_Bulk = false;
  if (LexSetBulkDurability(m_Handle, m_TargetDict, 0) == LEX_OK) return;
  m_DurabilityFailed = true;
  ShowMessageEx(m_hWnd, kStoreFailed + m_StringOffset, MB_ICONERROR);
}

void CMergeEntryDlg::EndBulk() { SetBulk(false); }

BEGIN_MESSAGE_MAP(CMergeEntryDlg, CDialog)
  ON_BN_CLICKED(CMergeEntryDlg::kNextHeadword, &CMergeEntryDlg::OnHandleHeadword)
  ON_BN_CLICKED(CMergeEntryDlg::kAdd, &CMergeEntryDlg::OnAdd)
  ON_BN_CLICKED(CMergeEntryDlg::kReplace, &CMergeEntryDlg::OnReplace)
  ON_BN_CLICKED(CMergeEntryDlg::kEdit, &CMergeEntryDlg::OnEdit)
  ON_BN_CLICKED(CMergeEntryDlg::kIgnore, &CMergeEntryDlg::OnIgnore)
  ON_BN_CLICKED(CMergeEntryDlg::kFocusSource, &CMergeEntryDlg::OnFocusSource)
  ON_BN_CLICKED(CMergeEntryDlg::kFocusTarget, &CMergeEntryDlg::OnFocusTarget)
  ON_COMMAND(CMergeEntryDlg::kSourcePrevious, &CMergeEntryDlg::OnSourcePrevious)
  ON_COMMAND(CMergeEntryDlg::kSourceNext, &CMergeEntryDlg::OnSourceNext)
  ON_COMMAND(CMergeEntryDlg::kTargetPrevious, &CMergeEntryDlg::OnTargetPrevious)
  ON_COMMAND(CMergeEntryDlg::kTargetNext, &CMergeEntryDlg::OnTargetNext)
  ON_BN_CLICKED(IDHELP, &CMergeEntryDlg::OnHelp)
END_MESSAGE_MAP()

BOOL CMergeEntryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CString counter;
  GetDlgItemText(kCounter, counter);
  SetDlgItemText(kCounter, counter + " (Eintrag 0 von 0)");
  // The views exist even when their control cannot be made. That is why the code tests the control
  // handles, not the view pointers, before it draws.
  m_pSourceView = std::make_unique<CEntryTextView>(kSourceCommands);
  m_pTargetView = std::make_unique<CEntryTextView>(kTargetCommands);
  m_hSourceControl =
      CreateControl(kSourcePlaceholder, kSourceControl, "Could not create TX control Q");
  m_hTargetControl =
      CreateControl(kTargetPlaceholder, kTargetControl, "Could not create TX control Z");
  // A control its view cannot attach to is treated as missing: with a null handle, Render and
  // Clear are left out for that side.
  if (m_hSourceControl != nullptr && !m_pSourceView->AttachControl(m_hSourceControl))
    m_hSourceControl = nullptr;
  if (m_hTargetControl != nullptr && !m_pTargetView->AttachControl(m_hTargetControl))
    m_hTargetControl = nullptr;
  GetDlgItem(kAdd)->EnableWindow(FALSE);
  GetDlgItem(kReplace)->EnableWindow(FALSE);
  char index[LEX_MAX_INDEX] = {};
  char word[LEX_MAX_HEADWORD] = {};
  // An empty start word finds the first headword. Damaged rows at the start are recorded and
  // stepped over before the walk begins.
  if (StepOverDamaged(DictGetLemmaIndexes(m_Handle, m_SourceDict, m_Headword, LEX_MODE_AT_OR_AFTER,
                                          index, word),
                      word, CString()) == LEX_OK) {
    m_Headword = word;
    // Posted, not called, so that OnInitDialog has returned before the first headword is handled.
    PostMessage(WM_COMMAND, kNextHeadword, 0);
  }
  m_RenderFlags |= kRenderFirst;
  return TRUE;
}

HWND CMergeEntryDlg::CreateControl(int placeholder, int id, const char* failure) {
  RECT rect{0, 0, 300, 300};
  if (CWnd* place = GetDlgItem(placeholder)) {
    // The placeholder's rectangle comes in screen coordinates, but the new control is a child of
    // this dialog and needs client ones.
    place->GetWindowRect(&rect);
    ScreenToClient(&rect);
  }
  richtext::TxFontDesc font;
  std::strcpy(font.lfFaceName, "Arial");
  HWND control = Tx32CreateControl(m_hWnd, static_cast<UINT>(id), rect, &font);
  // One more try follows after the error has been read. If that fails too, the person is told and
  // the dialog works on without this view.
  if (control == nullptr) {
    Tx32GetLastError();
    control = Tx32CreateControl(m_hWnd, static_cast<UINT>(id), rect, &font);
  }
  if (control == nullptr) {
    ::MessageBox(nullptr, failure, nullptr, MB_OK);
    return nullptr;
  }
  CWnd::FromHandle(control)->ShowWindow(SW_SHOW);
  return control;
}

void CMergeEntryDlg::DropModels() {
  m_pSource.reset();
  m_pTarget.reset();
}

void CMergeEntryDlg::ClearViews() {
  if (m_hSourceControl != nullptr) m_pSourceView->Clear();
  if (m_hTargetControl != nullptr) m_pTargetView->Clear();
}

// The switch has no default, so a compiler that warns about unhandled enumerators points to a new
// Reason without a text. The last return serves values outside the enumeration.
const char* SkipReasonText(SkippedHeadword::Reason reason) {
  switch (reason) {
    case SkippedHeadword::Reason::Locked:
      return "locked by another user";
    case SkippedHeadword::Reason::TooManyHeads:
      return "too many entries with the same head";
    case SkippedHeadword::Reason::StoreGivenUp:
      return "storing failed and was given up";
    case SkippedHeadword::Reason::NotCommitted:
      return "the change could not be committed";
    case SkippedHeadword::Reason::NoModel:
      return "the entry could not be loaded";
    case SkippedHeadword::Reason::SourceLocked:
      return "locked by another user in the source dictionary";
    case SkippedHeadword::Reason::SourceNotLoaded:
      return "its entry in the source dictionary could not be loaded";
    case SkippedHeadword::Reason::SourceDamaged:
      return "its entry in the source dictionary is damaged";
    case SkippedHeadword::Reason::SourceUntranslated:
      return "a sense of its entry in the source dictionary has no translations";
    case SkippedHeadword::Reason::Busy:
      return "the dictionary was busy with another program's write";
    case SkippedHeadword::Reason::TargetDamaged:
      return "its entry in your dictionary (or one compared with) is damaged and could not be read "
             "whole";
    case SkippedHeadword::Reason::TargetNotLoaded:
      return "its entry in your dictionary (or one compared with) could not be read: the file "
             "failed";
    case SkippedHeadword::Reason::Stopped:
      return "stopped by the person before it was stored (nothing of it was written)";
  }
  return "skipped";
}

// One such sense is enough for true; an entry without a loaded lemma gives false.
bool CMergeEntryDlg::HasSenseWithoutTranslations(const CEditLemma& entry) {
  const CLemma* lemma = entry.m_pLemma;
  if (lemma == nullptr) return false;
  for (int i = 0; i < lemma->m_Senses.GetSize(); ++i)
    if (const CSense* sense = lemma->m_Senses.Sense(i); sense->m_Transfers.GetSize() == 0)
      return true;
  return false;
}

// Recorded under the current m_Headword, so it must be called before NextHeadword, which replaces
// it.
void CMergeEntryDlg::Skip(SkippedHeadword::Reason reason) {
  m_Skipped.push_back({m_Headword, reason});
}

// The engine's own answers come first: a full head or a busy dictionary is named as such even when
// a stop signal is set.
SkippedHeadword::Reason CMergeEntryDlg::FailedStore(int rc) {
  // A stop signal ends the engine's statement: the store failed because the person stopped.
  return rc == kTooManyEntries    ? SkippedHeadword::Reason::TooManyHeads
         : rc == LEX_BUSY         ? SkippedHeadword::Reason::Busy
         : win::StopSignal() != 0 ? SkippedHeadword::Reason::Stopped
                                  : SkippedHeadword::Reason::StoreGivenUp;
}

// Handles the headword in m_Headword and leaves in one of four ways: it steps on with
// NextHeadword, posts itself again for the same headword, waits for the person with m_Waiting set,
// or ends the dialog when the hook asks for a stop. A path that leaves after the transaction has
// begun must abort or end it, unless the person is to decide.
void CMergeEntryDlg::OnHandleHeadword() {
  // A posted command can arrive after the dialog has ended or while the person is deciding. Going
  // on then would drop the models shown and begin a second transaction over the open one.
  if (HasEnded() || m_Waiting || m_hWnd == nullptr) return;
  if (MergeProgressHook hook = GetMergeProgressHookState()) {
    // The hook gets the number of headwords already passed; a result other than 0 stops the walk
    // like Cancel.
    if (hook(m_Position, m_EntryCount) != 0) {
      OnCancel();
      return;
    }
  }
  DropModels();
  CString counter;
  counter.Format(kEntryOf + m_StringOffset, static_cast<long>(m_Position + 1),
                 static_cast<long>(m_EntryCount));
  SetDlgItemText(kCounter, "(" + counter + ")");
  const bool exists = DoesLemmaExist(m_Handle, m_CompareWith, m_Headword) != 0;
  // Mode 1 asks each time. Mode 2 asks only when the headword exists, so a new one is added
  // unasked. Modes 12 and 20 do not ask.
  const bool manual = m_Mode == 1 || (m_Mode == 2 && exists);
  // Bulk commits serve only the unasked run; before a person decides, the target is back to
  // durable commits.
  SetBulk(!manual);
  std::string word = m_Headword.str();
  int result = 0;
  try {
    int sourceResult = 0;
    m_pSource =
        std::make_unique<CEditLemma>(m_LanguagePair, m_SourceDict, word.data(), &sourceResult);
    // A source entry that did not load, loaded without a sense or left out a sense it
    // could not read (a damaged record) is not the entry: taking it would delete the
    // target's senses for less than the source holds. Both are left as they are.
    const bool damaged = sourceResult == LEX_E_FORMAT || m_pSource->m_pLemma->m_Unreadable > 0;
    if (sourceResult != LEX_OK || damaged || m_pSource->GetSenseCount() == 0) {
      // The target's transaction has not begun yet, so there is nothing to abort on this way out.
      DropModels();
      Skip(sourceResult == kLockedResult ? SkippedHeadword::Reason::SourceLocked
           : damaged                     ? SkippedHeadword::Reason::SourceDamaged
                                         : SkippedHeadword::Reason::SourceNotLoaded);
      NextHeadword(WalkEnd::kCancel);
      return;
    }
    // The entry still names the source's old area keys. They are changed before anything is shown
    // or stored, so that they match the areas TransferSubjectAreas brought over.
    if (m_pRenameMap != nullptr && !m_pRenameMap->IsEmpty())
      m_pSource->RenameSubjectAreas(m_pRenameMap);
    // From here to the commit or abort, loading the target and storing it are one transaction. In
    // a manual merge it stays open while the person decides.
    DictBeginTransaction(m_Handle, m_TargetDict);
    // A store unasked takes the write lock before it judges again: a check read outside it
    // could miss another process's entry committed just before this one's first write.
    // Not while the person decides: that would keep every other writer out meanwhile.
    if (!manual && !(exists && (m_Mode & 16) != 0) && !TakeWriteLock()) return;
    // Whether the target holds the headword was judged before the write began; another
    // process may have made or deleted the entry since. Judged again inside the write: when
    // it changed, the headword is handled afresh, so that a merge never adds the source's
    // senses to an entry it took for absent nor keeps one it took for present.
    if ((DoesLemmaExist(m_Handle, m_CompareWith, m_Headword) != 0) != exists) {
      DictAbortTransaction(m_Handle, m_TargetDict);
      DropModels();
      // m_Headword and m_Position are unchanged, so the command handles this same headword again
      // from the start.
      PostMessage(WM_COMMAND, kNextHeadword, 0);
      return;
    }
    // CEditLemma takes a writable buffer, so the word is set again before it is handed over a
    // second time.
    word = m_Headword.str();
    // Loaded from the compare-with set, the same set by which exists was judged.
    m_pTarget = std::make_unique<CEditLemma>(m_LanguagePair, m_CompareWith, word.data(), &result);
  } catch (...) {
    // No model: the headword stays as it is.
    DictAbortTransaction(m_Handle, m_TargetDict);
    DropModels();
    Skip(SkippedHeadword::Reason::NoModel);
    NextHeadword(WalkEnd::kCancel);
    return;
  }
  if (result == kLockedResult) {
    DictAbortTransaction(m_Handle, m_TargetDict);
    // A lock on this side is reported at once as well as recorded; the walk goes on when the box
    // is closed.
    ShowMessageEx(m_hWnd, kLocked + m_StringOffset, MB_ICONINFORMATION);
    DropModels();
    Skip(SkippedHeadword::Reason::Locked);
    NextHeadword(WalkEnd::kCancel);
    return;
  }
  // Kept as it is: nothing is stored, whatever its load met.
  if (!manual && exists && (m_Mode & 16) != 0) {
    // Left alone because mode 20 says so, and therefore not recorded as skipped.
    DictAbortTransaction(m_Handle, m_TargetDict);
    DropModels();
    NextHeadword(WalkEnd::kCancel);
    return;
  }
  // A target entry read in part (a damaged record, an I/O error, another program's write)
  // is not what the target holds: a store would replace or add to what it read, over what
  // it could not read. Both are left as they are, in either mode.
  if (const int failure = LoadFailure(*m_pTarget); failure != 0) {
    DictAbortTransaction(m_Handle, m_TargetDict);
    DropModels();
    Skip(failure == LEX_BUSY       ? SkippedHeadword::Reason::Busy
         : failure == LEX_E_FORMAT ? SkippedHeadword::Reason::TargetDamaged
                                   : SkippedHeadword::Reason::TargetNotLoaded);
    NextHeadword(WalkEnd::kCancel);
    return;
  }
  if (manual) {
    ShowForManual();
    return;
  }
  // A store deletes a sense without translations: taken over the target's entry unasked, the
  // source's would delete the person's senses for nothing. A Save asks first; unattended,
  // both stay as they are.
  if (exists && (m_Mode & 8) != 0 && HasSenseWithoutTranslations(*m_pSource)) {
    DictAbortTransaction(m_Handle, m_TargetDict);
    DropModels();
    Skip(SkippedHeadword::Reason::SourceUntranslated);
    NextHeadword(WalkEnd::kCancel);
    return;
  }
  HandleAutomatically(exists);
}

// The record read here is not used; only the result counts. When this returns false the headword
// has been dealt with already, either posted again or skipped, so the caller must return without
// touching the models, which are gone.
bool CMergeEntryDlg::TakeWriteLock() {
  int record[LEX_SYSTEM_INTS];
  const int rc = DictGetSystemStructEx(m_Handle, m_TargetDict, record);
  if (rc == LEX_OK) return true;
  // Met as a failed store: Retry handles the headword afresh.
  DictAbortTransaction(m_Handle, m_TargetDict);
  DropModels();
  const UINT message = rc == LEX_BUSY ? kDictionaryBusy : kStoreFailed;
  // After a stop signal no question is asked: the headword is recorded and the walk steps on.
  if (win::StopSignal() == 0 &&
      ShowMessageEx(m_hWnd, message + m_StringOffset, MB_RETRYCANCEL | MB_ICONERROR) == IDRETRY) {
    PostMessage(WM_COMMAND, kNextHeadword, 0);
    return false;
  }
  Skip(FailedStore(rc));
  NextHeadword(WalkEnd::kCancel);
  return false;
}

// Runs a store until it succeeds or the person gives up, and returns the last result. It neither
// commits nor aborts; that is left to the caller.
int CMergeEntryDlg::StoreWithRetry(int (*store)(CEditLemma&, int, int), int from, int to) {
  // MoveAndSave writes out of the source's model; the other two functions work on the target's.
  CEditLemma& model = store == &MoveAndSave ? *m_pSource : *m_pTarget;
  for (;;) {
    const int rc = store(model, from, to);
    if (rc == LEX_OK) return rc;
    // No Retry is offered, since the same entry would meet the same limit again.
    if (rc == kTooManyEntries) {
      CString text;
      text.LoadString(kTooManyHeads + m_StringOffset);
      ShowMessageText(m_hWnd, text + m_Headword, MB_ICONERROR);
      return rc;
    }
    // Stopped by the person: no Retry is offered, which would undo the stop.
    if (win::StopSignal() != 0) return rc;
    // Another program's write held the whole dictionary: said as such, not as a failed
    // store of this entry.
    const UINT message = rc == LEX_BUSY ? kDictionaryBusy : kStoreFailed;
    if (ShowMessageEx(m_hWnd, message + m_StringOffset, MB_RETRYCANCEL | MB_ICONERROR) != IDRETRY)
      return rc;
  }
}

// Within the open transaction it deletes the target's entry if there is one, stores the source's
// senses in its place, adds missing subject areas and commits. As all of this is one transaction,
// a failure after the deletion brings the old entry back through the abort.
void CMergeEntryDlg::HandleAutomatically(bool exists) {
  if (m_hSourceControl != nullptr)
    m_pSource->Render(m_pSourceView.get(), m_RenderFlags & ~kRenderEditable, 1, 0, m_StringOffset);
  if (exists && m_hTargetControl != nullptr)
    m_pTarget->Render(m_pTargetView.get(), m_RenderFlags & ~(kRenderEditable | kRenderNoDictLine),
                      1, 0, m_StringOffset);
  m_RenderFlags |= kRenderEditable;
  int rc = LEX_OK;
  if (exists) {
    if ((m_Mode & 8) == 0) {
      DictEndTransaction(m_Handle, m_TargetDict);
      DropModels();
      NextHeadword(WalkEnd::kCancel);
      return;
    }
    rc = StoreWithRetry(&DeleteAndSave, 0, 0);
    m_pTarget.reset();
  }
  // Collected before the store, which works on this same model, so the list does not depend on
  // what the store leaves in it.
  const std::vector<std::string> keys = m_pSource->SubjectAreaKeys();
  // Not tried when the deletion failed: the source's senses would then join the old ones instead
  // of replacing them.
  if (rc == LEX_OK) rc = StoreWithRetry(&MoveAndSave, m_SourceDict, m_TargetDict);
  if (rc == LEX_OK && KeepNamedAreas(keys) != LEX_OK) {
    DictAbortTransaction(m_Handle, m_TargetDict);
    Skip(SkippedHeadword::Reason::NotCommitted);
  } else if (rc == LEX_OK) {
    // An entry counts as merged only after its commit has succeeded.
    if (DictEndTransaction(m_Handle, m_TargetDict) != LEX_OK)
      Skip(SkippedHeadword::Reason::NotCommitted);
    else
      ++m_Merged;
  } else {
    DictAbortTransaction(m_Handle, m_TargetDict);
    Skip(FailedStore(rc));
  }
  DropModels();
  NextHeadword(WalkEnd::kCancel);
}

// Adds to the target's list the areas which the stored entry names and the target lacks, together
// with their place in the hierarchy, taken from the source's list. Without keys or without a
// source list there is nothing to do, and that is a success. The caller commits or aborts.
int CMergeEntryDlg::KeepNamedAreas(const std::vector<std::string>& keys) {
  if (keys.empty() || m_pSourceAreas == nullptr) return LEX_OK;
  // Read inside the headword's write, which its store began: the list cannot change
  // between this read and the commit.
  SGList* stored = nullptr;
  const int read = DictGetSGList(m_Handle, m_TargetDict, &stored);
  if ((read != LEX_OK && read != LEX_NOT_FOUND) || stored == nullptr) {
    if (stored != nullptr) FreeSGList(stored);
    // An engine result that sounds harmless but brought no list becomes LEX_E_IO, so that the
    // caller does not commit on it.
    return read == LEX_OK || read == LEX_NOT_FOUND ? LEX_E_IO : read;
  }
  SGList* wanted = CreateSGList(stored->count);
  if (wanted == nullptr) {
    FreeSGList(stored);
    return LEX_E_IO;
  }
  std::copy(stored->records, stored->records + stored->count, wanted->records);
  for (const std::string& key : keys) {
    int at = -1;
    // Looked up in wanted and not in stored: an area that came in with an earlier key's hierarchy
    // is found here and not transferred twice. A key the source's list does not hold either is
    // passed over.
    if (FindInternSG(wanted, key.c_str(), nullptr) != 0 ||
        FindInternSG(m_pSourceAreas, key.c_str(), &at) == 0)
      continue;
    TransferHierarchySG(m_Handle, &wanted, m_pSourceAreas, GetGlobalSGList(m_Handle),
                        m_pSourceAreas->records[at], m_English);
  }
  // Unchanged: nothing is written.
  const int rc = DictChangeSGList(m_Handle, m_TargetDict, stored, wanted);
  // TransferHierarchySG gets the address of wanted and may put another list there, so it is the
  // pointer as it stands now that is freed.
  FreeSGList(wanted);
  FreeSGList(stored);
  return rc;
}

void CMergeEntryDlg::ShowForManual() {
  // From now on the open transaction belongs to the person's decision. OnOK, OnEdit, OnIgnore and
  // OnCancel clear the flag; until then OnHandleHeadword turns back at once.
  m_Waiting = true;
  if (m_hSourceControl != nullptr)
    m_pSource->Render(m_pSourceView.get(), m_RenderFlags, 0xffff, 0xffff, m_StringOffset);
  RenderTarget();
  // With the current field at 0, the steps forward below select field 1, the headword, on both
  // sides and set the buttons to match.
  m_pSourceView->SetCurrentFieldId(0);
  m_pTargetView->SetCurrentFieldId(0);
  OnFocusSource();
  Step(m_pSourceView.get(), true);
  Step(m_pTargetView.get(), true);
  // Nothing has been taken over yet. WholeEntry and AfterChange enable OK once the target's model
  // has changed.
  GetDlgItem(IDOK)->EnableWindow(FALSE);
}

void CMergeEntryDlg::RenderTarget() {
  if (m_hTargetControl == nullptr || !m_pTarget) return;
  // The view is emptied first because the whole entry is drawn anew after each change.
  m_pTargetView->Clear();
  m_pTarget->Render(m_pTargetView.get(), m_RenderFlags & ~kRenderNoDictLine, 0xffff, 0xffff,
                    m_StringOffset);
}

// Takes the result of a step and the headword it began at, and goes on until a readable row, the
// end or a failure. Example: from "A" the step meets the damaged "B"; "B" is recorded, m_Position
// grows by 1, and the next step gives "C" with LEX_OK. If that step named "B" again, LEX_E_FORMAT
// would be returned.
int CMergeEntryDlg::StepOverDamaged(int rc, char* word, CString from) {
  // The engine's cursor stands on a source row it could not take (a damaged index or
  // headword) and names it: it is left out and named as damaged, and the next step goes on
  // past it, so the entries after it are merged all the same.
  // A step that names the row it began at did not move: the walk cannot read on there (that
  // row is not named damaged for it).
  while (rc == LEX_E_FORMAT) {
    if (from == word) return rc;
    m_Skipped.push_back({CString(word), SkippedHeadword::Reason::SourceDamaged});
    ++m_Position;
    from = word;
    rc = DictGetNextLemmaIndexes(m_Handle, m_SourceDict, nullptr, word);
  }
  return rc;
}

// Ends the work on one headword and goes to the next, so callers must have settled the transaction
// and recorded a skip before. LEX_NOT_FOUND is the normal end of the source; other failures end
// the walk too, but are kept in m_WalkError.
void CMergeEntryDlg::NextHeadword(WalkEnd end) {
  ++m_Position;
  // Stepping reads no lemma index, so it takes no lock: an entry another user holds is
  // stepped over like any other.
  char word[LEX_MAX_HEADWORD] = {};
  int rc = DictGetLemmaIndexes(m_Handle, m_SourceDict, m_Headword, LEX_MODE_EXACT, nullptr, word);
  // The exact look-up before this puts the engine on the current headword again, so that the step
  // starts from there whatever was read or stored in between.
  if (rc == LEX_OK) rc = DictGetNextLemmaIndexes(m_Handle, m_SourceDict, nullptr, word);
  rc = StepOverDamaged(rc, word, m_Headword);
  // A headword the walk could not step to (the source failed) ends the walk: the caller is
  // told.
  if (rc != LEX_OK && rc != LEX_NOT_FOUND) {
    m_WalkError = rc;
    m_StoppedAfter = m_Headword;
  }
  if (rc == LEX_OK) {
    m_Headword = word;
    // In an unasked run this lets the window redraw and a click on Cancel get through. Such a
    // click may end the dialog, which is why that is tested again before posting.
    PumpMessages();
    if (!HasEnded() && m_hWnd != nullptr) PostMessage(WM_COMMAND, kNextHeadword, 0);
    return;
  }
  // A last call with the final position; its answer no longer matters, as the walk is over.
  if (MergeProgressHook hook = GetMergeProgressHookState()) hook(m_Position, m_EntryCount);
  if (HasEnded() || m_hWnd == nullptr) return;
  // Unasked handling passes kCancel and leaves the closing words to OnCancel. The person's own
  // decisions pass kCompleted and finish here with IDOK.
  if (end == WalkEnd::kCancel) {
    PostMessage(WM_COMMAND, IDCANCEL, 0);
    return;
  }
  // Before the closing message, so that a failure to make the entries durable is reported ahead of
  // it.
  EndBulk();
  ShowMessageEx(m_hWnd, kCompleted + m_StringOffset, MB_ICONINFORMATION);
  EndDialog(IDOK);
}

void CMergeEntryDlg::OnOK() {
  if (!m_Waiting || !m_pTarget) return;
  // Any answer but Yes leaves the models and the transaction as they are, and the person can go on
  // choosing.
  if (m_pTarget->HasAmbiguousTranslations() &&
      ShowMessageEx(m_hWnd, kAmbiguous + m_StringOffset, MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // Here the target's model is what gets stored, so its area keys count, not the source's.
  const std::vector<std::string> keys = m_pTarget->SubjectAreaKeys();
  const int rc = StoreWithRetry(&Save, 0, 0);
  // Cleared after the store, whose Retry box can let other messages in, but before NextHeadword,
  // whose posted command would otherwise be turned away.
  m_Waiting = false;
  if (rc != LEX_OK) {
    DictAbortTransaction(m_Handle, m_TargetDict);
    Skip(FailedStore(rc));
  } else if (KeepNamedAreas(keys) != LEX_OK ||
             DictEndTransaction(m_Handle, m_TargetDict) != LEX_OK) {
    DictAbortTransaction(m_Handle, m_TargetDict);
    Skip(SkippedHeadword::Reason::NotCommitted);
  } else {
    ++m_Merged;
  }
  DropModels();
  ClearViews();
  NextHeadword(WalkEnd::kCompleted);
}

// The edit dialog works directly on the target's model. After IDOK this method makes no store call
// of its own: the missing areas and the commit are what remains.
void CMergeEntryDlg::OnEdit() {
  if (!m_Waiting || !m_pTarget) return;
  CEditEntryDlg dialog(kEditEntryTemplate + m_StringOffset, this, m_LanguagePair, m_StringOffset,
                       m_pTarget.get(), 1);
  if (dialog.DoModal() != IDOK) {
    // Drawn again because the model may have been changed in the edit dialog; the headword goes on
    // waiting.
    RenderTarget();
    return;
  }
  m_Waiting = false;
  if (KeepNamedAreas(m_pTarget->SubjectAreaKeys()) != LEX_OK) {
    DictAbortTransaction(m_Handle, m_TargetDict);
    Skip(SkippedHeadword::Reason::NotCommitted);
  } else if (DictEndTransaction(m_Handle, m_TargetDict) != LEX_OK) {
    Skip(SkippedHeadword::Reason::NotCommitted);
  } else {
    ++m_Merged;
  }
  DropModels();
  ClearViews();
  NextHeadword(WalkEnd::kCompleted);
}

// The person passed the headword over by choice, so it is not added to m_Skipped.
void CMergeEntryDlg::OnIgnore() {
  if (!m_Waiting) return;
  m_Waiting = false;
  DictAbortTransaction(m_Handle, m_TargetDict);
  DropModels();
  ClearViews();
  NextHeadword(WalkEnd::kCompleted);
}

// Serves the Cancel button, a stop by the progress hook and the normal end of an unasked walk. The
// current headword's changes are dropped; entries committed earlier stay.
void CMergeEntryDlg::OnCancel() {
  if (HasEnded()) return;
  m_Waiting = false;
  DictAbortTransaction(m_Handle, m_TargetDict);
  DropModels();
  ClearViews();
  // Done before the question below, so that the entries merged so far do not wait for an answer to
  // become durable.
  EndBulk();
  // m_Position is the number of headwords passed. With 10 entries, a cancel at the fourth finds 3
  // and asks about continuing later; after the last it is 10 and the merge is reported as
  // complete.
  if (m_Position < m_EntryCount) {
    if (ShowMessageEx(m_hWnd, kContinueLater + m_StringOffset, MB_YESNO | MB_ICONQUESTION) == IDYES)
      m_ContinueLater = 1;
  } else {
    ShowMessageEx(m_hWnd, kCompleted + m_StringOffset, MB_ICONINFORMATION);
  }
  EndDialog(IDCANCEL);
}

void CMergeEntryDlg::OnFocusSource() {
  if (m_hSourceControl != nullptr) ::SetFocus(m_hSourceControl);
}

void CMergeEntryDlg::OnFocusTarget() {
  if (m_hTargetControl != nullptr) ::SetFocus(m_hTargetControl);
}

// Goes round the fields 1 to last. With 5 fields, forward from 5 gives 1 and back from 1 gives 5;
// from 0, no field yet, forward gives 1 and back gives 5. A view without fields is left alone.
void CMergeEntryDlg::Step(CEntryTextView* view, bool forward) {
  if (view == nullptr || view->GetLastFieldId() <= 0) return;
  const int last = view->GetLastFieldId();
  int field = view->GetCurrentFieldId();
  if (forward)
    field = field >= last ? 1 : field + 1;
  else
    field = field <= 1 ? last : field - 1;
  view->SelectField(field);
  UpdateButtons();
}

void CMergeEntryDlg::OnSourcePrevious() { Step(m_pSourceView.get(), false); }
void CMergeEntryDlg::OnSourceNext() { Step(m_pSourceView.get(), true); }
void CMergeEntryDlg::OnTargetPrevious() { Step(m_pTargetView.get(), false); }
void CMergeEntryDlg::OnTargetNext() { Step(m_pTargetView.get(), true); }

BOOL CMergeEntryDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(lParam);
  // For this notification the low word is the clicked field's number, not a control's id, so the
  // view is told by the window handle in lParam.
  if (HIWORD(wParam) == kFieldClick && from != nullptr &&
      (from == m_hSourceControl || from == m_hTargetControl)) {
    CEntryTextView* view = from == m_hSourceControl ? m_pSourceView.get() : m_pTargetView.get();
    view->SelectField(LOWORD(wParam));
    UpdateButtons();
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Decides from the values in Sides alone, without touching a window. With the source on its
// headword it allows Add when the target has no senses in the active dictionary, otherwise
// Replace. Elsewhere the field kinds count: source kind 2 on target kind 1 allows Add if the
// positions agree and the target lacks the translation.
CMergeEntryDlg::Buttons CMergeEntryDlg::DecideButtons(const Sides& s) {
  Buttons b;
  if (s.sourceIsHeadword) {
    if (s.targetSensesInActive == 0) {
      b.add = true;
      b.defaultId = kAdd;
    } else {
      b.replace = true;
      b.defaultId = kReplace;
    }
    return b;
  }
  switch (s.sourceKind) {
    case 2:
      if (s.targetKind == 2) {
        b.replace = s.samePos;
      } else if (s.targetKind == 1) {
        b.add = s.samePos && !s.targetHasTranslation;
      }
      break;
    case 1:
      // Add is possible whatever the target stands on; Replace needs a target field of the same
      // kind.
      b.add = true;
      b.replace = s.targetKind == 1;
      break;
    default:
      b.replace = s.bothHaveSense && s.translationsMatch && s.sourceKind == s.targetKind;
      break;
  }
  // Replace wins when both are possible. Source kind 1 with Add alone sets no default, and then
  // SetDefault leaves the current default button as it is.
  if (b.replace)
    b.defaultId = kReplace;
  else if (b.add && s.sourceKind == 2)
    b.defaultId = kAdd;
  return b;
}

void CMergeEntryDlg::SetDefault(int id) {
  if (id != 0) SendMessage(DM_SETDEFID, static_cast<WPARAM>(id), 0);
}

void CMergeEntryDlg::UpdateButtons() {
  // A click or step command can arrive between two headwords, when the models are gone.
  if (!m_pSource || !m_pTarget) return;
  Sides s;
  const int sourceField = m_pSourceView->GetCurrentFieldId();
  const int targetField = m_pTargetView->GetCurrentFieldId();
  CEditSense* sourceSense = nullptr;
  CEditTStruct* sourceTrans = nullptr;
  CEditSense* targetSense = nullptr;
  CEditTStruct* targetTrans = nullptr;
  s.sourceIsHeadword = sourceField == 1;
  s.sourceKind = m_pSource->FindField(sourceField, sourceSense, sourceTrans);
  s.targetKind = m_pTarget->FindField(targetField, targetSense, targetTrans);
  s.targetSensesInActive = m_pTarget->GetSenseCountOfDict(0);
  // A side without a sense counts as position 0, so two sides that both lack one have equal
  // positions.
  const int sourcePos = sourceSense != nullptr ? sourceSense->GetPos() : 0;
  const int targetPos = targetSense != nullptr ? targetSense->GetPos() : 0;
  s.samePos = sourcePos == targetPos;
  if (sourceTrans != nullptr && targetSense != nullptr) {
    CString text;
    s.targetHasTranslation =
        targetSense->FindTransfer(sourceTrans->getTranslation(text)) != nullptr;
  }
  s.bothHaveSense = sourceSense != nullptr && targetSense != nullptr;
  // True when both fields belong to a translation or neither does.
  s.translationsMatch = (sourceTrans != nullptr) == (targetTrans != nullptr);
  const Buttons b = DecideButtons(s);
  GetDlgItem(kAdd)->EnableWindow(b.add ? TRUE : FALSE);
  GetDlgItem(kReplace)->EnableWindow(b.replace ? TRUE : FALSE);
  SetDefault(b.defaultId);
}

// Takes over the source's entry as a whole, for Add and Replace alike when the source stands on
// its headword. Nothing is committed here: OK becomes available and stores the result.
void CMergeEntryDlg::WholeEntry() {
  m_pTarget->MergeFrom(m_TargetDict, m_pSource.get());
  RenderTarget();
  GetDlgItem(kAdd)->EnableWindow(FALSE);
  GetDlgItem(kReplace)->EnableWindow(FALSE);
  GetDlgItem(IDOK)->EnableWindow(TRUE);
  OnFocusSource();
  // The target has been drawn anew, so its selection starts again at the first field.
  m_pTargetView->SetCurrentFieldId(0);
  Step(m_pTargetView.get(), true);
}

void CMergeEntryDlg::AfterChange(bool replaced) {
  RenderTarget();
  GetDlgItem(replaced ? kReplace : kAdd)->EnableWindow(FALSE);
  GetDlgItem(IDOK)->EnableWindow(TRUE);
  OnFocusSource();
  // Going back by one makes the step below land on the replaced field again: 7 becomes 6, then 7.
  // After an addition the selection moves on to the next field.
  if (replaced) m_pTargetView->SetCurrentFieldId(m_pTargetView->GetCurrentFieldId() - 1);
  Step(m_pTargetView.get(), true);
}

void CMergeEntryDlg::OnAdd() {
  if (!m_Waiting || !m_pSource || !m_pTarget) return;
  const int field = m_pSourceView->GetCurrentFieldId();
  if (field == 1) {
    WholeEntry();
    return;
  }
  // What is added depends on the number shown in the field: a translation number copies that one
  // translation, a sense number the whole sense. A field with neither changes nothing, and OK
  // stays as it was.
  char text[2048] = {};
  m_pSourceView->GetFieldText(field, text);
  CEditSense* sense = nullptr;
  CEditTStruct* translation = nullptr;
  m_pSource->FindField(field, sense, translation);
  if (editing::IsTranslationNumber(text) && sense != nullptr &&
      sense->GetCurrentTransfer() != nullptr) {
    m_pTarget->CopyTransferToPos(m_pSource->GetCurrentPos(), sense->GetCurrentTransfer());
  } else if (editing::IsSenseNumber(text) && sense != nullptr) {
    m_pTarget->MergeSense(m_TargetDict, sense);
  } else {
    return;
  }
  AfterChange(false);
}

void CMergeEntryDlg::OnReplace() {
  if (!m_Waiting || !m_pSource || !m_pTarget) return;
  const int sourceField = m_pSourceView->GetCurrentFieldId();
  if (sourceField == 1) {
    WholeEntry();
    return;
  }
  CEditSense* sourceSense = nullptr;
  CEditTStruct* sourceTrans = nullptr;
  CEditSense* targetSense = nullptr;
  CEditTStruct* targetTrans = nullptr;
  m_pSource->FindField(sourceField, sourceSense, sourceTrans);
  m_pTarget->FindField(m_pTargetView->GetCurrentFieldId(), targetSense, targetTrans);
  char text[2048] = {};
  m_pSourceView->GetFieldText(sourceField, text);
  int done = 0;
  const bool translationNumber = editing::IsTranslationNumber(text);
  // Needs a translation on both sides. If one is missing, a translation number is treated like a
  // sense number below and the whole sense is replaced.
  if (translationNumber && sourceTrans != nullptr && targetTrans != nullptr) {
    done = m_pTarget->CopyTransferToSense(targetSense, targetTrans, sourceTrans);
  } else if (editing::IsSenseNumber(text) || translationNumber) {
    if (sourceSense != nullptr && targetSense != nullptr)
      done = m_pTarget->ReplaceSense(m_TargetDict, targetSense, sourceSense);
  } else {
    // Other fields are copied one by one into the target.
    done = m_pTarget->CopyFieldFrom(m_pSource.get(), sourceField);
  }
  // 0 means that nothing was taken over: the target is not redrawn and OK is not enabled by this
  // attempt.
  if (done == 0) return;
  AfterChange(true);
}

void CMergeEntryDlg::OnHelp() { ShowHelp(m_hWnd, m_TemplateNumber); }

LRESULT CMergeEntryDlg::OnCommandHelp(WPARAM, LPARAM) {
  OnHelp();
  return 1;
}
