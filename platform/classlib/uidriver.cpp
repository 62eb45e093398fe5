/*
 * Plays the user for dialogs, message boxes, file dialogs and popup menus. A script queues its
 * steps in order; when one of these comes up, Take removes the front step and checks its kind, or
 * leaves the answer to the responder if the queue is empty and a responder is set. Dialog scripts
 * act through DialogPlayer, which turns input into window messages and pumps the queue so that the
 * effects are in place before the next step. What does not fit the script throws UiScriptError.
 * The queue, the records and the responder belong to the driver of the current thread.
 */
#include "platform/classlib/uidriver.h"

#include <algorithm>
#include <functional>
#include <ostream>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/internal/classproc.h"
#include "platform/classlib/internal/snapshot.h"
#include "platform/classlib/internal/windowstate.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/mousetrack.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/classlib/winstyles.h"
#include "platform/win/codepage.h"
#include "platform/win/messagebox.h"

using wndlayer::Find;
using wndlayer::Kind;
using wndlayer::WindowState;

namespace {

std::string Utf8(const std::string& cp1252) { return win::Cp1252ToUtf8(cp1252); }

const char* WhatName(int what) {
  // Indexed by the numeric value of UiDriver::What, so the order must follow that enum.
  static const char* names[] = {"dialog", "message box", "file dialog", "popup menu"};
  return names[what];
}

// Checks that the box has a button for the answer: IDCANCEL fits MB_OKCANCEL but not MB_YESNO. The
// mask drops the icon and default-button flags. A type without a case accepts any answer.
bool AnswerFits(UINT type, int answer) {
  switch (type & MB_TYPEMASK) {
    case MB_OK:
      return answer == IDOK;
    case MB_OKCANCEL:
      return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE:
      return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL:
      return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO:
      return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL:
      return answer == IDRETRY || answer == IDCANCEL;
    default:
      return true;
  }
}

// The scripted user answers the boxes of every layer, the platform's own included: it is
// the handler of the platform's one message box from the start of the program.
int AnswerBox(const win::MessageBoxRequest& box) {
  std::map<int, std::string> buttonTexts;
  // Scripts and records hold code page 1252 text, while the platform's box hands over UTF-16.
  for (const auto& [id, label] : box.buttonTexts)
    buttonTexts.emplace(id, win::Utf16ToCp1252(label));
  return UiDriver::Current().AnswerMessageBox(
      static_cast<HWND>(box.owner), win::Utf16ToCp1252(box.text), win::Utf16ToCp1252(box.caption),
      box.type, buttonTexts);
}
// The comma expression makes the registration part of initialising a constant, so it runs with the
// static initialisers; the value itself is not read.
[[maybe_unused]] const bool g_answersBoxes = (win::SetMessageBoxHandler(&AnswerBox), true);

}  // namespace

// ---------------------------------------------------------------- UiDriver

UiDriver& UiDriver::Current() {
  // A script queued on one thread is not seen by a box shown on another.
  thread_local UiDriver driver;
  return driver;
}

void UiDriver::ExpectDialog(UINT templateId, DialogScript script) {
  Expectation e;
  e.what = What::Dialog;
  e.templateId = templateId;
  e.script = std::move(script);
  m_expectations.push_back(std::move(e));
}

void UiDriver::ExpectMessageBox(int answer, std::optional<std::string> expectedText) {
  Expectation e;
  e.what = What::MessageBox;
  e.answer = answer;
  // Kept apart from the text, so that an expected empty text is still compared while no expected
  // text accepts any box.
  e.checkText = expectedText.has_value();
  if (expectedText) e.text = *expectedText;
  m_expectations.push_back(std::move(e));
}

void UiDriver::ExpectFileDialog(std::string path) {
  Expectation e;
  e.what = What::FileDialog;
  e.text = std::move(path);
  m_expectations.push_back(std::move(e));
}

void UiDriver::ExpectFileDialogCancel() {
  Expectation e;
  e.what = What::FileDialog;
  e.cancel = true;
  m_expectations.push_back(std::move(e));
}

