#pragma once
// TerminalDisplay: the person at a terminal who sees the library's windows and works them
// with the keyboard and the mouse. Installed as the UiDriver's responder (uidriver.h), it
// draws every visible top-level window (painter.h) and, while a dialog runs, turns keys and
// clicks into the window messages the platform sends:
//   - keys go to the focused control as WM_KEYDOWN, WM_CHAR and WM_KEYUP (Alt+letter, or
//     Escape and the letter at once, as WM_SYSCHAR) with Shift's state set, through the
//     platform's dialog loop: the message filters first, then the dialog manager
//     (dialogkeys.h: Tab order, Enter, Escape, access keys), then the control's own keys;
//     F1 asks for help;
//   - a click or double click of the mouse goes to the control under it;
//   - a window with a sizing frame fills the screen and follows its resizes;
//   - a help file or a file the shell was asked to open gets a note that says so, as
//     nothing can be opened at a terminal.
// Timers keep running on the real clock while it waits, and so do modeless windows.
// Message boxes, file dialogs and popup menus are boxes over the windows; the display's own
// words (standard buttons, notes) are in the interface language it was made with.
//
// The terminal is in full-screen mode only while something is shown: between two dialogs
// the program writes to it as usual.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/uidriver.h"
#include "platform/termdisplay/canvas.h"
#include "platform/termdisplay/painter.h"
#include "platform/termdisplay/terminal.h"
#include "platform/termdisplay/words.h"
#include "platform/win/console.h"

namespace termdisplay {

class TerminalDisplay : public UiResponder {
 public:
  explicit TerminalDisplay(DisplayLanguage language = DisplayLanguage::English);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void PlayDialog(UINT templateId, DialogPlayer& player) override;
  int AnswerMessageBox(const MessageBoxRecord& box) override;
  std::optional<std::string> AnswerFileDialog(bool open, const std::string& suggested) override;
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>& enabledCommands) override;
  // Shows the line on the screen's last row while windows are shown (drawn at once: a long
  // run calls between keys); false when nothing is shown.
  bool ShowStatus(const std::string& text) override;

  // --- for the benchmark: the work of one key press without a terminal ---
  // Draws the windows into `canvas` as Show would.
  void Paint(Canvas& canvas);
  // Handles one input event in the dialog as PlayDialog does.
  void Handle(const InputEvent& event, HWND dialog);

 private:
  // The terminal is in full-screen mode while at least one of these lives.
  class Showing {
   public:
    explicit Showing(TerminalDisplay& display);
    ~Showing();
    Showing(const Showing&) = delete;
    Showing& operator=(const Showing&) = delete;

   private:
    // Taken before the terminal library starts: a signal while a window is up cancels it.
    win::ScopedStopSignals m_signals;
    TerminalDisplay& m_d;
  };
  // How long a wait for a key lasts before the timers get their turn.
  static constexpr int kPollMs = 25;
  using Overlay = std::function<void(Painter&)>;

  void Render();
  // Gives every shown window with a sizing frame the screen's size (frame included).
  void FitResizableWindows(int cols, int rows);
  // Marks each edge of a window (cells, frame included) that the screen cuts.
  void MarkCutEdges(Canvas& canvas, const CellRect& window) const;
  // Waits for the next input while timers run; None when nothing came in time.
  InputEvent Wait(int timeoutMs);
  void Tick();

  // One key message through the dialog loop: the message filters, then the dialog manager
  // (IsDialogMessage), which gives the focus what is not its own.
  // Answers the window the message went to. A character goes to `keyWindow`, the window
  // its key went down in, when that still exists: the platform's keyboard translation
  // posts it there, so a key that moves the focus never types into the next control.
  HWND Deliver(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, HWND keyWindow = nullptr);
  void Click(const InputEvent& event);
  void ToggleDrop(HWND combo);
  void FocusControl(HWND control);
  // Answers the help and shell requests made since the last look, each with a note.
  void AnswerRequests(HWND dialog);

  std::unique_ptr<Terminal> m_terminal;
  int m_depth = 0;
  Canvas m_canvas{80, 24};
  std::vector<PlacedWindow> m_placed;
  std::vector<Overlay> m_overlays;
  std::map<HWND, std::pair<int, int>> m_scroll;  // windows larger than the screen
  std::u32string m_status;                       // the status line; empty: none
  std::u32string m_note;  // a note for the last key, shown over the status line
  std::optional<std::pair<int, int>> m_menuAt;  // the cell of a right click being handled
  const DisplayWords& m_words;
  std::size_t m_helpSeen = 0;   // help requests already answered
  std::size_t m_shellSeen = 0;  // shell requests already answered
  std::chrono::steady_clock::time_point m_lastTick;
};

}  // namespace termdisplay
