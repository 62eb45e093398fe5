/*
 * Puts each dialog, box and menu the library opens to the person as text and turns the typed lines
 * into answers. The four answering methods share one pattern: print the question, loop on Ask,
 * report an unfit line through Refuse, and leave with a fallback when Ask returns nullopt.
 * PlayDialog can be entered again while it runs, because an action may make the library ask
 * something else of this same object before the action returns. m_questions, raised on entry to
 * each answering method, lets the outer PlayDialog notice that.
 */
#include "apps/parlora/player/terminalplayer.h"

#include <istream>
#include <ostream>

#include "apps/parlora/player/changedlines.h"
#include "apps/parlora/player/dialogaction.h"
#include "apps/parlora/player/entryfields.h"
#include "apps/parlora/player/terminaltext.h"
#include "platform/classlib/exceptions.h"
#include "platform/win/codepage.h"
#include "platform/win/console.h"
#include "platform/win/messagebox.h"

using parlora::SameWord;
using parlora::TrimBlanks;

namespace {

std::string Utf8(std::string_view cp1252) { return win::Cp1252ToUtf8(cp1252); }

// The name is both printed and accepted as an answer; the id is what goes back to the library.
struct Button {
  std::string_view name;
  int id;
};

// The buttons of a message box, in the order the box shows them.
std::vector<Button> ButtonsOf(UINT type) {
  switch (type & win::MB_TYPEMASK) {
    case win::MB_OKCANCEL:
      return {{"ok", win::IDOK}, {"cancel", win::IDCANCEL}};
    case win::MB_ABORTRETRYIGNORE:
      return {{"abort", win::IDABORT}, {"retry", win::IDRETRY}, {"ignore", win::IDIGNORE}};
    case win::MB_YESNOCANCEL:
      return {{"yes", win::IDYES}, {"no", win::IDNO}, {"cancel", win::IDCANCEL}};
    case win::MB_YESNO:
      return {{"yes", win::IDYES}, {"no", win::IDNO}};
    case win::MB_RETRYCANCEL:
      return {{"retry", win::IDRETRY}, {"cancel", win::IDCANCEL}};
    // A plain OK box and any type not listed above. The list is therefore never empty, which
    // AnswerMessageBox relies on when it takes front() or index 0.
    default:
      return {{"ok", win::IDOK}};
  }
}

// The leading blank belongs to the name, so a box without an icon leaves no gap after its caption.
std::string_view IconName(UINT type) {
  switch (type & win::MB_ICONMASK) {
    case win::MB_ICONERROR:
      return " (error)";
    case win::MB_ICONQUESTION:
      return " (question)";
    case win::MB_ICONWARNING:
      return " (warning)";
    case win::MB_ICONINFORMATION:
      return " (information)";
    default:
      return "";
  }
}

// A menu text as a person reads it: without the '&' that marks the access key.
std::string MenuText(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The character after '&' is copied unexamined, so "&File" gives "File" and "&&" gives one
    // '&'. A '&' at the very end marks nothing and stays.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

std::optional<UINT> CommandNumber(std::string_view word) {
  // Nine digits reach at most 999999999, which fits a UINT, so the sum below cannot overflow.
  if (word.empty() || word.size() > 9) return std::nullopt;
  UINT value = 0;
  for (const char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<UINT>(c - '0');
  }
  return value;
}

}  // namespace

TerminalPlayer::TerminalPlayer(std::istream& in, std::ostream& out) : m_in(in), m_out(out) {}

std::optional<std::string> TerminalPlayer::Ask(std::string_view prompt, std::string_view atEnd) {
  for (;;) {
    m_out << prompt << std::flush;
    // A stop signal taken before this question (while the work ran) answers it as nobody
    // there would: the read would wait for a line that ends nothing.
    if (win::StopSignal() != 0) {
      m_out << "(stopped by a signal: " << atEnd << ")\n" << std::flush;
      return std::nullopt;
    }
    std::string line;
    // A last line without a line break is still read as an answer; the read fails only when
    // nothing at all is left.
    if (!std::getline(m_in, line)) {
      m_out << "(end of input: " << atEnd << ")\n" << std::flush;
      return std::nullopt;
    }
    // A file with Windows line ends leaves '\r' here, and TrimBlanks does not remove it; it would
    // stick to the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Echoed before the comment check, so the comments of an input file appear in the transcript
    // too.
    if (m_echo) m_out << line << "\n";
    const std::string_view content = TrimBlanks(line);
    if (!content.empty() && content.front() == '#') continue;
    return line;
  }
}

void TerminalPlayer::Refuse(std::string_view why) { m_out << "! " << why << "\n"; }

std::string TerminalPlayer::DialogView(UINT templateId, const DialogPlayer& player) const {
  // The snapshot's first line names the dialog by its caption; the template's number is what
  // the prompt shows.
  std::string snapshot = player.Snapshot();
  const std::string_view head = "dialog ";
  // With template 120, 'dialog "Open"' becomes 'dialog 120 "Open"'. A snapshot that begins
  // otherwise is left as it is.
  if (snapshot.compare(0, head.size(), head) == 0)
    snapshot.insert(head.size(), std::to_string(templateId) + " ");
  return snapshot + win::Cp1252ToUtf8(parlora::EntryTextOf(player.Hwnd()));
}

void TerminalPlayer::ShowDialog(UINT templateId, const DialogPlayer& player) {
  m_out << DialogView(templateId, player);
}

void TerminalPlayer::Settle(DialogPlayer& player) {
  // What a person sees a moment after acting: the windows' short timers (an entry shown
  // after a choice) have run.
  if (player.IsOpen()) player.Wait(kSettleMs);
}

void TerminalPlayer::ShowChanges(const std::string& before, const std::string& after) {
  const std::vector<std::string_view> changed = parlora::ChangedLines(before, after);
  if (changed.empty()) {
    m_out << "(nothing changed)\n";
    return;
  }
  m_out << "changed:\n";
  for (const std::string_view line : changed) m_out << line << "\n";
}

void TerminalPlayer::PlayDialog(UINT templateId, DialogPlayer& player) {
  ++m_questions;
  const std::string prompt = "dialog " + std::to_string(templateId) + "> ";
  Settle(player);
  ShowDialog(templateId, player);
  // Given once per player, not once per dialog.
  if (!m_hinted) {
    m_out << "(\"help\" lists the actions)\n";
    m_hinted = true;
  }
  while (player.IsOpen()) {
    const std::optional<std::string> line = Ask(prompt, "escape");
    if (!line) {
      player.PressEscape();
      // Each way out is tried once, then the method returns even if the dialog is still open: with
      // no input left, every further Ask would end at once and the loop would never finish.
      if (player.IsOpen()) player.Close();
      return;
    }
    // Here an empty line is no answer, unlike in the boxes and menus below.
    if (TrimBlanks(*line).empty()) continue;
    std::string error;
    const std::optional<parlora::DialogAction> action = parlora::ParseDialogAction(*line, error);
    if (!action) {
      Refuse(error);
      continue;
    }
    if (action->verb == parlora::DialogAction::Verb::Show) {
      ShowDialog(templateId, player);
      continue;
    }
    if (action->verb == parlora::DialogAction::Verb::Help) {
      m_out << parlora::DialogActionHelp();
      continue;
    }
    // The count and the view must both be taken before the action. If m_questions is 3 and the
    // action raises a message box, it is 4 afterwards, and the whole dialog is printed again
    // instead of a comparison.
    const std::size_t before = m_questions;
    const std::string shown = DialogView(templateId, player);
    try {
      parlora::PerformDialogAction(*action, player);
      Settle(player);
    } catch (const UiScriptError& e) {
      // The player's way of saying the control cannot do that: the person hears why.
      Refuse(e.what());
      continue;
    }
    // A closed dialog has no view to compare; the loop condition ends the method.
    if (!player.IsOpen()) continue;
    // Back from another dialog or box: show where the person is again; otherwise what the
    // action changed.
    if (m_questions != before) {
      m_out << "back in ";
      ShowDialog(templateId, player);
    } else {
      ShowChanges(shown, DialogView(templateId, player));
    }
  }
}

int TerminalPlayer::AnswerMessageBox(const MessageBoxRecord& box) {
  ++m_questions;
  const std::vector<Button> buttons = ButtonsOf(box.type);
  // The default button is stored in steps of 0x100: MB_DEFBUTTON2 is 0x100, which the shift turns
  // into index 1. A default beyond the buttons shown, such as the third of a yes/no box, falls
  // back to the first.
  std::size_t preferred = (box.type & win::MB_DEFMASK) >> 8;
  if (preferred >= buttons.size()) preferred = 0;

  m_out << "message box \"" << Utf8(box.caption) << "\"" << IconName(box.type) << "\n";
  std::string_view text = box.text;
  // Blank lines inside the text are kept, so "a\n\nb" prints three lines, but a line break at the
  // very end adds none, because the loop stops once nothing is left.
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    m_out << "  " << Utf8(line) << "\n";
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  m_out << "buttons:";
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    m_out << (i ? ", " : " ") << i + 1 << " " << buttons[i].name;
    // A button the box names itself shows that text; it is still answered by its word.
    if (const auto own = box.buttonTexts.find(buttons[i].id); own != box.buttonTexts.end())
      m_out << " \"" << Utf8(MenuText(own->second)) << "\"";
  }
  m_out << " (empty line: " << buttons[preferred].name << ")\n";

