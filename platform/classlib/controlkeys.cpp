// The keyboard of the standard controls, as the platform's own controls handle a key that
// reaches them and that neither the control's object nor its class took: the caret of an
// edit (arrows, Home, End, Delete, with Shift extending the selection), the selection of
// list and combo boxes (arrows, pages, Home, End, the first letter), typing into the edit
// part of a combo box and Space on buttons. Everything is done by sending the controls their
// messages and notifying their parents as the controls do.
#include <algorithm>
#include <string>

#include "platform/classlib/cursors.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/dialogkeys.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/controlproc.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "platform/win/controlbytes.h"

namespace wndlayer {
namespace {

// Turns keys and characters into the messages a control would get from its user, then tells the
// parent, since these messages alone do not announce a change. ControlKey is the entry: it checks
// the window, then picks a handler by message and kind, and the handlers count on that check when
// they use Find's result. True means the key was taken, even if nothing moved; false leaves it to
// the caller. Positions come from the WindowState, with Moved serving both list and combo boxes.
// The row count here is at least 1, and a zero item height counts as 1.
int RowsShown(const WindowState& s) {
  const LONG height = s.rect.bottom - s.rect.top;
  return std::max(1, static_cast<int>(height / static_cast<LONG>(std::max(s.itemHeight, 1u))));
}

// The index a navigation key moves a selection of n items to; -1 for another key.
int Moved(UINT key, int current, int n, int page) {
  // An empty list answers -1 just like an unknown key, so arrows in it count as not handled.
  if (n <= 0) return -1;
  switch (key) {
    case VK_UP:
      return std::max(0, current - 1);
    case VK_DOWN:
      return current < 0 ? 0 : std::min(n - 1, current + 1);
    case VK_PRIOR:
      // A page step keeps one row of overlap: with page 5 and row 7, Page Up goes to 3 and Page
      // Down to 11, both held within the list.
      return std::max(0, current - page + 1);
    case VK_NEXT:
      return std::min(n - 1, std::max(current, 0) + page - 1);
    case VK_HOME:
      return 0;
    case VK_END:
      return n - 1;
    default:
      return -1;
  }
}

// Moves a list box's selection to row `to`, scrolls it into view and tells the parent.
void SelectListRow(HWND control, int to) {
  const WindowState* s = Find(control);
  // Staying on the same row sends no message and no notification.
  if (!s || to == s->curSel) return;
  const int page = RowsShown(*s);
  ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
  const int top = static_cast<int>(::SendMessage(control, LB_GETTOPINDEX, 0, 0));
  // Scrolls only as far as needed: with top 0 and page 5, row 7 sets the top to 3, so rows 3 to 7
  // show and the new row is last.
  if (to < top) ::SendMessage(control, LB_SETTOPINDEX, static_cast<WPARAM>(to), 0);
  if (to >= top + page)
    ::SendMessage(control, LB_SETTOPINDEX, static_cast<WPARAM>(to - page + 1), 0);
  // The state is looked up again because the messages just sent can run other code, which may have
  // destroyed the window.
  if (s = Find(control); s && (s->style & LBS_NOTIFY)) NotifyParent(control, LBN_SELCHANGE);
}

// Works out the new caret position from the text first and sends EM_SETSEL last. The text is a
// reference into the live state, so it must not be read after a message that may change it.
bool EditKey(HWND control, UINT key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const WindowState* s = Find(control);
  const std::string& text = s->text;
  const int len = static_cast<int>(text.size());
  const int start = std::clamp(std::min(s->selStart, s->selEnd), 0, len);
  const int end = std::clamp(std::max(s->selStart, s->selEnd), 0, len);
  // The end of the selection that stays put while Shift and an arrow move the other.
  int anchor = s->selAnchor;
  // An anchor that matches neither end is left over from an earlier selection, so the start takes
  // its place and the caret is the end. With selection 2 to 6 and anchor 6 the caret is 2, and
  // Shift+Right gives 3 to 6.
  if (anchor != start && anchor != end) anchor = start;
  const int caret = anchor == start ? end : start;
  // The search starts one before the position, so a caret standing on a '\n' still belongs to the
  // line it ends. In "ab\ncd" position 2 gives 0 and position 3 gives 3.
  const auto lineStart = [&](int at) {
    const std::size_t nl =
        at > 0 ? text.rfind('\n', static_cast<std::size_t>(at - 1)) : std::string::npos;
    return nl == std::string::npos ? 0 : static_cast<int>(nl) + 1;
  };
  const auto lineEnd = [&](int at) {
    const std::size_t nl = text.find('\n', static_cast<std::size_t>(at));
    int e = nl == std::string::npos ? len : static_cast<int>(nl);
    // Steps back over a '\r' so that the line ends before the whole break: in "ab\r\ncd" the first
    // line ends at 2, not 3.
    if (e > 0 && e <= len && e > lineStart(at) && text[static_cast<std::size_t>(e - 1)] == '\r')
      --e;
    return e;
  };
  const bool multi = (s->style & ES_MULTILINE) != 0;
  int to = caret;
  switch (key) {
    case VK_LEFT:
      // Without Shift, an arrow first collapses a selection to its edge on that side instead of
      // moving by one.
      to = (!shift && start != end) ? start : std::max(0, caret - 1);
      // The caret must not rest between '\r' and '\n': in "ab\r\ncd" Left from 4 would land on 3
      // and goes on to 2.
      if (to > 0 && text[static_cast<std::size_t>(to)] == '\n' &&
          text[static_cast<std::size_t>(to - 1)] == '\r')
        --to;
      break;
    case VK_RIGHT:
      to = (!shift && start != end) ? end : std::min(len, caret + 1);
      // The same pair going right: from 2 the caret would land on 3 and goes on to 4.
      if (to < len && to > 0 && text[static_cast<std::size_t>(to - 1)] == '\r' &&
          text[static_cast<std::size_t>(to)] == '\n')
        ++to;
      break;
    case VK_HOME:
      to = multi ? lineStart(caret) : 0;
      break;
    case VK_END:
      to = multi ? lineEnd(caret) : len;
      break;
    case VK_UP:
    case VK_DOWN: {
      if (!multi) return false;
      // The column is taken anew from the caret for each key, so passing through a short line
      // loses the wider column.
      const int column = caret - lineStart(caret);
      int target;
      if (key == VK_UP) {
        const int here = lineStart(caret);
        if (here == 0) return true;
        // The position before a line's start is the '\n' that ends the line above, so its line
        // start is the start of that line.
        target = lineStart(here - 1);
      } else {
        const std::size_t nl = text.find('\n', static_cast<std::size_t>(caret));
        if (nl == std::string::npos) return true;
        target = static_cast<int>(nl) + 1;
      }
      // A shorter target line caps the column: in "abcd\nxy" Down from 3 aims at 5 + 3 = 8 and
      // stops at 7.
      to = std::min(target + column, lineEnd(target));
      break;
    }
    case VK_DELETE:
      if (s->style & ES_READONLY) return true;
      if (start == end) {
        if (end >= len) return true;
        // With nothing selected, Delete selects the next character for WM_CLEAR to remove; a '\r'
        // takes the character after it along, so a line break goes in one step.
        const int next =
            (text[static_cast<std::size_t>(end)] == '\r' && end + 1 < len) ? end + 2 : end + 1;
        ::SendMessage(control, EM_SETSEL, static_cast<WPARAM>(end), next);
      }
      ::SendMessage(control, WM_CLEAR, 0, 0);
      return true;
    default:
      return false;
  }
  // Without Shift the anchor follows the caret, which leaves an empty selection there.
  if (!shift) anchor = to;
  ::SendMessage(control, EM_SETSEL, static_cast<WPARAM>(std::min(anchor, to)),
                std::max(anchor, to));
  // EM_SETSEL was given the ends in ascending order, which no longer tells which one moves, so the
  // anchor is stored for the next Shift+arrow.
  if (WindowState* again = Find(control)) again->selAnchor = anchor;
  return true;
}

bool ListKey(HWND control, UINT key) {
  const WindowState* s = Find(control);
  const int n = static_cast<int>(s->items.size());
  const bool multi = (s->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  // In a multiple-selection box Space toggles the current row; the parent is told although curSel
  // has not changed.
  if (key == VK_SPACE && multi && s->curSel >= 0 && s->curSel < n) {
    const bool on = !s->items[static_cast<std::size_t>(s->curSel)].selected;
    ::SendMessage(control, LB_SETSEL, on ? TRUE : FALSE, s->curSel);
    if (s->style & LBS_NOTIFY) NotifyParent(control, LBN_SELCHANGE);
    return true;
  }
  const int to = Moved(key, s->curSel, n, RowsShown(*s));
  if (to < 0) return false;
  SelectListRow(control, to);
  return true;
}

bool ComboKey(HWND control, UINT key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const WindowState* s = Find(control);
  // F4 opens and closes the list; while it is open, Enter closes it with the choice made
  // and Escape without.
  const bool dropped = s->modified;
  // For a combo box the modified field is the dropped state that CB_SHOWDROPDOWN sets.
  if (key == VK_F4 || (dropped && (key == VK_RETURN || key == VK_ESCAPE))) {
    DropComboList(control, key == VK_F4 && !dropped, key != VK_ESCAPE);
    return true;
  }
  // The two low style bits hold the combo box type, so they are compared as a value and not tested
  // as flags.
  const bool list = (s->style & 0x3) == CBS_DROPDOWNLIST;
  const int n = static_cast<int>(s->items.size());
  // Up, Down and the page keys choose an item in either kind of combo box; Home and End do so only
  // in a drop-down list, and otherwise move the caret.
  if (!list && key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT) {
    // The edit part: caret and Delete over its text.
    const std::string text = s->text;
    const int len = static_cast<int>(text.size());
    DWORD a = 0, b = 0;
    ::SendMessage(control, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a),
                  reinterpret_cast<LPARAM>(&b));
    // The selection is ordered and held within the text before it is used as an index.
    const int start = std::clamp(static_cast<int>(std::min(a, b)), 0, len);
    const int end = std::clamp(static_cast<int>(std::max(a, b)), 0, len);
    // The higher end serves as the caret, as no anchor is kept here: Shift+Right over 2 to 4 gives
    // 2 to 5.
    int to = end;
    switch (key) {
      case VK_LEFT:
        to = start != end && !shift ? start : std::max(0, end - 1);
        break;
      case VK_RIGHT:
        to = start != end && !shift ? end : std::min(len, end + 1);
        break;
      case VK_HOME:
        to = 0;
        break;
      case VK_END:
        to = len;
        break;
      case VK_DELETE: {
        if (start == end && end >= len) return true;
        // The order of the messages matters: deselecting the item clears the edit part on the
        // platform, so it comes before the new text, and the caret is placed last, as it is
        // limited by the length of the text then set.
        std::string changed = text;
        changed.erase(static_cast<std::size_t>(start),
                      static_cast<std::size_t>(start == end ? 1 : end - start));
        ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(changed.c_str()));
        ::SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(start, start));
        NotifyParent(control, CBN_EDITUPDATE);
        NotifyParent(control, CBN_EDITCHANGE);
        return true;
      }
      default:
        return false;
    }
    const int from = shift ? start : to;
    ::SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(std::min(from, to), std::max(from, to)));
    return true;
  }
  // A page is a fixed 8 rows here, so Page Down from 2 goes to 9 or to the last item.
  const int to = Moved(key, s->curSel, n, 8);
  if (to < 0) return false;
  if (to == s->curSel) return true;
  ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(to), 0);
  NotifyParent(control, CBN_SELCHANGE);
  return true;
}

