// The look-up window's set-up, its message map and closing.
#include "shell/lookup/dictdlg.h"

#include "platform/classlib/ddx.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/sysmetrics.h"
#include "platform/hostlibs/memoview/memoview.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "shell/lookup/lookupexports.h"

namespace {

// The buttons drawn as pictures, with their strips, in the order of the members.
struct HoverRow {
  int control;
  UINT bitmap;
};
constexpr HoverRow kHoverRows[8] = {{1006, 144},  {1007, 143}, {9, 146},   {1, 145},
                                    {34769, 142}, {305, 147},  {303, 148}, {304, 140}};

// Tooltips: control, string number (plus the interface offset).
struct TipRow {
  int control;
  UINT text;
};
constexpr TipRow kTipRows[] = {{1322, 735}, {1308, 727}, {304, 725},  {303, 726},
                               {305, 728},  {1006, 730}, {1007, 731}, {34769, 729},
                               {9, 732},    {1, 733},    {1307, 736}};
constexpr UINT kEntryDisplayTip = 734;

// The picture buttons' captions in the English interface: the form keeps the German ones
// (never drawn on the desktop), the edition-4 layout's push buttons give the English words.
// The access keys stay the form's, so Alt and a letter does what it does on the desktop.
struct CaptionRow {
  int control;
  const char* text;
};
constexpr CaptionRow kCaptionRowsEn[] = {{304, "&New"},       {303, "Edit (&B)"},
                                         {305, "&Idioms..."}, {34769, "&Archive..."},
                                         {1, "Copy (&K)"},    {9, "&Help"}};

// The selector's items; the class library's templates carry no item lists.
constexpr const char* kSelectorItemsDe[] = {
    "Alle W\xF6rterb\xFC"
    "cher",
    "Aktives W\xF6rterbuch", "Systemw\xF6rterbuch",
    "Passive W\xF6rterb\xFC"
    "cher"};
constexpr const char* kSelectorItemsEn[] = {"all dictionaries", "active dictionary",
                                            "system dictionary", "passive dictionaries"};

bool CaptionHolds(const CString& caption, const char* part) { return caption.Find(part) >= 0; }

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDictDlg, CResizableDlg)
  ON_EN_CHANGE(1322, &CDictDlg::OnSearchChanged)
  ON_CBN_SELCHANGE(1308, &CDictDlg::OnSelectorChanged)
  ON_LBN_SELCHANGE(1307, &CDictDlg::OnHeadwordSelected)
  ON_LBN_DBLCLK(1307, &CDictDlg::OnHeadwordDoubleClicked)
  ON_COMMAND(kListEndReached, &CDictDlg::OnListEndReached)
  ON_COMMAND(kListTopReached, &CDictDlg::OnListTopReached)
  ON_BN_CLICKED(1006, &CDictDlg::OnShowWordList)
  ON_BN_CLICKED(1007, &CDictDlg::OnHideWordList)
  ON_WM_SHOWWINDOW()
  ON_WM_TIMER()
  ON_WM_COPYDATA()
  ON_COMMAND(2056, &CDictDlg::CopyClickedTranslation)
  ON_COMMAND(2064, &CDictDlg::OnEditInActiveDictionary)
  ON_BN_CLICKED(303, &CDictDlg::OnEdit)
  ON_BN_CLICKED(304, &CDictDlg::OnNew)
  ON_BN_CLICKED(305, &CDictDlg::OnIdioms)
  ON_BN_CLICKED(34769, &CDictDlg::OnArchive)
  ON_BN_CLICKED(9, &CDictDlg::OnHelp)
  ON_BN_CLICKED(1511, &CDictDlg::OnJumpToEntry)
  ON_WM_PAINT()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_CTLCOLOR()
  ON_WM_DESTROY()
  ON_WM_SIZE()
END_MESSAGE_MAP()
// clang-format on

