// The look-up window's commands: the context menu of the entry display, read aloud, copy,
// edit and add entries, idioms, archive, help.
#include <cstring>
#include <string>
#include <vector>

#include "display/hvvokab.h"
#include "editing/dialogs/systementrycopy.h"
#include "editing/editlemma.h"
#include "editing/help.h"
#include "editing/messagebox.h"
#include "editing/subjectareas/areachangecommit.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/clipboard.h"
#include "platform/classlib/clist.h"
#include "platform/classlib/cmenu.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/msgbox.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memoview/memoview.h"
#include "platform/hostlibs/phrasebank/phrasebank.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/hostlibs/sayengine/sayengine.h"
#include "shell/lookup/copywalk.h"
#include "shell/lookup/dictdlg.h"
#include "shell/lookup/entryeditor.h"
#include "shell/renderexports.h"

namespace {

// Speech languages of a language pair: source, target, and the two the speech output is
// initialised with.
struct SpeechRow {
  int pair;
  int source, target;
  int first, second;
};
constexpr SpeechRow kSpeechRows[] = {
    {0, 1031, 1033, 1031, 1033}, {1, 1033, 1031, 1031, 1033},  {4, 1033, 1036, 1033, 1036},
    {5, 1031, 1036, 1031, 1036}, {7, 1036, 1031, 1031, 1036},  {8, 1036, 1033, 1033, 1036},
    {9, 1031, 1034, 1031, 1034}, {10, 1034, 1031, 1031, 1034},
};

SpeechRow SpeechOf(int pair) {
  for (const SpeechRow& row : kSpeechRows)
    if (row.pair == pair) return row;
  return SpeechRow{pair, 0, 0, 0, 0};
}

// The context-menu request of the entry window: the request number, then the field.
struct ContextMenuRequest {
  int request;
  int field;
};

constexpr int kReadSelectorOfItem[] = {66, 0, 63, 67};

}  // namespace

BOOL CDictDlg::OnCopyData(CWnd* from, COPYDATASTRUCT* data) {
  // Only the window's own entry window asks for the menu, with both ints.
  const bool ours = from && m_hTXControl && from->GetSafeHwnd() == m_hTXControl;
  if (!ours || !data || !data->lpData || data->cbData < sizeof(ContextMenuRequest))
    return CResizableDlg::OnCopyData(from, data);
  ContextMenuRequest request;
  std::memcpy(&request, data->lpData, sizeof request);
  if (request.request != kContextMenuRequest) return CResizableDlg::OnCopyData(from, data);
  m_ClickedField = request.field;
  ShowContextMenu();
  return CResizableDlg::OnCopyData(from, data);
}

