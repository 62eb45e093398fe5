/*
 * Shows a word's translations in a popup list fitted to its longest line and moved to stay on the
 * screen. OnInitDialog finds the base form, fills the list, measures it and places the window.
 * Copying a line or losing the activation to another window posts WM_CLOSE, and OnClose then
 * informs the notify window before it cancels. The context menu can also open the look-up window,
 * which runs modally inside the command.
 */
#include "shell/lookup/tranlistdlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editing/help.h"
#include "platform/classlib/cdc.h"
#include "platform/classlib/clientdc.h"
#include "platform/classlib/cmenu.h"
#include "platform/classlib/cursors.h"
#include "platform/classlib/ddx.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/classlib/winstyles.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/lookup/lookupexports.h"
#include "shell/renderexports.h"

namespace {

constexpr UINT kTemplate = 137;

// The translations of a headword in all dictionaries, one a line, whole: the buffer grows
// until the list is seen to have fitted (a line is far shorter than the room left).
std::string AllTranslations(const CString& headword) {
  constexpr int kRoomForALine = 1024;
  for (int size = 4096; size <= (1 << 24); size *= 4) {
    std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
    GetTranslationsFromLemma(66, const_cast<char*>(headword.GetString()), 0, buffer.data(), size);
    const std::string text(buffer.data());
    // At size 4096 a text of up to 3071 characters is accepted; a longer one may have been cut, so
    // 16384 is tried. If the last size, 1 << 24, is not enough either, the result is empty.
    if (static_cast<int>(text.size()) < size - kRoomForALine) return text;
  }
  return {};
}

int TextWidth(const int* widths, const std::string& text) {
  int width = 0;
  // Without the cast, a character above 127 could become a negative index into the 256 widths.
  for (const char c : text) width += widths[static_cast<unsigned char>(c)];
  return width;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CTranListDlg, CDialog)
  ON_LBN_DBLCLK(1011, &CTranListDlg::OnCopyItem)
  ON_COMMAND(32784, &CTranListDlg::OnCopyItem)
  ON_COMMAND(32785, &CTranListDlg::OnDictionaryEntry)
  ON_COMMAND(57670, &CTranListDlg::OnHelp)
  ON_WM_ACTIVATE()
  ON_WM_SHOWWINDOW()
  ON_WM_CLOSE()
  ON_WM_RBUTTONUP()
  ON_MESSAGE(WM_PARENTNOTIFY, &CTranListDlg::OnParentNotify)
END_MESSAGE_MAP()
// clang-format on

CTranListDlg::CTranListDlg(HWND parent, int dictionaryHandle, int languagePair, CString word,
                           POINT* position, HWND notify, int interfaceLanguage, UINT iconId)
    : CDialog(kTemplate, CWnd::FromHandle(parent)),
      m_DictHandle(dictionaryHandle),
      m_LanguagePair(languagePair),
      m_Word(std::move(word)),
      m_pPosition(position),
      m_hNotify(notify),
      m_InterfaceLanguage(interfaceLanguage),
      m_hIcon(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(iconId))) {}

CTranListDlg::~CTranListDlg() {
  // The window is destroyed here only while the permanent handle map still ties the handle to this
  // object.
  if (GetSafeHwnd() && CWnd::FromHandlePermanent(GetSafeHwnd()) == this) DestroyWindow();
}

LRESULT CTranListDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Switches to this library's module state for the length of the message, so that resources are
  // looked up here and not in the host.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CDialog::WindowProc(message, wParam, lParam);
}

void CTranListDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, 1011, m_List);
  DDX_Control(dx, 1013, m_CopyEdit);
}

