// The dialog manager's keyboard (dialogkeys.h): Tab order, Enter and Escape, the arrows in
// a group of radio buttons and access keys. The controls' own keys (caret, list selection,
// Space on a button) are their window procedures' business.
#include "platform/classlib/dialogkeys.h"

#include <algorithm>
#include <vector>

#include "platform/classlib/cursors.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/radiogroup.h"
#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "platform/win/charcase.h"

using wndlayer::Find;
using wndlayer::Kind;
using wndlayer::WindowState;

namespace {

bool IsWithin(HWND ancestor, HWND hwnd) {
  for (const WindowState* s = Find(hwnd); s; s = (s->style & WS_CHILD) ? Find(s->parent) : nullptr)
    if (s->hwnd == ancestor) return true;
  return false;
}

// The control of `dialog` that holds `h` (h itself for the dialog's own control).
HWND ChildOf(HWND dialog, HWND h) {
  for (const WindowState* s = Find(h); s && (s->style & WS_CHILD); s = Find(s->parent))
    if (s->parent == dialog) return s->hwnd;
  return nullptr;
}

bool Usable(const WindowState* c) {
  return c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED);
}

bool IsRadio(const WindowState* c) { return wndlayer::IsRadioButton(c); }

bool IsGroupBox(const WindowState* c) {
  return c && c->kind == Kind::Button && (c->style & BS_TYPEMASK) == BS_GROUPBOX;
}

// The controls of the group that children[i] is in.
std::pair<std::size_t, std::size_t> GroupAround(const std::vector<HWND>& children, std::size_t i) {
  const std::size_t first = wndlayer::GroupStart(children, i);
  return {first, wndlayer::GroupEnd(children, first)};
}

// The usable checked radio button of the group [first, end); null when none is.
HWND CheckedRadioIn(const std::vector<HWND>& children, std::pair<std::size_t, std::size_t> group) {
  for (std::size_t j = group.first; j < group.second; ++j) {
    const WindowState* r = Find(children[j]);
    if (IsRadio(r) && Usable(r) && r->check == BST_CHECKED) return r->hwnd;
  }
  return nullptr;
}

// A group of radio buttons is entered at its checked button (the one reached when none is).
HWND CheckedRadioOf(const std::vector<HWND>& children, std::size_t i) {
  const HWND checked = CheckedRadioIn(children, GroupAround(children, i));
  return checked ? checked : children[i];
}

bool HasRadioTabStop(const std::vector<HWND>& children, std::pair<std::size_t, std::size_t> group) {
  for (std::size_t j = group.first; j < group.second; ++j) {
    const WindowState* r = Find(children[j]);
    if (IsRadio(r) && Usable(r) && (r->style & WS_TABSTOP)) return true;
  }
  return false;
}

// The tab stop after (back: before) `from` among `children`, round the end; from the start
// (back: the end) when `from` is none of them. A group of radio buttons is one stop when one
// of its buttons is a tab stop: its checked button, where that stands, so that the walk
// never turns back into a group it has left; with none checked, the first tab stop of it
// the walk meets. A focus in the group leaves it.
HWND TabStopAfter(const std::vector<HWND>& children, HWND from, bool back) {
  const std::size_t n = children.size();
  const auto at = std::find(children.begin(), children.end(), from);
  const std::size_t fromIndex = static_cast<std::size_t>(at - children.begin());
  const bool fromRadio = at != children.end() && IsRadio(Find(from));
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t i =
        at == children.end() ? (back ? n - k : k - 1) : (fromIndex + (back ? n - k : k)) % n;
    const WindowState* c = Find(children[i]);
    if (!Usable(c)) continue;
    if (!IsRadio(c)) {
      if (c->style & WS_TABSTOP) return children[i];
      continue;
    }
    const auto group = GroupAround(children, i);
    if (fromRadio && GroupAround(children, fromIndex) == group) continue;
    if (const HWND checked = CheckedRadioIn(children, group)) {
      if (checked == children[i] && HasRadioTabStop(children, group)) return checked;
      continue;
    }
    if (c->style & WS_TABSTOP) return children[i];
  }
  return nullptr;
}

