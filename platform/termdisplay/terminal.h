#pragma once
// Terminal: the terminal of standard input and output in full-screen mode (ncurses, wide
// characters) for as long as the object lives: it shows a Canvas and reads keys, the mouse
// and resizes as InputEvents. The screen the terminal had is back once it ends.

#include <memory>
#include <vector>

#include "platform/classlib/wintypes.h"
#include "platform/termdisplay/canvas.h"

namespace termdisplay {

struct InputEvent {
  enum class Type { None, Char, Key, Alt, Mouse, Resize };
  enum class Button { Left, LeftDouble, Right };
  Type type = Type::None;
  char32_t ch = 0;     // Char, Alt: the character typed
  UINT vk = 0;         // Key: the virtual key
  bool shift = false;  // Key: with Shift
  int col = 0;         // Mouse: the cell
  int row = 0;
  Button button = Button::Left;
};

class Terminal {
 public:
  Terminal();  // throws std::runtime_error when the terminal cannot be used
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  int Cols() const;
  int Rows() const;
  // True when the terminal shows Unicode (its locale's character set is UTF-8).
  bool Unicode() const { return m_unicode; }

  // Shows the canvas: only the cells that changed since the last time are written.
  void Show(const Canvas& canvas);
  // Forgets what the screen shows, so the next Show writes every cell (after a resize).
  void Invalidate();
  // The next input, waiting at most timeoutMs (Type::None when nothing came). After Ctrl-Z
  // the terminal is given back and the process stops; once continued, Type::Resize says
  // that everything is to be drawn again.
  InputEvent Read(int timeoutMs);
  void Beep();

  // True when standard input and output are both a terminal that can be used.
  static bool StdioIsTerminal();

 private:
  // Stops the process when Ctrl-Z asked, with the terminal given back meanwhile; true when
  // it did.
  bool SuspendIfAsked();

  struct Screen;
  std::unique_ptr<Screen> m_screen;
  bool m_unicode = false;
  std::vector<Cell> m_shown;
  int m_shownCols = 0;
  int m_shownRows = 0;
};

}  // namespace termdisplay
