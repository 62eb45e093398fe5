#include "display/txwindow.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "display/glossview_module.h"
#include "display/libraryfolder.h"
#include "display/xmlhelpers.h"
#include "platform/classlib/cdc.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/richtext/tx32.h"
#include "platform/richtext/txtextcontrol.h"

namespace {

using richtext::TX_FIELDDATA;
using richtext::TX_FIELDINFO;

constexpr UINT kClassControlId = 1000;
constexpr WPARAM kClassControlMode = 6177;
constexpr WPARAM kPlainControlMode = 2089;
constexpr UINT kMinVersion = 1012;
constexpr COLORREF kBackground = RGB(249, 243, 231);
constexpr unsigned kMaskableKinds = 0x403F;  // 1, 2, 4, 8, 16, 32 and 16384
constexpr unsigned kAllMaskableHidden = 16447;
constexpr unsigned kIntroKindsAfterInit = 16444;  // 0x403C
constexpr int kPrefixLength = 9;                  // "collapsed"
constexpr char kWorkingDirPlaceholder[] = "__LumoDictWorkingDir";

// The colour table: the entries in use, by index; the rest stay black.
enum ColourIndex { kWordColour, kLabelColour, kUserTermDbColour, kAddedTermDbColour };

// The copy-data payload of the context-menu request: {1036, field number}.
struct ContextMenuPayload {
  int request;
  int field;
};
static_assert(sizeof(ContextMenuPayload) == 8);

struct LinkWord {
  const char* text;
  int kind;
};

// Whole-text comparisons, ignoring case, in the order they are tried; "//syntaxComplex" is
// searched for in between (see InterpretLink).
constexpr LinkWord kPlainLinksBefore[] = {
    {"//revtranslist", 4096}, {"//revtrans", 2048},    {"//wortart", 8192},
    {"//default", 16384},     {"//text2speech", 1024}, {"//syntaxSimple", 1},
};
constexpr LinkWord kPlainLinksAfter[] = {
    {"//semtype", 4},           {"//tcondition", 8},
    {"//subjarea", 16},         {"//descr", 32},
    {"//termdbname", 16384},    {"//termdbnameuser", 16385},
    {"//termdbnameadd", 16386}, {"//intro", 512},
};
constexpr LinkWord kPictureLinks[] = {
    {"//Grevtranslist", 4096}, {"//Grevtrans", 2048},    {"//Gwortart", 8192},
    {"//Gtext2speech", 1024},  {"//GsyntaxSimple", 1},   {"//GsyntaxComplex", 2},
    {"//Gsemtype", 4},         {"//Gtcondition", 8},     {"//Gsubjarea", 16},
    {"//Gdescr", 32},          {"//Gtermdbname", 16384}, {"//Gintro", 512},
};

struct KindIcon {
  int kind;
  const char* icon;
};
constexpr KindIcon kKindIcons[] = {
    {1, "Img\\m.png"}, {2, "Img\\t.png"},  {4, "Img\\pfeilblau.png"},
    {8, "Img\\c.png"}, {16, "Img\\s.png"}, {32, "Img\\ex.png"},
};

int CountsAs(int kind) { return kind == 16385 || kind == 16386 ? 16384 : kind; }

void FillLoadFont(richtext::TX_LOADDESC& desc) {
  std::memset(desc.font, 0, sizeof desc.font);
  const WORD eight = 8;
  std::memcpy(desc.font + 52, &eight, sizeof eight);
  std::strcpy(reinterpret_cast<char*>(desc.font + 54), "Trebuchet MS");
  const LONG weight = 1105;
  std::memcpy(desc.font + 118, &weight, sizeof weight);
  desc.fontBlock = desc.font;
}

}  // namespace

TXWindow::TXWindow() {
  std::fill(std::begin(m_Colors), std::end(m_Colors), RGB(0, 0, 0));
  m_Colors[kWordColour] = RGB(96, 96, 97);
  m_Colors[kLabelColour] = RGB(0, 0, 153);
  m_Colors[kUserTermDbColour] = RGB(153, 0, 0);
  m_Colors[kAddedTermDbColour] = RGB(102, 51, 51);
  FillLoadFont(m_LoadDesc);
}

