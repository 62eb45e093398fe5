// The boxes a person answers over the windows: message boxes, file dialogs and popup menus.
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/classlib/exceptions.h"
#include "platform/classlib/winmsg.h"
#include "platform/termdisplay/keynames.h"
#include "platform/termdisplay/labels.h"
#include "platform/termdisplay/terminaldisplay.h"
#include "platform/win/codepage.h"
#include "platform/win/messagebox.h"

namespace termdisplay {
namespace {

struct BoxButton {
  int id;
  Label label;
};

// Lists the buttons in a fixed order that matters: AnswerMessageBox uses the default-button bits
// of type as an index into it. A type without a case of its own gets OK alone.
std::vector<BoxButton> ButtonsOf(const MessageBoxRecord& box, const DisplayWords& words) {
  std::vector<std::pair<int, const char*>> standard;
  switch (box.type & win::MB_TYPEMASK) {
    case win::MB_OKCANCEL:
      standard = {{win::IDOK, words.ok}, {win::IDCANCEL, words.cancel}};
      break;
    case win::MB_ABORTRETRYIGNORE:
      standard = {
          {win::IDABORT, words.abort}, {win::IDRETRY, words.retry}, {win::IDIGNORE, words.ignore}};
      break;
    case win::MB_YESNOCANCEL:
      standard = {{win::IDYES, words.yes}, {win::IDNO, words.no}, {win::IDCANCEL, words.cancel}};
      break;
    case win::MB_YESNO:
      standard = {{win::IDYES, words.yes}, {win::IDNO, words.no}};
      break;
    case win::MB_RETRYCANCEL:
      standard = {{win::IDRETRY, words.retry}, {win::IDCANCEL, words.cancel}};
      break;
    default:
      standard = {{win::IDOK, words.ok}};
      break;
  }
  std::vector<BoxButton> out;
  for (const auto& [id, name] : standard) {
    const auto own = box.buttonTexts.find(id);
    out.push_back(BoxButton{id, ParseLabel(own != box.buttonTexts.end() ? own->second : name)});
  }
  return out;
}

std::u32string IconOf(UINT type) {
  switch (type & win::MB_ICONMASK) {
    case win::MB_ICONERROR:
      return U"(X) ";
    case win::MB_ICONQUESTION:
      return U"(?) ";
    case win::MB_ICONWARNING:
      return U"(!) ";
    case win::MB_ICONINFORMATION:
      return U"(i) ";
    default:
      return U"";
  }
}

// A text broken into lines of at most `width` cells, at blanks where it can.
std::vector<std::u32string> Wrap(const std::u32string& text, int width) {
  std::vector<std::u32string> lines;
  // At least one cell, since a width of 0 would cut nothing off and the inner loop would not end.
  const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(U'\n', start);
    std::u32string para =
        text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
    if (!para.empty() && para.back() == U'\r') para.pop_back();
    while (para.size() > w) {
      // The search starts at w, not w - 1, so a word that fills the line exactly still fits:
      // "hello world" at width 5 finds the blank at 5 and gives "hello" and "world".
      std::size_t cut = para.rfind(U' ', w);
      // Without a usable blank the word is cut hard at w; a cut at 0 would make no progress.
      if (cut == std::u32string::npos || cut == 0) cut = w;
      lines.push_back(para.substr(0, cut));
      para.erase(0, cut);
      while (!para.empty() && para.front() == U' ') para.erase(0, 1);
    }
    // Pushed even when empty, so blank lines in the text stay and an empty text still gives one
    // line.
    lines.push_back(para);
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The character a key event types, as a lower-case Windows-1252 access key; 0 for none.
unsigned char KeyOf(const InputEvent& e) {
  if (e.type != InputEvent::Type::Char && e.type != InputEvent::Type::Alt) return 0;
  const int byte = e.ch <= 0x7F ? static_cast<int>(e.ch) : win::UnicodeToCp1252(e.ch);
  // Values up to 0x20, the blank and control codes, give 0, which callers take as no access key.
  return byte > 0x20 ? LowerKey(static_cast<unsigned char>(byte)) : 0;
}

// The label's side of the match with KeyOf: both go through LowerKey, so case does not count. 0
// means no access key, and callers rule it out first, as otherwise an event without a key would
// match a label without one.
unsigned char KeyOfLabel(const Label& label) {
  if (label.mnemonic < 0) return 0;
  const int byte = win::UnicodeToCp1252(label.text[static_cast<std::size_t>(label.mnemonic)]);
  return byte > 0 ? LowerKey(static_cast<unsigned char>(byte)) : 0;
}

}  // namespace

// Draws the box through an overlay and loops on input until a button is chosen, then answers its
// id. Overlay and loop share locals by reference: the loop moves chosen, which the overlay shows,
// and each paint fills buttonCells, which the mouse branch tests.
int TerminalDisplay::AnswerMessageBox(const MessageBoxRecord& box) {
  const Showing showing(*this);
  const std::vector<BoxButton> buttons = ButtonsOf(box, m_words);
  // The default-button bits hold the index times 0x100, so MB_DEFBUTTON2 (0x100) gives 1. An index
  // past the end, such as a third button on a yes/no box, falls back to the first.
  std::size_t chosen = (box.type & win::MB_DEFMASK) >> 8;
  if (chosen >= buttons.size()) chosen = 0;
  const std::u32string icon = IconOf(box.type);
  const std::u32string caption = FromCp1252(box.caption);
  int buttonsWidth = 0;
  // Each button takes its text, four cells of brackets and blanks, and one cell of gap: OK and
  // Cancel need 2 + 5 + 6 + 5 = 18.
  for (const BoxButton& b : buttons) buttonsWidth += static_cast<int>(b.label.text.size()) + 5;
  std::vector<CellRect> buttonCells(buttons.size());
  const Overlay overlay = [&](Painter& painter) {
    const int most = std::max(20, m_canvas.Cols() - 4);
    const int textWidth = std::min(most - 4 - static_cast<int>(icon.size()), 60);
    const std::vector<std::u32string> lines = Wrap(FromCp1252(box.text), textWidth);
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, static_cast<int>(l.size()));
    const int cols =
        std::min(most, std::max({widest + static_cast<int>(icon.size()) + 4, buttonsWidth + 3,
                                 static_cast<int>(caption.size()) + 6}));
    const int rows = static_cast<int>(lines.size()) + 5;
    const CellRect inner = painter.PaintBox(cols, rows, caption);
    Canvas& canvas = m_canvas;
    canvas.SetClip(inner);
    canvas.Text(inner.col + 1, inner.row + 1, icon, kBold);
    for (std::size_t i = 0; i < lines.size(); ++i)
      canvas.Text(inner.col + 1 + static_cast<int>(icon.size()),
                  inner.row + 1 + static_cast<int>(i), lines[i]);
    // buttonsWidth includes a gap after the last button that is not drawn, hence the + 1: in 40
    // cells, 18 gives (40 - 18 + 1) / 2 = 11. A row too wide starts at the left edge.
    int col = inner.col + std::max(0, (inner.cols - buttonsWidth + 1) / 2);
    const int row = inner.Bottom() - 1;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Label& label = buttons[i].label;
      const int width = static_cast<int>(label.text.size()) + 4;
      // The button Enter presses stands in angle brackets, as a dialog's default button.
      const bool isChosen = i == chosen;
      const unsigned attr = isChosen ? kReverse | kBold : kPlain;
      canvas.Text(col, row, isChosen ? U"< " : U"[ ", attr);
      canvas.Text(col + 2, row, label.text, attr);
      canvas.Text(col + 2 + static_cast<int>(label.text.size()), row, isChosen ? U" >" : U" ]",
                  attr);
      if (label.mnemonic >= 0) canvas.AddAttr(col + 2 + label.mnemonic, row, 1, kUnderline);
      buttonCells[i] = CellRect{col, row, width, 1};
      col += width + 1;
    }
    canvas.ClearClip();
  };
  m_overlays.push_back(overlay);
  // Takes the overlay off on every way out, an exception included. The overlay refers to locals of
  // this call, so it must not stay listed after the return; pop_back relies on any later overlay
  // being gone by then.
  struct Pop {
    std::vector<Overlay>& overlays;
    ~Pop() { overlays.pop_back(); }
  } pop{m_overlays};
  // Escape declines: Cancel where the box has it, else No; OK alone is OK.
  const auto hasCancel = [&]() -> std::optional<int> {
    // The ids lead the search, so Cancel wins over No wherever the buttons stand. Abort, Retry,
    // Ignore has neither and more than one button, so Escape only beeps.
    for (const int id : {win::IDCANCEL, win::IDNO})
      for (const BoxButton& b : buttons)
        if (b.id == id) return b.id;
    if (buttons.size() == 1) return buttons.front().id;
    return std::nullopt;
  };
  for (;;) {
    const InputEvent e = Wait(kPollMs);
    switch (e.type) {
      case InputEvent::Type::Key:
        if (e.vk == VK_RETURN || e.vk == kVkSpace) return buttons[chosen].id;
        if (e.vk == VK_ESCAPE) {
          if (const auto cancel = hasCancel()) return *cancel;
          m_terminal->Beep();
        }
        // Adding the size before taking 1 keeps the unsigned index from wrapping below 0: from 0
        // of 3 buttons, (0 + 3 - 1) % 3 = 2.
        if (e.vk == VK_LEFT || (e.vk == VK_TAB && e.shift) || e.vk == VK_UP)
          chosen = (chosen + buttons.size() - 1) % buttons.size();
        if (e.vk == VK_RIGHT || (e.vk == VK_TAB && !e.shift) || e.vk == VK_DOWN)
          chosen = (chosen + 1) % buttons.size();
        break;
      case InputEvent::Type::Char:
      case InputEvent::Type::Alt: {
        const unsigned char key = KeyOf(e);
        for (const BoxButton& b : buttons)
          if (key != 0 && KeyOfLabel(b.label) == key) return b.id;
        break;
      }
      case InputEvent::Type::Mouse:
        for (std::size_t i = 0; i < buttons.size(); ++i)
          if (buttonCells[i].Contains(e.col, e.row)) return buttons[i].id;
        break;
      default:
        break;
    }
  }
}