void UiDriver::ExpectPopupMenu(UINT command) {
  Expectation e;
  e.what = What::PopupMenu;
  // AnswerPopupMenu casts it back. 0 means the menu is dismissed without a choice.
  e.answer = static_cast<int>(command);
  m_expectations.push_back(std::move(e));
}

void UiDriver::VerifyDone() {
  if (m_expectations.empty()) return;
  // Copied before the queue is cleared, which destroys the front step. Clearing before the throw
  // keeps leftover steps out of the next script.
  const std::string what = WhatName(static_cast<int>(m_expectations.front().what));
  const std::size_t n = m_expectations.size();
  m_expectations.clear();
  throw UiScriptError(std::to_string(n) + " scripted step(s) never came, the first a " + what);
}

// The responder stays set.
void UiDriver::Reset() {
  m_expectations.clear();
  m_boxes.clear();
  m_popups.clear();
}

// Returns the previous responder so that the caller can put it back. The driver keeps just the
// pointer, so the responder must live for as long as it is set.
UiResponder* UiDriver::SetResponder(UiResponder* responder) {
  UiResponder* old = m_responder;
  m_responder = responder;
  return old;
}

// True when a scripted step was moved into e, false when the responder has to answer. Queued steps
// go first even if a responder is set. A step of the wrong kind has already left the queue when
// the error is thrown, so VerifyDone does not count it again.
bool UiDriver::Take(What what, const std::string& describe, Expectation& e) {
  if (m_expectations.empty() && m_responder) return false;
  if (m_expectations.empty())
    throw UiScriptError("unscripted " + std::string(WhatName(static_cast<int>(what))) + ": " +
                        describe);
  e = std::move(m_expectations.front());
  m_expectations.pop_front();
  if (e.what != what)
    throw UiScriptError("a " + std::string(WhatName(static_cast<int>(what))) + " came (" +
                        describe + ") where the script expected a " +
                        WhatName(static_cast<int>(e.what)));
  return true;
}

void UiDriver::PlayModal(CDialog& dialog) {
  const UINT id = dialog.GetTemplateId();
  DialogPlayer player(dialog);
  Expectation e;
  // The snapshot is taken before the script runs, so an error about an unexpected dialog shows the
  // dialog as it opened.
  const bool scripted =
      Take(What::Dialog, "dialog " + std::to_string(id) + "\n" + player.Snapshot(), e);
  if (!scripted) {
    m_responder->PlayDialog(id, player);
  } else {
    // A template id of 0 in the script accepts any dialog.
    if (e.templateId && e.templateId != id)
      throw UiScriptError("dialog " + std::to_string(id) +
                          " opened where the script expected dialog " +
                          std::to_string(e.templateId));
    if (e.script) e.script(player);
  }
  // A message still in the queue may be what ends the dialog, so the queue is emptied before the
  // check. A dialog expected without a script has to end by itself.
  PumpMessages();
  if (player.IsOpen())
    throw UiScriptError("dialog " + std::to_string(id) + " is still open after its script:\n" +
                        player.Snapshot());
}

int UiDriver::AnswerMessageBox(HWND owner, const std::string& text, const std::string& caption,
                               UINT type, const std::map<int, std::string>& buttonTexts) {
  Expectation e;
  if (!Take(What::MessageBox, "\"" + Utf8(text) + "\"", e)) {
    // The responder sees the record with answer 0, and the record is stored once the answer is
    // filled in. Unlike a scripted answer, this one is not checked against the buttons.
    MessageBoxRecord box{owner, text, caption, type, 0, buttonTexts};
    box.answer = m_responder->AnswerMessageBox(box);
    m_boxes.push_back(box);
    return box.answer;
  }
  // The comparison is on the code page 1252 bytes; UTF-8 is for the error text.
  if (e.checkText && e.text != text)
    throw UiScriptError("message box \"" + Utf8(text) + "\" where the script expected \"" +
                        Utf8(e.text) + "\"");
  if (!AnswerFits(type, e.answer))
    throw UiScriptError("message box \"" + Utf8(text) + "\" has no button " +
                        std::to_string(e.answer));
  // A box that failed a check above has thrown, so it leaves no record.
  m_boxes.push_back(MessageBoxRecord{owner, text, caption, type, e.answer, buttonTexts});
  return e.answer;
}

