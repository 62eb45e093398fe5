#include "platform/termdisplay/painter.h"

#include <algorithm>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/progressbar.h"
#include "platform/classlib/windowview.h"
#include "platform/classlib/winstyles.h"
#include "platform/richtext/control.h"
#include "platform/termdisplay/controlpaint.h"
#include "platform/termdisplay/labels.h"
#include "platform/termdisplay/ownerrows.h"

using wndlayer::InspectWindow;
using wndlayer::Kind;
using wndlayer::WindowState;

namespace termdisplay {
namespace {

// A closed combo box is one row high whatever height its template gives its open list.
constexpr int kClosedComboPx = 20;

CellRect Intersect(const CellRect& a, const CellRect& b) {
  const int col = std::max(a.col, b.col);
  const int row = std::max(a.row, b.row);
  const int right = std::min(a.Right(), b.Right());
  const int bottom = std::min(a.Bottom(), b.Bottom());
  return CellRect{col, row, std::max(0, right - col), std::max(0, bottom - row)};
}

// The cells of a control in its parent's client area.
CellRect CellsOfControl(const WindowState& c) {
  if (c.kind == Kind::ComboBox && (c.style & 0x3) != CBS_SIMPLE) {
    const RECT closed{c.rect.left, c.rect.top, c.rect.right, c.rect.top + kClosedComboPx};
    CellRect area = CellsOf(closed);
    area.row = MiddleRow(closed);
    area.rows = 1;
    return area;
  }
  CellRect area = CellsOf(c.rect);
  // A group box's lower edge: see LowerBoxEdges.
  const bool boxed = c.kind == Kind::Button && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
  if (!boxed && c.kind != Kind::Generic && c.kind != Kind::ListBox && IsOneRow(c.rect)) {
    area.row = MiddleRow(c.rect);
    area.rows = 1;
  }
  return area;
}

bool IsMarked(const WindowState& c) {
  const UINT kind = c.style & BS_TYPEMASK;
  return c.kind == Kind::Button &&
         (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE ||
          kind == BS_AUTO3STATE || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

// The cells a button's caption needs: its brackets or its mark with the caption; 0 for a
// control that is not such a button.
int CaptionCols(const WindowState& c) {
  if (c.kind != Kind::Button) return 0;
  const UINT kind = c.style & BS_TYPEMASK;
  if (kind == BS_GROUPBOX) return 0;
  const int text = static_cast<int>(ParseLabel(c.text).text.size());
  if (text == 0) return 0;
  return text + (IsMarked(c) ? 4 : 2);
}

bool Overlaps(const CellRect& a, const CellRect& b) {
  return a.col < b.Right() && b.col < a.Right() && a.row < b.Bottom() && b.row < a.Bottom();
}

bool IsGroupBox(const WindowState& c) {
  return c.kind == Kind::Button && (c.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// Whether `outer` (of control `c`) holds `inner`: a group box within its frame, which is a
// line of its own; a pane anywhere on it.
bool Holds(const WindowState& c, const CellRect& outer, const CellRect& inner) {
  const int edge = IsGroupBox(c) ? 1 : 0;
  return outer.col + edge <= inner.col && inner.Right() <= outer.Right() - edge &&
         outer.row + edge <= inner.row && inner.Bottom() <= outer.Bottom() - edge;
}

// A group box's lower edge lies where its rectangle ends, or lower where a control it holds
// (one whose top-left corner lies in its rectangle) would be on it: just below that
// control's last row. So it is never drawn over what it holds, nor over a control close
// below it.
void LowerBoxEdges(const std::vector<const WindowState*>& controls, std::vector<CellRect>& areas) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!controls[i] || !IsGroupBox(*controls[i])) continue;
    const RECT& box = controls[i]->rect;
    int bottom = areas[i].Bottom();
    for (std::size_t j = 0; j < controls.size(); ++j) {
      if (j == i || !controls[j] || IsGroupBox(*controls[j])) continue;
      const RECT& r = controls[j]->rect;
      if (r.left >= box.left && r.left < box.right && r.top >= box.top && r.top < box.bottom)
        bottom = std::max(bottom, areas[j].Bottom() + 1);
    }
    areas[i].rows = bottom - areas[i].row;
  }
}

// The cells of a row of buttons laid out again from its left, `gap` cells between two: each
// as wide as its caption needs (never narrower than it was), moved left only as far as the
// row needs to end within `clip`. Empty when it would leave `clip` or meet another control.
std::vector<CellRect> FlowedRow(const std::vector<const WindowState*>& controls,
                                const std::vector<CellRect>& areas,
                                const std::vector<std::size_t>& row, const CellRect& clip,
                                int gap) {
  std::vector<CellRect> flowed;
  int next = areas[row.front()].col;
  for (const std::size_t j : row) {
    CellRect a = areas[j];
    a.col = std::max(a.col, next);
    a.cols = std::max(a.cols, CaptionCols(*controls[j]));
    next = a.Right() + gap;
    flowed.push_back(a);
  }
  // Past the right edge: the row moves left into free cells before it.
  const int over = flowed.back().Right() - clip.Right();
  if (over > 0)
    for (CellRect& a : flowed) a.col -= over;
  if (flowed.front().col < clip.col) return {};
  for (std::size_t k = 0; k < controls.size(); ++k) {
    if (!controls[k] || std::find(row.begin(), row.end(), k) != row.end()) continue;
    for (const CellRect& a : flowed) {
      if (!Holds(*controls[k], areas[k], a) && Overlaps(a, areas[k])) return {};
    }
  }
  return flowed;
}

// A row of one-row buttons where a caption does not fit, or where two touch, is laid out
// again (FlowedRow) with a blank between two buttons; where the row is too wide for that,
// with none, as their brackets and marks keep captions apart. The row keeps its old cells
// when neither fits.
void FlowButtonRows(const std::vector<const WindowState*>& controls, std::vector<CellRect>& areas,
                    const CellRect& clip) {
  std::vector<bool> done(controls.size(), false);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (done[i] || !controls[i] || areas[i].rows != 1 || CaptionCols(*controls[i]) == 0) continue;
    std::vector<std::size_t> row;
    for (std::size_t j = i; j < controls.size(); ++j) {
      if (!controls[j] || areas[j].rows != 1 || areas[j].row != areas[i].row) continue;
      if (CaptionCols(*controls[j]) == 0) continue;
      row.push_back(j);
      done[j] = true;
    }
    std::sort(row.begin(), row.end(),
              [&](std::size_t a, std::size_t b) { return areas[a].col < areas[b].col; });
    bool cramped = false;  // a caption cut, or two buttons without a blank between them
    for (std::size_t n = 0; n < row.size(); ++n) {
      cramped = cramped || CaptionCols(*controls[row[n]]) > areas[row[n]].cols ||
                (n > 0 && areas[row[n]].col <= areas[row[n - 1]].Right());
    }
    if (!cramped) continue;
    std::vector<CellRect> flowed = FlowedRow(controls, areas, row, clip, 1);
    if (flowed.empty()) flowed = FlowedRow(controls, areas, row, clip, 0);
    if (flowed.empty()) continue;
    for (std::size_t n = 0; n < row.size(); ++n) areas[row[n]] = flowed[n];
  }
}

// The cells an edit or a closed combo box needs to show its text whole (a combo its mark
// too), at least a few; 0 for other controls, which never give up cells.
int ShrinkableTo(const WindowState& c) {
  constexpr int kLeast = 6;
  if (c.kind == Kind::Edit && !(c.style & ES_MULTILINE))
    return std::max(kLeast, static_cast<int>(FromCp1252(c.text).size()) + 1);
  if (c.kind != Kind::ComboBox || (c.style & 0x3) == CBS_SIMPLE) return 0;
  std::string shown = c.text;
  if ((c.style & 0x3) == CBS_DROPDOWNLIST)
    shown = c.curSel >= 0 && c.curSel < static_cast<int>(c.items.size())
                ? c.items[static_cast<std::size_t>(c.curSel)].text
                : std::string();
  return std::max(kLeast, static_cast<int>(FromCp1252(shown).size()) + 3);
}

// A check box or radio button whose caption the next control on its row cuts, or touches,
// gets the room: the controls after it on that row move right, a blank before each, and where they
// would then leave `clip` (or come to the edge of the group box that holds them), the
// widest edit or combo box
// among them gives up cells its text does not need. Where that is not enough the row stays,
// and the caption is cut a blank before the next control, so that it never runs into it.
void MakeRoomForCaptions(const std::vector<const WindowState*>& controls,
                         std::vector<CellRect>& areas, const CellRect& clip) {
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!controls[i] || !IsMarked(*controls[i]) || areas[i].rows != 1) continue;
    const CellRect mark = areas[i];
    const int need = CaptionCols(*controls[i]);
    // A caption that fills its cells whole needs the blank after them free too.
    if (need < mark.cols) continue;
    std::vector<std::size_t> row;    // the controls after it on its row, left to right
    int boxEdge = clip.Right() + 1;  // the holding group box's right edge
    bool blocked = false;
    for (std::size_t j = 0; j < controls.size(); ++j) {
      if (j == i || !controls[j]) continue;
      const CellRect& o = areas[j];
      if (o.Bottom() <= mark.row || o.row > mark.row || o.Right() <= mark.Right()) continue;
      const bool box =
          controls[j]->kind == Kind::Button && (controls[j]->style & BS_TYPEMASK) == BS_GROUPBOX;
      if (box && o.col <= mark.col && o.Right() >= mark.Right()) {
        boxEdge = std::min(boxEdge, o.Right() - 1);
        continue;
      }
      // Only controls of this one row move; one reaching into other rows stays, and so
      // does the row.
      if (o.rows != 1 || o.col < mark.Right()) blocked = true;
      row.push_back(j);
    }
    if (row.empty()) continue;
    std::sort(row.begin(), row.end(),
              [&](std::size_t a, std::size_t b) { return areas[a].col < areas[b].col; });
    // The row ends a blank before the box's edge, as the rows around it do, unless it
    // reached further already.
    const int limit = std::min(clip.Right(), std::max(boxEdge - 1, areas[row.back()].Right()));
    const int firstCol = mark.col + need + 1;
    if (areas[row.front()].col >= firstCol) continue;  // GrownToCaption takes the free cells
    std::vector<CellRect> moved;
    int next = firstCol;
    for (std::size_t n = 0; n < row.size(); ++n) {
      CellRect a = areas[row[n]];
      const int gap = n == 0 ? 0 : std::min(1, a.col - areas[row[n - 1]].Right());
      a.col = std::max(a.col, next + (n == 0 ? 0 : gap));
      next = a.Right();
      moved.push_back(a);
    }
    const int over = moved.back().Right() - limit;
    if (over > 0 && !blocked) {
      // The widest that can give up the cells; those after it move back left.
      std::size_t giver = row.size();
      int most = 0;
      for (std::size_t n = 0; n < row.size(); ++n) {
        const int least = ShrinkableTo(*controls[row[n]]);
        const int spare = least > 0 ? moved[n].cols - least : 0;
        if (spare >= over && spare > most) {
          most = spare;
          giver = n;
        }
      }
      if (giver == row.size()) {
        blocked = true;
      } else {
        moved[giver].cols -= over;
        for (std::size_t n = giver + 1; n < row.size(); ++n) moved[n].col -= over;
      }
    }
    if (blocked) {
      if (areas[row.front()].col == mark.Right() && mark.cols > 5) areas[i].cols -= 1;
      continue;
    }
    for (std::size_t n = 0; n < row.size(); ++n) areas[row[n]] = moved[n];
    areas[i].cols = need;
  }
}