TXWindow::~TXWindow() {
  // A plain control window belongs to its parent dialog and goes with it.
  if (m_bTXObject) delete m_pTX;
  m_pTX = nullptr;
}

// --- creation ---

int TXWindow::InitTX(CWnd* parent, UINT id, CRect rect) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  richtext::TxFontDesc font;
  font.lfHeight = 18;
  std::strcpy(font.lfFaceName, "Trebuchet MS");

  const WORD version = static_cast<WORD>(Tx32GetVersion() & 0xFFFF);
  m_LoadDesc.version = version == 0 ? kMinVersion : version;
  FillLoadFont(m_LoadDesc);
  if (version < kMinVersion) return -1;

  int result = 0;
  if (id == kClassControlId) {
    auto* control = new CTXTextControl;
    m_pTX = control;
    m_bTXObject = true;
    result = control->Create(parent, id, rect, nullptr, &font);
    if (!result) return 0;
    m_hTX = control->m_hWnd;
  } else {
    const HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
    HWND control = Tx32CreateControl(parentHwnd, id, rect, &font);
    if (!control) {
      (void)Tx32GetLastError();
      control = Tx32CreateControl(parentHwnd, id, rect, &font);
    }
    if (!control) {
      const DWORD e = Tx32GetLastError();
      CString text;
      text.Format("Could not create TX control: ErrNum: %ld, Module: %ld, GroupCode: %ld",
                  static_cast<long>(e & 0xFFFF), static_cast<long>((e >> 16) & 0xFF),
                  static_cast<long>((e >> 24) & 0xFF));
      ::MessageBox(nullptr, text, nullptr, MB_OK);
      return 0;
    }
    m_pTX = CWnd::FromHandle(control);
    m_hTX = control;
    result = 1;
  }

  m_pTX->SendMessage(richtext::TX_SETBACKCOLOR, 0, static_cast<LPARAM>(kBackground));
  const WPARAM mode = m_bTXObject ? kClassControlMode : kPlainControlMode;
  const LRESULT current = m_pTX->SendMessage(richtext::TX_GETVIEWMODE);
  m_pTX->SendMessage(richtext::TX_INIT2);
  if (static_cast<WPARAM>(current) != mode) m_pTX->SendMessage(richtext::TX_SETVIEWMODE, mode, 3);
  m_pTX->SendMessage(richtext::TX_SETSCROLLBARS, 0x8006, static_cast<LPARAM>(0xFFFF0000u));
  m_hTX = m_pTX->m_hWnd;
  m_pTX->SendMessage(richtext::TX_INIT, 0, 0);
  m_pTX->SendMessage(richtext::TX_INIT3, 1, 1);

  SetWorkingDir();
  m_pParent = parent;
  m_IntroKinds = kIntroKindsAfterInit;
  return result;
}

void TXWindow::SetWorkingDir() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  ComputeWorkingDir(m_WorkingDir);
}

CTXTextControl* TXWindow::GetTXCtrl() {
  // A plain control window has only a temporary CWnd, which is not a CTXTextControl.
  return m_bTXObject ? static_cast<CTXTextControl*>(m_pTX) : nullptr;
}

HWND TXWindow::GetTXHwnd() { return m_hTX; }

BOOL TXWindow::OnCommand(WPARAM, LPARAM) { return 1; }  // no command reaches the control

// --- showing ---

void TXWindow::SetHTMLString(CString& html) { m_HTMLToShow = html; }

int TXWindow::ShowHTML(CString& html, int listArg, UINT increment, int iconSize) {
  m_IconSize = iconSize;
  if (html.IsEmpty()) return -1;
  m_EndOfLastField += increment;
  m_HTMLToShow = html;
  return ShowHTMLEntry(listArg);
}

