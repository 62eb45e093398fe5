// The terminal library is loaded on first use: every name the display calls must be found,
// and a library that is missing or lacks a name is refused with the reason, never half used.

#include "platform/termdisplay/cursesmodule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using termdisplay::Curses;
using termdisplay::LoadCurses;

TEST(CursesModule, TheLibraryOfTheHeaderHasEveryName) {
  Curses curses;
  std::string why;
  ASSERT_TRUE(LoadCurses(termdisplay::CursesLibraryName(), curses, why)) << why;
  EXPECT_NE(curses.newterm, nullptr);
  EXPECT_NE(curses.wget_wch, nullptr);
  EXPECT_NE(curses.stdscr, nullptr);
  EXPECT_NE(curses.lines, nullptr);
  EXPECT_NE(curses.cols, nullptr);
  EXPECT_NO_THROW(termdisplay::LoadedCurses());
}

TEST(CursesModule, RefusesWhatIsNotTheLibrary) {
  struct Case {
    const char* fileName;
    const char* reasonHolds;  // a part of the reason given
  };
  const Case cases[] = {
      {"libncursesw-not-installed.so.6", "libncursesw-not-installed.so.6"},
      // Loads, but is another library: the first names it lacks are given.
      {"libc.so.6", "lacks set_escdelay, newterm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    Curses curses;
    curses.beep = reinterpret_cast<decltype(curses.beep)>(&::abort);  // must be cleared
    std::string why;
    EXPECT_FALSE(LoadCurses(c.fileName, curses, why));
    EXPECT_NE(why.find(c.reasonHolds), std::string::npos) << why;
    EXPECT_EQ(curses.beep, nullptr);
    EXPECT_EQ(curses.stdscr, nullptr);
  }
}

}  // namespace
