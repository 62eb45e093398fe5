// The look-up window's search, headword list, paging, word-list toggle and buttons.
#include <cstring>

#include "lexicon/records/globals.h"
#include "platform/classlib/sizing.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/lookup/dictdlg.h"

namespace {

// Turns the text in field 1322 into a list of headwords and keeps the buttons and the word list in
// step with the result. Search fills m_LemmaList and copies it row by row into the list box;
// paging extends both in the same order, since rows are matched by index. An exact hit is selected
// and displayed through the timer, while other results open a compact window's word list unless
// the user has hidden it. SetDefaultButton and RefreshButtons read the enabled state of 303 and
// 304, so that state has to be set first.
constexpr int kPage = 15;
constexpr int kSelectorOfItem[] = {66, 0, 63, 67};

bool StartsWithNoCase(const CString& text, const char* prefix) {
  const int n = static_cast<int>(std::strlen(prefix));
  return text.GetLength() >= n && text.Left(n).CompareNoCase(prefix) == 0;
}

bool EndsWithNoCase(const CString& text, const char* suffix) {
  const int n = static_cast<int>(std::strlen(suffix));
  return text.GetLength() >= n && text.Right(n).CompareNoCase(suffix) == 0;
}

}  // namespace

void CDictDlg::SearchAgain(const CString& word) {
  SetDlgItemText(1322, CleanWord(word));
  GetDlgItem(1322)->SetFocus();
}

// Gives -1 when the selector has no window yet, no row chosen or a row beyond the table.
// Searching, paging and displaying all stop on a negative value.
int CDictDlg::Selector() const {
  const int item = m_Selector.GetSafeHwnd() ? m_Selector.GetCurSel() : -1;
  return item >= 0 && item < 4 ? kSelectorOfItem[item] : -1;
}

bool CDictDlg::ActiveDictionaryWritable() const {
  DictListEntry list[64] = {};
  if (DictGetDictList(static_cast<long>(GetTransHandle()), list) != 0) return false;
  return list[0].present != 0 && list[0].writable != 0;
}

// Takes off one reflexive marker, ignoring case: "sich freuen" gives "freuen" for code 0, "enjoy
// oneself" keeps 13 - 8 = 5 characters for code 1, and "s'amuser" gives "amuser" for code 4.
// OnEdit uses the same rule to match the typed form with the selected headword, so a change here
// affects both.
CString CDictDlg::StripReflexive(const CString& text) const {
  switch (SourceLanguageCode) {
    case 0:
      if (StartsWithNoCase(text, "sich ")) return text.Mid(5);
      break;
    case 1:
      if (EndsWithNoCase(text, " oneself")) return text.Left(text.GetLength() - 8);
      break;
    case 4:
      if (StartsWithNoCase(text, "se ")) return text.Mid(3);
      if (StartsWithNoCase(text, "s'")) return text.Mid(2);
      break;
    default:
      break;
  }
  return text;
}

void CDictDlg::OnSearchChanged() { Search(); }

void CDictDlg::OnSelectorChanged() {
  Search();
  Invalidate();
}

void CDictDlg::OnHeadwordSelected() { RestartDisplayTimer(); }

void CDictDlg::OnHeadwordDoubleClicked() {
  const int item = m_ListBox.GetCurSel();
  if (item < 0) return;
  CString headword;
  m_ListBox.GetText(item, headword);
  SearchAgain(headword);
  Invalidate();
  BringWindowToTop(m_hWnd);
}

void CDictDlg::Search() {
  KillTimer(kDisplayTimer);
  if (!m_pEntryDisplay) return;
  ::SendMessage(m_hTXControl, 1214, 0, 0);  // clear the display
  CString text;
  GetDlgItemText(1322, text);
  // An empty field is searched as a single space. The empty text tested below can therefore only
  // come from CleanWord.
  if (text.GetLength() >= 2)
    text = CleanWord(text);
  else if (text.IsEmpty())
    text = " ";
  m_LemmaList.DeleteAll();
  if (text.IsEmpty()) {
    GetDlgItem(304)->EnableWindow(FALSE);
    return;
  }
  text = StripReflexive(text);
  const int selector = Selector();
  if (selector < 0) return;
  WINDOWPLACEMENT placement;
  GetWindowPlacement(&placement);
  const int height = placement.rcNormalPosition.bottom - placement.rcNormalPosition.top;
  // The division is whole-numbered: a height of 450 gives 15 * (1 + 1) = 30 rows, one of 299 gives
  // 15. The height is that of the restored window, which says nothing about a maximised one, hence
  // the fixed 75.
  const int size = IsZoomed(m_hWnd) ? 75 : kPage * (height / 300 + 1);
  m_LemmaList.GetListEx(selector, text, size);
  m_ListBox.ResetContent();
  for (int i = 0; i < m_LemmaList.GetSize(); ++i)
    m_ListBox.AddString(m_LemmaList.GetEntry(i)->m_Headword);
  const bool exact = m_LemmaList.GetSize() > 0 && m_LemmaList.GetEntry(0)->m_Headword == text;
  if (exact) m_ListBox.SetCurSel(0);
  if (!exact && m_Compact && !m_HiddenByUser) ToggleWordList();
  const bool allowed = ActiveDictionaryWritable() && (selector == 0 || selector == 66);
  // At most one of the two is enabled: 303 for an exact hit, 304 for a word not found as the first
  // row.
  GetDlgItem(304)->EnableWindow(allowed && !exact);
  GetDlgItem(303)->EnableWindow(allowed && exact);
  if (exact) RestartDisplayTimer();
  SetDefaultButton();
  RefreshButtons();
}