bool ButtonKey(HWND control, UINT key) {
  const WindowState* s = Find(control);
  // A group box takes no keys, and other buttons take Space alone.
  if ((s->style & BS_TYPEMASK) == BS_GROUPBOX || key != VK_SPACE) return false;
  ::SendMessage(control, BM_CLICK, 0, 0);
  return true;
}

bool ComboChar(HWND control, unsigned char ch) {
  const WindowState* s = Find(control);
  if ((s->style & 0x3) == CBS_DROPDOWNLIST) {
    if (win::IsControlByte(ch)) return false;
    const char key[2] = {static_cast<char>(ch), '\0'};
    // The search starts after the current item, so typing the same letter again steps through the
    // items that begin with it.
    const int found = static_cast<int>(::SendMessage(
        control, CB_FINDSTRING, static_cast<WPARAM>(s->curSel), reinterpret_cast<LPARAM>(key)));
    if (found < 0 || found == s->curSel) return true;
    ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    NotifyParent(control, CBN_SELCHANGE);
    return true;
  }
  // Typing into the edit part replaces its selection, as far as the limit.
  std::string text = s->text;
  const int len = static_cast<int>(text.size());
  DWORD a = 0, b = 0;
  ::SendMessage(control, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  int start = std::clamp(static_cast<int>(std::min(a, b)), 0, len);
  const int end = std::clamp(static_cast<int>(std::max(a, b)), 0, len);
  if (ch == '\b') {
    // Backspace without a selection takes in the character to its left: in "abcd" with the caret
    // at 2 it removes position 1 and leaves "acd". At 0 there is nothing to remove.
    if (start == end && start > 0) --start;
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  } else if (ch >= 0x20) {
    // The replaced selection does not count towards the limit. With limit 5, "abcde" takes a
    // character over a selection of two but swallows it without one; a limit of 0 sets no bound.
    if (s->limit > 0 && len - (end - start) >= s->limit) return true;
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), 1,
                 static_cast<char>(ch));
    ++start;
  } else {
    return false;
  }
  ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  ::SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  ::SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(start, start));
  NotifyParent(control, CBN_EDITUPDATE);
  NotifyParent(control, CBN_EDITCHANGE);
  return true;
}