void CDictDlg::ShowContextMenu() {
  POINT at;
  GetCursorPos(&at);
  CMenu menu;
  if (!menu.LoadMenu(m_InterfaceOffset == 10000 ? 12065 : 2065)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  CString text;
  if (!m_Speech) {
    popup->RemoveMenu(2054, MF_BYCOMMAND);
  } else {
    text.LoadString(2070 + static_cast<UINT>(m_InterfaceOffset));
    popup->ModifyMenu(2054, MF_BYCOMMAND | MF_STRING, 2054, text);
  }
  text.LoadString(2071 + static_cast<UINT>(m_InterfaceOffset));
  popup->ModifyMenu(2056, MF_BYCOMMAND | MF_STRING, 2056, text);
  if (m_Edition == 2 || m_HostFlagA || m_HostFlagB) {
    popup->RemoveMenu(2064, MF_BYCOMMAND);
  } else {
    text.LoadString(2075 + static_cast<UINT>(m_InterfaceOffset));
    popup->ModifyMenu(2064, MF_BYCOMMAND | MF_STRING, 2064, text);
    const bool editable = GetDlgItem(303)->IsWindowEnabled() || GetDlgItem(304)->IsWindowEnabled();
    popup->EnableMenuItem(2064, MF_BYCOMMAND | (editable ? MF_ENABLED : MF_GRAYED));
  }
  popup->TrackPopupMenu(TPM_RIGHTBUTTON, at.x, at.y, this);
  menu.DestroyMenu();
}

CString CDictDlg::CommandText() const {
  CString text;
  const int item = m_ListBox.GetCurSel();
  if (item >= 0)
    m_ListBox.GetText(item, text);
  else
    GetDlgItemText(1322, text);
  return text;
}

void CDictDlg::ReadAloud() {
  CString headword = CommandText();
  if (headword.IsEmpty()) return;
  const int item = m_Selector.GetCurSel();
  const int selector = item >= 1 && item <= 3 ? kReadSelectorOfItem[item] : 66;
  std::vector<char> buffer(9000, '\0');
  GetTranslationsFromLemma(selector, const_cast<char*>(headword.GetString()), 0, buffer.data(),
                           static_cast<int>(buffer.size()));
  CString translations(buffer.data());
  if (GetPOptionen()) {
    // Line feeds become sentence breaks; the texts themselves stay as they are.
    translations.Replace("\n", ". ");
    headword.Replace("\n", ". ");
  }
  // Spoken with the languages the speech output was initialised with.
  const SpeechRow speech = SpeechOf(m_LanguagePair);
  Sayengine_a_initlangdir(speech.first, speech.second);
  Sayengine_v_speak(speech.source, headword.GetString(), 0, 0);
  Sayengine_v_speak(speech.target, translations.GetString(), 0, 0);
}

CString CDictDlg::TranslationAtClickedField() {
  if (!m_pXMLConverter) return CString();
  CList<hvVokab, const hvVokab&> pairs;
  m_pXMLConverter->VokaExportAbholen(pairs);
  return TranslationAtField(pairs, m_ClickedField);
}

void CDictDlg::CopyClickedTranslation() {
  const CString text = TranslationAtClickedField();
  if (!text.IsEmpty()) PutOnClipboard(text);
}

bool CDictDlg::PutOnClipboard(const CString& text) {
  // The memory first: when it cannot be had, the clipboard keeps what it holds.
  const std::size_t size = static_cast<std::size_t>(text.GetLength()) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return false;
  char* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return false;
  }
  std::memcpy(bytes, text.GetString(), size);
  GlobalUnlock(block);
  if (!OpenClipboard(m_hWnd)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  CloseClipboard();
  return true;
}

bool CDictDlg::CopySystemOnlyEntry(const CString& headword, bool& copied) {
  copied = false;
  // The editor edits the active dictionary's senses: a headword only the system dictionary
  // holds would open as an empty entry. The same step as every road into the editor.
  std::string word(headword.GetString());
  int result = -1;
  if (CEditLemma(m_LanguagePair, LEX_DICT_ACTIVE, word.data(), &result); result != LEX_NOT_FOUND)
    return true;
  word = headword.GetString();
  CEditLemma system(m_LanguagePair, LEX_DICT_SYSTEM, word.data(), &result);
  if (result != 0) return true;  // nowhere else either: the editor starts a new entry
  CString question;
  question.Format(SystemCopyQuestionFormat(m_InterfaceOffset), headword);
  int stored = OfferSystemEntryCopy(m_hWnd, system, question);
  // Stored on its own: the open editor then holds only its entry's lock, not every other
  // writer of the dictionary.
  if (stored == 0) stored = LexCommitChanges(static_cast<long>(GetTransHandle()), 0);
  if (stored != 0 && stored != kSystemCopyDeclined) {
    CString failed;
    failed.Format(m_InterfaceOffset == 10000 ? "The entry could not be copied (%d)."
                                             : "Der Eintrag konnte nicht kopiert werden (%d).",
                  stored);
    ::MessageBox(m_hWnd, failed, "Parlora", MB_OK | MB_ICONSTOP);
  }
  copied = stored == 0;
  return copied;
}

void CDictDlg::TakeBackCopy(long handle, const CString& headword) {
  // The entry's lock, held since the copy, kept everyone else off it: deleting the copy
  // leaves the dictionary as it was before the edit.
  std::string word(headword.GetString());
  int result = -1;
  CEditLemma copy(m_LanguagePair, LEX_DICT_ACTIVE, word.data(), &result);
  bool takenBack = false;
  if (result == 0) {
    copy.DeleteEntry(LEX_DICT_ACTIVE);
    takenBack = copy.SaveInDB(0) == 0;
  }
  if (takenBack && DictEndTransaction(handle, 0) == 0) return;
  DictAbortTransaction(handle, 0);
  CString failed;
  failed.Format(m_InterfaceOffset == 10000 ? "The copy of \"%s\" stays in your dictionary."
                                           : "Die Kopie von \"%s\" bleibt in Ihrem W\xF6rterbuch.",
                headword.GetString());
  ::MessageBox(m_hWnd, failed, "Parlora", MB_OK | MB_ICONSTOP);
}

void CDictDlg::OnEdit() {
  const int item = m_ListBox.GetCurSel();
  if (item < 0) return;
  CString headword;
  m_ListBox.GetText(item, headword);
  CString typed;
  GetDlgItemText(1322, typed);
  if (StripReflexive(typed) == headword) headword = typed;  // the reflexive form reaches the editor
  if (headword.IsEmpty()) return;
  const long handle = static_cast<long>(GetTransHandle());
  DictBeginTransaction(handle, 0);
  bool copied = false;
  if (!CopySystemOnlyEntry(headword, copied)) {
    DictAbortTransaction(handle, 0);
    return;
  }
  const long areaCommits = AreaChangesCommitted();
  const EntryEditorResult edited =
      RunEntryEditor(this, m_LanguagePair, m_InterfaceOffset, headword, m_ExtendedCoding);
  if (edited.result != IDOK) SayAreaChangesKept(areaCommits);
  if (edited.result == IDOK && EndEditTransaction(handle)) {
    char index[LEX_MAX_INDEX] = {};
    const bool stored =
        DictGetLemmaIndexes(handle, 0, edited.headword, LEX_MODE_EXACT, index, nullptr) == 0;
    if (stored && edited.headword == headword) {
      DisplaySelectedEntry();
    } else {
      SetDlgItemText(1322, edited.headword);
    }
    Invalidate();
  } else if (edited.result != IDOK && copied) {
    // A cancelled edit takes back the copy it was opened on.
    TakeBackCopy(handle, headword);
  } else if (edited.result != IDOK) {
    DictAbortTransaction(handle, 0);
  } else {
    DisplaySelectedEntry();  // what the dictionary still holds
  }
  m_ExtendedCoding = edited.extendedCoding;
}

bool CDictDlg::EndEditTransaction(long handle) {
  // The dialog's store is only written when its transaction commits: a commit that fails
  // loses the whole edit, and the person must hear so.
  if (DictEndTransaction(handle, 0) == 0) return true;
  ShowMessageEx(m_hWnd, 309 + static_cast<UINT>(m_InterfaceOffset), MB_OK | MB_ICONSTOP);
  return false;
}

void CDictDlg::SayAreaChangesKept(long committedBefore) {
  if (AreaChangesCommitted() == committedBefore) return;
  ::MessageBox(m_hWnd,
               m_InterfaceOffset == 10000
                   ? "The entry was not saved; the changes to the subject-area list were saved "
                     "as they were made."
                   : "Der Eintrag wurde nicht gespeichert; die \xC4nderungen an der Liste der "
                     "Sachgebiete wurden gespeichert, als sie vorgenommen wurden.",
               "Parlora", MB_OK | MB_ICONINFORMATION);
}

void CDictDlg::OnNew() {
  CString text;
  GetDlgItemText(1322, text);
  text = CleanWord(text);
  if (text.IsEmpty()) return;
  const long handle = static_cast<long>(GetTransHandle());
  DictBeginTransaction(handle, 0);
  const long areaCommits = AreaChangesCommitted();
  const EntryEditorResult edited =
      RunEntryEditor(this, m_LanguagePair, m_InterfaceOffset, text, m_ExtendedCoding);
  if (edited.result == IDOK) {
    if (EndEditTransaction(handle)) SetDlgItemText(1322, edited.headword);
  } else {
    DictAbortTransaction(handle, 0);
    SayAreaChangesKept(areaCommits);
  }
  m_ExtendedCoding = edited.extendedCoding;
}

void CDictDlg::OnEditInActiveDictionary() {
  const int selector = Selector();
  const bool allowed = ActiveDictionaryWritable() && (selector == 0 || selector == 66);
  SetDlgItemText(1322, m_CurrentWord);
  if (allowed) OnEdit();
}

void CDictDlg::OnIdioms() {
  bool shown = false;
  if (PHBKIsInUse()) {
    char text[100] = {};
    const CString word = CommandText();
    std::strncpy(text, word.GetString(), sizeof text - 1);
    shown = PHBKShowDlg(m_LanguagePair, m_InterfaceOffset ? 1 : 0, m_hWnd, text, 0) == 0;
  }
  if (!shown) ShowMessageEx(m_hWnd, 344 + static_cast<UINT>(m_InterfaceOffset), MB_ICONINFORMATION);
}

void CDictDlg::OnArchive() {
  if (!TranslationMemoryIsUsed()) return;
  char text[100] = {};
  const CString word = CommandText();
  std::strncpy(text, word.GetString(), sizeof text - 1);
  VXTMSucheDlg(text, 0, 0, 0);
}

void CDictDlg::OnHelp() { ShowHelp(m_hWnd, static_cast<int>(m_TemplateId)); }

LRESULT CDictDlg::OnCommandHelp(WPARAM, LPARAM) {
  OnHelp();
  return 1;
}

void CDictDlg::OnJumpToEntry() {
  if (m_pEntryDisplay && m_hTXControl) ::SetFocus(m_hTXControl);
}
