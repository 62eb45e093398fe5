/*
 * Turns a typed line into a DialogAction and plays it on a DialogPlayer. The verb table drives the
 * text side: ParseDialogAction finds a verb's row, reads the arguments its Args kind calls for and
 * quotes the row's form in its usage refusals, while DialogActionHelp prints the same rows.
 * Parsing does not touch the dialog, so a malformed line is refused before anything is pressed.
 * PerformDialogAction then picks the player call by the verb and reads the fields the parser
 * filled for it.
 */
#include "apps/parlora/player/dialogaction.h"

#include <charconv>

#include "apps/parlora/player/entryfields.h"
#include "apps/parlora/player/terminaltext.h"
#include "platform/classlib/uidriver.h"
#include "platform/classlib/winmsg.h"

namespace parlora {

namespace {

using Verb = DialogAction::Verb;

// What follows the word.
enum class Args {
  None,
  Id,
  IdText,
  // With nothing after the ID the switch reads as on.
  IdSwitch,
  IdNumber,
  IdKey,
  Number,
  TwoNumbers,
  IdTwoNumbers,
  IdScroll
};

// One row serves three uses: the parser matches word and follows args, a usage refusal quotes
// form, and the help prints form and meaning. A new verb also needs a case in PerformDialogAction.
struct VerbRow {
  std::string_view word;
  Verb verb;
  Args args;
  std::string_view form;
  std::string_view meaning;
};

// The help lists the rows in this order. Words must be unique: the parser's search runs to the
// end, so of two equal words the later row would win.
constexpr VerbRow kVerbs[] = {
    {"type", Verb::Type, Args::IdText, "type ID TEXT", "replace the text of an edit or combo box"},
    {"click", Verb::Click, Args::Id, "click ID", "click a button"},
    {"check", Verb::Check, Args::IdSwitch, "check ID on|off", "set a check box or radio button"},
    {"choose", Verb::Choose, Args::IdText, "choose ID TEXT", "choose the item with this text"},
    {"select", Verb::Select, Args::IdNumber, "select ID N", "choose item N (0 = the first)"},
    {"key", Verb::Key, Args::IdKey, "key ID NAME", "a key at the control: a character or a name"},
    {"field", Verb::Field, Args::IdNumber, "field ID N", "click field N of the entry text in ID"},
    {"edit", Verb::EditField, Args::IdNumber, "edit ID N",
     "double-click field N of the entry text in ID (edit it)"},
    {"enter", Verb::Enter, Args::None, "enter", "press Enter (the default button)"},
    {"escape", Verb::Escape, Args::None, "escape", "press Escape (cancel)"},
    {"close", Verb::Close, Args::None, "close", "close the dialog by its title bar"},
    {"show", Verb::Show, Args::None, "show", "show the dialog again"},
    {"help", Verb::Help, Args::None, "help", "this list"},
    {"double", Verb::DoubleClick, Args::IdNumber, "double ID N", "double-click item N of a list"},
    {"rightclick", Verb::RightClick, Args::IdTwoNumbers, "rightclick ID X Y",
     "right-click a control at a point of it"},
    {"scroll", Verb::Scroll, Args::IdScroll, "scroll ID HOW",
     "scroll a list: up, down, pageup, pagedown, top"},
    {"wait", Verb::Wait, Args::Number, "wait MS", "let time pass (timers fire)"},
    {"resize", Verb::Resize, Args::TwoNumbers, "resize W H", "drag the frame to W x H pixels"},
    {"maximize", Verb::Maximize, Args::None, "maximize", "maximise the window"},
    {"restore", Verb::Restore, Args::None, "restore", "restore the maximised window"},
    {"hover", Verb::Hover, Args::Id, "hover ID", "rest the mouse on a control"},
};

struct ScrollRow {
  std::string_view name;
  UINT code;
};
// "top" is a thumb move; it means the start because PerformDialogAction passes position 0 with
// every scroll.
constexpr ScrollRow kScrolls[] = {{"up", SB_LINEUP},
                                  {"down", SB_LINEDOWN},
                                  {"pageup", SB_PAGEUP},
                                  {"pagedown", SB_PAGEDOWN},
                                  {"top", SB_THUMBPOSITION}};

struct KeyRow {
  std::string_view name;
  UINT virtualKey;
};

constexpr UINT kBackspace = 0x08;

constexpr KeyRow kKeys[] = {
    {"backspace", kBackspace},
    {"tab", VK_TAB},
    {"enter", VK_RETURN},
    {"return", VK_RETURN},
    {"escape", VK_ESCAPE},
    {"esc", VK_ESCAPE},
    {"space", 0x20},
    {"pageup", 0x21},
    {"pagedown", 0x22},
    {"end", 0x23},
    {"home", 0x24},
    {"left", VK_LEFT},
    {"up", VK_UP},
    {"right", VK_RIGHT},
    {"down", VK_DOWN},
    {"insert", 0x2D},
    {"delete", VK_DELETE},
    {"del", VK_DELETE},
};

// Splits off the first word of `rest`.
std::string_view NextWord(std::string_view& rest) {
  // Leading blanks go first, so the search below finds the blank after the word: "  click 12"
  // gives "click" and leaves " 12". On an exhausted line the word is empty, which callers take as
  // a missing argument.
  rest = TrimBlanks(rest);
  const auto end = rest.find_first_of(" \t");
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  return word;
}

// Takes a whole word as a number from 0 up: "12" is 12, while "", "12x", "-3" and a number too
// large for int give nullopt.
std::optional<int> Number(std::string_view word) {
  int value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc{} || end != word.data() + word.size() || value < 0)
    return std::nullopt;
  return value;
}

// Gives nullopt for an unknown name, so that ParseDialogAction can go on to try it as a typed
// character.
std::optional<UINT> NamedKey(std::string_view name) {
  for (const KeyRow& row : kKeys)
    if (SameWord(row.name, name)) return row.virtualKey;
  // The length test leaves a lone "f" to be typed as a letter. "f12" reads 12 and gives VK_F1 +
  // 11; "f0" and "f13" are no keys.
  if (name.size() == 2 || name.size() == 3) {  // f1 .. f12
    if (name[0] == 'f' || name[0] == 'F')
      if (const auto n = Number(name.substr(1)); n && *n >= 1 && *n <= 12)
        return VK_F1 + static_cast<UINT>(*n - 1);
  }
  return std::nullopt;
}

}  // namespace

