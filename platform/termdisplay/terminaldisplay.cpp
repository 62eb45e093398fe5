#include "platform/termdisplay/terminaldisplay.h"

#include <algorithm>

#include "platform/classlib/cdialog.h"
#include "platform/classlib/cursors.h"
#include "platform/classlib/cwnd.h"
#include "platform/classlib/exceptions.h"
#include "platform/classlib/htmlhelp.h"
#include "platform/classlib/messagequeue.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/windowview.h"
#include "platform/classlib/winmsg.h"
#include "platform/classlib/winstyles.h"
#include "platform/richtext/control.h"
#include "platform/richtext/document.h"
#include "platform/richtext/layout.h"
#include "platform/termdisplay/cells.h"
#include "platform/termdisplay/keynames.h"
#include "platform/termdisplay/labels.h"
#include "platform/win/codepage.h"
#include "platform/win/shellexecute.h"

using wndlayer::InspectWindow;
using wndlayer::Kind;
using wndlayer::WindowState;

namespace termdisplay {
namespace {

HWND TopLevelOf(HWND h) {
  for (const WindowState* s = InspectWindow(h); s; s = InspectWindow(s->parent))
    if (!(s->style & WS_CHILD)) return s->hwnd;
  return nullptr;
}

LPARAM Point(POINT p) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.x)),
                    static_cast<WORD>(static_cast<short>(p.y)));
}

// The direct child of `top` that holds `h` (h itself for a control of the dialog).
HWND ChildOf(HWND top, HWND h) {
  for (const WindowState* s = InspectWindow(h); s; s = InspectWindow(s->parent))
    if (s->parent == top) return s->hwnd;
  return nullptr;
}

}  // namespace

TerminalDisplay::Showing::Showing(TerminalDisplay& d) : m_d(d) {
  if (m_d.m_depth == 0) {
    m_d.m_terminal = std::make_unique<Terminal>();
    m_d.m_lastTick = std::chrono::steady_clock::now();
  }
  ++m_d.m_depth;
}

TerminalDisplay::Showing::~Showing() {
  if (--m_d.m_depth == 0) m_d.m_terminal.reset();
}

TerminalDisplay::TerminalDisplay(DisplayLanguage language) : m_words(WordsOf(language)) {}
TerminalDisplay::~TerminalDisplay() = default;

bool TerminalDisplay::ShowStatus(const std::string& text) {
  if (!m_terminal) {
    m_status.clear();
    return false;
  }
  m_status = FromCp1252(win::Utf8ToCp1252(text));
  Render();
  return true;
}

void TerminalDisplay::Paint(Canvas& canvas) {
  canvas.Clear();
  Painter painter(canvas, m_terminal && !m_terminal->Unicode() ? kAsciiBox : kUnicodeBox);
  // Oldest first, the active window last: it lies on top.
  std::vector<HWND> windows;
  const HWND active = ::GetActiveWindow();
  for (const HWND h : wndlayer::InspectTopLevelWindows()) {
    const WindowState* s = InspectWindow(h);
    if (!s || !(s->style & WS_VISIBLE) || s->rect.right <= s->rect.left ||
        s->rect.bottom <= s->rect.top)
      continue;
    if (h != active) windows.push_back(h);
  }
  if (const WindowState* a = InspectWindow(active); a && (a->style & WS_VISIBLE))
    windows.push_back(active);
  m_placed.clear();
  const HWND focus = ::GetFocus();
  for (const HWND h : windows) {
    const int cols = Painter::FrameCols(h);
    const int rows = Painter::FrameRows(h);
    // A window that fits stands in the middle; a larger one starts at the corner and
    // scrolls so that the focus stays in view.
    auto& [dc, dr] = m_scroll[h];
    int col = cols <= canvas.Cols() ? (canvas.Cols() - cols) / 2 : dc;
    int row = rows <= canvas.Rows() ? (canvas.Rows() - rows) / 2 : dr;
    if (cols > canvas.Cols() || rows > canvas.Rows()) {
      if (const HWND child = ChildOf(h, focus)) {
        // What is drawn of the focus (a combo box's one row) is what the view must show.
        const CellRect area = ControlCells(child).Moved(col + 1, row + 1);
        if (cols > canvas.Cols()) {
          if (area.Right() > canvas.Cols()) col -= area.Right() - canvas.Cols();
          if (area.col < 0) col -= area.col;
          col = std::clamp(col, canvas.Cols() - cols, 0);
        }
        if (rows > canvas.Rows()) {
          // The rows the view shows the focus in: not the top and bottom rows, which the
          // marks of a cut edge take (where no edge is cut the clamp below lets them be).
          const int first = std::min(1, canvas.Rows() - 1);
          const int end = std::max(first + 1, canvas.Rows() - 1);
          const int above = area.row - row;  // from the window's top to the control's
          const int shown = std::min(area.rows, end - first);
          if (above + row + shown > end) row = end - shown - above;
          if (above + row < first) row = first - above;
          row = std::clamp(row, canvas.Rows() - rows, 0);
        }
      }
      dc = col;
      dr = row;
    }
    m_placed.push_back(painter.PaintWindow(h, col, row));
    MarkCutEdges(canvas, CellRect{col, row, cols, rows});
  }
  for (const Overlay& overlay : m_overlays) overlay(painter);
  const std::u32string& status = m_note.empty() ? m_status : m_note;
  if (!status.empty()) {
    const CellRect line{0, canvas.Rows() - 1, canvas.Cols(), 1};
    canvas.ClearClip();
    canvas.Fill(line, U' ', kReverse);
    canvas.Text(0, line.row, status, kReverse, canvas.Cols());
  }
}