std::optional<std::string> UiDriver::AnswerFileDialog(bool open, const std::string& suggested) {
  Expectation e;
  if (!Take(What::FileDialog, std::string(open ? "open" : "save") + " \"" + Utf8(suggested) + "\"",
            e))
    return m_responder->AnswerFileDialog(open, suggested);
  // No value means cancelled, which differs from an empty path.
  if (e.cancel) return std::nullopt;
  return e.text;
}

UINT UiDriver::AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>& enabledCommands) {
  // Callers without an owner or a position are recorded with a null owner and zeros.
  return AnswerPopupMenu(nullptr, 0, 0, 0, enabledCommands);
}

UINT UiDriver::AnswerPopupMenu(HWND owner, int x, int y, UINT flags,
                               const std::vector<std::pair<UINT, std::string>>& enabledCommands) {
  PopupMenuRecord record{owner, x, y, flags, enabledCommands, 0};
  Expectation e;
  const bool scripted =
      Take(What::PopupMenu, std::to_string(enabledCommands.size()) + " commands", e);
  const UINT chosen =
      scripted ? static_cast<UINT>(e.answer) : m_responder->AnswerPopupMenu(enabledCommands);
  // Applies to script and responder alike. With commands 100 and 101 enabled, 102 throws, while 0
  // passes as a dismissed menu.
  if (chosen != 0 && std::none_of(enabledCommands.begin(), enabledCommands.end(),
                                  [&](const auto& item) { return item.first == chosen; }))
    throw UiScriptError("popup menu has no enabled command " + std::to_string(chosen));
  record.chosen = chosen;
  m_popups.push_back(std::move(record));
  return chosen;
}

// ---------------------------------------------------------------- DialogPlayer

DialogPlayer::DialogPlayer(HWND dialog) : m_dialog(dialog) {}
DialogPlayer::DialogPlayer(CDialog& dialog) : m_dialog(dialog.m_hWnd) {}

// A window that is no CDialog counts as open for as long as it exists.
bool DialogPlayer::IsOpen() const {
  if (!Find(m_dialog)) return false;
  // A dialog that called EndDialog is as good as closed.
  const auto* dlg = dynamic_cast<const CDialog*>(CWnd::FromHandlePermanent(m_dialog));
  return !(dlg && dlg->HasEnded());
}

// The gate for steps that need a usable control: it must exist, be visible and be enabled. A
// disabled dialog, such as one under a modal box, blocks all its controls. The plain queries below
// do not pass through here, so they can look at hidden and disabled controls too.
HWND DialogPlayer::Control(int id, const char* action) const {
  const HWND h = ::GetDlgItem(m_dialog, id);
  if (!h)
    throw UiScriptError(std::string(action) + ": dialog has no control " + std::to_string(id));
  if (!::IsWindowVisible(h))
    throw UiScriptError(std::string(action) + ": control " + std::to_string(id) + " is hidden");
  if (!::IsWindowEnabled(h) || !::IsWindowEnabled(m_dialog))
    throw UiScriptError(std::string(action) + ": control " + std::to_string(id) + " is disabled");
  return h;
}

std::string DialogPlayer::Text(int id) const {
  std::string t;
  // Id 0 stands for the dialog itself and gives its caption.
  GetWindowTextStd(id == 0 ? m_dialog : ::GetDlgItem(m_dialog, id), t);
  return t;
}

bool DialogPlayer::IsChecked(int id) const {
  // The indeterminate state of a three-state box counts as not checked.
  return SendMessage(::GetDlgItem(m_dialog, id), BM_GETCHECK) == BST_CHECKED;
}
bool DialogPlayer::IsEnabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(m_dialog, id)); }
bool DialogPlayer::IsVisible(int id) const { return ::IsWindowVisible(::GetDlgItem(m_dialog, id)); }
bool DialogPlayer::Exists(int id) const { return ::GetDlgItem(m_dialog, id) != nullptr; }