int TXWindow::ShowHTMLEntry(int listArg) {
  if (m_HTMLToShow.IsEmpty() || !m_pTX) return -1;
  if (m_bTXObject) Tx(richtext::TX_SETVIEWMODE, 128);
  SetIconPath(0);
  m_LoadDesc.html = m_HTMLToShow.GetString();
  const LRESULT loaded = Tx(richtext::TX_LOAD, 0, reinterpret_cast<LPARAM>(&m_LoadDesc));
  m_LoadDesc.html = nullptr;
  m_HTMLToShow.Empty();
  if (loaded) {
    ProcessMarkedFields(listArg);
  } else {
    Tx(richtext::TX_CLEAR);
  }
  m_pTX->Invalidate(TRUE);
  m_pTX->UpdateWindow();
  Tx(richtext::TX_SETVIEWMODE, m_bTXObject ? kClassControlMode : kPlainControlMode);
  Tx(richtext::TX_SETSETTINGS, 10);
  ClearSelection();
  if (m_bTXObject) Tx(richtext::TX_SETVIEWMODE, 256);
  m_EndOfLastField = 0;
  if (m_pParent) m_pParent->SetFocus();
  return 0;
}

void TXWindow::SetIconPath(int) { m_HTMLToShow.Replace(kWorkingDirPlaceholder, m_WorkingDir); }

// --- the link vocabulary ---

BOOL TXWindow::StringIsNumber(CString text) {
  text.Replace("-f", "-");
  if (text.IsEmpty()) return FALSE;
  for (const char c : text.view())
    if (!(c >= '0' && c <= '9') && c != '-') return FALSE;
  return TRUE;
}

BOOL TXWindow::StringIsAlphaNumeric(const CString& text) {
  for (const char c : text.view())
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return TRUE;
  return FALSE;
}

int TXWindow::InterpretLink(const CString& link, CString& text, int* state) {
  int localState = kCollapsed;
  int& st = state ? *state : localState;
  st = kCollapsed;
  text = link;
  // "leer" is tested on the whole link, before a prefix is removed.
  if (link.Compare("leer") == 0) return kEmpty;
  if (link.IsEmpty()) return kNone;
  if (link.Find("collapsed") != -1) {
    st = kCollapsed;
    text = link.Mid(kPrefixLength);
  } else {
    st = kExpanded;
  }
  if (text.IsEmpty()) return kNone;

  if (text[0] != '/') {
    if (text[0] == 'T') {
      if (StringIsNumber(text.Mid(1))) return kTranslation;
    } else if (StringIsAlphaNumeric(text)) {
      return kWord;
    }
  }
  for (const LinkWord& w : kPlainLinksBefore)
    if (text.CompareNoCase(w.text) == 0) return w.kind;
  if (text.Find("//syntaxComplex") != -1) return kSyntaxComplex;
  for (const LinkWord& w : kPlainLinksAfter)
    if (text.CompareNoCase(w.text) == 0) return w.kind;
  for (const LinkWord& w : kPictureLinks) {
    if (text.CompareNoCase(w.text) == 0) {
      st = st == kCollapsed ? kCollapsedPicture : kExpandedPicture;
      return w.kind;
    }
  }
  return kNone;
}

BOOL TXWindow::IsPictureField(const CString& link) {
  const CString text = link.Find("collapsed") != -1 ? link.Mid(kPrefixLength) : link;
  return text.GetLength() > 2 && text[2] == 'G' ? TRUE : FALSE;
}

// --- display mask ---

void TXWindow::SetPreferredDisplay(long shown) {
  m_HiddenKinds = ~static_cast<unsigned>(shown) & kMaskableKinds;
}

int TXWindow::AllFieldsHidden() { return m_HiddenKinds == kAllMaskableHidden ? 1 : 0; }

bool TXWindow::KindHidden(int kind) const {
  return (static_cast<unsigned>(CountsAs(kind)) & m_HiddenKinds) != 0;
}

// --- collapsing and expanding ---

void TXWindow::CollapseField(int, int field, const CString& link) {
  if (field == 0) return;
  TxChangeLink(field, (CString("collapsed") + link).GetString());
  CString text;
  MyFieldGetText(field, text);
  if (!text.IsEmpty() && text[text.GetLength() - 1] != ' ') text += ' ';
  TX_FIELDDATA data;
  data.length = static_cast<DWORD>(text.GetLength() + 1);
  data.data = text.GetString();
  Tx(richtext::TX_FIELDSETDATA, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(&data));
  Tx(richtext::TX_FIELDSETTEXT, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(" "));
}