// A button whose caption does not fit its cells grows into the free cells beside it, to the
// right first, then to the left, keeping a blank between it and any other control on its
// rows (a group box's edge needs none), and within `clip`. Others: the area as it is.
CellRect GrownToCaption(const WindowState& c, const CellRect& area,
                        const std::vector<const WindowState*>& controls,
                        const std::vector<CellRect>& areas, const CellRect& clip) {
  const int need = CaptionCols(c) - area.cols;
  if (need <= 0) return area;
  int right = clip.Right();  // exclusive: the first cell it may not take
  int left = clip.col;       // the first cell it may take
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (!controls[i]) continue;
    const CellRect& o = areas[i];
    const WindowState& other = *controls[i];
    if (o.Bottom() <= area.row || o.row >= area.Bottom()) continue;  // other rows
    const bool holds = o.col <= area.col && o.Right() >= area.Right() && o.row <= area.row &&
                       o.Bottom() >= area.Bottom();
    const bool box = other.kind == Kind::Button && (other.style & BS_TYPEMASK) == BS_GROUPBOX;
    if (holds) {
      // Inside a group box it stays within its edges; a pane it lies on does not count.
      if (box) {
        right = std::min(right, o.Right() - 1);
        left = std::max(left, o.col + 1);
      }
      continue;
    }
    // A box's edge is a line of its own: the caption may come up to it.
    const int gap = box ? 0 : 1;
    if (o.col >= area.Right()) right = std::min(right, o.col - gap);
    if (o.Right() <= area.col) left = std::max(left, o.Right() + gap);
  }
  CellRect grown = area;
  const int toRight = std::clamp(right - area.Right(), 0, need);
  grown.cols += toRight;
  // A check box or radio button keeps its mark in line with those above and below it.
  const int toLeft = IsMarked(c) ? 0 : std::clamp(area.col - left, 0, need - toRight);
  grown.col -= toLeft;
  grown.cols += toLeft;
  return grown;
}

}  // namespace