// The focus as the keyboard moves it: an edit reached so has its whole text chosen.
void FocusByKeyboard(HWND control) {
  ::SetFocus(control);
  if (const WindowState* c = Find(control)) {
    if (c->kind == Kind::Edit) ::SendMessage(control, EM_SETSEL, 0, -1);
    if (c->kind == Kind::ComboBox && (c->style & 0x3) != CBS_DROPDOWNLIST)
      ::SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
}

bool IsDroppedCombo(const WindowState* c) {
  return c && c->kind == Kind::ComboBox && ::SendMessage(c->hwnd, CB_GETDROPPEDSTATE, 0, 0);
}

// The arrows in a group of radio buttons: the previous or next usable one, round the group,
// takes the focus and is clicked.
bool MoveInRadioGroup(HWND dialog, const WindowState& f, UINT key) {
  if (key != VK_UP && key != VK_DOWN && key != VK_LEFT && key != VK_RIGHT) return false;
  if (!IsRadio(&f) || f.parent != dialog) return false;
  const WindowState* d = Find(dialog);
  const std::vector<HWND> children = d->children;
  const auto at = std::find(children.begin(), children.end(), f.hwnd);
  if (at == children.end()) return false;
  const auto [first, end] = GroupAround(children, static_cast<std::size_t>(at - children.begin()));
  std::vector<HWND> group;
  for (std::size_t j = first; j < end; ++j)
    if (const WindowState* r = Find(children[j]); IsRadio(r) && Usable(r)) group.push_back(r->hwnd);
  const auto self = std::find(group.begin(), group.end(), f.hwnd);
  if (group.size() < 2 || self == group.end()) return true;
  const std::size_t i = static_cast<std::size_t>(self - group.begin());
  const bool back = key == VK_UP || key == VK_LEFT;
  const HWND next = group[(i + (back ? group.size() - 1 : 1)) % group.size()];
  ::SetFocus(next);
  ::SendMessage(next, BM_CLICK, 0, 0);
  return true;
}

// What a WM_KEYDOWN does in the dialog; false when the key is the focused control's.
bool DialogKey(HWND dialog, const MSG& msg) {
  const UINT vk = static_cast<UINT>(msg.wParam);
  const HWND focus = ::GetFocus();
  const WindowState* f = IsWithin(dialog, focus) ? Find(focus) : nullptr;
  switch (vk) {
    case VK_TAB:
      // An open list closes, keeping its choice, before the focus moves on.
      if (IsDroppedCombo(f)) DropComboList(focus, false, true);
      if (const HWND next = NextTabStop(dialog, GetKeyState(VK_SHIFT) < 0)) FocusByKeyboard(next);
      return true;
    case VK_RETURN:
    case VK_ESCAPE: {
      if (IsDroppedCombo(f)) return false;
      if (vk == VK_RETURN && f && f->kind == Kind::Edit && (f->style & ES_MULTILINE) &&
          (f->style & ES_WANTRETURN)) {
        ::SendMessage(focus, WM_CHAR, '\r', msg.lParam);
        return true;
      }
      EnterButton target{IDCANCEL, ::GetDlgItem(dialog, IDCANCEL)};
      if (vk == VK_RETURN) target = ButtonEnterPresses(dialog);
      if (!target.button || ::IsWindowEnabled(target.button))
        ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(target.id), BN_CLICKED),
                      reinterpret_cast<LPARAM>(target.button));
      return true;
    }
    default:
      return f && MoveInRadioGroup(dialog, *f, vk);
  }
}

// The visible controls of `dialog` whose captions have the access key `key`, in template
// order.
std::vector<HWND> ControlsOfAccessKey(HWND dialog, unsigned char key) {
  std::vector<HWND> marked;
  const WindowState* d = Find(dialog);
  if (!d || key == 0) return marked;
  const auto lower = static_cast<unsigned char>(win::ToLower1252(key));
  for (const HWND h : d->children) {
    const WindowState* c = Find(h);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    if (c->kind != Kind::Static && c->kind != Kind::Button) continue;
    if (c->kind == Kind::Static && (c->style & SS_NOPREFIX)) continue;
    if (AccessKeyOf(c->text) == lower) marked.push_back(h);
  }
  return marked;
}