void TerminalDisplay::MarkCutEdges(Canvas& canvas, const CellRect& window) const {
  // A window larger than the screen shows only a part: each cut edge is marked, so that a
  // person knows more lies beyond it (Tab moves the focus there, and the view follows).
  const bool ascii = m_terminal && !m_terminal->Unicode();
  const int top = std::max(window.row, 0);
  const int bottom = std::min(window.Bottom(), canvas.Rows());
  const int left = std::max(window.col, 0);
  const int right = std::min(window.Right(), canvas.Cols());
  if (top >= bottom || left >= right) return;
  canvas.ClearClip();
  for (int r = top; r < bottom; ++r) {
    if (window.col < 0) canvas.Put(left, r, ascii ? U'<' : U'\u2039');
    if (window.Right() > canvas.Cols()) canvas.Put(right - 1, r, ascii ? U'>' : U'\u203A');
  }
  for (int c = left; c < right; ++c) {
    if (window.row < 0) canvas.Put(c, top, ascii ? U'^' : U'\u02C4');
    if (window.Bottom() > canvas.Rows()) canvas.Put(c, bottom - 1, ascii ? U'v' : U'\u02C5');
  }
}

void TerminalDisplay::FitResizableWindows(int cols, int rows) {
  // A window with a sizing frame takes the whole screen, as a person would drag it, and
  // lays its controls out with its own resize code; never smaller than it allows.
  const int width = std::max(1, cols - 2) * kCellWidthPx;
  const int height = std::max(1, rows - 2) * kCellHeightPx;
  for (const HWND h : wndlayer::InspectTopLevelWindows()) {
    const WindowState* s = InspectWindow(h);
    if (!s || !(s->style & WS_VISIBLE) || !(s->style & WS_THICKFRAME)) continue;
    if (s->rect.right - s->rect.left == width && s->rect.bottom - s->rect.top == height) continue;
    try {
      DialogPlayer(h).Resize(width, height);
    } catch (const UiScriptError&) {
      // A window that goes while it lays itself out: nothing left to fit.
    }
  }
}

void TerminalDisplay::Render() {
  if (!m_terminal) return;
  if (m_canvas.Cols() != m_terminal->Cols() || m_canvas.Rows() != m_terminal->Rows())
    m_canvas.Resize(m_terminal->Cols(), m_terminal->Rows());
  FitResizableWindows(m_canvas.Cols(), m_canvas.Rows());
  Paint(m_canvas);
  m_terminal->Show(m_canvas);
}

void TerminalDisplay::Tick() {
  const auto now = std::chrono::steady_clock::now();
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - m_lastTick).count();
  if (elapsed <= 0) return;
  m_lastTick = now;
  AdvanceUiClock(static_cast<DWORD>(elapsed));
}