// A missing control gives an empty list, just as an empty one does; Exists tells them apart.
std::vector<std::string> DialogPlayer::Items(int id) const {
  std::vector<std::string> out;
  if (const WindowState* c = Find(::GetDlgItem(m_dialog, id)))
    for (const auto& item : c->items) out.push_back(item.text);
  return out;
}

int DialogPlayer::Selection(int id) const {
  const WindowState* c = Find(::GetDlgItem(m_dialog, id));
  // -1 stands for no selection and for a missing control.
  return c ? c->curSel : -1;
}

int DialogPlayer::FocusId() const {
  const WindowState* c = Find(::GetFocus());
  // Counts direct children alone: focus inside a control made of controls gives 0, as does focus
  // outside the dialog.
  return c && c->parent == m_dialog ? c->id : 0;
}

std::string DialogPlayer::Snapshot() const {
  const WindowState* d = Find(m_dialog);
  if (!d) return "(no dialog)\n";
  std::string out = "dialog \"" + Utf8(d->text) + "\"\n";
  // A control made of controls (a window of its own kind) shows its parts beneath it.
  const std::function<void(HWND, const std::string&)> describe = [&](HWND h,
                                                                     const std::string& indent) {
    out += indent + wndlayer::DescribeControl(h) + "\n";
    if (const WindowState* c = Find(h); c && c->kind == Kind::Generic)
      for (HWND part : c->children) describe(part, indent + "  ");
  };
  for (HWND h : d->children) describe(h, "  ");
  return out;
}

DialogPlayer& DialogPlayer::Pump() {
  PumpMessages();
  return *this;
}

// Replaces the whole text instead of adding to it. An edit gets the text as a replaced selection;
// a combo box gets it as new window text, followed by the notifications typing causes.
DialogPlayer& DialogPlayer::Type(int id, std::string_view text) {
  const HWND h = Control(id, "type");
  WindowState* c = Find(h);
  // The low two bits hold the kind of combo box, and only CBS_DROPDOWNLIST has no edit part to
  // type into.
  const bool editableCombo = c->kind == Kind::ComboBox && (c->style & 0x3) != CBS_DROPDOWNLIST;
  if (c->kind != Kind::Edit && !editableCombo)
    throw UiScriptError("type: control " + std::to_string(id) + " takes no typing");
  // A person types where the focus is: the control before it hears that it lost the focus.
  ::SetFocus(h);
  // Moving the focus runs handlers, which may destroy the control, so the record is looked up
  // again.
  c = Find(h);
  if (!c) return Pump();
  if (c->kind == Kind::Edit) {
    if (c->style & ES_READONLY)
      throw UiScriptError("type: control " + std::to_string(id) + " is read-only");
    // With ES_NUMBER set, "12a3" is entered as "123".
    std::string typed(text);
    if (c->style & ES_NUMBER)  // the edit refuses every key but the digits
      typed.erase(
          std::remove_if(typed.begin(), typed.end(), [](char ch) { return ch < '0' || ch > '9'; }),
          typed.end());
    // 0 to -1 selects everything, so the replacement below overwrites the old text.
    SendMessage(h, EM_SETSEL, 0, -1);
    SendMessage(h, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(typed.c_str()));
  } else {
    std::string t(text);
    // A limit of 3 cuts "abcd" to "abc"; 0 means no limit.
    if (c->limit > 0 && static_cast<int>(t.size()) > c->limit)
      t.resize(static_cast<std::size_t>(c->limit));
    // Typing into the edit part leaves no item selected, as the combo box does for a person.
    SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
    // Typing into the edit of a closed drop-down clears its list selection, as the
    // combo box does on each change of its edit.
    if (c->kind == Kind::ComboBox && (c->style & 3) != CBS_DROPDOWNLIST) c->curSel = -1;
    // The order is that of Windows: CBN_EDITUPDATE before the changed text is displayed,
    // CBN_EDITCHANGE after.
    wndlayer::NotifyParent(h, CBN_EDITUPDATE);
    wndlayer::NotifyParent(h, CBN_EDITCHANGE);
  }
  return Pump();
}

