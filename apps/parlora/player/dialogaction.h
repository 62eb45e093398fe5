#pragma once
// One line a person types at a dialog, read into an action and carried out through
// DialogPlayer as a person's hand would (terminalplayer.h lists the words and their
// arguments). Reading refuses a line with a reason; carrying out throws UiScriptError, as
// DialogPlayer does, when the control is missing, hidden, disabled or of the wrong kind.

#include <optional>
#include <string>
#include <string_view>

#include "platform/classlib/wintypes.h"

class DialogPlayer;

namespace parlora {

struct DialogAction {
  enum class Verb {
    Type,
    Click,
    Check,
    Choose,
    Select,
    Key,
    Field,
    EditField,
    Enter,
    Escape,
    Close,
    Show,
    Help,
    DoubleClick,
    RightClick,
    Scroll,
    Wait,
    Resize,
    Maximize,
    Restore,
    Hover
  };
  Verb verb = Verb::Show;
  int id = 0;
  std::string text;     // Type, Choose: Windows-1252
  bool on = true;       // Check
  int index = 0;        // Select; Field, EditField: the field number
  UINT virtualKey = 0;  // Key: a named key, pressed and released ...
  char character = 0;   // ... or, when virtualKey is 0, a typed character (Windows-1252)
  int x = 0;            // RightClick, Hover: the point in the control; Resize: width, height;
  int y = 0;            // Wait: x milliseconds; Scroll: x the scroll code
};

// nullopt with `error` set when the line is no action.
std::optional<DialogAction> ParseDialogAction(std::string_view line, std::string& error);

// Show and Help are the caller's: they do nothing here.
void PerformDialogAction(const DialogAction& action, DialogPlayer& player);

// One line per action: its form and what it does.
std::string DialogActionHelp();

}  // namespace parlora