void TXWindow::ExpandField(int field, const CString& link) {
  const CString newLink = link.Mid(std::min(kPrefixLength, link.GetLength()));
  CString text;
  MyFieldGetDataHelper(field, text);
  TX_FIELDDATA empty;
  empty.length = 1;
  empty.data = "";
  Tx(richtext::TX_FIELDSETDATA, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(&empty));
  Tx(richtext::TX_FIELDSETTEXT, static_cast<WPARAM>(field),
     reinterpret_cast<LPARAM>(text.GetString()));
  TxChangeLink(field, newLink.GetString());
  CString rest;
  int state = 0;
  SetLinkStyle(field, InterpretLink(newLink, rest, &state));
}

int TXWindow::ChangeActiveField(int field) {
  if (field < 1 || static_cast<UINT>(field) > m_LastField) return 0;
  CString link;
  MyGetLinkLocation(field, link);
  if (IsPictureField(link)) {
    ++field;
    MyGetLinkLocation(field, link);
  }
  if (link.IsEmpty()) return 0;
  if (link.Find("collapsed") != -1) {
    ExpandField(field, link);
  } else {
    CString text;
    int state = 0;
    CollapseField(InterpretLink(link, text, &state), field, link);
  }
  return 1;
}

int TXWindow::ToggleFields(int field) {
  int changed = 0;
  for (int f = static_cast<int>(
           Tx(richtext::TX_FIELDNEXT, static_cast<WPARAM>(field), richtext::kFilterLinks));
       f != 0; f = static_cast<int>(
                   Tx(richtext::TX_FIELDNEXT, static_cast<WPARAM>(f), richtext::kFilterLinks))) {
    CString link;
    MyGetLinkLocation(f, link);
    if (link.IsEmpty()) continue;
    CString text;
    int state = 0;
    int kind = InterpretLink(link, text, &state);
    if (kind == kNone || kind == kReadAloud || kind == kPartOfSpeech) continue;
    if (kind == kWord || kind == kTranslation || kind == kEmpty) break;  // the next word
    kind = CountsAs(kind);
    switch (state) {
      case kCollapsed:
        ExpandField(f, link);
        ++changed;
        break;
      case kExpanded:
        if (KindHidden(kind)) {
          CollapseField(kind, f, text);
          ++changed;
          if (static_cast<unsigned>(kind) & m_IntroKinds) CollapseField(kIntro, f - 1, "//intro");
        }
        break;
      case kCollapsedPicture:
        ShowFieldIcon(f, kind, link);
        break;
      case kExpandedPicture:
        if (KindHidden(kind)) CollapseField(kind, f, text);
        break;
    }
  }
  ClearSelection();
  return changed;
}

// --- the display pass, with the vocabulary of the entry ---

void TXWindow::ProcessMarkedFields(int listArg) {
  if (m_pXMLSource) m_pXMLSource->m_vokabs.RemoveAll();
  m_LastTranslation.Empty();
  CString sourceText, sourceLink, translation, description;
  int sourceField = 0;
  int translationField = 0;
  bool pending = false;

  int field = static_cast<int>(Tx(richtext::TX_FIELDNEXT, 0, richtext::kFilterLinks));
  if (field) m_LastField = static_cast<UINT>(field);
  while (field) {
    CString link;
    MyGetLinkLocation(field, link);
    CString text;
    int state = 0;
    const int kind = InterpretLink(link, text, &state);
    if (KindHidden(kind)) {
      CollapseField(kind, field, text);
      if (static_cast<unsigned>(CountsAs(kind)) & m_IntroKinds)
        CollapseField(kIntro, field - 1, "//intro");
    }
    if (m_pXMLSource) {
      if (kind == kTranslation) {
        MyFieldGetText(field, translation);
        translationField = field;
        pending = true;
      } else if (kind == kDescription) {
        MyFieldGetText(field, description);
        pending = true;
      } else if (kind == kWord) {
        MyFieldGetText(field, sourceText);
        MyGetLinkLocation(field, sourceLink);
        sourceField = field;
      }
    }
    SetLinkStyle(field, kind);
    Tx(richtext::TX_FIELDSETATTRIBUTES, static_cast<WPARAM>(field), 5122);

    field = static_cast<int>(
        Tx(richtext::TX_FIELDNEXT, static_cast<WPARAM>(field), richtext::kFilterLinks));
    if (field) {
      m_LastField = static_cast<UINT>(field);
      int range[2] = {0, 0};
      Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(range));
      m_EndOfLastField += static_cast<UINT>(range[1]);
    }

    if (m_pXMLSource && pending && !translation.IsEmpty() && !sourceText.IsEmpty()) {
      hvVokab record;
      record.sourceLink = sourceLink;
      record.sourceText = sourceText;
      record.translation = translation;
      record.description = description;
      record.sourceField = sourceField;
      record.translationField = translationField;
      record.listArgument = listArg;
      auto& list = m_pXMLSource->m_vokabs;
      for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        const hvVokab& old = list.GetNext(pos);
        if (old.sourceField == sourceField && old.translationField == translationField) {
          list.RemoveAt(at);
          break;
        }
      }
      list.AddTail(record);
    }
    pending = false;
    description.Empty();
  }
}

