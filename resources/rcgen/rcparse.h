#pragma once
// Reader of the resource-script subset that resources/ is written in:
//
//   // and /* */ comments; #define NAME number; #pragma lines are ignored.
//   LANGUAGE a, b                          (ignored)
//   STRINGTABLE [options] BEGIN  number[,] "text" ...  END
//   number DIALOG|DIALOGEX x, y, cx, cy
//     STYLE expr | EXSTYLE expr | CAPTION "text" | FONT size, "face" [, ...] | MENU name
//   BEGIN  control statements  END
//   number MENU BEGIN  MENUITEM "text", id [, GRAYED|CHECKED|INACTIVE ...]
//                      MENUITEM SEPARATOR | POPUP "text" [, flags] BEGIN ... END  END
//   number ICON "file"                    an icon file (icoimage.h), the path as for BITMAP
//   number BITMAP "file"                  a 24-bit uncompressed BMP, the path relative to
//                                         the script's folder; read and checked here
//                                         (platform/classlib/bmpimage.h)
//
// Control statements: LTEXT, RTEXT, CTEXT, PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX, AUTOCHECKBOX,
// RADIOBUTTON, AUTORADIOBUTTON, STATE3, AUTO3STATE, GROUPBOX ("text", id, x, y, cx, cy
// [, style [, exstyle]]); EDITTEXT, COMBOBOX, LISTBOX (id, x, y, cx, cy [, style [, exstyle]]);
// CONTROL "text", id, "class", style, x, y, cx, cy [, exstyle]. Style expressions join style
// names and numbers with '|'; "NOT name" takes a bit out of the statement's default style.
// Numbers may be written as IDOK, IDCANCEL, IDHELP, IDC_STATIC or a #define name.
//
// Script files are UTF-8; texts become Windows-1252 and a character without a Windows-1252
// form is an error. Every error names the file and line.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rc {

struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Control {
  int id = 0;
  std::string className;
  std::string text;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
};

struct Dialog {
  unsigned id = 0;
  std::string caption;
  std::uint32_t style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;
  std::vector<Control> controls;
  std::string where;  // "file:line" for duplicate reports
};

struct MenuItem {
  unsigned id = 0;
  std::string text;
  std::uint32_t flags = 0;
  std::vector<MenuItem> children;
};

struct Menu {
  unsigned id = 0;
  std::vector<MenuItem> items;
  std::string where;
};

struct String {
  unsigned id = 0;
  std::string text;
  std::string where;
};

struct Bitmap {
  unsigned id = 0;
  std::string bytes;  // the file as it is
  std::string where;
};

struct Icon {
  unsigned id = 0;
  std::string bytes;  // the file as it is
  std::string where;
};

struct Script {
  std::vector<String> strings;
  std::vector<Dialog> dialogs;
  std::vector<Menu> menus;
  std::vector<Bitmap> bitmaps;
  std::vector<Icon> icons;
  std::vector<std::string> filesRead;  // the bitmap and icon files, for the build's dependencies
};

// Adds the resources of one script text to `into`. `fileName` only labels errors.
void ParseScript(const std::string& text, const std::string& fileName, Script& into);

// Sorts every table by number; a number used twice in one table is an error naming both
// places.
void SortAndCheck(Script& script);

}  // namespace rc