// Of several controls marked alike, the first enabled one after the control that holds the
// focus, round the end: each press of the key goes on to the next.
HWND NextMarked(HWND dialog, const std::vector<HWND>& marked) {
  const std::vector<HWND> children = Find(dialog)->children;
  const auto at = std::find(children.begin(), children.end(), ChildOf(dialog, ::GetFocus()));
  const std::size_t n = children.size();
  const std::size_t from =
      at == children.end() ? n - 1 : static_cast<std::size_t>(at - children.begin());
  for (std::size_t k = 1; k <= n; ++k) {
    const HWND h = children[(from + k) % n];
    if (std::find(marked.begin(), marked.end(), h) == marked.end()) continue;
    if (const WindowState* c = Find(h); c && !(c->style & WS_DISABLED)) return h;
  }
  return marked.front();
}

// Uses the access key: a button is pressed (a radio button checked), a label gives the focus
// to the control after it. A button whose key another control shares only takes the focus,
// so that the key can go on to the other one.
void UseAccessKey(HWND dialog, HWND control, bool unique) {
  const WindowState* c = Find(control);
  if (!c || (c->style & WS_DISABLED)) return;
  if (c->kind == Kind::Static || IsGroupBox(c)) {
    const std::vector<HWND> children = Find(dialog)->children;
    auto it = std::find(children.begin(), children.end(), control);
    for (++it; it < children.end(); ++it) {
      const WindowState* next = Find(*it);
      if (!Usable(next) || next->kind == Kind::Static || IsGroupBox(next)) continue;
      FocusByKeyboard(
          IsRadio(next) ? CheckedRadioOf(children, static_cast<std::size_t>(it - children.begin()))
                        : next->hwnd);
      return;
    }
    return;
  }
  ::SetFocus(control);
  const UINT kind = c->style & BS_TYPEMASK;
  if (unique && c->kind == Kind::Button && kind != BS_GROUPBOX)
    ::SendMessage(control, BM_CLICK, 0, 0);
}

}  // namespace

EnterButton ButtonEnterPresses(HWND dialog) {
  const WindowState* f = Find(::GetFocus());
  const UINT kind = f ? (f->style & BS_TYPEMASK) : 0;
  if (f && f->kind == Kind::Button && f->hwnd != dialog && IsWithin(dialog, f->hwnd) &&
      (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW))
    return EnterButton{f->id, f->hwnd};
  const auto def = static_cast<DWORD_PTR>(::SendMessage(dialog, DM_GETDEFID, 0, 0));
  const int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  return EnterButton{id, ::GetDlgItem(dialog, id)};
}

HWND NextTabStop(HWND dialog, bool back) {
  const WindowState* d = Find(dialog);
  return d ? TabStopAfter(d->children, ChildOf(dialog, ::GetFocus()), back) : nullptr;
}

HWND FirstTabStop(HWND dialog) {
  const WindowState* d = Find(dialog);
  return d ? TabStopAfter(d->children, nullptr, false) : nullptr;
}

unsigned char AccessKeyOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<unsigned char>(win::ToLower1252(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

HWND ControlOfAccessKey(HWND dialog, unsigned char key) {
  const std::vector<HWND> marked = ControlsOfAccessKey(dialog, key);
  return marked.empty() ? nullptr : marked.front();
}

void DropComboList(HWND combo, bool open, bool keepChoice) {
  const WindowState* c = Find(combo);
  if (!c || c->kind != Kind::ComboBox) return;
  if (open) {
    wndlayer::NotifyParent(combo, CBN_DROPDOWN);
    ::SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    return;
  }
  ::SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  wndlayer::NotifyParent(combo, keepChoice ? CBN_SELENDOK : CBN_SELENDCANCEL);
  wndlayer::NotifyParent(combo, CBN_CLOSEUP);
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !Find(dialog) || !IsWithin(dialog, msg->hwnd)) return FALSE;
  const UINT vk = static_cast<UINT>(msg->wParam);
  switch (msg->message) {
    case WM_KEYDOWN:
      if (DialogKey(dialog, *msg)) return TRUE;
      break;
    case WM_CHAR:
      // The characters of Tab, Enter and Escape: their keys did the work already.
      if (vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE) return TRUE;
      break;
    case WM_SYSCHAR:
      if (const std::vector<HWND> marked =
              ControlsOfAccessKey(dialog, static_cast<unsigned char>(vk));
          !marked.empty()) {
        const bool unique = marked.size() == 1;
        UseAccessKey(dialog, unique ? marked.front() : NextMarked(dialog, marked), unique);
        return TRUE;
      }
      break;
    default:
      break;
  }
  DispatchMessage(msg);
  return TRUE;
}