CellRect ControlCells(HWND control) {
  const WindowState* c = InspectWindow(control);
  return c ? CellsOfControl(*c) : CellRect{};
}

int Painter::FrameCols(HWND window) {
  const WindowState* s = InspectWindow(window);
  return s ? ColsOf(s->rect.right - s->rect.left) + 2 : 2;
}

int Painter::FrameRows(HWND window) {
  const WindowState* s = InspectWindow(window);
  return s ? RowsOf(s->rect.bottom - s->rect.top) + 2 : 2;
}

PlacedWindow Painter::PaintWindow(HWND window, int col, int row) {
  PlacedWindow placed;
  placed.hwnd = window;
  const WindowState* s = InspectWindow(window);
  if (!s) return placed;
  m_focus = ::GetFocus();
  placed.frame = CellRect{col, row, FrameCols(window), FrameRows(window)};
  placed.clientCol = col + 1;
  placed.clientRow = row + 1;
  m_canvas.SetClip(placed.frame);
  m_canvas.Fill(placed.frame);
  const bool active = ::GetActiveWindow() == window;
  m_canvas.Box(placed.frame, m_box, FromCp1252(s->text), active ? kBold : kDim);
  const CellRect client{col + 1, row + 1, placed.frame.cols - 2, placed.frame.rows - 2};
  PaintChildren(window, placed.clientCol, placed.clientRow, Intersect(client, m_canvas.Clip()),
                placed);
  // Open lists of combo boxes lie over everything else, as far as the screen goes.
  const std::vector<PlacedControl> drawn = placed.controls;
  for (const PlacedControl& p : drawn) {
    const WindowState* c = InspectWindow(p.hwnd);
    if (c && c->kind == Kind::ComboBox && c->modified) PaintDropList(p.hwnd, p.cells, placed);
  }
  m_canvas.ClearClip();
  return placed;
}

