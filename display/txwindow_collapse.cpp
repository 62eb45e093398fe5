// Collapsing and expanding the fields of the entry window. A collapsed field keeps its text
// in the field's data and shows a blank; its link carries the "collapsed" prefix.

#include <algorithm>

#include "display/txwindow.h"
#include "display/txwindow_parts.h"
#include "platform/richtext/tx32.h"

using namespace txwindow;
using richtext::TX_FIELDDATA;

// --- collapsing and expanding ---

void TXWindow::CollapseField(int, int field, const CString& link) {
  // CollapseHidden passes the number before a kind's own field for its intro label; for a kind in
  // field 1 that is 0, which means no field and is ignored.
  if (field == 0) return;
  TxChangeLink(field, (CString(kCollapsedPrefix) + link).GetString());
  CString text;
  // The text has to be read before TX_FIELDSETTEXT overwrites it below. "Haus" is stored as "Haus
  // " with length 6, counting the added blank and the closing NUL; an empty text gets no blank and
  // has length 1.
  MyFieldGetText(field, text);
  if (!text.IsEmpty() && text[text.GetLength() - 1] != ' ') text += ' ';
  TX_FIELDDATA data;
  data.length = static_cast<DWORD>(text.GetLength() + 1);
  data.data = text.GetString();
  Tx(richtext::TX_FIELDSETDATA, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(&data));
  Tx(richtext::TX_FIELDSETTEXT, static_cast<WPARAM>(field), reinterpret_cast<LPARAM>(" "));
}

void TXWindow::ExpandField(int field, const CString& link) {
  // Drops the nine characters of the prefix, so "collapsed//descr" becomes "//descr"; the min
  // keeps the start within a link shorter than that.
  const CString newLink = link.Mid(std::min(kPrefixLength, link.GetLength()));
  CString text;
  MyFieldGetDataHelper(field, text);
  TX_FIELDDATA empty;
  // One NUL byte takes the place of the stored text, which was copied out just before.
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

// Expects the link without its prefix, because CollapseField puts one in front; callers pass the
// text that InterpretLink has already stripped.
bool TXWindow::CollapseHidden(int kind, int field, const CString& link) {
  if (!KindHidden(kind)) return false;
  CollapseField(kind, field, link);
  if (HasIntro(kind)) CollapseField(kIntro, field - 1, "//intro");
  return true;
}

int TXWindow::ChangeActiveField(int field) {
  if (field < 1 || static_cast<UINT>(field) > m_LastField) return 0;
  CString link;
  MyGetLinkLocation(field, link);
  // For a picture field the one to toggle is its neighbour with the next number.
  if (IsPictureField(link)) {
    ++field;
    MyGetLinkLocation(field, link);
  }
  if (link.IsEmpty()) return 0;
  if (link.Find(kCollapsedPrefix) != -1) {
    ExpandField(field, link);
  } else {
    CString text;
    int state = 0;
    CollapseField(InterpretLink(link, text, &state), field, link);
  }
  return 1;
}

// Walks the link fields behind the given one and leaves that field itself alone. A plain collapsed
// field is opened whatever the mask says, while an expanded one is closed only if its kind is
// hidden. Picture fields are switched too, but do not count in the result.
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
    const int kind = InterpretLink(link, text, &state);
    if (kind == kNone || kind == kReadAloud || kind == kPartOfSpeech) continue;
    if (kind == kWord || kind == kTranslation || kind == kEmpty) break;  // the next word
    switch (state) {
      case kCollapsed:
        ExpandField(f, link);
        ++changed;
        break;
      case kExpanded:
        if (CollapseHidden(kind, f, text)) ++changed;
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