  // Nobody left to answer: decline as a program without a person does.
  const int declined = UnattendedResponder().AnswerMessageBox(box);
  // Only the wording of Ask's note depends on this name; the value returned at the end of the
  // input is the id in `declined`. The first button's name stands in if that id is not in the
  // list.
  std::string_view declinedName = buttons.front().name;
  for (const Button& b : buttons)
    if (b.id == declined) declinedName = b.name;

  for (;;) {
    const std::optional<std::string> line = Ask("answer> ", declinedName);
    if (!line) return declined;
    const std::string_view word = TrimBlanks(*line);
    // An empty line and the end of the input can differ: in a yes/no/cancel box whose default is
    // the first button, the one answers yes and the other cancel.
    if (word.empty()) return buttons[preferred].id;
    for (std::size_t i = 0; i < buttons.size(); ++i)
      if (SameWord(word, buttons[i].name) || word == std::to_string(i + 1)) return buttons[i].id;
    Refuse("\"" + std::string(word) + "\" is no button of this box");
  }
}

std::optional<std::string> TerminalPlayer::AnswerFileDialog(bool open,
                                                            const std::string& suggested) {
  ++m_questions;
  m_out << (open ? "open file" : "save file");
  if (!suggested.empty()) m_out << ", suggested \"" << Utf8(suggested) << "\"";
  m_out << " (empty line: cancel)\n";
  for (;;) {
    const std::optional<std::string> line = Ask("path> ", "cancel");
    if (!line) return std::nullopt;
    const std::string_view path = parlora::Unquote(*line);
    // A pair of quotes with nothing between them cancels too, since Unquote makes it empty. The
    // suggested name is only shown; it has to be typed to be used.
    if (path.empty()) return std::nullopt;
    std::string refusal;
    if (std::optional<std::string> picked = parlora::TerminalToCp1252(path, refusal)) return picked;
    Refuse(refusal);
  }
}

