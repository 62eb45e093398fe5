// The entry in the look-up window at a real terminal (tmux), read whole: a line longer than
// the entry's pane breaks at blanks within the pane, the keys scroll to every broken line,
// and the word list beside the pane and the window's frame keep their cells. At 80x24 and
// 120x40, in German and English, with the word list hidden (a wider pane) and shown; the
// demo's entry and one of your own with long translations. What the entry holds comes from
// the window's text as parlora prints it through pipes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "parlorarun.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_session.h"

namespace {

using testsupport::ScreenRow;
using testsupport::TmuxSession;

const std::string kNoBreakSpace = "\xC2\xA0";

// The code points of a UTF-8 text: a screen row a cell each (the entry's characters are all
// one cell wide).
std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const int extra = byte < 0x80 ? 0 : byte < 0xE0 ? 1 : byte < 0xF0 ? 2 : 3;
    char32_t ch = extra == 0 ? byte : byte & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
      ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out.push_back(ch);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  for (const char32_t ch : text) {
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else if (ch < 0x800) {
      out += static_cast<char>(0xC0 | (ch >> 6));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (ch >> 12));
      out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  return out;
}

// Cells [from, to) of a screen row.
std::string Cells(const std::string& screen, int row, int from, int to) {
  const std::u32string cells = Decode(ScreenRow(screen, row));
  if (from >= static_cast<int>(cells.size())) return {};
  return Encode(cells.substr(static_cast<std::size_t>(from),
                             static_cast<std::size_t>(std::max(0, to - from))));
}

// The words of a text, split at blanks and no-break spaces.
std::vector<std::string> Words(std::string text) {
  for (std::size_t at; (at = text.find(kNoBreakSpace)) != std::string::npos;)
    text.replace(at, kNoBreakSpace.size(), " ");
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The window as parlora prints it through pipes: the entry's lines and the word list.
struct Window {
  std::vector<std::string> entryLines;
  std::vector<std::string> list;  // the headwords from the one looked up
};

Window ParseSnapshot(const std::string& out) {
  Window window;
  const std::string open = "1310 window \"";
  const std::size_t start = out.find(open);
  const std::size_t end = out.find("\"\nentry text of 1310", start);
  if (start == std::string::npos || end == std::string::npos) return window;
  std::istringstream lines(out.substr(start + open.size(), end - start - open.size()));
  for (std::string line; std::getline(lines, line);) window.entryLines.push_back(line);
  const std::size_t items = out.find("items=[", out.find("1307 list"));
  const std::size_t itemsEnd = out.find("] sel=", items);
  if (items == std::string::npos || itemsEnd == std::string::npos) return window;
  const int sel = std::atoi(out.c_str() + itemsEnd + 6);
  std::vector<std::string> all;
  const std::string body = out.substr(items + 7, itemsEnd - items - 7);
  for (std::size_t at = 0; (at = body.find('"', at)) != std::string::npos;) {
    const std::size_t close = body.find('"', at + 1);
    all.push_back(body.substr(at + 1, close - at - 1));
    at = close + 1;
  }
  for (std::size_t i = static_cast<std::size_t>(std::max(sel, 0)); i < all.size(); ++i)
    window.list.push_back(all[i]);
  return window;
}

// The cells of the entry's pane: rows [top, bottom), columns [left, right); bottom is the
// buttons' row.
struct Pane {
  int top, bottom, left, right;
};

// The words the pane shows, row by row.
std::vector<std::string> PaneWords(const std::string& screen, const Pane& pane) {
  std::vector<std::string> words;
  for (int r = pane.top; r < pane.bottom; ++r)
    for (std::string& w : Words(Cells(screen, r, pane.left, pane.right))) words.push_back(w);
  return words;
}

// Where the pane's words stand in the entry's: [first, last] of a run that the pane shows
// whole and in order. A screen drawn in part (old rows below new ones) or a line cut at the
// pane's edge shows no such run.
struct Run {
  bool whole = false;
  std::size_t first = 0, last = 0;
};

Run RunOf(const std::string& screen, const Pane& pane, const std::vector<std::string>& entry) {
  const std::vector<std::string> shown = PaneWords(screen, pane);
  if (shown.empty() || shown.size() > entry.size()) return {};
  for (std::size_t at = 0; at + shown.size() <= entry.size(); ++at) {
    if (!std::equal(shown.begin(), shown.end(), entry.begin() + static_cast<long>(at))) continue;
    const std::size_t last = at + shown.size() - 1;
    // A page is whole when it reaches down to the pane's last rows (a blank row may stand
    // between the entry text and the buttons), or when it shows the entry's end.
    const bool full = !Words(Cells(screen, pane.bottom - 1, pane.left, pane.right)).empty() ||
                      !Words(Cells(screen, pane.bottom - 2, pane.left, pane.right)).empty();
    if (full || last + 1 == entry.size()) return Run{true, at, last};
  }
  return {};
}

// The frame's sides on every row and, when the list shows, its headwords from the one
// looked up in their column.
::testing::AssertionResult FrameAndListIntact(const std::string& screen, int cols, int rows,
                                              const std::vector<std::string>& list, int listCol,
                                              const Pane& pane) {
  const std::string side = "\xE2\x94\x82";
  for (int r = 1; r < rows - 1; ++r)
    if (Cells(screen, r, 0, 1) != side || Cells(screen, r, cols - 1, cols) != side)
      return ::testing::AssertionFailure() << "the frame at row " << r << "\n" << screen;
  if (listCol < 0) return ::testing::AssertionSuccess();
  // The list shows the headwords it has loaded, one a row, then blank rows.
  int shown = 0;
  bool ended = false;
  for (int r = pane.top; r < pane.bottom; ++r) {
    const std::string cells = Cells(screen, r, listCol, cols - 2);
    if (cells.find_first_not_of(' ') == std::string::npos) {
      ended = true;
      continue;
    }
    const std::size_t at = static_cast<std::size_t>(r - pane.top);
    const std::string item = at < list.size() ? list[at] : std::string();
    if (ended || item.empty() || cells.compare(0, item.size(), item) != 0 ||
        (cells.size() > item.size() && cells[item.size()] != ' '))
      return ::testing::AssertionFailure() << "the list at row " << r << ": \"" << cells << "\"\n"
                                           << screen;
    ++shown;
  }
  if (shown < 5)
    return ::testing::AssertionFailure() << "the list shows " << shown << "\n" << screen;
  return ::testing::AssertionSuccess();
}

class ParloraEntryWrapDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::HaveTmux()) GTEST_SKIP() << "no tmux";
    // Your Tisch: ten translations of 52 characters, each wider than the pane beside the
    // list at 80 columns, their words numbered so that each shows once.
    std::ofstream words(folder_.Native("long.txt"));
    for (int i = 1; i <= 10; ++i) {
      const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
      words << "Tisch@@@oak" << n << " table" << n << " with" << n << " carved" << n << " legs" << n
            << " and" << n << " drawers" << n << "@@@n\n";
    }
    words.close();
    const std::string command =
        "cd " + folder_.Native() + " && XDG_CONFIG_HOME=" + folder_.Native("config") + " " +
        PARLORA_PROGRAM + " --ui en import long.txt --dict user.lxd --run >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  std::string Program(const std::string& ui) const {
    return "cd " + folder_.Native() + " && XDG_CONFIG_HOME=" + folder_.Native("config") + " " +
           PARLORA_PROGRAM + " --user-dict " + folder_.Native("user.lxd") + " --ui " + ui + " ";
  }

  // The window of `lookup word` through pipes.
  Window Snapshot(const std::string& ui, const std::string& word) const {
    const std::string out = folder_.Native("snapshot.txt");
    const std::string command =
        "printf 'escape\\n' | (" + Program(ui) + "lookup " + word + ") >" + out + " 2>&1";
    std::system(command.c_str());
    return ParseSnapshot(parloratest::ReadFile(out));
  }

  testsupport::TempFolder folder_{"parlora-entry-wrap"};
};

