// What the person sees and does: the message map, drawing the rows, the mouse, the keys and
// the context menu.
#include <string>

#include "editing/messagebox.h"
#include "editing/subjectareas/areachangecommit.h"
#include "editing/subjectareas/sgfields.h"
#include "editing/subjectareas/subjectarealistbox.h"
#include "platform/classlib/cdc.h"
#include "platform/classlib/cfont.h"
#include "platform/classlib/cmenu.h"
#include "platform/classlib/geometry.h"
#include "platform/classlib/sysmetrics.h"

namespace {

// DrawItem and OnLButtonDown both use this, so the glyphs are hit where they are drawn.
constexpr int kIndent = 20;  // pixels a level
constexpr UINT kMenuEnglish = 816;
constexpr UINT kMenuGerman = 818;

// The colour shows where an area comes from: dark red for the active dictionary, black for the
// system and blue-green for any other.
COLORREF TextColour(int dictionary) {
  if (dictionary == LEX_DICT_ACTIVE) return RGB(153, 0, 0);
  if (dictionary == LEX_DICT_SYSTEM) return RGB(0, 0, 0);
  return RGB(0, 153, 153);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSubjectAreaListBox, CListBox)
  ON_COMMAND(kSACmdAdd, &CSubjectAreaListBox::OnAdd)
  ON_COMMAND(kSACmdRemove, &CSubjectAreaListBox::OnRemove)
  ON_COMMAND(kSACmdExpand, &CSubjectAreaListBox::OnExpandCollapse)
  ON_COMMAND(kSACmdCollapse, &CSubjectAreaListBox::OnExpandCollapse)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_CHAR()
END_MESSAGE_MAP()

void CSubjectAreaListBox::OnAdd() {
  // A named object lives to the end of the function, so it is destroyed only after AddSubjectArea
  // has returned.
  const AreaChangeCommit commit(m_nHandle, m_hWnd, Message(327));
  AddSubjectArea();
}

void CSubjectAreaListBox::OnRemove() {
  const AreaChangeCommit commit(m_nHandle, m_hWnd, Message(327));
  // Codes 0 (done) and 9 (declined) need no message and fall to the default.
  switch (RemoveSubjectArea()) {
    case 1:
      ShowMessageEx(m_hWnd, Message(322), MB_OK);
      break;
    case 2:
      ShowMessageEx(m_hWnd, Message(328), MB_OK);
      break;
    case 3:
    case 4:
      ShowMessageEx(m_hWnd, Message(330), MB_OK);
      break;
    case 5:
      ShowMessageEx(m_hWnd, Message(332), MB_OK);
      break;
    default:
      break;
  }
}

// One handler serves both commands because ToggleRow goes by the state of the row; the menu greys
// the command that does not fit.
void CSubjectAreaListBox::OnExpandCollapse() { ToggleRow(GetCurSel()); }

void CSubjectAreaListBox::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item == nullptr) return;
  item->itemWidth = 200;
  item->itemHeight = static_cast<UINT>(m_nRowHeight);
}

