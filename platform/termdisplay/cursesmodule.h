#pragma once
// The terminal library (ncurses, wide characters), loaded when the terminal is first used:
// a program that never shows the terminal display neither loads it nor binds its few
// hundred names at start. Its header's function-like macros are off (they would call the
// library by name); the display calls the functions below.

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#include <curses.h>

#include <string>

namespace termdisplay {

// The functions and variables of the library that the display uses, all present once
// loaded.
struct Curses {
  decltype(&::set_escdelay) set_escdelay = nullptr;
  decltype(&::newterm) newterm = nullptr;
  decltype(&::set_term) set_term = nullptr;
  decltype(&::delscreen) delscreen = nullptr;
  decltype(&::endwin) endwin = nullptr;
  decltype(&::cbreak) cbreak = nullptr;
  decltype(&::noecho) noecho = nullptr;
  decltype(&::nonl) nonl = nullptr;
  decltype(&::keypad) keypad = nullptr;
  decltype(&::meta) meta = nullptr;
  decltype(&::mousemask) mousemask = nullptr;
  decltype(&::mouseinterval) mouseinterval = nullptr;
  decltype(&::getmouse) getmouse = nullptr;
  decltype(&::curs_set) curs_set = nullptr;
  decltype(&::clearok) clearok = nullptr;
  decltype(&::setcchar) setcchar = nullptr;
  decltype(&::wmove) wmove = nullptr;
  decltype(&::wadd_wch) wadd_wch = nullptr;
  decltype(&::wrefresh) wrefresh = nullptr;
  decltype(&::beep) beep = nullptr;
  decltype(&::wtimeout) wtimeout = nullptr;
  decltype(&::wget_wch) wget_wch = nullptr;
  decltype(&::unget_wch) unget_wch = nullptr;
  decltype(&::ungetch) ungetch = nullptr;
  // The library's variables: the screen's window and size change with the terminal.
  WINDOW** stdscr = nullptr;
  int* lines = nullptr;
  int* cols = nullptr;
};

// The file name the library is loaded by (its ABI version).
const char* CursesLibraryName();

// The library, loaded at the first call and kept for the process. Throws
// std::runtime_error naming the library and the reason when it cannot be loaded or lacks
// one of the names.
const Curses& LoadedCurses();

// Loads the library of that file name into `curses`; false with the reason in `why`
// otherwise (the library is not kept then).
bool LoadCurses(const char* fileName, Curses& curses, std::string& why);

}  // namespace termdisplay