// Works from left to right: rest shrinks with each NextWord, and each branch either takes all that
// remains or refuses leftovers. error is written only on a refusal.
std::optional<DialogAction> ParseDialogAction(std::string_view line, std::string& error) {
  std::string_view rest = line;
  const std::string_view word = NextWord(rest);
  const VerbRow* row = nullptr;
  for (const VerbRow& r : kVerbs)
    if (SameWord(r.word, word)) row = &r;
  if (!row) {
    error = "unknown action \"" + std::string(word) + "\" (\"help\" lists the actions)";
    return std::nullopt;
  }
  // Made after the null check because it reads row->form. Its bare nullopt converts to the
  // function's return type, so a branch can refuse in one statement.
  const auto usage = [&](std::string_view problem) {
    error = std::string(problem) + "; write: " + std::string(row->form);
    return std::nullopt;
  };
  DialogAction action;
  action.verb = row->verb;
  if (row->args == Args::None) {
    if (!TrimBlanks(rest).empty()) return usage("\"" + std::string(word) + "\" takes nothing more");
    return action;
  }
  if (row->args == Args::Number || row->args == Args::TwoNumbers) {
    const auto first = Number(NextWord(rest));
    // A lone number gets 0 as its second, so one test serves both kinds: "wait 500" gives x 500
    // and y 0. The words are read in separate statements because each call moves rest on.
    const auto second = row->args == Args::TwoNumbers ? Number(NextWord(rest)) : std::optional(0);
    if (!first || !second || !TrimBlanks(rest).empty()) return usage("numbers expected");
    action.x = *first;
    action.y = *second;
    return action;
  }
  const std::string_view idWord = NextWord(rest);
  if (idWord.empty()) return usage("the control's ID is missing");
  const auto id = Number(idWord);
  if (!id) return usage("\"" + std::string(idWord) + "\" is no control ID");
  action.id = *id;
  switch (row->args) {
    case Args::IdTwoNumbers: {
      const auto x = Number(NextWord(rest));
      const auto y = Number(NextWord(rest));
      if (!x || !y || !TrimBlanks(rest).empty()) return usage("the point is missing");
      action.x = *x;
      action.y = *y;
      break;
    }
    case Args::IdScroll: {
      const std::string_view how = TrimBlanks(rest);
      const ScrollRow* scroll = nullptr;
      for (const ScrollRow& r : kScrolls)
        if (SameWord(r.name, how)) scroll = &r;
      if (!scroll) return usage("\"" + std::string(how) + "\" is no way to scroll");
      // The code travels in x as an int; PerformDialogAction casts it back to UINT.
      action.x = static_cast<int>(scroll->code);
      break;
    }
    // The first three kinds have returned above and stand here so that the switch names every
    // kind; Id is the one that arrives.
    case Args::Number:
    case Args::TwoNumbers:
    case Args::None:
    case Args::Id:
      if (!TrimBlanks(rest).empty()) return usage("too much after the ID");
      break;
    case Args::IdText: {
      std::string refusal;
      auto text = TerminalToCp1252(Unquote(rest), refusal);
      if (!text) {
        error = refusal;
        return std::nullopt;
      }
      // An empty text is meaningful for Type, which then empties the control, but it names no item
      // to choose.
      if (action.verb == Verb::Choose && text->empty()) return usage("the item's text is missing");
      action.text = std::move(*text);
      break;
    }
    case Args::IdSwitch: {
      const std::string_view value = TrimBlanks(rest);
      if (value.empty() || SameWord(value, "on"))
        action.on = true;
      else if (SameWord(value, "off"))
        action.on = false;
      else
        return usage("\"" + std::string(value) + "\" is neither on nor off");
      break;
    }
    case Args::IdNumber: {
      const std::string_view value = TrimBlanks(rest);
      const auto index = Number(value);
      if (!index)
        return usage("\"" + std::string(value) + "\" is no " +
                     (action.verb == Verb::Select ? "item" : "field") + " number");
      action.index = *index;
      break;
    }
    case Args::IdKey: {
      const std::string_view name = Unquote(rest);
      if (name.empty()) return usage("the key is missing");
      // Names are tried before characters, so "up" is the arrow key. A single character matches no
      // name and goes on to the conversion.
      if (const auto key = NamedKey(name)) {
        action.virtualKey = *key;
        break;
      }
      std::string refusal;
      const auto typed = TerminalToCp1252(name, refusal);
      if (!typed) {
        error = refusal;
        return std::nullopt;
      }
      // Counted after the conversion, where one character is one byte, so a letter that takes two
      // bytes in UTF-8 still passes. virtualKey stays 0, which marks the action as a typed
      // character.
      if (typed->size() != 1)
        return usage("\"" + std::string(name) + "\" is no key: give one character or a key name");
      action.character = (*typed)[0];
      break;
    }
  }
  return action;
}