void Painter::PaintChildren(HWND parent, int originCol, int originRow, const CellRect& clip,
                            PlacedWindow& placed) {
  const WindowState* p = InspectWindow(parent);
  if (!p) return;
  const std::vector<HWND> children = p->children;
  // The cells of the visible children (null: hidden), laid out again where captions would
  // be cut.
  std::vector<const WindowState*> shown;
  std::vector<CellRect> areas;
  for (const HWND h : children) {
    const WindowState* c = InspectWindow(h);
    const bool visible = c && (c->style & WS_VISIBLE);
    shown.push_back(visible ? c : nullptr);
    areas.push_back(visible ? CellsOfControl(*c).Moved(originCol, originRow) : CellRect{});
  }
  LowerBoxEdges(shown, areas);
  FlowButtonRows(shown, areas, clip);
  MakeRoomForCaptions(shown, areas, clip);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const HWND h = children[i];
    // Windows that went while an earlier one was drawn are passed over.
    const WindowState* c = InspectWindow(h);
    if (!shown[i] || !c || !(c->style & WS_VISIBLE)) continue;
    const CellRect area = GrownToCaption(*c, areas[i], shown, areas, clip);
    const CellRect visible = Intersect(area, clip);
    if (visible.cols == 0 || visible.rows == 0) continue;
    m_canvas.SetClip(visible);
    const bool isPlainParent =
        c->kind == Kind::Generic && !richtext::DocumentOf(h) && c->className != kProgressBarClass;
    if (isPlainParent) {
      placed.controls.push_back(PlacedControl{h, area});
      PaintChildren(h, area.col, area.row, visible, placed);
      continue;
    }
    PaintControl(h, area, placed);
  }
}