InputEvent TerminalDisplay::Wait(int timeoutMs) {
  // Asked to stop (Ctrl-C, a hang-up, a termination): every window up answers Escape, as
  // to its Cancel, until none is left.
  if (win::StopSignal() != 0) {
    InputEvent escape;
    escape.type = InputEvent::Type::Key;
    escape.vk = VK_ESCAPE;
    return escape;
  }
  Render();
  const InputEvent event = m_terminal->Read(timeoutMs);
  if (event.type == InputEvent::Type::Resize) m_terminal->Invalidate();
  Tick();
  return event;
}

void TerminalDisplay::PlayDialog(UINT, DialogPlayer& player) {
  const Showing showing(*this);
  const HWND dialog = player.Hwnd();
  const auto* object = dynamic_cast<const CDialog*>(CWnd::FromHandlePermanent(dialog));
  const bool modal = object && object->IsModalRunning();
  // The focus a dialog starts with selects an edit's whole text, as the dialog manager does.
  if (const WindowState* f = InspectWindow(::GetFocus());
      f && f->kind == Kind::Edit && f->parent == dialog && f->selStart == f->selEnd)
    ::SendMessage(f->hwnd, EM_SETSEL, 0, -1);
  if (m_depth == 1) {
    // Requests made before anything was shown were someone else's to answer.
    m_helpSeen = HtmlHelpCalls().size();
    m_shellSeen = win::ShellExecuteCalls().size();
  }
  while (player.IsOpen() && (modal || ::IsWindowVisible(dialog))) {
    const InputEvent event = Wait(kPollMs);
    if (event.type == InputEvent::Type::None || event.type == InputEvent::Type::Resize) continue;
    m_note.clear();
    // Keys go to the window that holds the focus; the dialog's when the focus is elsewhere.
    HWND target = TopLevelOf(::GetFocus());
    if (!target || !::IsWindowVisible(target) || !::IsWindowEnabled(target)) target = dialog;
    try {
      Handle(event, target);
      AnswerRequests(target);
    } catch (const UiScriptError&) {
      if (m_terminal) m_terminal->Beep();
    }
  }
}

void TerminalDisplay::AnswerRequests(HWND dialog) {
  // Nothing can be opened at a terminal: each request gets a note that says what was asked
  // for, instead of nothing at all.
  const auto note = [this](const char* caption, std::string text) {
    MessageBoxRecord box;
    box.caption = caption;
    box.text = std::move(text);
    box.type = MB_OK | MB_ICONINFORMATION;
    AnswerMessageBox(box);
  };
  for (;;) {
    const std::vector<HtmlHelpCall>& calls = HtmlHelpCalls();
    if (m_helpSeen > calls.size()) m_helpSeen = calls.size();  // the record was cleared
    if (m_helpSeen == calls.size()) break;
    const HtmlHelpCall call = calls[m_helpSeen++];
    if (call.command != HH_HELP_CONTEXT && call.command != HH_DISPLAY_TOPIC) continue;
    const HWND top = call.owner ? TopLevelOf(call.owner) : nullptr;
    const WindowState* w = InspectWindow(top ? top : dialog);
    const std::string window = w ? w->text : std::string();
    note(m_words.help, Insert(m_words.noHelp, window));
  }
  for (;;) {
    const std::vector<win::ShellExecuteCall> calls = win::ShellExecuteCalls();
    if (m_shellSeen > calls.size()) m_shellSeen = calls.size();
    if (m_shellSeen == calls.size()) break;
    const win::ShellExecuteCall& call = calls[m_shellSeen++];
    // A program started with a file (an editor) stands for that file.
    note(m_words.noViewer,
         Insert(m_words.notOpened, call.parameters.empty() ? call.file : call.parameters));
  }
}