DialogPlayer& DialogPlayer::Click(int id) {
  const HWND h = Control(id, "click");
  if (Find(h)->kind != Kind::Button)
    throw UiScriptError("click: control " + std::to_string(id) + " is no button");
  ::SetFocus(h);
  SendMessage(h, BM_CLICK);
  return Pump();
}

// Does nothing when the state is already the wanted one, so the dialog hears of no click then.
// Otherwise it is a single Click, and the button changes its own state.
DialogPlayer& DialogPlayer::Check(int id, bool on) {
  const HWND h = Control(id, "check");
  if (IsChecked(id) == on) return *this;
  const UINT kind = Find(h)->style & BS_TYPEMASK;
  if (!on && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON))
    throw UiScriptError("check: a radio button is cleared by choosing another");
  return Click(id);
}

// Selects by zero-based index and then tells the parent, since in Windows setting a selection by
// message sends no notification.
DialogPlayer& DialogPlayer::ChooseIndex(int id, int index) {
  const HWND h = Control(id, "choose");
  const WindowState* c = Find(h);
  if (c->kind != Kind::ComboBox && c->kind != Kind::ListBox)
    throw UiScriptError("choose: control " + std::to_string(id) + " has no items");
  // With three items, 0 to 2 are accepted and 3 throws.
  if (index < 0 || index >= static_cast<int>(c->items.size()))
    throw UiScriptError("choose: control " + std::to_string(id) + " has no item " +
                        std::to_string(index));
  const bool combo = c->kind == Kind::ComboBox;
  // A list box reports its selection only if it has LBS_NOTIFY; a combo box does so regardless.
  const bool notify = combo || (c->style & LBS_NOTIFY);
  ::SetFocus(h);
  SendMessage(h, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index));
  if (combo) {
    // Choosing from the list sets the edit part, as a click in the drop-down does.
    if (WindowState* cs = Find(h); cs && (cs->style & 0x3) != CBS_DROPDOWNLIST)
      cs->text = cs->items[static_cast<std::size_t>(index)].text;
    wndlayer::NotifyParent(h, CBN_SELCHANGE);
    wndlayer::NotifyParent(h, CBN_SELENDOK);
  } else if (notify) {
    wndlayer::NotifyParent(h, LBN_SELCHANGE);
  }
  return Pump();
}

DialogPlayer& DialogPlayer::Choose(int id, std::string_view itemText) {
  const WindowState* c = Find(Control(id, "choose"));
  // The text must match exactly, case included, and the first of several equal items wins.
  for (std::size_t i = 0; i < c->items.size(); ++i)
    if (c->items[i].text == itemText) return ChooseIndex(id, static_cast<int>(i));
  throw UiScriptError("choose: control " + std::to_string(id) + " has no item \"" +
                      Utf8(std::string(itemText)) + "\"");
}

DialogPlayer& DialogPlayer::DoubleClick(int id, int index) {
  // A double click begins with a single one, so the item is selected and reported first.
  ChooseIndex(id, index);
  // Checked again, because a handler of the selection may have hidden, disabled or destroyed the
  // control.
  const HWND h = Control(id, "double-click");
  const WindowState* c = Find(h);
  if (c->kind == Kind::ListBox && (c->style & LBS_NOTIFY))
    wndlayer::NotifyParent(h, LBN_DBLCLK);
  else if (c->kind == Kind::ComboBox)
    wndlayer::NotifyParent(h, CBN_DBLCLK);
  return Pump();
}

namespace {
// Packs x into the low and y into the high word. Going through short keeps negative points: -1
// becomes 0xFFFF and reads back as -1 when taken as a short.
LPARAM PointParam(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)),
                    static_cast<WORD>(static_cast<short>(y)));
}

