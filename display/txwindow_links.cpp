// The entry window's link vocabulary (what kind of piece a field's link names, and whether
// it is collapsed) and the display mask: which kinds are hidden, and which have an intro
// label in front of them. The display pass and the toggling both ask here.

#include "display/txwindow.h"
#include "display/txwindow_parts.h"

using namespace txwindow;

namespace {

constexpr unsigned kMaskableKinds = 0x403F;  // 1, 2, 4, 8, 16, 32 and 16384
constexpr unsigned kAllMaskableHidden = 16447;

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

// The mask knows the user's and the added term databases as term databases.
unsigned MaskBitOf(int kind) {
  if (kind == TXWindow::kTermDbNameUser || kind == TXWindow::kTermDbNameAdded)
    return TXWindow::kTermDbName;
  return static_cast<unsigned>(kind);
}

}  // namespace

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
  if (link.Find(kCollapsedPrefix) != -1) {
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
  const CString text = link.Find(kCollapsedPrefix) != -1 ? link.Mid(kPrefixLength) : link;
  return text.GetLength() > 2 && text[2] == 'G' ? TRUE : FALSE;
}

// --- display mask ---

void TXWindow::SetPreferredDisplay(long shown) {
  m_HiddenKinds = ~static_cast<unsigned>(shown) & kMaskableKinds;
}

int TXWindow::AllFieldsHidden() { return m_HiddenKinds == kAllMaskableHidden ? 1 : 0; }

bool TXWindow::KindHidden(int kind) const { return (MaskBitOf(kind) & m_HiddenKinds) != 0; }

bool TXWindow::HasIntro(int kind) const { return (MaskBitOf(kind) & m_IntroKinds) != 0; }
