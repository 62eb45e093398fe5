/*
 * Turns key presses into the messages that move carets, selections and the focus in controls.
 * Handle checks the control and picks a method by message and kind of window; that method reads
 * the control's state through InspectWindow, works out the new position and sends it with
 * SendMessage. Parents learn of changed choices and combo text through Notify. A result of true
 * means the key is used up, even when nothing moved; false leaves it to the caller. The only state
 * kept between keys is the selection anchor of EditKey.
 */
#include "platform/termdisplay/controlkeys.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/classlib/cwnd.h"
#include "platform/classlib/windowview.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "platform/termdisplay/keynames.h"

using wndlayer::InspectWindow;
using wndlayer::Kind;
using wndlayer::WindowState;

namespace termdisplay {
namespace {

void Notify(HWND control, UINT code) {
  const WindowState* s = InspectWindow(control);
  // Only child windows have a parent that expects WM_COMMAND, so a window without WS_CHILD
  // notifies nobody.
  if (!s || !(s->style & WS_CHILD)) return;
  ::SendMessage(s->parent, WM_COMMAND,
                MAKEWPARAM(static_cast<WORD>(s->id), static_cast<WORD>(code)),
                reinterpret_cast<LPARAM>(control));
}

int RowsShown(const WindowState& s) {
  const LONG height = s.rect.bottom - s.rect.top;
  // An item height of 0 counts as 1 so that the division holds, and a box lower than one item
  // still counts as one row, which the paging sums rely on.
  return std::max(1, static_cast<int>(height / static_cast<LONG>(std::max(s.itemHeight, 1u))));
}

// The index a navigation key moves a selection of n items to; -1 for another key.
int Moved(UINT key, int current, int n, int page) {
  // An empty list has no row to go to, so even a navigation key gives -1 and the callers report it
  // as not handled.
  if (n <= 0) return -1;
  switch (key) {
    case VK_UP:
      return std::max(0, current - 1);
    case VK_DOWN:
      return current < 0 ? 0 : std::min(n - 1, current + 1);
    case kVkPrior:
      // A page keeps one row in common with the last one: with a page of 8, row 10 goes up to 3 or
      // down to 17, as far as the list reaches.
      return std::max(0, current - page + 1);
    case kVkNext:
      return std::min(n - 1, std::max(current, 0) + page - 1);
    case kVkHome:
      return 0;
    case kVkEnd:
      return n - 1;
    default:
      return -1;
  }
}

// Collects the radio buttons the arrows cycle through, in the order of the parent's children. The
// result is empty when the window, its parent or its place among the children can't be found.
std::vector<HWND> RadioGroupOf(HWND button) {
  std::vector<HWND> group;
  const WindowState* s = InspectWindow(button);
  const WindowState* p = s ? InspectWindow(s->parent) : nullptr;
  if (!p) return group;
  const auto& sib = p->children;
  auto self = std::find(sib.begin(), sib.end(), button);
  if (self == sib.end()) return group;
  auto first = self;
  // Walks back to the nearest sibling with WS_GROUP, the button itself included, or to the first
  // child if none has it.
  while (first != sib.begin()) {
    const WindowState* c = InspectWindow(*first);
    if (c && (c->style & WS_GROUP)) break;
    --first;
  }
  for (auto it = first; it != sib.end(); ++it) {
    const WindowState* c = InspectWindow(*it);
    if (!c) continue;
    // The next WS_GROUP starts another group; the one at `first` opens this group and must not end
    // the loop.
    if (it != first && (c->style & WS_GROUP)) break;
    const UINT kind = c->style & BS_TYPEMASK;
    // Other controls in between are passed over without ending the group. Hidden and disabled
    // radio buttons are left out, since the caller gives the focus to what it picks here.
    if (c->kind == Kind::Button && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) &&
        (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
      group.push_back(*it);
  }
  return group;
}

// Moves a list box's selection to row `to`, scrolls it into view and tells the parent.
void SelectListRow(HWND control, int to) {
  const WindowState* s = InspectWindow(control);
  // A key that leads to the row already chosen, such as Down on the last one, must not raise
  // LBN_SELCHANGE.
  if (!s || to == s->curSel) return;
  const int page = RowsShown(*s);
  ::SendMessage(control, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
  const int top = static_cast<int>(::SendMessage(control, LB_GETTOPINDEX, 0, 0));
  if (to < top) ::SendMessage(control, LB_SETTOPINDEX, static_cast<WPARAM>(to), 0);
  // Scrolls just far enough to make the row the last one shown: row 7 with a page of 5 puts row 3
  // at the top.
  if (to >= top + page)
    ::SendMessage(control, LB_SETTOPINDEX, static_cast<WPARAM>(to - page + 1), 0);
  // The state is looked up anew after the messages, and a window that is gone by then sends no
  // notification.
  if (s = InspectWindow(control); s && (s->style & LBS_NOTIFY)) Notify(control, LBN_SELCHANGE);
}

}  // namespace

bool ControlKeys::Handle(HWND control, UINT message, WPARAM key, bool shift) {
  const WindowState* s = InspectWindow(control);
  if (!s || (s->style & WS_DISABLED)) return false;
  // Characters matter here only to combo and list boxes; for an edit the result is false, and its
  // typing is left to the caller.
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
      return EditKey(control, vk, shift);
    case Kind::ListBox:
      return ListKey(control, vk);
    case Kind::ComboBox:
      return ComboKey(control, vk, shift);
    case Kind::Button:
      return ButtonKey(control, vk);
    default:
      return false;
  }
}

bool ControlKeys::EditKey(HWND control, UINT key, bool shift) {
  const WindowState* s = InspectWindow(control);
  const std::string& text = s->text;
  const int len = static_cast<int>(text.size());
  const int start = std::clamp(std::min(s->selStart, s->selEnd), 0, len);
  const int end = std::clamp(std::max(s->selStart, s->selEnd), 0, len);
  // The anchor counts only if it belongs to this edit and still is one end of the selection.
  // Otherwise the selection was changed by something else, and its start becomes the anchor.
  if (m_anchorWindow != control || (m_anchor != start && m_anchor != end)) {
    m_anchorWindow = control;
    m_anchor = start;
  }
  // The caret is the end opposite the anchor. With 2 to 5 selected and the anchor at 5, the caret
  // is 2, and Shift+Left selects 1 to 5.
  const int caret = m_anchor == start ? end : start;
  // Searches from the character before `at`, so that a caret standing on a '\n' belongs to the
  // line which that '\n' ends.
  const auto lineStart = [&](int at) {
    const std::size_t nl =
        at > 0 ? text.rfind('\n', static_cast<std::size_t>(at - 1)) : std::string::npos;
    return nl == std::string::npos ? 0 : static_cast<int>(nl) + 1;
  };
  const auto lineEnd = [&](int at) {
    const std::size_t nl = text.find('\n', static_cast<std::size_t>(at));
    int e = nl == std::string::npos ? len : static_cast<int>(nl);
    // The line ends before its '\r': in "ab\r\ncd" the first line ends at 2, not at 3.
    if (e > 0 && e <= len && e > lineStart(at) && text[static_cast<std::size_t>(e - 1)] == '\r')
      --e;
    return e;
  };
  const bool multi = (s->style & ES_MULTILINE) != 0;
  int to = caret;
  switch (key) {
    case VK_LEFT:
      // Without Shift, Left and Right first collapse a selection to its near edge instead of
      // moving on from the caret.
      to = (!shift && start != end) ? start : std::max(0, caret - 1);
      // "\r\n" is crossed in one step, as a caret between the two would split the pair: in
      // "ab\r\ncd" Left from 4 goes to 2, and Right from 2 goes to 4.
      if (to > 0 && text[static_cast<std::size_t>(to)] == '\n' &&
          text[static_cast<std::size_t>(to - 1)] == '\r')
        --to;
      break;
    case VK_RIGHT:
      to = (!shift && start != end) ? end : std::min(len, caret + 1);
      if (to < len && to > 0 && text[static_cast<std::size_t>(to - 1)] == '\r' &&
          text[static_cast<std::size_t>(to)] == '\n')
        ++to;
      break;
    case kVkHome:
      to = multi ? lineStart(caret) : 0;
      break;
    case kVkEnd:
      to = multi ? lineEnd(caret) : len;
      break;
    case VK_UP:
    case VK_DOWN: {
      if (!multi) return false;
      // The column is taken from the caret at each press and not remembered, so a pass through a
      // short line shortens it for the lines after.
      const int column = caret - lineStart(caret);
      int target;
      if (key == VK_UP) {
        const int here = lineStart(caret);
        if (here == 0) return true;
        // here - 1 is the '\n' that ends the line above, so its line start is the start of that
        // line.
        target = lineStart(here - 1);
      } else {
        const std::size_t nl = text.find('\n', static_cast<std::size_t>(caret));
        if (nl == std::string::npos) return true;
        target = static_cast<int>(nl) + 1;
      }
      to = std::min(target + column, lineEnd(target));
      break;
    }
    case VK_DELETE:
      if (s->style & ES_READONLY) return true;
      // With nothing selected, the next character is selected first, because WM_CLEAR deletes just
      // the selection. A '\r' takes the character after it along, so that no lone '\n' stays
      // behind.
      if (start == end) {
        if (end >= len) return true;
        const int next =
            (text[static_cast<std::size_t>(end)] == '\r' && end + 1 < len) ? end + 2 : end + 1;
        ::SendMessage(control, EM_SETSEL, static_cast<WPARAM>(end), next);
      }
      ::SendMessage(control, WM_CLEAR, 0, 0);
      // The text has changed, so the next key takes its anchor from the selection as it is then.
      m_anchorWindow = nullptr;
      return true;
    default:
      return false;
  }
  if (shift) {
    ::SendMessage(control, EM_SETSEL, static_cast<WPARAM>(std::min(m_anchor, to)),
                  std::max(m_anchor, to));
  } else {
    ::SendMessage(control, EM_SETSEL, static_cast<WPARAM>(to), to);
    // A plain move leaves caret and anchor together; with Shift the anchor stays, and it alone
    // tells which end moves next, since EM_SETSEL is sent the smaller end first.
    m_anchor = to;
  }
  m_anchorWindow = control;
  return true;
}

bool ControlKeys::ListKey(HWND control, UINT key) {
  const WindowState* s = InspectWindow(control);
  const int n = static_cast<int>(s->items.size());
  const bool multi = (s->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  // Space toggles the current row only in lists with multiple selection; in others it falls
  // through to Moved, which doesn't know it.
  if (key == kVkSpace && multi && s->curSel >= 0 && s->curSel < n) {
    const bool on = !s->items[static_cast<std::size_t>(s->curSel)].selected;
    ::SendMessage(control, LB_SETSEL, on ? TRUE : FALSE, s->curSel);
    if (s->style & LBS_NOTIFY) Notify(control, LBN_SELCHANGE);
    return true;
  }
  const int to = Moved(key, s->curSel, n, RowsShown(*s));
  if (to < 0) return false;
  SelectListRow(control, to);
  return true;
}

bool ControlKeys::ComboKey(HWND control, UINT key, bool shift) {
  const WindowState* s = InspectWindow(control);
  const bool list = (s->style & 0x3) == CBS_DROPDOWNLIST;
  const int n = static_cast<int>(s->items.size());
  // Up, Down and the page keys choose an item in every style of combo box; other keys reach the
  // edit part, which a drop-down list doesn't have.
  if (!list && key != VK_UP && key != VK_DOWN && key != kVkPrior && key != kVkNext) {
    // The edit part: caret and Delete over its text.
    const std::string text = s->text;
    const int len = static_cast<int>(text.size());
    DWORD a = 0, b = 0;
    ::SendMessage(control, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a),
                  reinterpret_cast<LPARAM>(&b));
    const int start = std::clamp(static_cast<int>(std::min(a, b)), 0, len);
    const int end = std::clamp(static_cast<int>(std::max(a, b)), 0, len);
    // No anchor is kept for a combo box: the larger end is taken as the caret, and Shift holds the
    // smaller one.
    int to = end;
    switch (key) {
      case VK_LEFT:
        to = start != end && !shift ? start : std::max(0, end - 1);
        break;
      case VK_RIGHT:
        to = start != end && !shift ? end : std::min(len, end + 1);
        break;
      case kVkHome:
        to = 0;
        break;
      case kVkEnd:
        to = len;
        break;
      case VK_DELETE: {
        if (start == end && end >= len) return true;
        std::string changed = text;
        // Without a selection the character after the caret goes: "abcd" with the caret at 1
        // becomes "acd".
        changed.erase(static_cast<std::size_t>(start),
                      static_cast<std::size_t>(start == end ? 1 : end - start));
        ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SendMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(changed.c_str()));
        ::SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(start, start));
        // The parent hears of the change only once text and caret are in place, so a handler that
        // reads the box finds the new state.
        Notify(control, CBN_EDITUPDATE);
        Notify(control, CBN_EDITCHANGE);
        return true;
      }
      default:
        return false;
    }
    const int from = shift ? start : to;
    ::SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(std::min(from, to), std::max(from, to)));
    return true;
  }
  // A page is 8 items here, whatever the box shows: from item 3 the next page leads to item 10, if
  // there are that many.
  const int to = Moved(key, s->curSel, n, 8);
  if (to < 0) return false;
  if (to == s->curSel) return true;
  ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(to), 0);
  // CB_SETCURSEL sends no notification by itself, so the parent has to be told here.
  Notify(control, CBN_SELCHANGE);
  return true;
}