// A button press over a child is first reported to its ancestors (WM_PARENTNOTIFY with the
// point in each one's client coordinates), unless a child on the way has
// WS_EX_NOPARENTNOTIFY.
void NotifyAncestorsOfPress(HWND control, UINT message, int x, int y) {
  POINT p{x, y};
  // Screen coordinates are the common ground from which each ancestor's own client point is worked
  // out.
  CWnd::FromHandle(control)->ClientToScreen(&p);
  // Climbs one parent at a time. For a control in a panel of a top-level dialog, the panel hears
  // of the press first and then the dialog, where the walk ends because it lacks WS_CHILD. The
  // record is fetched anew each time round, as a handler may have destroyed a window.
  for (HWND h = control;;) {
    const WindowState* s = Find(h);
    if (!s || !(s->style & WS_CHILD) || (s->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    const HWND parent = s->parent;
    CWnd* parentWnd = CWnd::FromHandle(parent);
    if (!parentWnd) return;
    POINT local = p;
    parentWnd->ScreenToClient(&local);
    SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(message), 0),
                PointParam(local.x, local.y));
    h = parent;
  }
}
}  // namespace

// For controls that handle the mouse themselves. Unlike Click, it accepts any kind of control and
// does not set the focus.
DialogPlayer& DialogPlayer::ClickAt(int id, int x, int y) {
  const HWND h = Control(id, "click");
  NotifyAncestorsOfPress(h, WM_LBUTTONDOWN, x, y);
  // The wParam names the buttons held down: the left one at the press, none at the release.
  SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, PointParam(x, y));
  SendMessage(h, WM_LBUTTONUP, 0, PointParam(x, y));  // a dead control ignores it
  return Pump();
}

DialogPlayer& DialogPlayer::RightClickAt(int id, int x, int y) {
  const HWND h = Control(id, "right-click");
  NotifyAncestorsOfPress(h, WM_RBUTTONDOWN, x, y);
  SendMessage(h, WM_RBUTTONDOWN, MK_RBUTTON, PointParam(x, y));
  SendMessage(h, WM_RBUTTONUP, 0, PointParam(x, y));
  return Pump();
}

// Keys arrive through the queue, so the message filters of the control and its parents see
// them before the control does.
DialogPlayer& DialogPlayer::PressChar(int id, char ch) {
  const HWND h = Control(id, "key");
  ::SetFocus(h);
  // Without the cast to unsigned char, a character above 127 could become negative: 0xE4 has to
  // arrive as 228. The last argument is a repeat count of 1.
  PostMessage(h, WM_CHAR, static_cast<unsigned char>(ch), 1);
  return Pump();
}

DialogPlayer& DialogPlayer::PressKey(int id, UINT virtualKey) {
  const HWND h = Control(id, "key");
  ::SetFocus(h);
  PostMessage(h, WM_KEYDOWN, virtualKey, 1);
  // Repeat count 1 with the two top bits set, which for WM_KEYUP say that the key was down and is
  // now being released.
  PostMessage(h, WM_KEYUP, virtualKey, static_cast<LPARAM>(0xC0000001u));
  return Pump();
}

DialogPlayer& DialogPlayer::Scroll(int id, UINT code, int position) {
  const HWND h = Control(id, "scroll");
  // The position travels in 16 bits, so 70000 would arrive as 4464. A zero lParam means the
  // control's own scroll bar, not a separate scroll bar control.
  SendMessage(h, WM_VSCROLL, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(position)), 0);
  return Pump();
}

DialogPlayer& DialogPlayer::Focus(int id) {
  ::SetFocus(Control(id, "focus"));
  return Pump();
}