BOOL CTranListDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  int widths[256] = {};
  {
    CClientDC dc(&m_List);
    dc.GetCharWidth(0, 255, widths);
  }
  // The word sets the least width: 10 characters measuring 70 pixels give 70 + 10 + 32 = 112,
  // which wider translations raise below.
  int needed = TextWidth(widths, m_Word.str()) + m_Word.GetLength() + 32;

  char baseForm[200] = {};
  CString caption = m_Word;
  // On 0 the base form replaces the word, both as caption and as the headword looked up; otherwise
  // the word itself serves.
  if (GetLemma(static_cast<long>(m_DictHandle), m_Word, baseForm, 0) == 0) {
    baseForm[sizeof baseForm - 1] = '\0';
    caption = baseForm;
  }
  SetWindowText(caption);

  // Every line is a translation as it stands ("10" stays "10").
  const std::string translations = AllTranslations(caption);
  int lines = 0;
  for (std::size_t start = 0; start < translations.size();) {
    const std::size_t end = translations.find('\n', start);
    // A line counts once its newline is found: "a\nb\n" gives two items.
    if (end == std::string::npos) break;
    const std::string line = translations.substr(start, end - start);
    m_List.AddString(line.c_str());
    needed = std::max(needed, TextWidth(widths, line));
    ++lines;
    start = end + 1;
  }
  // An empty list still gets the height of one row.
  lines = std::max(lines, 1);

  const int itemHeight = m_List.GetItemHeight(0);
  RECT window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  const int frameWidth = (window.right - window.left) - client.right;
  const int frameHeight = (window.bottom - window.top) - client.bottom;
  const POINT at = m_pPosition ? *m_pPosition : POINT{};
  RECT r{at.x, at.y, at.x + frameWidth + needed + 5, at.y + lines * itemHeight + frameHeight + 5};
  const int screenHeight = GetSystemMetrics(SM_CYMAXIMIZED);
  const int screenWidth = GetSystemMetrics(SM_CXMAXIMIZED);
  int cut = 0;
  if (r.bottom > screenHeight) {
    // Moves up by the overhang, but not past the top of the screen: with a screen height of 800,
    // top 100 and bottom 1000 the window moves by 100, not 200.
    const LONG up = std::min<LONG>(r.bottom - screenHeight, std::max<LONG>(r.top, 0));
    r.top -= up;
    r.bottom -= up;
    if (r.bottom > screenHeight) {
      // Rows that still overhang are cut, rounded up: 100 pixels too many at 16 a row give 6 + 1 =
      // 7 rows, so bottom 900 becomes 788. The list then scrolls, hence the extra width for the
      // scroll bar.
      cut = (r.bottom - screenHeight) / itemHeight + 1;
      r.bottom -= cut * itemHeight;
      r.right += GetSystemMetrics(SM_CXVSCROLL);
      needed += GetSystemMetrics(SM_CXVSCROLL);
    }
  }
  if (r.right > screenWidth) {
    const LONG left = std::min<LONG>(r.right - screenWidth, std::max<LONG>(r.left, 0));
    r.left -= left;
    r.right -= left;
  }
  MoveWindow(r);
  m_List.MoveWindow(0, 0, needed + 5, (lines - cut) * itemHeight + 5);
  // With this style removed, a right press on the list reaches the dialog as WM_PARENTNOTIFY, on
  // which the context menu depends.
  m_List.ModifyStyleEx(WS_EX_NOPARENTNOTIFY, 0);
  return TRUE;
}

void CTranListDlg::OnCopyItem() {
  const int item = m_List.GetCurSel();
  if (item >= 0) {
    CString text;
    m_List.GetText(item, text);
    m_CopyEdit.SetWindowText(text);
    // An edit control copies its selection, so the text has to be selected before Copy.
    m_CopyEdit.SetSel(0, 65535);
    m_CopyEdit.Copy();
  }
  PostMessage(WM_CLOSE);
}

void CTranListDlg::OnDictionaryEntry() {
  // Set before the call, because the look-up window takes the activation and the close this posts
  // can be handled inside its modal loop, where OnClose reads the flag.
  m_EntryOpened = 1;
  std::string word = m_Word.str();
  StartDictDlg(m_DictHandle, 0, 0, ::IsWindow(m_hNotify) ? m_hNotify : nullptr, word.data());
}

void CTranListDlg::OnHelp() { ShowHelp(m_hWnd, static_cast<int>(kTemplate)); }

LRESULT CTranListDlg::OnCommandHelp(WPARAM, LPARAM) {
  OnHelp();
  return 1;
}

void CTranListDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  if (show) m_Shown = 1;
}

void CTranListDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CDialog::OnActivate(state, other, minimized);
  // Activation changes before the first showing are ignored. The close is posted, so the window is
  // not ended in the middle of the change.
  if (state == WA_INACTIVE && other && m_Shown && IsWindowVisible()) PostMessage(WM_CLOSE);
}

void CTranListDlg::OnClose() {
  if (!IsWindowVisible()) return;  // closed already (a close posted twice)
  // wParam is 0 when the dictionary entry was opened from here, else 1.
  if (::IsWindow(m_hNotify)) ::PostMessage(m_hNotify, TranListClosed, m_EntryOpened ? 0 : 1, 0);
  OnCancel();
}

LRESULT CTranListDlg::OnParentNotify(WPARAM wParam, LPARAM lParam) {
  // The point in lParam is already relative to this dialog's client area, so it can pass unchanged
  // to OnRButtonUp, which converts it to screen coordinates.
  if (LOWORD(wParam) == WM_RBUTTONDOWN) PostMessage(WM_RBUTTONUP, 0, lParam);
  return 0;
}

void CTranListDlg::OnRButtonUp(UINT flags, POINT point) {
  CMenu menu;
  if (!menu.LoadMenu(m_InterfaceLanguage != 0 ? 10151 : 151)) return;
  CMenu* popup = menu.GetSubMenu(0);
  ClientToScreen(&point);
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  if (popup) {
    // Without a selected line there is nothing to copy, so that command is greyed.
    if (m_List.GetCurSel() < 0) popup->EnableMenuItem(32784, MF_BYCOMMAND | MF_GRAYED);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x + 1, point.y + 1, this);
  }
  CDialog::OnRButtonUp(flags, point);
  menu.DestroyMenu();
}