bool ControlKeys::ButtonKey(HWND control, UINT key) {
  const WindowState* s = InspectWindow(control);
  const UINT kind = s->style & BS_TYPEMASK;
  if (kind == BS_GROUPBOX) return false;
  if (key == kVkSpace) {
    ::SendMessage(control, BM_CLICK, 0, 0);
    return true;
  }
  const bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
  if (!radio || (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT)) return false;
  const std::vector<HWND> group = RadioGroupOf(control);
  const auto at = std::find(group.begin(), group.end(), control);
  // With no other button to go to, or when this one is itself left out of the group, the arrow is
  // used up without effect.
  if (group.size() < 2 || at == group.end()) return true;
  const std::size_t i = static_cast<std::size_t>(at - group.begin());
  const bool back = key == VK_UP || key == VK_LEFT;
  // Going back adds size - 1 instead of subtracting 1, which would wrap below zero in an unsigned
  // index: of three buttons, back from 0 is (0 + 2) % 3 = 2.
  const HWND next = group[(i + (back ? group.size() - 1 : 1)) % group.size()];
  ::SetFocus(next);
  ::SendMessage(next, BM_CLICK, 0, 0);
  return true;
}

bool ControlKeys::ComboChar(HWND control, unsigned char ch) {
  const WindowState* s = InspectWindow(control);
  if ((s->style & 0x3) == CBS_DROPDOWNLIST) {
    if (ch < 0x20) return false;
    const char key[2] = {static_cast<char>(ch), '\0'};
    // CB_FINDSTRING starts after the given item and wraps round, so pressing the same letter again
    // steps through the items that begin with it.
    const int found = static_cast<int>(::SendMessage(
        control, CB_FINDSTRING, static_cast<WPARAM>(s->curSel), reinterpret_cast<LPARAM>(key)));
    if (found < 0 || found == s->curSel) return true;
    ::SendMessage(control, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    Notify(control, CBN_SELCHANGE);
    return true;
  }
  // Typing into the edit part replaces its selection, as far as the limit.
  std::string text = s->text;
  const int len = static_cast<int>(text.size());
  DWORD a = 0, b = 0;
  ::SendMessage(control, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  int start = std::clamp(static_cast<int>(std::min(a, b)), 0, len);
  const int end = std::clamp(static_cast<int>(std::max(a, b)), 0, len);
  // Backspace removes the selection or, if there is none, the character before the caret, by
  // moving `start` back one.
  if (ch == '\b') {
    if (start == end && start > 0) --start;
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  } else if (ch >= 0x20) {
    // The selected characters make room for the new one: with a limit of 5 and 5 characters,
    // typing works if at least one is selected. A limit of 0 means none; at the limit the key is
    // swallowed.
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
  Notify(control, CBN_EDITUPDATE);
  Notify(control, CBN_EDITCHANGE);
  return true;
}

bool ControlKeys::ListChar(HWND control, unsigned char ch) {
  const WindowState* s = InspectWindow(control);
  // Space is turned down too, since ListKey uses it to toggle a row.
  if (ch <= 0x20) return false;
  const char key[2] = {static_cast<char>(ch), '\0'};
  const int found = static_cast<int>(::SendMessage(
      control, LB_FINDSTRING, static_cast<WPARAM>(s->curSel), reinterpret_cast<LPARAM>(key)));
  if (found >= 0) SelectListRow(control, found);
  return true;
}

}  // namespace termdisplay