// Edits one line of text and answers it as Windows-1252 bytes, or nothing when the person escapes
// or leaves it empty. The text is held as code points, so caret, an index from 0 to typed.size(),
// moves by whole ones; conversion waits for Enter.
std::optional<std::string> TerminalDisplay::AnswerFileDialog(bool open,
                                                             const std::string& suggested) {
  const Showing showing(*this);
  std::u32string typed = FromCp1252(suggested);
  std::size_t caret = typed.size();
  const std::u32string title = FromCp1252(open ? m_words.openFile : m_words.saveFile);
  const std::u32string label = FromCp1252(m_words.fileName);
  const std::u32string keys = FromCp1252(m_words.fileKeys);
  const Overlay overlay = [&](Painter& painter) {
    const int cols = std::max(30, std::min(m_canvas.Cols() - 4, 70));
    const CellRect inner = painter.PaintBox(cols, 6, title);
    Canvas& canvas = m_canvas;
    canvas.SetClip(inner);
    canvas.Text(inner.col + 1, inner.row, label);
    const int width = std::max(1, inner.cols - 2);
    // Scrolls just far enough to keep the caret in the field: with width 66 and caret 70, first is
    // 5 and the caret stands in cell 65, the last.
    const int first = static_cast<int>(caret) >= width ? static_cast<int>(caret) - width + 1 : 0;
    canvas.Fill(CellRect{inner.col + 1, inner.row + 1, width, 1}, U' ', kUnderline);
    canvas.Text(inner.col + 1, inner.row + 1,
                std::u32string_view(typed).substr(static_cast<std::size_t>(first)), kUnderline,
                width);
    canvas.Text(inner.col + 1, inner.row + 3, keys, kDim);
    canvas.ClearClip();
    canvas.SetCursor(inner.col + 1 + static_cast<int>(caret) - first, inner.row + 1);
  };
  m_overlays.push_back(overlay);
  struct Pop {
    std::vector<Overlay>& overlays;
    ~Pop() { overlays.pop_back(); }
  } pop{m_overlays};
  for (;;) {
    const InputEvent e = Wait(kPollMs);
    if (e.type == InputEvent::Type::Key) {
      switch (e.vk) {
        case VK_RETURN: {
          if (typed.empty()) return std::nullopt;
          std::string out;
          bool fits = true;
          for (const char32_t c : typed) {
            const int byte = win::UnicodeToCp1252(c);
            // One character that does not convert spoils the whole name; out is then dropped and
            // the typed text stays for editing.
            if (byte <= 0) fits = false;
            out += static_cast<char>(byte);
          }
          if (fits) return out;
          m_terminal->Beep();  // a character the library's file names cannot hold
          break;
        }
        case VK_ESCAPE:
          return std::nullopt;
        case VK_LEFT:
          if (caret > 0) --caret;
          break;
        case VK_RIGHT:
          if (caret < typed.size()) ++caret;
          break;
        case kVkHome:
          caret = 0;
          break;
        case kVkEnd:
          caret = typed.size();
          break;
        case VK_DELETE:
          if (caret < typed.size()) typed.erase(caret, 1);
          break;
        case kVkSpace:
          typed.insert(caret++, 1, U' ');
          break;
        default:
          break;
      }
    } else if (e.type == InputEvent::Type::Char) {
      // Backspace comes as a character and removes the one before the caret, where Delete above
      // removes the one at it.
      if (e.ch == U'\b') {
        if (caret > 0) typed.erase(--caret, 1);
      } else {
        typed.insert(caret++, 1, e.ch);
      }
    }
  }
}