CDictDlg::CDictDlg(UINT templateId, HWND owner, int interfaceOffset, CString word, int modeless)
    : CResizableDlg(templateId, CWnd::FromHandle(owner)),
      m_InterfaceOffset(interfaceOffset),
      m_Modeless(modeless),
      m_TemplateId(templateId),
      m_hOwner(owner) {
  m_pFieldBrush = std::make_unique<CBrush>(GetSysColor(COLOR_BTNFACE));
  m_pListBrush = std::make_unique<CBrush>(GetSysColor(COLOR_3DLIGHT));
  const COptionen* options = GetPOptionen();
  if (options) {
    m_LanguagePair = options->m_Sprachpaar;
    m_Edition = options->Version();
  }
  if (!word.IsEmpty()) m_CurrentWord = CleanWord(word);
  // Host flags: the owner's caption names the host; some hosts by their component name.
  CString caption;
  if (::IsWindow(owner)) CWnd::FromHandle(owner)->GetWindowText(caption);
  if (CaptionHolds(caption, "irect") || CaptionHolds(caption, "irekt") ||
      CaptionHolds(caption, "lick"))
    m_HostFlagA = 1;
  if (CaptionHolds(caption, "eb")) m_HostFlagB = 1;
  const bool flagAFromCaption = m_HostFlagA != 0;
  if (options && options->m_pRunTime) {
    const CString component = options->m_pRunTime->Komponente().GetString();
    if (component == "pmailaddin" || component == "ppdfaddin") m_HostFlagA = 1;
  }
  UINT icon = 0;
  if (m_HostFlagB)
    icon = m_Edition == 1 ? 128 : m_Edition == 2 ? 109 : 129;
  else if (flagAFromCaption)
    icon = m_Edition == 1 ? 108 : 127;
  else
    icon = m_Edition == 1 ? 124 : m_Edition == 2 ? 536 : 125;
  m_hIcon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(icon));
  m_Speech = options && m_Edition == 0 ? 1 : 0;
  m_ExtendedCoding = m_Edition == 0 ? 1 : 0;
}

CDictDlg::~CDictDlg() {
  // The window goes while the handlers of this class still run (the placement is saved).
  if (GetSafeHwnd() && CWnd::FromHandlePermanent(GetSafeHwnd()) == this) DestroyWindow();
  m_LemmaList.DeleteAll();
}

LRESULT CDictDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return CResizableDlg::WindowProc(message, wParam, lParam);
}

void CDictDlg::SetDictionaryHandle(int handle, int value) {
  m_DictHandle = handle;
  m_Value = value;
}

CString CDictDlg::CleanWord(CString word) {
  for (const char c : {'\b', '\t', '\n', '\f', '\r'}) word.Replace(c, ' ');
  CollapseWhiteSpace(word);
  if (word.GetLength() > 80)
    word = word.Left(80);
  else if (GetLongestWordLength(word) > 60)
    word = word.Left(60);
  return word;
}

void CDictDlg::DoDataExchange(CDataExchange* dx) {
  CResizableDlg::DoDataExchange(dx);
  for (int i = 0; i < 8; ++i) DDX_Control(dx, kHoverRows[i].control, m_HoverButtons[i]);
  DDX_Control(dx, 1308, m_Selector);
}

BOOL CDictDlg::OnInitDialog() {
  CResizableDlg::OnInitDialog();
  m_FieldColor = m_FaceColor = GetSysColor(COLOR_BTNFACE);
  m_ListColor = m_LightColor = GetSysColor(COLOR_3DLIGHT);
  AddAnchor(1005, 31, 0, -1, -1);
  AddAnchor(1322, 0, 0, 75, 0);
  AddAnchor(1308, 75, 0, 100, 0);
  AddAnchor(1004, 0, 0, -1, -1);
  AddAnchor(1307, 75, 0, 100, 100);
  AddAnchor(1310, 0, 0, 75, 100);
  for (const int id : {304, 303, 305, 34769, 1, 9, 1006, 1007, 2}) AddAnchor(id, 0, 100, -1, -1);
  RestorePlacement();

  for (const int id : {305, 34769}) {
    GetDlgItem(id)->EnableWindow(FALSE);
    GetDlgItem(id)->ShowWindow(SW_HIDE);
  }
  CString title;
  title.LoadString(483 + m_InterfaceOffset);
  SetWindowText(title);
  if ((m_HostFlagA || m_HostFlagB) && m_Edition == 0 && m_HostFlagB) {
    GetDlgItem(305)->EnableWindow(TRUE);
    GetDlgItem(305)->ShowWindow(SW_SHOW);
  }

  if (!HasWordListButtons()) {
    for (const int id : {1006, 1007}) GetDlgItem(id)->EnableWindow(FALSE);  // out of Tab's way
  }
  m_ListBox.SubclassDlgItem(1307, this);
  const auto& items = m_InterfaceOffset ? kSelectorItemsEn : kSelectorItemsDe;
  for (const char* item : items) m_Selector.AddString(item);
  m_Selector.SetCurSel(0);

  RECT placeholder;
  GetDlgItem(1310)->GetWindowRect(&placeholder);
  ScreenToClient(&placeholder);
  if (m_EntryWindow.InitTX(this, 1310, CRect(placeholder)) == 1) {
    m_hTXControl = m_EntryWindow.GetTXHwnd();
    m_pTXControl = CWnd::FromHandle(m_hTXControl);
    m_pEntryDisplay = &m_EntryWindow;
    m_pTXControl->ShowWindow(SW_SHOW);
    m_EntryWindow.SubclassWindow(m_hTXControl);
  } else {
    MessageBox("TX-Fenster konnte nicht erstellt werden.");
  }
  if (m_hTXControl && !m_CurrentWord.IsEmpty()) SetDlgItemText(1322, m_CurrentWord);

  GetDlgItem(305)->EnableWindow(m_Edition == 0);
  GetDlgItem(34769)->EnableWindow(TranslationMemoryIsUsed() != 0);
  static_cast<CEdit*>(GetDlgItem(1322))->LimitText(80);
  GetDlgItem(1322)->SetFocus();
  SetIcon(m_hIcon, TRUE);

  LoadButtonStrips();
  NameOwnerDrawnButtons();
  m_ToolTip.Create(this);
  m_ToolTip.SetMaxTipWidth(120);
  m_ToolTip.Activate(TRUE);
  for (const TipRow& tip : kTipRows)
    m_ToolTip.AddTool(GetDlgItem(tip.control), tip.text + static_cast<UINT>(m_InterfaceOffset));
  if (m_pEntryDisplay)
    m_ToolTip.AddTool(m_pTXControl, kEntryDisplayTip + static_cast<UINT>(m_InterfaceOffset));

  m_Shown = m_Compact = m_HiddenByUser = 0;
  ToggleWordList();
  return FALSE;  // the search field has the focus
}