void Painter::PaintControl(HWND hwnd, const CellRect& area, PlacedWindow& placed) {
  const WindowState* c = InspectWindow(hwnd);
  PlacedControl record{hwnd, area};
  PaintContext pc{m_canvas, m_box, hwnd == m_focus, ::IsWindowEnabled(hwnd) != FALSE};
  switch (c->kind) {
    case Kind::Static:
      PaintStatic(pc, *c, area);
      break;
    case Kind::Button:
      if ((c->style & BS_TYPEMASK) == BS_GROUPBOX)
        PaintGroupBox(pc, *c, area);
      else
        PaintButton(pc, *c, area);
      break;
    case Kind::Edit:
      PaintEdit(pc, *c, area);
      break;
    case Kind::ComboBox:
      PaintCombo(pc, *c, area);
      break;
    case Kind::ListBox:
      record.firstRow = c->topIndex;
      PaintListRows(
          pc, *c, area, c->topIndex,
          OwnerDrawnRows(hwnd, c->topIndex, area.rows, area.cols, &m_box == &kUnicodeBox));
      break;
    case Kind::Generic:
      if (c->className == kProgressBarClass)
        PaintProgress(pc, hwnd, area);
      else
        record.firstRow = PaintRichText(pc, hwnd, area);
      break;
    case Kind::Dialog:
      break;
  }
  placed.controls.push_back(record);
}

void Painter::PaintDropList(HWND hwnd, const CellRect& closed, PlacedWindow& placed) {
  const WindowState* c = InspectWindow(hwnd);
  const int listRows = std::max(1, RowsOf(c->rect.bottom - c->rect.top) - 1);
  const int n = static_cast<int>(c->items.size());
  const int rows = std::clamp(n, 1, listRows);
  CellRect box{closed.col, closed.row + 1, closed.cols, rows + 2};
  if (box.Bottom() > m_canvas.Rows() && closed.row - rows - 2 >= 0)
    box.row = closed.row - rows - 2;  // no room below: the list opens upwards
  m_canvas.ClearClip();
  m_canvas.Fill(box);
  m_canvas.Box(box, m_box);
  const CellRect inner{box.col + 1, box.row + 1, box.cols - 2, rows};
  const int top = DropListTop(*c, rows);
  PaintContext pc{m_canvas, m_box, true, true};
  PaintListRows(pc, *c, inner, top);
  placed.controls.push_back(PlacedControl{hwnd, inner, true, top});
}

CellRect Painter::PaintBox(int cols, int rows, std::u32string_view title) {
  cols = std::min(cols, m_canvas.Cols());
  rows = std::min(rows, m_canvas.Rows());
  return PaintBoxAt((m_canvas.Cols() - cols) / 2, (m_canvas.Rows() - rows) / 2, cols, rows, title);
}

CellRect Painter::PaintBoxAt(int col, int row, int cols, int rows, std::u32string_view title) {
  cols = std::min(cols, m_canvas.Cols());
  rows = std::min(rows, m_canvas.Rows());
  const CellRect box{std::clamp(col, 0, m_canvas.Cols() - cols),
                     std::clamp(row, 0, m_canvas.Rows() - rows), cols, rows};
  m_canvas.ClearClip();
  m_canvas.Fill(box);
  m_canvas.Box(box, m_box, title, kBold);
  return CellRect{box.col + 1, box.row + 1, std::max(0, cols - 2), std::max(0, rows - 2)};
}

}  // namespace termdisplay
