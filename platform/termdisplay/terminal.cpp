#include "platform/termdisplay/terminal.h"

#include <langinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/classlib/winmsg.h"
#include "platform/termdisplay/cursesmodule.h"
#include "platform/termdisplay/keynames.h"
#include "platform/termdisplay/narrowrow.h"

namespace termdisplay {

namespace {
// A key after Escape within this time is Alt and the key (terminals send Alt+x so).
constexpr int kAltDelayMs = 30;

// Set by Ctrl-Z (SIGTSTP); the next read suspends. Stopping at once, inside the handler,
// would leave the terminal in full-screen mode for the shell.
volatile std::sig_atomic_t suspendAsked = 0;

void AskSuspend(int) { suspendAsked = 1; }

attr_t CursesAttr(unsigned attr) {
  attr_t a = A_NORMAL;
  if (attr & kBold) a |= A_BOLD;
  if (attr & kUnderline) a |= A_UNDERLINE;
  if (attr & kReverse) a |= A_REVERSE;
  if (attr & kDim) a |= A_DIM;
  return a;
}

// After Escape and '[' or 'O': the rest of a key's sequence that the terminal library did
// not decode (its terminal description does not match the terminal) is read and dropped,
// so that it is never typed as text. True when a sequence followed; false when the two
// keys came alone (then they are Alt and the letter).
bool SkipUndecodedSequence(const Curses& curses, wint_t intro) {
  wint_t ch = 0;
  if (curses.wget_wch(*curses.stdscr, &ch) != OK) return false;
  if (intro == L'O') return true;  // one final character
  // Parameters and intermediates up to the final character (0x40-0x7E).
  for (int n = 0; n < 32 && (ch < 0x40 || ch > 0x7E); ++n)
    if (ch < 0x20 || curses.wget_wch(*curses.stdscr, &ch) != OK) break;
  return true;
}

// True when the locale's character set holds the character, so the terminal shows it.
bool LocaleShows(char32_t ch) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state) != static_cast<std::size_t>(-1);
}

InputEvent Key(UINT vk, bool shift = false) {
  InputEvent e;
  e.type = InputEvent::Type::Key;
  e.vk = vk;
  e.shift = shift;
  return e;
}
}  // namespace

struct Terminal::Screen {
  const Curses& curses;
  SCREEN* screen = nullptr;
  bool catchesSuspend = false;  // our handler stands for SIGTSTP
};

bool Terminal::StdioIsTerminal() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

Terminal::Terminal() : m_screen(std::make_unique<Screen>(Screen{LoadedCurses()})) {
  const Curses& c = m_screen->curses;
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  m_unicode = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  std::fflush(stdout);
  c.set_escdelay(25);
  m_screen->screen = c.newterm(nullptr, stdout, stdin);
  if (m_screen->screen == nullptr) throw std::runtime_error("the terminal cannot be used");
  c.set_term(m_screen->screen);
  c.cbreak();
  c.noecho();
  c.nonl();
  c.keypad(*c.stdscr, TRUE);
  c.meta(*c.stdscr, TRUE);
  c.mousemask(BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON3_CLICKED, nullptr);
  c.mouseinterval(200);
  c.curs_set(0);
  // Ctrl-Z suspends as at any full-screen program: the terminal is given back first. Only
  // where a stop is the default: a shell without job control ignores it, or a caller has a
  // handler of its own.
  struct sigaction old {};
  if (::sigaction(SIGTSTP, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
    struct sigaction ask {};
    ask.sa_handler = &AskSuspend;
    sigemptyset(&ask.sa_mask);
    suspendAsked = 0;
    m_screen->catchesSuspend = ::sigaction(SIGTSTP, &ask, nullptr) == 0;
  }
}

Terminal::~Terminal() {
  const Curses& c = m_screen->curses;
  if (m_screen->catchesSuspend) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(SIGTSTP, &dfl, nullptr);
    suspendAsked = 0;
  }
  c.endwin();
  c.delscreen(m_screen->screen);
  std::fflush(stdout);
}

int Terminal::Cols() const { return *m_screen->curses.cols; }
int Terminal::Rows() const { return *m_screen->curses.lines; }

void Terminal::Invalidate() { m_shown.clear(); }

void Terminal::Show(const Canvas& canvas) {
  const Curses& c = m_screen->curses;
  const int cols = std::min(canvas.Cols(), Cols());
  const int rows = std::min(canvas.Rows(), Rows());
  if (m_shownCols != cols || m_shownRows != rows ||
      m_shown.size() != static_cast<std::size_t>(cols * rows)) {
    m_shown.assign(static_cast<std::size_t>(cols * rows), Cell{U'\0', 0});
    m_shownCols = cols;
    m_shownRows = rows;
    c.clearok(*c.stdscr, TRUE);
  }
  int cursorCol = canvas.CursorCol();
  std::vector<Cell> row(static_cast<std::size_t>(cols));
  for (int r = 0; r < rows; ++r) {
    for (int col = 0; col < cols; ++col) row[static_cast<std::size_t>(col)] = canvas.At(col, r);
    if (!m_unicode) {
      NarrowedRow narrowed = NarrowRow(row, &LocaleShows);
      if (r == canvas.CursorRow() && cursorCol >= 0 && cursorCol < cols)
        cursorCol = narrowed.columnOf[static_cast<std::size_t>(cursorCol)];
      row = std::move(narrowed.cells);
    }
    for (int col = 0; col < cols; ++col) {
      const Cell& cell = row[static_cast<std::size_t>(col)];
      Cell& shown = m_shown[static_cast<std::size_t>(r * cols + col)];
      if (cell == shown) continue;
      shown = cell;
      const wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
      cchar_t cc;
      c.setcchar(&cc, text, CursesAttr(cell.attr), 0, nullptr);
      // The last cell of the screen may refuse: nothing to do.
      if (c.wmove(*c.stdscr, r, col) != ERR) c.wadd_wch(*c.stdscr, &cc);
    }
  }
  if (cursorCol >= 0 && cursorCol < cols && canvas.CursorRow() < rows) {
    c.wmove(*c.stdscr, canvas.CursorRow(), cursorCol);
    c.curs_set(1);
  } else {
    c.curs_set(0);
  }
  c.wrefresh(*c.stdscr);
}