bool ListChar(HWND control, unsigned char ch) {
  const WindowState* s = Find(control);
  // Space is left out of the letter search, as ListKey uses it to toggle rows.
  if (ch <= 0x20) return false;
  const char key[2] = {static_cast<char>(ch), '\0'};
  const int found = static_cast<int>(::SendMessage(
      control, LB_FINDSTRING, static_cast<WPARAM>(s->curSel), reinterpret_cast<LPARAM>(key)));
  // A letter that matches no row still counts as handled.
  if (found >= 0) SelectListRow(control, found);
  return true;
}

}  // namespace

bool ControlKey(HWND control, UINT message, WPARAM key) {
  const WindowState* s = Find(control);
  // A dead handle or a disabled control takes no key at all.
  if (!s || (s->style & WS_DISABLED)) return false;
  if (message == WM_CHAR) {
    const auto ch = static_cast<unsigned char>(key);
    if (s->kind == Kind::ComboBox) return ComboChar(control, ch);
    if (s->kind == Kind::ListBox) return ListChar(control, ch);
    return false;
  }
  if (message != WM_KEYDOWN) return false;
  const UINT vk = static_cast<UINT>(key);
  switch (s->kind) {
    case Kind::Edit:
      return EditKey(control, vk);
    case Kind::ListBox:
      return ListKey(control, vk);
    case Kind::ComboBox:
      return ComboKey(control, vk);
    case Kind::Button:
      return ButtonKey(control, vk);
    default:
      return false;
  }
}

}  // namespace wndlayer