void CDictDlg::SetDefaultButton() {
  if (GetDlgItem(303)->IsWindowEnabled())
    SetDefID(303);
  else if (GetDlgItem(304)->IsWindowEnabled())
    SetDefID(304);
  else
    SetDefID(IDOK);
}

void CDictDlg::RefreshButtons() {
  for (const int id : {303, 304}) {
    CWnd* button = GetDlgItem(id);
    button->ShowWindow(button->IsWindowEnabled() ? SW_SHOW : SW_HIDE);
  }
  CWnd* archive = GetDlgItem(34769);
  if (!archive->IsWindowEnabled())
    archive->ShowWindow(SW_HIDE);
  else if (m_Edition == 0 && !m_HostFlagA)
    archive->ShowWindow(SW_SHOW);
  CWnd* idioms = GetDlgItem(305);
  idioms->ShowWindow(idioms->IsWindowEnabled() ? SW_SHOW : SW_HIDE);
}

// Returns how many rows were put in above the old ones, which can be fewer than kPage. Selection
// and top row move down by that number: with 15 added, row 3 becomes row 18 and the same headwords
// stay in view.
int CDictDlg::ExpandUp(int selector) {
  const int before = m_LemmaList.GetSize();
  m_LemmaList.ExpandListUp(selector, kPage);
  const int added = m_LemmaList.GetSize() - before;
  const int selected = m_ListBox.GetCurSel();
  const int top = m_ListBox.GetTopIndex();
  for (int i = 0; i < added; ++i) {
    const int at = m_ListBox.InsertString(i, m_LemmaList.GetEntry(i)->m_Headword);
    if (at < 0) return i;  // a full list box: the selection stays where it is
  }
  if (added > 0) {
    if (selected >= 0) m_ListBox.SetCurSel(selected + added);
    m_ListBox.SetTopIndex(top + added);
  }
  return added;
}

void CDictDlg::ExpandDown(int selector) {
  const int before = m_LemmaList.GetSize();
  m_LemmaList.ExpandListDown(selector, kPage);
  // New headwords start at the old size of m_LemmaList. Existing rows keep their numbers, so the
  // selection needs no correction here.
  for (int i = before; i < m_LemmaList.GetSize(); ++i)
    if (m_ListBox.AddString(m_LemmaList.GetEntry(i)->m_Headword) < 0) break;
}

void CDictDlg::OnListEndReached() {
  const int selector = Selector();
  if (selector >= 0) ExpandDown(selector);
}

void CDictDlg::OnListTopReached() {
  const int selector = Selector();
  if (selector >= 0) ExpandUp(selector);
}

void CDictDlg::ToggleWordList() {
  Invalidate();
  CWnd* list = GetDlgItem(1307);
  CWnd* placeholder = GetDlgItem(1310);
  CWnd* selector = GetDlgItem(1308);
  if (!list || !placeholder || !selector) return;
  RECT window, listRect, selectorRect, placeRect;
  GetWindowRect(&window);
  list->GetWindowRect(&listRect);
  selector->GetWindowRect(&selectorRect);
  ScreenToClient(&selectorRect);
  placeholder->GetWindowRect(&placeRect);
  ScreenToClient(&placeRect);
  const int listWidth = listRect.right - listRect.left;
  const int border = GetSystemMetrics(SM_CXBORDER);
  // The edition-4 layout has no word-list buttons: its 1006 and 1007 are stand-ins that
  // stay hidden.
  const bool toggles = HasWordListButtons();
  if (m_Compact) {
    GetDlgItem(1006)->ShowWindow(SW_HIDE);
    GetDlgItem(1007)->ShowWindow(toggles ? SW_SHOW : SW_HIDE);
    list->ShowWindow(SW_SHOW);
    MoveWindow(window.left, window.top, window.right - window.left + listWidth,
               window.bottom - window.top);
    // Changing the window's width can move 1308, so its place is read again before the entry area
    // is fitted to it.
    GetDlgItem(1308)->GetWindowRect(&selectorRect);
    ScreenToClient(&selectorRect);
    placeRect.right = selectorRect.left + border;
    placeholder->MoveWindow(placeRect);
    ReplaceAnchor(1310, 0, 0, 75, 100);
  } else {
    GetDlgItem(1006)->ShowWindow(toggles ? SW_SHOW : SW_HIDE);
    GetDlgItem(1007)->ShowWindow(SW_HIDE);
    list->ShowWindow(SW_HIDE);
    MoveWindow(window.left, window.top, window.right - window.left - (listWidth - listWidth / 5),
               window.bottom - window.top);
    GetDlgItem(1308)->GetWindowRect(&selectorRect);
    ScreenToClient(&selectorRect);
    placeRect.right = selectorRect.right - 2 * border;
    placeholder->MoveWindow(placeRect);
    ReplaceAnchor(1310, 0, 0, 100, 100);
  }
  // Flipped last, because the branches above read it as the state before the change.
  m_Compact = !m_Compact;
  GetDlgItem(1322)->SetFocus();
}

void CDictDlg::OnShowWordList() {
  m_HiddenByUser = 0;
  if (m_Compact) ToggleWordList();
}

void CDictDlg::OnHideWordList() {
  if (!m_Compact) ToggleWordList();
  // Keeps Search from opening the list again after an inexact result, until OnShowWordList clears
  // it.
  m_HiddenByUser = 1;
}

void CDictDlg::OnShowWindow(BOOL show, UINT status) {
  CResizableDlg::OnShowWindow(show, status);
  m_Shown = show ? 1 : 0;
  if (show) {
    Search();
    GetDlgItem(1322)->SetFocus();
  }
}