void Terminal::Beep() { m_screen->curses.beep(); }

bool Terminal::SuspendIfAsked() {
  if (suspendAsked == 0) return false;
  suspendAsked = 0;
  const Curses& c = m_screen->curses;
  c.endwin();  // the shell gets the terminal as it was before
  std::fflush(stdout);
  struct sigaction mine {};
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(SIGTSTP, &dfl, &mine);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  ::raise(SIGTSTP);  // stopped here until the shell continues it (fg)
  ::sigaction(SIGTSTP, &mine, nullptr);
  // Back in full-screen mode, and every cell drawn again: the shell wrote over them.
  c.wrefresh(*c.stdscr);
  c.clearok(*c.stdscr, TRUE);
  Invalidate();
  return true;
}

InputEvent Terminal::Read(int timeoutMs) {
  const Curses& c = m_screen->curses;
  InputEvent redraw;
  redraw.type = InputEvent::Type::Resize;  // the size may have changed while stopped
  if (SuspendIfAsked()) return redraw;
  c.wtimeout(*c.stdscr, timeoutMs);
  wint_t ch = 0;
  const int got = c.wget_wch(*c.stdscr, &ch);
  if (got == ERR) return SuspendIfAsked() ? redraw : InputEvent{};
  if (got == KEY_CODE_YES) {
    switch (ch) {
      case KEY_UP:
        return Key(VK_UP);
      case KEY_DOWN:
        return Key(VK_DOWN);
      case KEY_LEFT:
        return Key(VK_LEFT);
      case KEY_RIGHT:
        return Key(VK_RIGHT);
      case KEY_SLEFT:
        return Key(VK_LEFT, true);
      case KEY_SRIGHT:
        return Key(VK_RIGHT, true);
      case KEY_HOME:
        return Key(kVkHome);
      case KEY_END:
        return Key(kVkEnd);
      case KEY_SHOME:
        return Key(kVkHome, true);
      case KEY_SEND:
        return Key(kVkEnd, true);
      case KEY_PPAGE:
        return Key(kVkPrior);
      case KEY_NPAGE:
        return Key(kVkNext);
      case KEY_DC:
        return Key(VK_DELETE);
      case KEY_IC:
        return Key(kVkInsert);
      case KEY_BTAB:
        return Key(VK_TAB, true);
      case KEY_ENTER:
        return Key(VK_RETURN);
      case KEY_BACKSPACE: {
        InputEvent e;
        e.type = InputEvent::Type::Char;
        e.ch = U'\b';
        return e;
      }
      case KEY_RESIZE: {
        InputEvent e;
        e.type = InputEvent::Type::Resize;
        return e;
      }
      case KEY_MOUSE: {
        MEVENT m;
        if (c.getmouse(&m) != OK) return {};
        InputEvent e;
        e.type = InputEvent::Type::Mouse;
        e.col = m.x;
        e.row = m.y;
        if (m.bstate & BUTTON1_DOUBLE_CLICKED)
          e.button = InputEvent::Button::LeftDouble;
        else if (m.bstate & BUTTON3_CLICKED)
          e.button = InputEvent::Button::Right;
        else if (m.bstate & BUTTON1_CLICKED)
          e.button = InputEvent::Button::Left;
        else
          return {};
        return e;
      }
      default:
        if (ch >= static_cast<wint_t>(KEY_F(1)) && ch <= static_cast<wint_t>(KEY_F(12)))
          return Key(VK_F1 + static_cast<UINT>(ch - KEY_F(1)));
        return {};
    }
  }
  switch (ch) {
    case 0x1B: {
      c.wtimeout(*c.stdscr, kAltDelayMs);
      wint_t next = 0;
      const int more = c.wget_wch(*c.stdscr, &next);
      if (more == OK && (next == L'[' || next == L'O') && SkipUndecodedSequence(c, next)) return {};
      if (more == OK && next >= 0x20 && next != 0x7F) {
        InputEvent e;
        e.type = InputEvent::Type::Alt;
        e.ch = static_cast<char32_t>(next);
        return e;
      }
      // A key that makes no Alt combination (a second Escape, Enter, an arrow) is a key of
      // its own: it is read again next time, never lost.
      if (more == OK) c.unget_wch(static_cast<wchar_t>(next));
      if (more == KEY_CODE_YES) c.ungetch(static_cast<int>(next));
      return Key(VK_ESCAPE);
    }
    case L'\t':
      return Key(VK_TAB);
    case L'\r':
    case L'\n':
      return Key(VK_RETURN);
    case 0x7F:
    case 0x08: {
      InputEvent e;
      e.type = InputEvent::Type::Char;
      e.ch = U'\b';
      return e;
    }
    default:
      break;
  }
  if (ch < 0x20) return {};
  if (ch == L' ') return Key(kVkSpace);
  InputEvent e;
  e.type = InputEvent::Type::Char;
  e.ch = static_cast<char32_t>(ch);
  return e;
}

}  // namespace termdisplay
