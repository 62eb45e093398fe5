#pragma once
// TerminalPlayer: the person at the terminal who answers every dialog, message box, file
// dialog and popup menu the library opens. It reads lines from `in` (a terminal or a file of
// actions alike) and writes what is shown and asked to `out`; both speak UTF-8, the library
// Windows-1252, and the texts are converted here. Text that has no Windows-1252 form is
// refused and asked for again.
//
// A dialog prints its snapshot, headed "dialog ID "Caption"" (one line per control: id, kind,
// text, state, items), then asks "dialog ID> " for actions, one a line, until it closes.
// Before the snapshot and after each action the player lets 100 ms pass, as a person does
// before reading (the windows' short timers run: a chosen entry is shown); after an action
// it prints "changed:" and the lines of the snapshot and of the entry text that the action
// changed, or "(nothing changed)":
//   type ID TEXT     replace the text of an edit (or an editable combo box)
//   click ID         click a button
//   check ID on|off  set a check box (a radio button: on only)
//   choose ID TEXT   choose the item with this text in a list or combo box
//   select ID N      choose item N (0 = the first) in a list or combo box
//   key ID NAME      a key at the control: one character, or a key name (enter, escape,
//                    tab, space, backspace, delete, insert, home, end, pageup, pagedown,
//                    left, right, up, down, f1 .. f12)
//   enter | escape   Enter or Escape in the dialog (the default button, Cancel)
//   close            the title bar's close button
//   show             the snapshot again
//   help             the list of actions
// Words are case-insensitive. TEXT is the rest of the line without the blanks around it;
// double quotes around it keep blanks ("" is the empty text). A line that starts with '#'
// is a comment; it and an empty line are skipped.
//
// A message box prints "message box "Caption"", its text (each line indented) and
// "buttons: 1 yes, 2 no, 3 cancel (empty line: yes)", and asks "answer> ": a button's name
// or its number; an empty line presses the default button.
// A file dialog prints "open file" or "save file" with the suggested name and asks
// "path> "; an empty line cancels.
// A popup menu prints "popup menu" and one line per enabled command (its id and text) and
// asks "command> ": an id or a command's text; 0 or an empty line dismisses it.
//
// A wrong answer is reported on a line that starts with "! " and asked again; nothing is
// thrown into the library. At the end of the input whatever is open is cancelled, noted as
// "(end of input: ...)": a dialog gets Escape (then the close button if it is still open),
// a message box Cancel, else No, else Abort, else OK, a file dialog is cancelled and a popup
// menu dismissed. (A dialog that refuses both stays open, and the window layer reports that
// as it does for any script.)

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/classlib/uidriver.h"

class TerminalPlayer : public UiResponder {
 public:
  TerminalPlayer(std::istream& in, std::ostream& out);

  // Writes each line read after its prompt, so that the transcript of a run fed from a file
  // reads like a session at the terminal (which echoes by itself). Off at the start.
  void SetEcho(bool on) { m_echo = on; }

  void PlayDialog(UINT templateId, DialogPlayer& player) override;
  int AnswerMessageBox(const MessageBoxRecord& box) override;
  std::optional<std::string> AnswerFileDialog(bool open, const std::string& suggested) override;
  UINT AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>& enabledCommands) override;

 private:
  // The next line that is not a comment, after `prompt`; nullopt at the end of the input,
  // which is then noted on the prompt's line as "(end of input: `atEnd`)".
  std::optional<std::string> Ask(std::string_view prompt, std::string_view atEnd);
  void Refuse(std::string_view why);
  // The snapshot and the entry texts of a dialog, as ShowDialog prints them.
  std::string DialogView(UINT templateId, const DialogPlayer& player) const;
  void ShowDialog(UINT templateId, const DialogPlayer& player);
  // Prints the lines of after that before did not have, or "(nothing changed)".
  void ShowChanges(const std::string& before, const std::string& after);
  // Lets the time pass that a person waits before reading the dialog.
  void Settle(DialogPlayer& player);

  static constexpr DWORD kSettleMs = 100;

  std::istream& m_in;
  std::ostream& m_out;
  bool m_echo = false;
  bool m_hinted = false;        // the pointer to "help" was given
  std::size_t m_questions = 0;  // requests answered, to notice those an action caused
};