// Draws from left to right, with x as the running position: expand glyph, check glyph, name.
void CSubjectAreaListBox::DrawItem(DRAWITEMSTRUCT* item) {
  if (item == nullptr) return;
  const auto* row = reinterpret_cast<const SARowRecord*>(item->itemData);
  CDC* dc = CDC::FromHandle(item->hDC);
  if (row == nullptr || dc == nullptr) return;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  CFont font;
  font.CreateFont(16, 0, 0, 0, FW_DONTCARE, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
  CFont* const oldFont = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(TextColour(row->record.dictionary));
  CBrush brush(selected ? GetSysColor(COLOR_INFOBK) : RGB(255, 255, 255));
  CBrush* const oldBrush = dc->SelectObject(&brush);
  const CRect rect(item->rcItem);
  // An unselected row is painted over its full width. A selected one is filled only to the right
  // of its glyphs, further down, once x is known.
  if (!selected) {
    dc->FillRect(&rect, &brush);
    if (item->itemState & ODS_FOCUS) dc->Rectangle(&rect);
  }

  CDC glyphs;
  glyphs.CreateCompatibleDC(dc);
  // The glyph is taken out of the memory context after each copy, since a bitmap must not stay
  // selected when the context is deleted.
  const auto blit = [&](CBitmap& glyph, int x) {
    CBitmap* const old = glyphs.SelectObject(&glyph);
    dc->BitBlt(x, rect.top, m_nGlyphWidth, m_nGlyphHeight, &glyphs, 0, 0, SRCCOPY);
    glyphs.SelectObject(old);
  };
  int x = rect.left + row->level * kIndent;
  // Children are tested first, so a row without any gets glyph 1 whatever its expanded flag says;
  // otherwise 0 is open and 2 closed.
  blit(m_Glyphs[!row->hasChildren ? 1 : row->expanded ? 0 : 2], x);
  x += m_nGlyphWidth;
  // The root has no check glyph, so its name starts one glyph width further left.
  if (item->itemID != 0) {
    blit(m_Glyphs[row->record.mark ? 3 : 4], x);
    x += m_nGlyphWidth;
  }
  if (selected) {
    const CRect rest(x, rect.top, rect.right, rect.bottom);
    dc->FillRect(&rest, &brush);
  }
  const std::string name = RowName(*row);
  dc->TextOut(x, rect.top, name.c_str(), static_cast<int>(name.size()));
  // The old brush and font go back before the local ones are destroyed, because GDI objects must
  // not be deleted while selected.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldFont);
}

void CSubjectAreaListBox::OnLButtonDown(UINT flags, POINT point) {
  CListBox::OnLButtonDown(flags, point);  // selects the row under the pointer
  const int index = GetCurSel();
  const SARowRecord* row = RowAt(index);
  // The height check protects the division below.
  if (row == nullptr || m_nRowHeight <= 0) return;
  // Only a press on the selected row itself counts.
  if (point.y < 0 || GetTopIndex() + point.y / m_nRowHeight != index) return;
  // With level 2 and a glyph 16 pixels wide, the expand glyph covers x 40 to 55 and the check
  // glyph 56 to 71. A press on the expand column of a row without children does nothing.
  const int glyphStart = row->level * kIndent;
  if (row->hasChildren && point.x >= glyphStart && point.x < glyphStart + m_nGlyphWidth)
    ToggleRow(index);
  else if (point.x >= glyphStart + m_nGlyphWidth && point.x < glyphStart + 2 * m_nGlyphWidth)
    MarkRow(index, !row->record.mark, true);
}

void CSubjectAreaListBox::OnRButtonUp(UINT flags, POINT point) {
  CListBox::OnRButtonUp(flags, point);
  if (m_nMode != 2) return;
  // The row under the pointer becomes the selection, as a left press there would make it
  // (without flipping what the press would flip on a glyph).
  const LPARAM at = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
  DefWindowProc(WM_LBUTTONDOWN, MK_LBUTTON, at);
  // The matching release ends the mouse tracking that the press started in the list box.
  DefWindowProc(WM_LBUTTONUP, 0, at);
  CMenu menu;
  if (!menu.LoadMenu(m_nLanguage ? kMenuEnglish : kMenuGerman)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (popup == nullptr) return;
  const int index = GetCurSel();
  const SARowRecord* row = RowAt(index);
  const auto enable = [&](UINT command, bool on) {
    popup->EnableMenuItem(command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  };
  enable(kSACmdAdd, true);
  // The root is excluded here as in RemoveSubjectArea, which answers it with code 2.
  enable(kSACmdRemove, row != nullptr && index != 0);
  enable(kSACmdExpand, row != nullptr && row->hasChildren && !row->expanded);
  enable(kSACmdCollapse, row != nullptr && row->expanded);
  // TrackPopupMenu expects screen coordinates while the mouse message gives client ones. The
  // chosen command comes back to this window through the message map.
  CPoint screen(point);
  ClientToScreen(&screen);
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x + 1, screen.y + 1, this);
}

// Plus and minus both toggle the selected row. Space marks that row alone, whereas a press on the
// check glyph also reaches its ancestors or descendants. These keys are not passed on to the list
// box.
void CSubjectAreaListBox::OnChar(UINT ch, UINT repeat, UINT flags) {
  const int index = GetCurSel();
  const SARowRecord* row = RowAt(index);
  if (row != nullptr && (ch == '+' || ch == '-')) {
    ToggleRow(index);
  } else if (row != nullptr && ch == ' ') {
    MarkRow(index, !row->record.mark, false);
  } else {
    CListBox::OnChar(ch, repeat, flags);
  }
}