UINT TerminalPlayer::AnswerPopupMenu(
    const std::vector<std::pair<UINT, std::string>>& enabledCommands) {
  ++m_questions;
  m_out << "popup menu (0 or empty line: dismiss)\n";
  for (const auto& [id, text] : enabledCommands)
    m_out << "  " << id << " " << Utf8(MenuText(text)) << "\n";
  for (;;) {
    const std::optional<std::string> line = Ask("command> ", "dismiss");
    if (!line) return 0;
    const std::string_view answer = parlora::Unquote(*line);
    if (answer.empty() || answer == "0") return 0;
    const std::optional<UINT> number = CommandNumber(answer);
    std::string refusal;
    // The refusal is not printed: a text without a Windows-1252 form simply matches no command and
    // gets the message below.
    const std::optional<std::string> typed = parlora::TerminalToCp1252(answer, refusal);
    for (const auto& [id, text] : enabledCommands) {
      // An answer of up to nine digits is compared with the ids alone, never with the texts.
      if (number && *number == id) return id;
      if (!number && typed) {
        // By its text as shown, without what follows a tab (the shortcut).
        const std::string shown = MenuText(text);
        // "&Save\tCtrl+S" is answered by "save". Without a tab, find gives npos and the whole text
        // is compared. If two commands share a text, the first one wins.
        if (SameWord(*typed, shown.substr(0, shown.find('\t')))) return id;
      }
    }
    Refuse("\"" + std::string(answer) + "\" is no command of this menu");
  }
}