// --- colours and icons ---

bool TXWindow::SetLinkStyle(int field, int kind) {
  COLORREF colour = 0;
  bool coloured = true;
  switch (kind) {
    case kWord:
      colour = m_Colors[kWordColour];
      break;
    case kIntro:
    case kPartOfSpeech:
      colour = m_Colors[kLabelColour];
      break;
    case kTermDbNameUser:
      colour = m_Colors[kUserTermDbColour];
      break;
    case kTermDbNameAdded:
      colour = m_Colors[kAddedTermDbColour];
      break;
    default:
      coloured = false;
  }
  bool result = true;
  if (coloured) {
    if (field < 0 || !SelectField(field)) {
      result = false;
    } else {
      Tx(richtext::TX_SETTEXTCOLOR, richtext::kColourSelection, static_cast<LPARAM>(colour));
    }
  }
  ClearSelection();
  return result;
}

bool TXWindow::SelectField(int field) {
  int range[2] = {0, 0};
  if (!Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(range)))
    return false;
  if (range[1] < range[0]) return false;
  int selection[2] = {range[0] - 1, range[1]};
  Tx(richtext::TX_SETSEL, 1, reinterpret_cast<LPARAM>(selection));
  return true;
}

void TXWindow::UnderlineSelection() {
  const LRESULT value = Tx(richtext::TX_GETCHARFORMAT);
  if (value == 0) return;
  BYTE answer[8] = {};
  Tx(richtext::TX_SETCHARFORMAT, static_cast<WPARAM>(value + 0x10000),
     reinterpret_cast<LPARAM>(answer));
}

int TXWindow::ShowFieldIcon(int field, int kind, CString link) {
  const char* icon = nullptr;
  for (const KindIcon& k : kKindIcons)
    if (k.kind == kind) icon = k.icon;
  if (!icon) return -1;
  Tx(richtext::TX_FIELDSETTEXT, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>("  "));
  int range[2] = {0, 0};
  if (!Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(range)))
    return -1;
  const int position = std::min(range[0], range[1]);
  const CString path = CString(m_WorkingDir) + icon;
  const BOOL inserted = TxInsertPicture(path.GetString(), position);
  TxChangeLink(field, link.Mid(std::min(kPrefixLength, link.GetLength())).GetString());
  return inserted ? position : -1;
}

// --- the preferred translation ---

