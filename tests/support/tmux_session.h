#pragma once
// A real terminal for a test: a tmux server of its own (a private socket) with one window
// of a fixed size running a command. The test types with SendKeys and reads the screen
// with Screen; WaitFor polls the screen until a text shows, WaitUntil until the screen is
// as the test needs it. A key is only typed, not yet answered, when SendKeys returns: a
// test that reads the screen after a key waits for what the key changes. A screen comes
// in pieces, from the top down (a window's title before its fields, its buttons last): a
// test waits for every part it then reads or clicks, never for one part alone. With
// TMUX_TESTS_SLOW_DRAWING set (to anything but empty) the programs draw a few bytes at a
// time, and a test that does not wait so fails on every run. The server ends with the
// object.

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class TmuxSession {
 public:
  // Runs `command` (a shell command line) in a cols x rows window, in the UTF-8 locale.
  // After the command ends the window stays, showing "[exit N]".
  TmuxSession(const std::string& command, int cols, int rows);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys as tmux names them ("Tab", "Enter", "Escape", "BTab", "M-s", "Down" ...); a
  // literal text with SendText. Each returns when the program has read what was typed.
  void SendKeys(const std::vector<std::string>& keys) const;
  void SendText(const std::string& text) const;
  // The terminal changes its size, as a person's window does; returns when the terminal
  // has the new size (the program's redraw is for the test to wait for).
  void Resize(int cols, int rows) const;
  // A click of the left button (twice: a double click) at a cell, as an xterm reports it.
  void Click(int col, int row, bool twice = false) const;
  // A click of the right button at a cell.
  void RightClick(int col, int row) const;

  // The screen as text, one line a row (UTF-8), without attributes; with them, as escape
  // sequences, when `attributes` is set.
  std::string Screen(bool attributes = false) const;
  // Waits until the screen holds `text`; false (the screen is in `last`) after `timeout`.
  bool WaitFor(const std::string& text, std::string* last = nullptr,
               std::chrono::milliseconds timeout = std::chrono::milliseconds(15000)) const;
  // Waits until the screen holds each of `texts`; false (the screen is in `last`) after
  // `timeout`.
  bool WaitForAll(const std::vector<std::string>& texts, std::string* last = nullptr,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(15000)) const;
  // Waits until the screen no longer holds `text`.
  bool WaitForGone(const std::string& text, std::string* last = nullptr,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(15000)) const;
  // Waits until `ready` holds for the screen (with attributes when `attributes` is set);
  // false (the screen is in `last`) after `timeout`.
  bool WaitUntil(const std::function<bool(const std::string&)>& ready, std::string* last = nullptr,
                 bool attributes = false,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(15000)) const;
  // Waits until the screen (with attributes when `attributes` is set) is no longer `before`.
  bool WaitForChange(const std::string& before, std::string* last = nullptr,
                     bool attributes = false,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(15000)) const;

 private:
  std::string Tmux(const std::string& arguments) const;
  // Returns when the program in the window has read everything typed so far.
  void WaitUntilRead() const;
  std::string m_socket;
  std::string m_tty;  // the window's terminal, as the program sees it
};

// The texts of a screen with attributes (Screen(true)) that show reversed (the focus, a
// chosen field), each ended by '|'.
std::string ReversedTexts(const std::string& screen);
// The texts that show underlined, each ended by '|'.
std::string UnderlinedTexts(const std::string& screen);
// The text of a screen with attributes (Screen(true)), without them.
std::string PlainText(const std::string& screen);
// The cell (column, row) where `text` first shows on a screen of UTF-8 lines; (-1, -1)
// when it does not.
std::pair<int, int> CellOf(const std::string& screen, const std::string& text);
// Row `row` of a screen, without its line end; empty past the last.
std::string ScreenRow(const std::string& screen, int row);

// True when tmux can be run here.
bool HaveTmux();

}  // namespace testsupport
