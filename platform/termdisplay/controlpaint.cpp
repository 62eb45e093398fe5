/*
 * Draws controls as characters and attributes on the canvas of a PaintContext, inside the cell
 * rectangle the caller gives. Most painters work from a WindowState; PaintProgress and
 * PaintRichText take a window handle and ask the control itself. Captions pass through ParseLabel
 * and PutLabel, which keep the access key underlined, while the field painters convert text from
 * code page 1252 and place selection and cursor by character offset. Base supplies the dim look of
 * disabled controls, and the focus shows as reversed cells, a cursor or both. DropListTop works
 * out a first row of the kind PaintListRows takes as `top`.
 */
#include "platform/termdisplay/controlpaint.h"

#include <algorithm>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/progressbar.h"
#include "platform/classlib/windowview.h"
#include "platform/classlib/winstyles.h"
#include "platform/richtext/control.h"
#include "platform/richtext/document.h"
#include "platform/richtext/layout.h"
#include "platform/richtext/linebreaks.h"
#include "platform/termdisplay/labels.h"
#include "platform/win/codepage.h"

using wndlayer::Kind;
using wndlayer::WindowState;

namespace termdisplay {
namespace {

unsigned Base(const PaintContext& pc) { return pc.enabled ? kPlain : kDim; }

// Climbs the parents to the first window without WS_CHILD; null if the chain ends before one is
// found.
HWND TopLevelOf(HWND h) {
  for (const WindowState* s = wndlayer::InspectWindow(h); s; s = wndlayer::InspectWindow(s->parent))
    if (!(s->style & WS_CHILD)) return s->hwnd;
  return nullptr;
}

// A caption at (col, row), at most maxCols wide, its access key underlined.
int PutLabel(const PaintContext& pc, int col, int row, const Label& label, unsigned attr,
             int maxCols) {
  const int n = pc.canvas.Text(col, row, label.text, attr, maxCols);
  // The key's index is checked against the count Text returned, so a caption that was cut short
  // gets no underline beyond its end.
  if (label.mnemonic >= 0 && label.mnemonic < n)
    pc.canvas.AddAttr(col + label.mnemonic, row, 1, kUnderline);
  return n;
}

// Lines of a caption broken at blanks to fit `width`; a line break in the text breaks too.
std::vector<std::pair<std::size_t, std::size_t>> WrapLines(const std::u32string& text, int width) {
  // The lines are offsets into the text, not copies, so that PaintStatic can tell which line holds
  // the access key.
  std::vector<std::pair<std::size_t, std::size_t>> lines;  // start, length
  const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
  std::size_t start = 0;
  // `<=` lets an empty text give one empty line, and a text that ends in '\n' an empty last one.
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::size_t lineEnd = end;
    if (lineEnd > start && text[lineEnd - 1] == U'\r') --lineEnd;
    std::size_t from = start;
    while (lineEnd - from > w) {
      // The search includes the character just past the width, so a line may fill it exactly: "one
      // two three" at width 7 breaks at the blank at 7 into "one two" and "three". A word longer
      // than the width is cut at the width.
      std::size_t cut = text.rfind(U' ', from + w);
      if (cut == std::u32string::npos || cut <= from) cut = from + w;
      lines.emplace_back(from, cut - from);
      // The blanks at the break belong to neither line, so the next one starts with a word.
      from = cut;
      while (from < lineEnd && text[from] == U' ') ++from;
    }
    lines.emplace_back(from, lineEnd - from);
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

std::string ComboText(const WindowState& s) {
  // The low two bits hold the combo's type. A drop-down list has no edit part, so its text is that
  // of the chosen item, or empty without a valid choice.
  if ((s.style & 0x3) != CBS_DROPDOWNLIST) return s.text;
  if (s.curSel < 0 || s.curSel >= static_cast<int>(s.items.size())) return {};
  return s.items[static_cast<std::size_t>(s.curSel)].text;
}

}  // namespace

void PaintStatic(const PaintContext& pc, const WindowState& s, const CellRect& area) {
  // The low five bits hold one type number, not separate flags, so it is compared as a whole.
  const UINT type = s.style & 0x1F;
  if (type == SS_BLACKFRAME || type == SS_ETCHEDFRAME) {
    pc.canvas.Box(area, pc.box, {}, Base(pc));
    return;
  }
  if (type == SS_ICON || type == SS_BITMAP || type == SS_OWNERDRAW ||
      (type >= SS_BLACKRECT && type <= SS_WHITERECT))
    return;
  // With SS_NOPREFIX an '&' is plain text and marks no access key.
  const Label label = ParseLabel(s.text, !(s.style & SS_NOPREFIX));
  const auto lines = WrapLines(label.text, area.cols);
  // Lines that don't fit the area's height are dropped.
  for (int i = 0; i < area.rows && i < static_cast<int>(lines.size()); ++i) {
    const auto [start, length] = lines[static_cast<std::size_t>(i)];
    const std::u32string line = label.text.substr(start, length);
    int col = area.col;
    const int n = std::min(static_cast<int>(line.size()), area.cols);
    // An odd blank goes to the right: 5 characters in 10 cells start at cell 2.
    if (type == SS_CENTER) col += (area.cols - n) / 2;
    if (type == SS_RIGHT) col += area.cols - n;
    Label part{line, -1};
    // The key's index counts from the start of the whole caption and has to be made relative to
    // the line: index 9 in a line that starts at 8 becomes 1.
    if (label.mnemonic >= static_cast<int>(start) &&
        label.mnemonic < static_cast<int>(start + length))
      part.mnemonic = label.mnemonic - static_cast<int>(start);
    PutLabel(pc, col, area.row + i, part, Base(pc), area.cols);
  }
}

void PaintGroupBox(const PaintContext& pc, const WindowState& s, const CellRect& area) {
  const Label label = ParseLabel(s.text);
  pc.canvas.Box(area, pc.box, label.text, Base(pc));
  // The title's first character is taken to stand two cells in from the left edge, which has to
  // agree with where Box writes it. The bound keeps the underline off the right end of the frame:
  // at 20 columns the last index underlined is 14, in cell 16.
  if (label.mnemonic >= 0 && label.mnemonic < area.cols - 5)
    pc.canvas.AddAttr(area.col + 2 + label.mnemonic, area.row, 1, kUnderline);
}

void PaintButton(const PaintContext& pc, const WindowState& s, const CellRect& area) {
  const UINT kind = s.style & BS_TYPEMASK;
  const Label label = ParseLabel(s.text);
  // With an even number of rows the upper of the two middle ones is used: 2 rows give the first, 3
  // the second.
  const int row = area.row + (area.rows - 1) / 2;
  const unsigned base = Base(pc);
  const unsigned focus = pc.focused ? kReverse : kPlain;
  // Stays empty for kinds other than check boxes and radio buttons, which sends them on to the
  // push button code below.
  std::u32string mark;
  switch (kind) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      mark = s.check == BST_CHECKED ? U"[x]" : s.check == BST_INDETERMINATE ? U"[-]" : U"[ ]";
      break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      mark = s.check == BST_CHECKED ? U"(*)" : U"( )";
      break;
    default:
      break;
  }
  if (!mark.empty()) {
    int col = area.col;
    if (s.style & BS_LEFTTEXT) {
      // Three cells for the mark and one blank before it. The mark's place comes from the width
      // and not from the caption, so marks line up: at 20 columns they take cells 17 to 19.
      const int width = std::max(0, area.cols - 4);
      const int n = PutLabel(pc, col, row, label, base | focus, width);
      pc.canvas.Text(col + std::max(n, width) + 1, row, mark, base);
      return;
    }
    // Only the caption is reversed for the focus; the mark keeps the base attribute.
    col += pc.canvas.Text(col, row, mark, base);
    pc.canvas.Put(col++, row, U' ', base);
    PutLabel(pc, col, row, label, base | focus, area.Right() - col);
    return;
  }
  // An owner-drawn button too narrow for brackets shows as much of its caption as fits,
  // a blank after it to keep it apart from the next one.
  if (kind == BS_OWNERDRAW && area.cols < static_cast<int>(label.text.size()) + 2) {
    // There are no brackets to set this button off, so its caption is bold while another control
    // has the focus.
    const unsigned attr = base | (pc.focused ? kReverse : kBold);
    const int width = std::max(1, area.cols - 1);
    pc.canvas.Fill(CellRect{area.col, row, width, 1}, U' ', attr);
    PutLabel(pc, area.col, row, label, attr, width);
    return;
  }
  // Push buttons, the one Enter presses now in angle brackets (the focused one, else the
  // default); owner-drawn ones show their caption.
  const bool isDefault = ButtonEnterPresses(TopLevelOf(s.hwnd)).button == s.hwnd;
  const std::u32string open = isDefault ? U"<" : U"[";
  const std::u32string close = isDefault ? U">" : U"]";
  const int inner = std::max(0, area.cols - 2);
  const int n = std::min(static_cast<int>(label.text.size()), inner);
  // Centres the caption between the brackets: 4 characters in 12 cells leave 10 inside, a pad of
  // 3, and start at cell 4.
  const int pad = (inner - n) / 2;
  const unsigned attr = base | focus | (isDefault ? kBold : kPlain);
  // The whole row is filled first, so the blanks beside the caption carry the same attribute as
  // the brackets and the button reads as one block.
  pc.canvas.Fill(CellRect{area.col, row, area.cols, 1}, U' ', attr);
  pc.canvas.Text(area.col, row, open, attr);
  PutLabel(pc, area.col + 1 + pad, row, label, attr, inner);
  pc.canvas.Text(area.Right() - 1, row, close, attr);
}

void PaintEdit(const PaintContext& pc, const WindowState& s, const CellRect& area) {
  const unsigned base = Base(pc) | kUnderline;
  pc.canvas.Fill(area, U' ', base);
  std::u32string text = FromCp1252(s.text);
  // One star for each character, so the selection offsets still fit the text.
  if (s.style & ES_PASSWORD) text.assign(text.size(), U'*');
  const int len = static_cast<int>(text.size());
  // The selection's ends may come in either order and may lie past the text; sorted and clamped,
  // they can be used as offsets below.
  const int selStart = std::clamp(std::min(s.selStart, s.selEnd), 0, len);
  const int selEnd = std::clamp(std::max(s.selStart, s.selEnd), 0, len);
  // The cursor goes to the larger end of the selection, and scrolling follows that end.
  const int caret = selEnd;
  // An edit without the focus hides its selection unless ES_NOHIDESEL is set.
  const bool showSel = pc.focused || (s.style & ES_NOHIDESEL);
  // Lines: a single-line edit has one; a multi-line one breaks at "\r\n" and '\n'.
  struct Line {
    int start, length;
  };
  std::vector<Line> lines;
  if (s.style & ES_MULTILINE) {
    int start = 0;
    // Running to `len` itself closes the last line, even an empty one after a final '\n', where
    // the caret may stand. "ab\r\ncd" gives the lines (0, 2) and (4, 2).
    for (int i = 0; i <= len; ++i) {
      if (i == len || text[static_cast<std::size_t>(i)] == U'\n') {
        int end = i;
        if (end > start && text[static_cast<std::size_t>(end - 1)] == U'\r') --end;
        lines.push_back(Line{start, end - start});
        start = i + 1;
      }
    }
  } else {
    lines.push_back(Line{0, len});
  }
  // Ends as the last line that starts at or before the caret. There is at least one line, so the
  // index holds for empty text too.
  int caretLine = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (caret >= lines[i].start) caretLine = static_cast<int>(i);
  // Scrolled so that the caret is in view.
  const int firstLine = std::max(0, caretLine - area.rows + 1);
  const int caretCol = caret - lines[static_cast<std::size_t>(caretLine)].start;
  // No scroll position is kept; it follows from the caret at each paint. With 10 columns and the
  // caret at column 14, all lines start at column 5 and the caret stands in the last cell.
  const int firstCol = std::max(0, caretCol - area.cols + 1);
  for (int r = 0; r < area.rows; ++r) {
    const int li = firstLine + r;
    if (li >= static_cast<int>(lines.size())) break;
    const Line& line = lines[static_cast<std::size_t>(li)];
    for (int c = 0; c < area.cols; ++c) {
      const int at = line.start + firstCol + c;
      // The rest of a short line keeps the underlined blanks filled in at the start.
      if (firstCol + c >= line.length) break;
      const bool selected = showSel && at >= selStart && at < selEnd;
      pc.canvas.Put(area.col + c, area.row + r, text[static_cast<std::size_t>(at)],
                    base | (selected ? kReverse : kPlain));
    }
  }
  if (pc.focused)
    pc.canvas.SetCursor(area.col + caretCol - firstCol, area.row + caretLine - firstLine);
}

void PaintCombo(const PaintContext& pc, const WindowState& s, const CellRect& area) {
  const unsigned base = Base(pc);
  const bool list = (s.style & 0x3) == CBS_DROPDOWNLIST;
  // The last three cells are set aside for the arrow mark. Only the first row of the area is
  // drawn.
  const int width = std::max(1, area.cols - 3);
  const CellRect field{area.col, area.row, width, 1};
  pc.canvas.Fill(field, U' ', base | kUnderline);
  const std::u32string text = FromCp1252(ComboText(s));
  const unsigned textAttr = base | kUnderline | (pc.focused && list ? kReverse : kPlain);
  // A focused box without text (a list without a choice, an empty editable box) shows its
  // whole field reversed: else nothing, or only the caret, would tell where the focus is.
  if (text.empty() && pc.focused) pc.canvas.Fill(field, U' ', textAttr | kReverse);
  pc.canvas.Text(area.Right() - 3, area.row, s.modified ? U"[^]" : U"[v]", base);
  // Without a caret to keep in view, the text is shown from its start and cut at the field's
  // width.
  if (list || !pc.focused) {
    pc.canvas.Text(area.col, area.row, text, textAttr, width);
    return;
  }
  // The field of a focused editable box shows its chosen text reversed and the caret, as an
  // edit does: Tab chooses the whole text, so the focus shows where it went.
  const int len = static_cast<int>(text.size());
  const int selStart = std::clamp(std::min(s.selStart, s.selEnd), 0, len);
  const int selEnd = std::clamp(std::max(s.selStart, s.selEnd), 0, len);
  // Scrolls sideways as PaintEdit does: with a width of 10 and the caret at 12, the text starts at
  // 3 and the cursor is in the field's last cell.
  const int firstCol = std::max(0, selEnd - width + 1);
  for (int c = 0; c < width && firstCol + c < len; ++c) {
    const int at = firstCol + c;
    pc.canvas.Put(area.col + c, area.row, text[static_cast<std::size_t>(at)],
                  textAttr | (at >= selStart && at < selEnd ? kReverse : kPlain));
  }
  pc.canvas.SetCursor(area.col + selEnd - firstCol, area.row);
}

int DropListTop(const WindowState& s, int rows) {
  const int n = static_cast<int>(s.items.size());
  // A choice within the first `rows` items, or none at all (-1), needs no scrolling.
  if (n <= rows || s.curSel < rows) return 0;
  // Puts the choice on the last row: with 20 items and 8 rows, item 10 gives a top of 3 and item
  // 19 gives 12, the furthest the list can scroll.
  return std::clamp(s.curSel - rows + 1, 0, n - rows);
}

void PaintListRows(const PaintContext& pc, const WindowState& s, const CellRect& area, int top,
                   const std::vector<std::u32string>& drawn) {
  const unsigned base = Base(pc);
  pc.canvas.Fill(area, U' ', base);
  const int n = static_cast<int>(s.items.size());
  // Style bits mean different things for each window class, so the LBS_ flags are tested only on a
  // real list box.
  const bool multi = s.kind == Kind::ListBox && (s.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
  const bool scrolls = n > area.rows;
  // A list longer than the area gives up its last column to the scroll marks.
  const int width = scrolls ? area.cols - 1 : area.cols;
  for (int r = 0; r < area.rows; ++r) {
    const int i = top + r;
    if (i < 0 || i >= n) break;
    const wndlayer::ListItem& item = s.items[static_cast<std::size_t>(i)];
    // With multiple selection each item has its own flag, and curSel is just the row the keys act
    // on, which gets the underline below.
    const bool selected = multi ? item.selected : i == s.curSel;
    unsigned attr = base;
    // A list box without the focus shows its choice in bold only; a combo's list always shows it
    // reversed.
    if (selected) attr |= (pc.focused || s.kind == Kind::ComboBox) ? kReverse : kBold;
    if (selected) pc.canvas.Fill(CellRect{area.col, area.row + r, width, 1}, U' ', attr);
    // `drawn` is indexed by row and not by item: its first entry belongs to item `top`, so it must
    // be made for the same `top`. Rows beyond its end show the item's own text.
    const bool owned = static_cast<std::size_t>(r) < drawn.size();
    pc.canvas.Text(area.col, area.row + r,
                   owned ? drawn[static_cast<std::size_t>(r)] : FromCp1252(item.text), attr, width);
    if (multi && pc.focused && i == s.curSel)
      pc.canvas.AddAttr(area.col, area.row + r, width, kUnderline);
  }
  if (scrolls) {
    const int right = area.Right() - 1;
    for (int r = 0; r < area.rows; ++r) pc.canvas.Put(right, area.row + r, U' ', base);
    if (top > 0) pc.canvas.Put(right, area.row, U'^', base);
    // Written after the '^', so in a list one row high with more items on both sides the 'v' is
    // what stays.
    if (top + area.rows < n) pc.canvas.Put(right, area.Bottom() - 1, U'v', base);
  }
}

void PaintProgress(const PaintContext& pc, HWND hwnd, const CellRect& area) {
  // PBM_GETRANGE returns the low limit for TRUE and the high one for FALSE.
  const auto low = static_cast<int>(::SendMessage(hwnd, PBM_GETRANGE, TRUE, 0));
  const auto high = static_cast<int>(::SendMessage(hwnd, PBM_GETRANGE, FALSE, 0));
  const auto pos = static_cast<int>(::SendMessage(hwnd, PBM_GETPOS, 0, 0));
  // A range that is empty or reversed counts as 1, which keeps the division below from failing.
  const int span = std::max(1, high - low);
  // Multiplied before it is divided, or all but the full range would round to 0: 150 in a range of
  // 100 to 300 is 50 * 100 / 200 = 25.
  const int percent = std::clamp((pos - low) * 100 / span, 0, 100);
  const std::u32string number = FromCp1252(" " + std::to_string(percent) + "%");
  const int row = area.row + (area.rows - 1) / 2;
  // The bar gets what the number and the two brackets leave. At 25 percent in 20 columns " 25%"
  // takes 4 cells, the bar 14, and 14 * 25 / 100 = 3 of them are filled.
  const int bar = std::max(0, area.cols - static_cast<int>(number.size()) - 2);
  const int filled = bar * percent / 100;
  pc.canvas.Put(area.col, row, U'[', Base(pc));
  for (int i = 0; i < bar; ++i)
    pc.canvas.Put(area.col + 1 + i, row, i < filled ? U'#' : U'.', Base(pc));
  pc.canvas.Put(area.col + 1 + bar, row, U']', Base(pc));
  pc.canvas.Text(area.col + 2 + bar, row, number, Base(pc));
}

int PaintRichText(const PaintContext& pc, HWND hwnd, const CellRect& area) {
  const richtext::Document* doc = richtext::DocumentOf(hwnd);
  const richtext::ViewSettings* view = richtext::SettingsOf(hwnd);
  // Cleared before the document is checked, so a control without one shows an empty area.
  pc.canvas.Fill(area, U' ', Base(pc));
  if (doc == nullptr) return 0;
  // A character a cell: the lines break at the area's width, never under what is beside it.
  richtext::SetShownColumns(hwnd, area.cols);
  // Has to be read after SetShownColumns, as the line breaks depend on the column count.
  const std::vector<richtext::Line> lines = richtext::LinesOf(hwnd);
  // The scroll position is kept in twips and is divided down to a whole line.
  const int first = view ? view->verticalScroll / richtext::kLineHeightTwips : 0;
  const std::string& text = doc->Text();
  const int selStart = doc->SelStart();
  const int selEnd = doc->SelEnd();
  const auto& fields = doc->Fields();
  // Moves only forward as the offsets grow, so fields are looked up without a new search for each
  // character. This relies on Fields being in the order of the text.
  std::size_t nextField = 0;
  for (int r = 0; r < area.rows; ++r) {
    const int index = first + r;
    if (index < 0 || index >= static_cast<int>(lines.size())) break;
    const richtext::Line& line = lines[static_cast<std::size_t>(index)];
    const int row = area.row + r;
    int col = area.col + line.indent;
    for (int at = line.start; at < line.end; ++at) {
      const char32_t ch = static_cast<char32_t>(
          win::Cp1252ToUnicode(static_cast<unsigned char>(text[static_cast<std::size_t>(at)])));
      // A character's width is asked for rather than taken as 1, and `col` advances by it, so
      // columns and text offsets can drift apart.
      const int width = richtext::CellWidth(ch);
      // The blanks a line breaks at take no room: they are not drawn past its edge.
      if (col + width > area.Right()) break;
      while (nextField < fields.size() && fields[nextField].end <= at) ++nextField;
      unsigned attr = Base(pc);
      const richtext::CharFormat& format = doc->FormatAt(at);
      if (format.bold) attr |= kBold;
      if (format.underline) attr |= kUnderline;
      // Fields whose end is at or before `at` were passed above, so a start at or before it means
      // the character lies in this field.
      if (nextField < fields.size() && fields[nextField].start <= at) attr |= kUnderline;
      // The selection (the current field) shows whether the control has the focus or not.
      if (at >= selStart && at < selEnd) attr |= kReverse;
      pc.canvas.Put(col, row, ch, attr);
      col += width;
    }
  }
  // With a selection, the reversed text shows the place and no cursor is set.
  if (pc.focused && selStart == selEnd && !lines.empty()) {
    const int index = richtext::LineOf(lines, selEnd);
    const richtext::Line& line = lines[static_cast<std::size_t>(index)];
    // The caret may be scrolled out of the area, above or below, so the row is checked before the
    // cursor is set.
    const int row = area.row + index - first;
    const int col = area.col + line.indent + richtext::ColumnOf(*doc, line, selEnd);
    // A caret in the blanks past a line's edge stands at its last cell.
    if (row >= area.row && row < area.Bottom() && area.cols > 0)
      pc.canvas.SetCursor(std::min(col, area.Right() - 1), row);
  }
  // Tells the caller which line the top row shows.
  return first;
}

}  // namespace termdisplay
