/*
 * Opens the wide-character ncurses library at run time and looks up by name the functions and
 * variables the display uses. LoadedCurses does this through LoadCurses in the initialiser of a
 * function-local static, so a successful load happens once, and it turns the failure text into an
 * exception. LoadCurses collects the addresses in a local table and hands it out only when
 * complete, so a caller gets either a full table or one of nulls.
 */
#include "platform/termdisplay/cursesmodule.h"

#include <dlfcn.h>

#include <stdexcept>
#include <type_traits>

namespace termdisplay {

namespace {

// Two macros are needed because # does not expand its argument: the outer one first turns
// NCURSES_VERSION_MAJOR into its number, so headers of major version 6 give "libncursesw.so.6".
#define WF_CURSES_TEXT(x) #x
#define WF_CURSES_VERSION(x) WF_CURSES_TEXT(x)
constexpr const char* kLibraryName = "libncursesw.so." WF_CURSES_VERSION(NCURSES_VERSION_MAJOR);
#undef WF_CURSES_VERSION
#undef WF_CURSES_TEXT

// Closes the library unless it was kept.
struct Handle {
  void* library = nullptr;
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (library != nullptr) ::dlclose(library);
  }
};

}  // namespace

const char* CursesLibraryName() { return kLibraryName; }

bool LoadCurses(const char* fileName, Curses& curses, std::string& why) {
  curses = Curses{};
  why.clear();
  Handle handle;
  handle.library = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle.library == nullptr) {
    const char* error = ::dlerror();
    why = error != nullptr ? error : "it cannot be loaded";
    return false;
  }
  Curses found;
  std::string missing;
  // The variables live in the library's terminal-description part, a dependency that the
  // handle's own lookup reaches.
  const auto bind = [&](auto& slot, const char* name) {
    void* address = ::dlsym(handle.library, name);
    if (address == nullptr) {
      if (!missing.empty()) missing += ", ";
      missing += name;
      return;
    }
    // The slot comes in by reference, so the reference is stripped to get the pointer type for the
    // cast. For a variable the address found is that of the variable itself, which is why stdscr
    // is a WINDOW** and lines an int*.
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(address);
  };
  bind(found.set_escdelay, "set_escdelay");
  bind(found.newterm, "newterm");
  bind(found.set_term, "set_term");
  bind(found.delscreen, "delscreen");
  bind(found.endwin, "endwin");
  bind(found.cbreak, "cbreak");
  bind(found.noecho, "noecho");
  bind(found.nonl, "nonl");
  bind(found.keypad, "keypad");
  bind(found.meta, "meta");
  bind(found.mousemask, "mousemask");
  bind(found.mouseinterval, "mouseinterval");
  bind(found.getmouse, "getmouse");
  bind(found.curs_set, "curs_set");
  bind(found.clearok, "clearok");
  bind(found.setcchar, "setcchar");
  bind(found.wmove, "wmove");
  bind(found.wadd_wch, "wadd_wch");
  bind(found.wrefresh, "wrefresh");
  bind(found.beep, "beep");
  bind(found.wtimeout, "wtimeout");
  bind(found.wget_wch, "wget_wch");
  bind(found.unget_wch, "unget_wch");
  bind(found.ungetch, "ungetch");
  bind(found.stdscr, "stdscr");
  bind(found.lines, "LINES");
  bind(found.cols, "COLS");
  // Lookups go on after a failed one, so the message lists all missing names; returning here lets
  // Handle close the library.
  if (!missing.empty()) {
    why = std::string(fileName) + " lacks " + missing;
    return false;
  }
  curses = found;
  handle.library = nullptr;  // kept: the functions stay valid for the process
  return true;
}

const Curses& LoadedCurses() {
  // Loaded under the static's own guard; a failed load throws and the next call tries again.
  static const Curses curses = [] {
    Curses loaded;
    std::string why;
    if (!LoadCurses(kLibraryName, loaded, why))
      throw std::runtime_error(std::string("the terminal library ") + kLibraryName +
                               " cannot be used: " + why);
    return loaded;
  }();
  return curses;
}

}  // namespace termdisplay