void CDictDlg::NameOwnerDrawnButtons() {
  // A display that cannot draw the pictures shows the captions: they speak the interface's
  // language, and the word-list buttons (a placeholder caption in the form) are named by
  // their tooltips.
  if (!HasWordListButtons()) return;
  if (m_InterfaceOffset)
    for (const CaptionRow& row : kCaptionRowsEn) SetDlgItemText(row.control, row.text);
  for (const TipRow& tip : kTipRows) {
    if (tip.control != 1006 && tip.control != 1007) continue;
    CString name;
    if (name.LoadString(tip.text + static_cast<UINT>(m_InterfaceOffset)))
      SetDlgItemText(tip.control, name);
  }
}

BOOL CDictDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 2054 && HIWORD(wParam) == 0) {
    if (m_Speech) ReadAloud();
    return TRUE;
  }
  return CResizableDlg::OnCommand(wParam, lParam);
}

BOOL CDictDlg::PreTranslateMessage(MSG* msg) {
  m_ToolTip.RelayEvent(msg);
  if (msg->message == WM_NCLBUTTONDOWN) return FALSE;
  if (msg->message == WM_SYSCOLORCHANGE) Recolour();
  // A message of the entry display: the entry window's filter decides first, and what it
  // leaves is dispatched once, as a dialog message of the control (offering it the other
  // way round dispatched a key twice: once here and once by the loop).
  const bool forEntry =
      m_hTXControl && ::IsWindow(m_hTXControl) &&
      (msg->hwnd == m_hTXControl || m_pTXControl->IsChild(CWnd::FromHandle(msg->hwnd)));
  if (forEntry) {
    if (m_EntryWindow.PreTranslateMessage(msg)) return TRUE;
    // Tab, Enter, Escape and the access keys are the window's keys, never the control's.
    const bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR;
    if (key && (msg->wParam == VK_TAB || msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
      return FALSE;
    if (msg->message == WM_SYSCHAR) return FALSE;
    return ::IsDialogMessage(m_hTXControl, msg);
  }
  return ::IsDialogMessage(m_hWnd, msg);
}

void CDictDlg::OnOK() {
  // Copy: the translation last clicked, else the one at the field of the last right click;
  // the window stays open.
  CString text = m_pEntryDisplay ? m_EntryWindow.LastTranslationClicked() : CString();
  if (text.IsEmpty()) text = TranslationAtClickedField();
  if (!text.IsEmpty()) PutOnClipboard(text);
}

void CDictDlg::OnCancel() {
  if (m_Modeless) {
    if (!m_Compact) ToggleWordList();
    ShowWindow(SW_HIDE);
    CResizableDlg::OnCancel();
    return;
  }
  m_LemmaList.DeleteAll();
  if (::IsWindow(m_hOwner)) ::PostMessage(m_hOwner, DictDlgClosed, 0, 0);
  CResizableDlg::OnCancel();
}

void CDictDlg::OnDestroy() {
  KillTimer(kDisplayTimer);
  CResizableDlg::OnDestroy();
  m_pFieldBrush.reset();
  m_pListBrush.reset();
  m_pEntryDisplay = nullptr;
  m_hTXControl = nullptr;
  m_pTXControl = nullptr;
}