// Waits for a whole page of the entry for which `wanted` holds; the page shown if none.
::testing::AssertionResult WaitForPage(const TmuxSession& tmux, const Pane& pane,
                                       const std::vector<std::string>& entry,
                                       const std::function<bool(const Run&)>& wanted, Run* run,
                                       std::string* screen) {
  if (tmux.WaitUntil(
          [&](const std::string& s) {
            *run = RunOf(s, pane, entry);
            return run->whole && wanted(*run);
          },
          screen))
    return ::testing::AssertionSuccess();
  std::ostringstream shown;
  for (const std::string& w : PaneWords(*screen, pane)) shown << w << ' ';
  return ::testing::AssertionFailure()
         << "the pane shows no whole page of the entry: " << shown.str() << "\n"
         << *screen;
}

// From the top of the entry a page at a time to its end: every word shows in the pane, in
// order, each page going on where the one before ended.
::testing::AssertionResult ReadTheWholeEntry(const TmuxSession& tmux, const Pane& pane,
                                             const std::vector<std::string>& entry) {
  std::string screen;
  // Into the entry text (a click past the end of its first row), then to its top.
  tmux.Click(pane.right - 1, pane.top);
  tmux.SendKeys({"Home"});
  Run run;
  if (auto page = WaitForPage(
          tmux, pane, entry, [](const Run& r) { return r.first == 0; }, &run, &screen);
      !page)
    return page << "(the top)";
  for (int pages = 0; run.last + 1 < entry.size(); ++pages) {
    if (pages == 20) return ::testing::AssertionFailure() << "no end after 20 pages\n" << screen;
    const std::size_t before = run.first;
    const std::size_t end = run.last;
    tmux.SendKeys({"PageDown"});
    if (auto page = WaitForPage(
            tmux, pane, entry, [before](const Run& r) { return r.first > before; }, &run, &screen);
        !page)
      return page << "(page " << pages + 2 << ")";
    if (run.first > end + 1)
      return ::testing::AssertionFailure() << "lines were passed over\n" << screen;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ParloraEntryWrapDisplay, EveryWordOfTheEntryShowsInItsPaneBesideTheWordList) {
  const struct {
    const char* ui;
    const char* show;  // the list's buttons
    const char* hide;
  } languages[] = {
      {"en", "Show word list", "Do not show word list"},
      {"de", "Stichwortliste einblenden", "Stichwortliste ausblenden"},
  };
  const struct { int cols, rows; } sizes[] = {{80, 24}, {120, 40}};
  for (const auto& language : languages) {
    for (const char* word : {"Haus", "Tisch"}) {
      const Window window = Snapshot(language.ui, word);
      std::vector<std::string> entry;
      for (const std::string& line : window.entryLines)
        for (const std::string& w : Words(line)) entry.push_back(w);
      ASSERT_GT(entry.size(), 5u) << language.ui << " " << word;
      ASSERT_GT(window.list.size(), 1u) << language.ui << " " << word;
      for (const auto& size : sizes) {
        const std::string note = std::string(language.ui) + " " + word + " " +
                                 std::to_string(size.cols) + "x" + std::to_string(size.rows);
        SCOPED_TRACE(note);
        TmuxSession tmux(Program(language.ui) + "lookup " + word, size.cols, size.rows);
        const int buttons = size.rows - 2;
        std::string screen;
        ASSERT_TRUE(tmux.WaitUntil(
            [&](const std::string& s) {
              return ScreenRow(s, buttons).find(std::string(language.show) + "]") !=
                     std::string::npos;
            },
            &screen))
            << screen;
        // The list hidden: the pane spans the window inside its frame.
        Pane pane{2, buttons, 1, size.cols - 1};
        EXPECT_TRUE(ReadTheWholeEntry(tmux, pane, entry)) << "without the word list";
        screen = tmux.Screen();
        EXPECT_TRUE(FrameAndListIntact(screen, size.cols, size.rows, {}, -1, pane));

        // The list shown beside the pane, from the headword on.
        const auto [col, row] = testsupport::CellOf(screen, language.show);
        tmux.Click(col + 1, row);
        const std::string next = window.list[1];
        ASSERT_TRUE(tmux.WaitUntil(
            [&](const std::string& s) {
              return ScreenRow(s, buttons).find(std::string(language.hide) + "]") !=
                         std::string::npos &&
                     testsupport::CellOf(s, next).second == pane.top + 1;
            },
            &screen))
            << screen;
        // The list's column: the cell where the headword after the one looked up starts.
        const int listCol = testsupport::CellOf(screen, next).first;
        ASSERT_GT(listCol, 20) << screen;
        pane.right = listCol;
        EXPECT_TRUE(ReadTheWholeEntry(tmux, pane, entry)) << "beside the word list";
        screen = tmux.Screen();
        EXPECT_TRUE(FrameAndListIntact(screen, size.cols, size.rows, window.list, listCol, pane));
        tmux.SendKeys({"Escape"});
        ASSERT_TRUE(tmux.WaitFor("[exit 0]", &screen)) << screen;
      }
    }
  }
}

}  // namespace
