// The look-up window's entry display: the timer that collapses a run of selections, the
// entry built through the host's XML builder and shown in the entry window, painting and
// colours.
#include "lexicon/records/globals.h"
#include "platform/classlib/cdc.h"
#include "platform/classlib/clist.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "shell/lookup/dictdlg.h"

namespace {
// Shows the entry of the selected headword and keeps its window fitted and coloured. A new
// selection restarts a 100 ms timer; when it fires, DisplaySelectedEntry has a fresh converter
// build XML and then HTML, puts the page into the entry window and lengthens the list when the
// selection sits at either end. The converter stays in m_pXMLConverter afterwards, where the copy
// command reads the displayed entry from it. Painting fits the entry window onto placeholder 1310
// again, so code that moves the placeholder only has to invalidate the dialog.
constexpr UINT kClearDisplay = 1214;
constexpr UINT kContentHeight = 1198;
constexpr UINT kScrollBarMode = 1172;
constexpr UINT kBackColor = 1170;
// Entry i is the strip resource of m_HoverButtons[i], so the order here must follow that of the
// button array.
constexpr int kHoverStrips[8] = {144, 143, 146, 145, 142, 147, 148, 140};
}  // namespace

// Selections at 0, 40 and 80 ms give one display at about 180 ms, because each call throws the
// pending timer away.
void CDictDlg::RestartDisplayTimer() {
  KillTimer(kDisplayTimer);
  SetTimer(kDisplayTimer, 100);
}

void CDictDlg::OnTimer(UINT_PTR id) {
  if (id == kDisplayTimer) DisplaySelectedEntry();
}

void CDictDlg::DisplaySelectedEntry() {
  const HWND focus = ::GetFocus();
  const COptionen* options = GetPOptionen();
  const int interfaceLanguage = options ? options->GetGuiLang() : 0;
  // A Windows timer keeps firing until it is killed; without this the entry would be rebuilt every
  // 100 ms.
  KillTimer(kDisplayTimer);
  int item = m_ListBox.GetCurSel();
  if (item >= 0 && m_pEntryDisplay) {
    const int selector = Selector();
    if (selector < 0) return;
    CString headword;
    m_ListBox.GetText(item, headword);
    m_CurrentWord = headword;
    CString xml;
    CString html = BuildEntryHtml(headword, selector, interfaceLanguage, xml);
    m_EntryWindow.SetPreferredDisplay(63);
    const bool allowed = ActiveDictionaryWritable() && (selector == 0 || selector == 66);
    // Nothing found for the headword gives no entry XML; the page made of no entry is not
    // empty (the style sheet still runs), so both say that the entry has gone. An entry
    // that someone is editing answers nothing either, but it has not gone: a note says so,
    // over the senses of the other dictionaries.
    if (!xml.IsEmpty() && !html.IsEmpty()) {
      m_EntryWindow.ShowHTML(html, 0, 0, 4);
    } else if (IsBeingEdited(headword)) {
      html = BeingEditedPage(headword, selector, interfaceLanguage);
      m_EntryWindow.ShowHTML(html, 0, 0, 4);
    } else {
      // The headword no longer has an entry: it leaves the list.
      m_ListBox.DeleteString(static_cast<UINT>(item));
      // The paging code fills the list box from m_LemmaList by index, so both must lose the row
      // together.
      m_LemmaList.DeleteLemma(headword);
      ::SendMessage(m_hTXControl, kClearDisplay, 0, 0);
      GetDlgItem(304)->EnableWindow(allowed);
      item = -1;
    }
    GetDlgItem(303)->EnableWindow(allowed);
    // At the first row more headwords are fetched above it. If 15 arrive, row 0 becomes row 15 and
    // item moves with it, so SetCurSel below picks the same headword. A removed headword has item
    // -1 and skips both branches.
    if (item == 0) {
      item += ExpandUp(selector);
    } else if (item >= 0 && item == m_ListBox.GetCount() - 1) {
      ExpandDown(selector);
    }
  }
  if (item >= 0) m_ListBox.SetCurSel(item);
  SetDefaultButton();
  if (::IsWindow(m_hOwner)) ::SendMessage(m_hOwner, WM_PAINT, 0, 0);
  FitEntryDisplay();
  Invalidate();  // the paint refreshes which buttons show
  if (focus && ::IsWindow(focus)) ::SetFocus(focus);
}

CString CDictDlg::BuildEntryHtml(const CString& headword, int selector, int interfaceLanguage,
                                 CString& xml) {
  // The new converter replaces the old one before anything could use the old one.
  m_pXMLConverter = std::make_unique<XMLHelpers>();
  // The entry window still refers to the converter just destroyed, so it gets the new one before
  // anything is built or shown.
  m_EntryWindow.setXMLSource(m_pXMLConverter.get());
  CStringList words;
  words.AddTail(headword);
  XMLSetUp(interfaceLanguage, m_LanguagePair, 0xffffff, 0xffffff, m_DictHandle, selector, 1,
           m_Value);
  xml.Empty();
  XMLBuild(&words, &xml);
  m_pXMLConverter->XMLEntry(xml);
  m_pXMLConverter->SetFontSize(6);
  m_pXMLConverter->SetDisplayPairID(0);
  CString unused;
  m_pXMLConverter->XML2HTML(CString(), unused);
  return m_pXMLConverter->m_html;
}