void PerformDialogAction(const DialogAction& action, DialogPlayer& player) {
  switch (action.verb) {
    case Verb::Type:
      player.Type(action.id, action.text);
      break;
    case Verb::Click:
      player.Click(action.id);
      break;
    case Verb::Check:
      player.Check(action.id, action.on);
      break;
    case Verb::Choose:
      player.Choose(action.id, action.text);
      break;
    case Verb::Select:
      player.ChooseIndex(action.id, action.index);
      break;
    case Verb::Key:
      if (action.virtualKey == 0) {
        player.PressChar(action.id, action.character);
      } else {
        // The key press may close the dialog, so IsOpen is asked before the character follows.
        player.PressKey(action.id, action.virtualKey);
        // The edits act on the character that Backspace types, as on the platform.
        if (action.virtualKey == kBackspace && player.IsOpen()) player.PressChar(action.id, '\b');
      }
      break;
    case Verb::Field:
    case Verb::EditField:
      ClickEntryField(player, action.id, action.index, action.verb == Verb::EditField);
      break;
    case Verb::Enter:
      player.PressEnter();
      break;
    case Verb::Escape:
      player.PressEscape();
      break;
    case Verb::Close:
      player.Close();
      break;
    case Verb::DoubleClick:
      player.DoubleClick(action.id, action.index);
      break;
    case Verb::RightClick:
      player.RightClickAt(action.id, action.x, action.y);
      break;
    case Verb::Scroll:
      player.Scroll(action.id, static_cast<UINT>(action.x), 0);
      break;
    case Verb::Wait:
      player.Wait(static_cast<DWORD>(action.x));
      break;
    case Verb::Resize:
      player.Resize(action.x, action.y);
      break;
    case Verb::Maximize:
      player.Maximize();
      break;
    case Verb::Restore:
      player.Restore();
      break;
    case Verb::Hover:
      // The wait after the move gives a timer started by the resting mouse 400 ms to fire.
      player.MoveMouse(action.id, 1, 1).Wait(400);
      break;
    case Verb::Show:
    case Verb::Help:
      break;
  }
}

std::string DialogActionHelp() {
  std::string out;
  for (const VerbRow& row : kVerbs) {
    std::string line = "  " + std::string(row.form);
    // Pads the form so that the meanings line up. The longest, "rightclick ID X Y", is 19
    // characters with its indent and keeps one blank; a form that passed 20 would be cut.
    line.resize(20, ' ');
    out += line + std::string(row.meaning) + "\n";
  }
  out += "  key names: ";
  for (const KeyRow& row : kKeys) out += std::string(row.name) + " ";
  out += "f1 .. f12\n";
  out += "  TEXT: the rest of the line; in double quotes to keep blanks (\"\" is empty)\n";
  return out;
}

}  // namespace parlora