// True when a filter took the key. The filters are called directly and nothing is posted, because
// PressEnter and PressEscape carry out the dialog's reaction themselves.
bool DialogPlayer::FilterKey(UINT virtualKey) const {
  // The key goes to the focus (or the dialog when the focus is elsewhere); the message filters
  // of that window and its parents may take it before the dialog acts on it.
  const HWND focus = ::GetFocus();
  const WindowState* f = Find(focus);
  // The focus counts only if it is the dialog or its direct child; otherwise the key is addressed
  // to the dialog.
  MSG msg{f && (focus == m_dialog || f->parent == m_dialog) ? focus : m_dialog, WM_KEYDOWN,
          virtualKey, 1, GetUiClock()};
  return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE;
}

// The first taker wins: a message filter, then a multi-line edit that wants returns, then the
// focused button, then the default button or command.
DialogPlayer& DialogPlayer::PressEnter() {
  if (FilterKey(VK_RETURN)) return Pump();
  const HWND focus = ::GetFocus();
  if (const WindowState* f = Find(focus); f && f->parent == m_dialog) {
    if (f->kind == Kind::Edit && (f->style & ES_MULTILINE) && (f->style & ES_WANTRETURN)) {
      SendMessage(focus, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("\r\n"));
      return Pump();
    }
  }
  const EnterButton enter = ButtonEnterPresses(m_dialog);
  // A focused button is really clicked, so it runs its own click handling; the other case below
  // sends the dialog just the command.
  if (enter.button && enter.button == focus) {
    SendMessage(focus, BM_CLICK);
    return Pump();
  }
  if (enter.button && !::IsWindowEnabled(enter.button)) return Pump();  // a disabled default
  // If there is no such button the command still goes out, with a null handle as lParam.
  SendMessage(m_dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(enter.id), BN_CLICKED),
              reinterpret_cast<LPARAM>(enter.button));
  return Pump();
}

DialogPlayer& DialogPlayer::PressEscape() {
  if (FilterKey(VK_ESCAPE)) return Pump();
  // A disabled cancel button swallows the key. A dialog without one still gets IDCANCEL, so Escape
  // can close it; UnattendedResponder relies on this step for its dialogs.
  const HWND cancel = ::GetDlgItem(m_dialog, IDCANCEL);
  if (cancel && !::IsWindowEnabled(cancel)) return Pump();
  SendMessage(m_dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
              reinterpret_cast<LPARAM>(cancel));
  return Pump();
}

DialogPlayer& DialogPlayer::PressF1() {
  // Kept in a member because the step returns the player for chaining.
  m_lastHelpAnswer = SendMessage(m_dialog, WM_COMMANDHELP, 0, 0);
  return Pump();
}

DialogPlayer& DialogPlayer::MoveMouse(int id, int x, int y) {
  // Id 0 is the dialog itself. Control is not used here because the pointer may also rest on a
  // disabled control.
  const HWND h = id == 0 ? m_dialog : ::GetDlgItem(m_dialog, id);
  if (!h || !::IsWindowVisible(h))
    throw UiScriptError("move mouse: control " + std::to_string(id) + " is not shown");
  wndlayer::MoveMouseTo(h, POINT{x, y});
  return Pump();
}

DialogPlayer& DialogPlayer::Leave() {
  // A null window means that the pointer is over none of them.
  wndlayer::MoveMouseTo(nullptr, POINT{});
  return Pump();
}