// Shows one command a row and answers the chosen id; 0 means dismissed or nothing to choose from.
// As in the message box, overlay and loop share chosen and, for clicks, area.
UINT TerminalDisplay::AnswerPopupMenu(const std::vector<std::pair<UINT, std::string>>& commands) {
  if (commands.empty()) return 0;
  const Showing showing(*this);
  std::vector<Label> labels;
  std::vector<std::u32string> shortcuts;
  int widest = 0;
  for (const auto& [id, text] : commands) {
    // A tab parts the label from the shortcut shown at the right: "Copy\tCtrl+C" asks for 4 + 6 +
    // 3 = 13 cells, the 3 keeping the two apart. Without a tab, npos makes the whole text the
    // label.
    const std::size_t tab = text.find('\t');
    labels.push_back(ParseLabel(text.substr(0, tab)));
    shortcuts.push_back(tab == std::string::npos ? U"" : FromCp1252(text.substr(tab + 1)));
    widest =
        std::max(widest, static_cast<int>(labels.back().text.size() + shortcuts.back().size()) + 3);
  }
  std::size_t chosen = 0;
  CellRect area;
  // Taken and cleared in one step, so the place serves this menu only and cannot carry over to the
  // next.
  const std::optional<std::pair<int, int>> at = std::exchange(m_menuAt, std::nullopt);
  const Overlay overlay = [&](Painter& painter) {
    const int cols = widest + 4;
    const int rows = static_cast<int>(commands.size()) + 2;
    area = at ? painter.PaintBoxAt(at->first, at->second, cols, rows, U"")
              : painter.PaintBox(cols, rows, U"");
    Canvas& canvas = m_canvas;
    canvas.SetClip(area);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const int row = area.row + static_cast<int>(i);
      const unsigned attr = i == chosen ? kReverse : kPlain;
      // The whole row is filled first so that the chosen bar also covers the gap between label and
      // shortcut.
      canvas.Fill(CellRect{area.col, row, area.cols, 1}, U' ', attr);
      canvas.Text(area.col + 1, row, labels[i].text, attr);
      if (labels[i].mnemonic >= 0)
        canvas.AddAttr(area.col + 1 + labels[i].mnemonic, row, 1, kUnderline);
      canvas.Text(area.Right() - 1 - static_cast<int>(shortcuts[i].size()), row, shortcuts[i],
                  attr);
    }
    canvas.ClearClip();
  };
  m_overlays.push_back(overlay);
  struct Pop {
    std::vector<Overlay>& overlays;
    ~Pop() { overlays.pop_back(); }
  } pop{m_overlays};
  for (;;) {
    const InputEvent e = Wait(kPollMs);
    switch (e.type) {
      case InputEvent::Type::Key:
        if (e.vk == VK_RETURN || e.vk == kVkSpace) return commands[chosen].first;
        if (e.vk == VK_ESCAPE) return 0;
        if (e.vk == VK_UP) chosen = (chosen + commands.size() - 1) % commands.size();
        if (e.vk == VK_DOWN) chosen = (chosen + 1) % commands.size();
        break;
      case InputEvent::Type::Char:
      case InputEvent::Type::Alt: {
        const unsigned char key = KeyOf(e);
        for (std::size_t i = 0; i < labels.size(); ++i)
          if (key != 0 && KeyOfLabel(labels[i]) == key) return commands[i].first;
        break;
      }
      case InputEvent::Type::Mouse:
        // Commands stand one a row from area.row, so the offset of the row is the index; a click
        // elsewhere dismisses the menu.
        if (area.Contains(e.col, e.row))
          return commands[static_cast<std::size_t>(e.row - area.row)].first;
        return 0;
      default:
        break;
    }
  }
}

}  // namespace termdisplay