// Looks the headword up in each dictionary present until one answers LEX_LOCKED. Other answers, an
// unreadable dictionary list and a headword too long for the buffers count as not being edited,
// and DisplaySelectedEntry then drops the headword from the list.
bool CDictDlg::IsBeingEdited(const CString& headword) const {
  if (headword.IsEmpty() || headword.GetLength() >= LEX_MAX_HEADWORD) return false;
  DictListEntry list[LEX_DICT_COUNT] = {};
  const long handle = static_cast<long>(GetTransHandle());
  if (DictGetDictList(handle, list) != 0) return false;
  for (int dict = 0; dict < LEX_DICT_COUNT; ++dict) {
    if (list[dict].present == 0) continue;
    char index[LEX_MAX_INDEX] = {};
    char found[LEX_MAX_HEADWORD] = {};
    if (DictGetLemmaIndexes(handle, dict, headword, LEX_MODE_EXACT, index, found) == LEX_LOCKED)
      return true;
  }
  return false;
}

CString CDictDlg::BeingEditedPage(const CString& headword, int selector, int interfaceLanguage) {
  CString escaped;
  for (int i = 0; i < headword.GetLength(); ++i) {
    const char c = headword[i];
    if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else if (c == '&')
      escaped += "&amp;";
    else
      escaped += c;
  }
  CString note;
  // The German text is split after \xFC because a hex escape takes in all hex digits that follow,
  // and the c of the next piece is one.
  note.Format(m_InterfaceOffset == 10000
                  ? "(%s is being edited by another user; try again when it is saved; "
                    "the other dictionaries' senses:)"
                  : "(%s wird gerade von einem anderen Benutzer bearbeitet; versuchen Sie es "
                    "wieder, wenn der Eintrag gespeichert ist; die Bedeutungen der anderen "
                    "W\xF6rterb\xFC"
                    "cher:)",
              escaped);
  // The senses of the dictionaries the selector names, without the active one, which holds
  // the lock.
  const int others = selector == LEX_SET_ALL ? LEX_SET_63_TO_32 : selector;
  CString xml;
  CString html = others == LEX_DICT_ACTIVE
                     ? CString()
                     : BuildEntryHtml(headword, others, interfaceLanguage, xml);
  const CString paragraph = "<p>" + note + "</p>";
  CString lower = html;
  lower.MakeLower();
  const int body = xml.IsEmpty() ? -1 : lower.Find("<body");
  const int open = body < 0 ? -1 : html.Find('>', body);
  // With no entry or no body tag the note is the whole page. Otherwise it goes right behind the
  // tag's closing bracket: a bracket at position 52 puts 53 characters before the note.
  if (open < 0) return "<html><body>" + paragraph + "</body></html>";
  return html.Left(open + 1) + paragraph + html.Mid(open + 1);
}

void CDictDlg::FitEntryDisplay() {
  if (!m_hTXControl || !::IsWindow(m_hTXControl)) return;
  RECT place;
  GetDlgItem(1310)->GetWindowRect(&place);
  ScreenToClient(&place);
  CWnd::FromHandle(m_hTXControl)->MoveWindow(place);
  const LRESULT twips = ::SendMessage(m_hTXControl, kContentHeight, 0, 0);
  const HDC screen = GetDC(nullptr);
  // A twip is 1/1440 inch: at 96 dots per inch, 2880 twips make 192 pixels.
  const long pixels = static_cast<long>(twips) * GetDeviceCaps(screen, LOGPIXELSY) / 1440;
  ReleaseDC(nullptr, screen);
  const LPARAM all = static_cast<LPARAM>(0xFFFF0000u);
  ::SendMessage(m_hTXControl, kScrollBarMode, pixels > place.bottom - place.top ? 0x8006 : 0xC004,
                all);
}

void CDictDlg::OnPaint() {
  FitEntryDisplay();
  RefreshButtons();
  CResizableDlg::OnPaint();
}

void CDictDlg::SetColors(COLORREF list, COLORREF field) {
  m_ListColor = list;
  m_FieldColor = field;
}

void CDictDlg::OnSysColorChange() { Recolour(); }

// Windows paints with the returned brush after this method has ended, so the brushes are members
// and stay owned by the dialog. Until Recolour has made them, the controls get their default
// colours.
HBRUSH CDictDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
  const int id = wnd ? wnd->GetDlgCtrlID() : 0;
  const bool field = id == 1322 || id == 1308;
  const bool list = id == 1307;
  CBrush* brush = field ? m_pFieldBrush.get() : list ? m_pListBrush.get() : nullptr;
  if (!brush || !dc) return reinterpret_cast<HBRUSH>(Default());
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(field ? m_FieldColor : m_ListColor);
  return brush->GetSafeHandle();
}

void CDictDlg::Recolour() {
  m_pFieldBrush = std::make_unique<CBrush>(m_FieldColor);
  m_pListBrush = std::make_unique<CBrush>(m_ListColor);
  if (m_hTXControl && ::IsWindow(m_hTXControl))
    ::SendMessage(m_hTXControl, kBackColor, 0, static_cast<LPARAM>(m_FieldColor));
  if (m_FieldColor != m_FaceColor || m_ListColor != m_LightColor) {
    LoadButtonStrips();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
}

void CDictDlg::LoadButtonStrips() {
  for (int i = 0; i < 8; ++i) m_HoverButtons[i].LoadStrip(static_cast<UINT>(kHoverStrips[i]));
}