int TXWindow::HighLightPreferred(const CString& senseLink, char*, int n) {
  m_SenseField = 0;
  m_PreferredField = 0;
  CString needle;
  needle.Format("-%d-", n);
  bool senseFound = false;
  for (int f = static_cast<int>(Tx(richtext::TX_FIELDNEXT, 0, richtext::kFilterLinks)); f != 0;
       f = static_cast<int>(
           Tx(richtext::TX_FIELDNEXT, static_cast<WPARAM>(f), richtext::kFilterLinks))) {
    CString link;
    MyGetLinkLocation(f, link);
    CString text;
    int state = 0;
    const int kind = InterpretLink(link, text, &state);
    if (kind != kWord && kind != kTranslation) continue;
    if (!senseFound) {
      if (link.Compare(senseLink) == 0) {
        m_SenseField = static_cast<UINT>(f);
        senseFound = true;
      }
      continue;
    }
    if (kind != kTranslation) continue;
    if (n != 0 && link.Mid(1).Find(needle) == -1) continue;
    int range[2] = {0, 0};
    Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(f), reinterpret_cast<LPARAM>(range));
    const int p = std::min(range[0], range[1]);
    int selection[2] = {p - 2, p - 1};
    Tx(richtext::TX_SETSEL, 1, reinterpret_cast<LPARAM>(selection));
    Tx(richtext::TX_REFRESH, 0, 0);
    Tx(richtext::TX_FIELDSETMARKED, static_cast<WPARAM>(f - 1), 1);
    const CString path =
        CString(m_WorkingDir) + (m_IconSize == 8 ? "Img\\pfeil14.png" : "Img\\pfeil.png");
    TxInsertPicture(path.GetString(), p - 2);
    ClearSelection();
    m_PreferredField = static_cast<UINT>(f);
    return 0;
  }
  ClearSelection();
  return -1;
}

void TXWindow::ShowPreferred() {
  if (m_PreferredField) {
    Tx(richtext::TX_FIELDSCROLLTO, 0, static_cast<LPARAM>(m_PreferredField));
    RECT client;
    if (m_pTX) m_pTX->GetClientRect(&client);
    if (m_pTX && TextTallerThan(client)) {
      const float twips = (client.bottom - client.top) * CalcTWpPX();
      const LRESULT position = Tx(richtext::TX_GETPROPERTY, richtext::kPropVertScroll);
      const LRESULT lowered = position - static_cast<LRESULT>(twips / 3);
      Tx(richtext::TX_SETSCROLLPOS, richtext::kPropVertScroll, lowered);
    }
  } else if (m_SenseField) {
    Tx(richtext::TX_FIELDSCROLLTO, 0, static_cast<LPARAM>(m_SenseField));
  }
  m_SenseField = 0;
  m_PreferredField = 0;
}

// --- sizing ---

float TXWindow::CalcTWpPX() {
  const HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  if (dpi == 0) dpi = 96;
  return 1440.0f / static_cast<float>(dpi);
}

bool TXWindow::TextTallerThan(const RECT& rect) {
  if (m_TwipsPerPixel == 0) m_TwipsPerPixel = CalcTWpPX();
  const LRESULT height = Tx(richtext::TX_GETTEXTHEIGHT);
  return static_cast<float>(height) > static_cast<float>(rect.bottom - rect.top) * m_TwipsPerPixel;
}

int TXWindow::TextTooBig(RECT* rect) {
  if (!m_hTX || !rect) return 0;
  return TextTallerThan(*rect) ? 1 : 0;
}

int TXWindow::adjustTX(RECT* rect) {
  if (!m_hTX || !rect) return 0;
  const bool taller = TextTallerThan(*rect);
  Tx(richtext::TX_SETSCROLLBARS, taller ? 0x8006 : 0xC004, static_cast<LPARAM>(0xFFFF0000u));
  return taller ? 1 : 0;
}

// --- tooltips ---

int TXWindow::TTSetCurrentText(int field) {
  CString link;
  MyGetLinkLocation(field, link);
  if (IsPictureField(link)) ++field;
  MyFieldGetDataHelper(field, m_TTText);
  return m_TTText.IsEmpty() ? 0 : 1;
}

void TXWindow::ShowSlotframe(char* link) {
  if (!link || !m_pXMLSource) return;
  // The link comes from the caller's buffer; read no further than a field's link can be.
  const CString text(link, static_cast<int>(strnlen(link, richtext::kMaxFieldText)));
  const int slash = text.ReverseFind('/');
  if (slash == -1) return;
  CString entryId = text.Mid(slash + 1);
  m_pXMLSource->getSlotframe(m_TTText, entryId);
}

CString TXWindow::TTGetFieldText() { return m_TTText; }
void TXWindow::TTSetClickPoint(CPoint point) { m_TTClickPoint = point; }
CPoint TXWindow::TTGetClickPoint() { return m_TTClickPoint; }

