#pragma once
// What lodestar prints comes partly from outside: a web server's error page, names in
// archives, texts of the course program. A control character among them (an escape
// sequence that retitles or clears the terminal, a carriage return that overwrites the
// line) is shown as '?' instead of being obeyed; tabs and line ends stay.

#include <string>
#include <string_view>

// The UTF-8 text with C0 controls other than tab, line feed and a carriage return before a
// line feed, DEL and the C1 controls (U+0080 to U+009F) each replaced by '?'.
std::string TerminalSafe(std::string_view Utf8);