void TerminalDisplay::FocusControl(HWND control) {
  ::SetFocus(control);
  if (const WindowState* c = InspectWindow(control)) {
    if (c->kind == Kind::Edit) ::SendMessage(control, EM_SETSEL, 0, -1);
    if (c->kind == Kind::ComboBox && (c->style & 0x3) != CBS_DROPDOWNLIST)
      ::SendMessage(control, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
  PumpMessages();
}

void TerminalDisplay::ToggleDrop(HWND combo) {
  DropComboList(combo, !::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), true);
  PumpMessages();
}

HWND TerminalDisplay::Deliver(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                              HWND keyWindow) {
  PumpMessages();
  const HWND focus = ::GetFocus();
  HWND target = focus && TopLevelOf(focus) == dialog ? focus : dialog;
  if (keyWindow && ::IsWindow(keyWindow)) target = keyWindow;
  MSG msg{target, message, wParam, lParam, GetUiClock()};
  // As the platform's dialog loop: the message filters of the focus and its parents first,
  // then the dialog manager, which hands what is not its own to the focus.
  if (!CWnd::WalkPreTranslateTree(nullptr, &msg) && !::IsDialogMessage(dialog, &msg))
    DispatchMessage(&msg);
  PumpMessages();
  return target;
}

void TerminalDisplay::Handle(const InputEvent& event, HWND dialog) {
  const auto byteOf = [](char32_t ch) {
    return ch == U'\b' ? 8 : ch <= 0x7F ? static_cast<int>(ch) : win::UnicodeToCp1252(ch);
  };
  // A menu that a right click opens shows at the click; one a key opens, in the middle.
  m_menuAt.reset();
  if (event.type == InputEvent::Type::Mouse && event.button == InputEvent::Button::Right)
    m_menuAt.emplace(event.col, event.row);
  switch (event.type) {
    case InputEvent::Type::Mouse:
      Click(event);
      return;
    case InputEvent::Type::Alt: {
      const int byte = byteOf(event.ch);
      if (byte <= 0x20) return;
      if (!ControlOfAccessKey(dialog, static_cast<unsigned char>(byte)) && m_terminal)
        m_terminal->Beep();
      Deliver(dialog, WM_SYSCHAR, static_cast<WPARAM>(byte), static_cast<LPARAM>(0x20000001));
      return;
    }
    case InputEvent::Type::Char: {
      const char32_t ch = event.ch;
      const int byte = byteOf(ch);
      if (byte <= 0) {
        // No Windows-1252 form: the library cannot take it, and the field stays as it was.
        if (m_terminal) m_terminal->Beep();
        // The note names the character, which its own text cannot hold: a mark stands in.
        std::u32string note = FromCp1252(Insert(m_words.notTypable, "\x01"));
        std::replace(note.begin(), note.end(), U'\x01', ch);
        m_note = note;
        Render();
        return;
      }
      // Letters and digits come with their key, as the keyboard sends them.
      UINT vk = 0;
      if (ch >= U'a' && ch <= U'z') vk = static_cast<UINT>(ch - U'a' + 'A');
      if ((ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9')) vk = static_cast<UINT>(ch);
      if (byte == 8) vk = VK_BACK;
      const HWND keyWindow = vk ? Deliver(dialog, WM_KEYDOWN, vk, 1) : nullptr;
      Deliver(dialog, WM_CHAR, static_cast<WPARAM>(byte), 1, keyWindow);
      if (vk) Deliver(dialog, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
      return;
    }
    case InputEvent::Type::Key:
      break;
    default:
      return;
  }
  const UINT vk = event.vk;
  if (vk == VK_F1) {
    DialogPlayer(dialog).PressF1();
    return;
  }
  // Shift is down while its key is on its way, as the keyboard's state tells the windows,
  // and up again whatever the key leads to.
  struct ShiftDown {
    explicit ShiftDown(bool down) { SetKeyState(VK_SHIFT, down); }
    ~ShiftDown() { SetKeyState(VK_SHIFT, false); }
    ShiftDown(const ShiftDown&) = delete;
    ShiftDown& operator=(const ShiftDown&) = delete;
  } shift(event.shift);
  const HWND keyWindow = Deliver(dialog, WM_KEYDOWN, vk, 1);
  if (vk == VK_SPACE) Deliver(dialog, WM_CHAR, ' ', 1, keyWindow);
  Deliver(dialog, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

void TerminalDisplay::Click(const InputEvent& event) {
  // The topmost window and control under the pointer.
  for (auto w = m_placed.rbegin(); w != m_placed.rend(); ++w) {
    if (!w->frame.Contains(event.col, event.row)) continue;
    if (!::IsWindowEnabled(w->hwnd)) {
      if (m_terminal) m_terminal->Beep();  // a window under a modal dialog
      return;
    }
    if (::GetActiveWindow() != w->hwnd) ::SetActiveWindow(w->hwnd);
    for (auto p = w->controls.rbegin(); p != w->controls.rend(); ++p) {
      if (!p->cells.Contains(event.col, event.row)) continue;
      const HWND h = p->hwnd;
      const WindowState* c = InspectWindow(h);
      if (!c || !::IsWindowVisible(h) || !::IsWindowEnabled(h)) return;
      const int dc = event.col - p->cells.col;
      const int dr = event.row - p->cells.row;
      if (p->dropList) {
        const int index = p->firstRow + dr;
        if (index >= 0 && index < static_cast<int>(c->items.size())) {
          ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
          ::SendMessage(c->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(c->id), CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(h));
        }
        ToggleDrop(h);
        return;
      }
      if (c->kind == Kind::Static ||
          (c->kind == Kind::Button && (c->style & BS_TYPEMASK) == BS_GROUPBOX))
        continue;
      if (c->kind == Kind::ComboBox) {
        ::SetFocus(h);
        ToggleDrop(h);
        return;
      }
      POINT pt = PixelOfCell(dc, dr);
      if (c->kind == Kind::ListBox) {
        const int index = p->firstRow + dr;
        pt.y = 0;
        for (int i = c->topIndex; i < index && i < static_cast<int>(c->items.size()); ++i)
          pt.y += static_cast<LONG>((c->style & LBS_OWNERDRAWVARIABLE)
                                        ? c->items[static_cast<std::size_t>(i)].height
                                        : c->itemHeight);
        pt.y += static_cast<LONG>(c->itemHeight / 2);
      } else if (richtext::DocumentOf(h) != nullptr) {
        // The line drawn on the clicked row, as the control lays it out.
        const std::vector<richtext::Line> lines = richtext::LinesOf(h);
        const richtext::ViewSettings* view = richtext::SettingsOf(h);
        const int index = std::clamp(p->firstRow + dr, 0, static_cast<int>(lines.size()) - 1);
        const int column = std::max(0, dc - lines[static_cast<std::size_t>(index)].indent);
        const int indent =
            lines[static_cast<std::size_t>(index)].indent * richtext::kCharWidthTwips;
        const int scroll = view ? view->verticalScroll : 0;
        pt.y = (index * richtext::kLineHeightTwips + richtext::kLineHeightTwips / 2 - scroll) /
               richtext::kTwipsPerPixel;
        pt.x = (indent + column * richtext::kCharWidthTwips + richtext::kCharWidthTwips / 2) /
               richtext::kTwipsPerPixel;
      }
      // The pointer stands where the click was, and the buttons' messages go through the
      // queue like keys: the windows' message filters see them before the control does.
      POINT screen = pt;
      if (CWnd* wnd = CWnd::FromHandle(h)) wnd->ClientToScreen(&screen);
      ::SetCursorPos(screen.x, screen.y);
      switch (event.button) {
        case InputEvent::Button::Left:
        case InputEvent::Button::LeftDouble:
          if (c->kind == Kind::Edit) {
            FocusControl(h);
            return;
          }
          ::PostMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, Point(pt));
          ::PostMessage(h, WM_LBUTTONUP, 0, Point(pt));
          PumpMessages();
          if (event.button == InputEvent::Button::LeftDouble && InspectWindow(h)) {
            ::PostMessage(h, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(pt));
            ::PostMessage(h, WM_LBUTTONUP, 0, Point(pt));
          }
          break;
        case InputEvent::Button::Right:
          ::PostMessage(h, WM_RBUTTONDOWN, MK_RBUTTON, Point(pt));
          ::PostMessage(h, WM_RBUTTONUP, 0, Point(pt));
          break;
      }
      PumpMessages();
      return;
    }
    return;
  }
}

}  // namespace termdisplay