// --- field queries ---

int TXWindow::GetFieldPosition(int& field, int* range) {
  field = static_cast<int>(Tx(richtext::TX_FIELDATINPUTPOS));
  if (field == 0) return 0;
  if (range) {
    if (!Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(field),
            reinterpret_cast<LPARAM>(range)))
      range[0] = range[1] = 0;
  }
  return 1;
}

int TXWindow::MyFieldGetTypeText(int field, CString& text, int* type) {
  text.Empty();
  if (!m_pTX) return 0;
  TX_FIELDINFO info;
  if (!Tx(richtext::TX_FIELDGETINFO, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(&info)))
    return 0;
  if (type) *type = info.type;
  return MyHGlobalToString(info.typeText, text);
}

int TXWindow::MyGetLinkLocation(int field, CString& text) {
  int type = 0;
  CString typeText;
  if (!MyFieldGetTypeText(field, typeText, &type)) {
    text.Empty();
    return 0;
  }
  if (type != 1 && type != 2) {
    text.Empty();
    return 0;
  }
  text = typeText;
  return 1;
}

int TXWindow::MyGetTargetName(int field, CString& text) {
  int type = 0;
  CString typeText;
  if (!MyFieldGetTypeText(field, typeText, &type) || type != 4) {
    text.Empty();
    return 0;
  }
  text = typeText;
  return 1;
}

int TXWindow::MyFieldGetText(int field, CString& text) {
  text.Empty();
  if (!m_hTX) return 0;
  int range[2] = {0, 0};
  if (!Tx(richtext::TX_FIELDGETRANGE, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(range)))
    return 0;
  const int length = std::max(0, range[1] - range[0] + 1);
  // The control never writes more than a field text's bound, whatever the range says.
  std::string buffer(static_cast<std::size_t>(std::max(length + 1, richtext::kMaxFieldText)), '\0');
  const LRESULT n = Tx(richtext::TX_FIELDGETTEXT, static_cast<WPARAM>(field),
                       reinterpret_cast<LPARAM>(buffer.data()));
  text = CString(buffer.c_str(), static_cast<int>(strnlen(buffer.c_str(), buffer.size())));
  return n >= 0 ? 1 : 0;
}

int TXWindow::MyFieldGetData(int field, TX_FIELDDATA& record) {
  if (!m_hTX) return 0;
  return Tx(richtext::TX_FIELDGETDATA, static_cast<WPARAM>(field),
            reinterpret_cast<LPARAM>(&record))
             ? 1
             : 0;
}

int TXWindow::MyFieldGetDataHelper(int field, CString& text) {
  text.Empty();
  TX_FIELDDATA record;
  if (!MyFieldGetData(field, record)) return 0;
  return MyHGlobalToString(record.handle, text);
}

int TXWindow::MyHGlobalToString(HGLOBAL handle, CString& text) {
  text.Empty();
  if (!handle) return 0;
  const std::size_t size = GlobalSize(handle);
  int copied = 0;
  if (const char* bytes = static_cast<const char*>(GlobalLock(handle))) {
    // Bounded by the block's size: a text without its NUL ends with the block.
    const std::size_t length = strnlen(bytes, size);
    text = CString(bytes, static_cast<int>(length));
    copied = length > 0 ? 1 : 0;
    GlobalUnlock(handle);
  }
  GlobalFree(handle);
  return copied;
}