DialogPlayer& DialogPlayer::Resize(int width, int height) {
  CWnd* wnd = CWnd::FromHandle(m_dialog);
  if (!wnd || !(wnd->GetStyle() & WS_THICKFRAME))
    throw UiScriptError("resize: the window has no sizing frame");
  MINMAXINFO limits;
  // The window is asked for its limits, as when a person drags the frame.
  SendMessage(m_dialog, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  // std::clamp needs a lower bound no greater than the upper, so the upper one is raised if
  // necessary. With limits 112 and 1024, a width of 50 becomes 112; with 200 and 0, any width
  // becomes 200.
  width = std::clamp<int>(width, limits.ptMinTrackSize.x,
                          std::max(limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x));
  height = std::clamp<int>(height, limits.ptMinTrackSize.y,
                           std::max(limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y));
  RECT r;
  wnd->GetWindowRect(&r);
  // The top left corner stays in place, as when the bottom right corner is dragged.
  wnd->MoveWindow(r.left, r.top, width, height);
  return Pump();
}

DialogPlayer& DialogPlayer::ActivateOther(HWND other) {
  if (!IsWindow(other)) throw UiScriptError("activate: no such window");
  ::SetActiveWindow(other);
  return Pump();
}

DialogPlayer& DialogPlayer::Maximize() {
  if (CWnd* wnd = CWnd::FromHandle(m_dialog)) wnd->ShowWindow(SW_SHOWMAXIMIZED);
  return Pump();
}

DialogPlayer& DialogPlayer::Restore() {
  if (CWnd* wnd = CWnd::FromHandle(m_dialog)) wnd->ShowWindow(SW_RESTORE);
  return Pump();
}

DialogPlayer& DialogPlayer::Close() {
  // A request that the window's handler may refuse, so the dialog can still be open afterwards.
  SendMessage(m_dialog, WM_CLOSE);
  return Pump();
}

DialogPlayer& DialogPlayer::Wait(DWORD milliseconds) {
  AdvanceUiClock(milliseconds);
  return Pump();
}

// Announces a box that a later step of the running script will raise. It must come before that
// step, and it pumps nothing itself.
DialogPlayer& DialogPlayer::ThenMessageBox(int answer, std::optional<std::string> expectedText) {
  UiDriver::Expectation e;
  e.what = UiDriver::What::MessageBox;
  e.answer = answer;
  e.checkText = expectedText.has_value();
  if (expectedText) e.text = *expectedText;
  e.then = true;
  // After the boxes given before this one that are still waiting, so that they keep their
  // order.
  auto& queue = UiDriver::Current().m_expectations;
  // Goes ahead of the steps still queued for after this dialog. With A already given this way and
  // B from the outer script waiting, adding C makes the order A, C, B.
  const auto at = std::find_if(queue.begin(), queue.end(),
                               [](const UiDriver::Expectation& x) { return !x.then; });
  queue.insert(at, std::move(e));
  return *this;
}

// ---------------------------------------------------------------- message boxes

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  // The platform's box passes the request to its handler, AnswerBox, which brings it back to the
  // driver of this thread. A null text is shown as empty and a null caption as "Error".
  return win::MessageBoxA(owner, text ? text : "", caption ? caption : "Error", type);
}

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type,
               const std::map<int, std::string>& buttonTexts) {
  return win::MessageBoxA(owner, text ? text : "", caption ? caption : "Error", type, buttonTexts);
}

// Points into the module state's string, so a later AfxSetAppName can make it invalid.
LPCTSTR AfxGetAppName() { return AfxGetModuleState()->m_appName.c_str(); }
void AfxSetAppName(LPCTSTR name) { AfxGetModuleState()->m_appName = name ? name : ""; }

// The unnamed last argument is ignored, and the application name serves as the caption.
int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  return MessageBox(nullptr, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT stringId, UINT type, UINT) {
  std::string text;
  LoadStringResource(stringId, text);
  return AfxMessageBox(text.c_str(), type);
}

// ---------------------------------------------------------------- UnattendedResponder

void UnattendedResponder::PlayDialog(UINT, DialogPlayer& player) { player.PressEscape(); }

// Picks the answer that commits to least: Cancel where there is one, else No or Abort, and OK when
// nothing else is offered. MB_YESNOCANCEL thus gives IDCANCEL, not IDNO. Without an output stream
// the text is not printed.
int UnattendedResponder::AnswerMessageBox(const MessageBoxRecord& box) {
  if (m_out) *m_out << "[" << Utf8(box.caption) << "] " << Utf8(box.text) << "\n";
  switch (box.type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
    default:
      return IDOK;
  }
}

std::optional<std::string> UnattendedResponder::AnswerFileDialog(bool, const std::string&) {
  // Counts as cancelled.
  return std::nullopt;
}

UINT UnattendedResponder::AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>&) {
  // Dismisses the menu; 0 passes the driver's check even when no command is enabled.
  return 0;
}