int TXWindow::MyGetCurrentStyle(CString& text) {
  char buffer[256] = {};
  const LRESULT n = Tx(richtext::TX_GETSTYLENAME, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  text = CString(buffer, static_cast<int>(strnlen(buffer, 255)));
  return static_cast<int>(n);
}

int TXWindow::MyInputPosFromPoint(CPoint point, int flag) {
  POINT p = point;
  return static_cast<int>(
      Tx(richtext::TX_INPUTPOSFROMPOINT, flag ? 1 : 0, reinterpret_cast<LPARAM>(&p)));
}

int TXWindow::SetFieldFocussed() {
  const int field = static_cast<int>(Tx(richtext::TX_FIELDATINPUTPOS));
  if (field >= 1 && static_cast<UINT>(field) <= m_LastField) {
    m_FocussedField = field;
    return 1;
  }
  m_FocussedField = -1;
  return 0;
}

int TXWindow::GetFieldFocussed() { return m_FocussedField; }
void TXWindow::LastField(UINT field) { m_LastField = field; }
UINT TXWindow::LastField() { return m_LastField; }
UINT TXWindow::EndOfLastField() { return m_EndOfLastField; }

// --- mouse and keys ---

BOOL TXWindow::PreTranslateMessage(MSG* msg) {
  if (!m_pTX || !msg) return 0;
  const DWORD position = GetMessagePos();
  const POINT cursor{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  RECT window;
  m_pTX->GetWindowRect(&window);
  if (!CRect(window).PtInRect(cursor)) return 0;

  switch (msg->message) {
    case WM_PAINT:
      if (!m_bTXObject) {
        m_pTX->Invalidate(TRUE);
        m_pTX->UpdateWindow();
      }
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEMOVE:
      return 0;
    case WM_KEYDOWN:
      // Backspace and Delete would edit the entry; every other key goes to the control.
      return msg->wParam == 8 || msg->wParam == 46 ? 1 : 0;
    case WM_LBUTTONDOWN: {
      ::SendMessage(m_hTX, WM_LBUTTONDOWN, msg->wParam, msg->lParam);
      ::SendMessage(m_hTX, WM_LBUTTONUP, msg->wParam, msg->lParam);
      int field = 0;
      int range[2] = {0, 0};
      if (GetFieldPosition(field, range)) ProcessClick(field);
      return 1;
    }
    case WM_RBUTTONDOWN: {
      ::SendMessage(m_hTX, WM_RBUTTONDOWN, msg->wParam, msg->lParam);
      ::SendMessage(m_hTX, WM_RBUTTONUP, msg->wParam, msg->lParam);
      ::SendMessage(m_hTX, WM_LBUTTONDOWN, msg->wParam, msg->lParam);
      int field = 0;
      int range[2] = {0, 0};
      if (GetFieldPosition(field, range)) KontextMenuPrepare(field);
      return 1;
    }
    default:
      return 1;
  }
}

void TXWindow::ProcessClick(int field) {
  m_TTText.Empty();
  CString link;
  MyGetLinkLocation(field, link);
  CString text;
  int state = 0;
  const int kind = InterpretLink(link, text, &state);
  if (kind == kWord || kind == kTranslation) ToggleFields(field);
  if (kind == kTranslation) MyFieldGetText(field, m_LastTranslation);
}

void TXWindow::KontextMenuPrepare(int field) {
  ContextMenuPayload payload{kContextMenuRequest, field};
  COPYDATASTRUCT copy;
  copy.dwData = kContextMenuRequest;
  copy.cbData = sizeof payload;
  copy.lpData = &payload;
  if (m_pParent && m_pParent->m_hWnd)
    ::SendMessage(m_pParent->m_hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
}

CString TXWindow::LastTranslationClicked() { return m_LastTranslation; }

// --- helpers ---

LRESULT TXWindow::Tx(UINT message, WPARAM wParam, LPARAM lParam) const {
  return m_hTX ? ::SendMessage(m_hTX, message, wParam, lParam) : 0;
}

void TXWindow::ClearSelection(WPARAM wParam) {
  int none[2] = {0, 0};
  Tx(richtext::TX_SETSEL, wParam, reinterpret_cast<LPARAM>(none));
}

BOOL TXWindow::TxChangeLink(int field, const char* link) {
  if (!m_hTX) return FALSE;
  return m_bTXObject ? static_cast<CTXTextControl*>(m_pTX)->ChangeLink(field, link, 1)
                     : richtext::ChangeLink(m_hTX, field, link, 1);
}

BOOL TXWindow::TxInsertPicture(const char* path, long position) {
  if (!m_hTX) return FALSE;
  return m_bTXObject
             ? static_cast<CTXTextControl*>(m_pTX)->InsertObjHelper(path, position, 100, 100, 768)
             : richtext::InsertObjHelper(m_hTX, path, position, 100, 100, 768);
}
