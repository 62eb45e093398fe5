#pragma once
// The terminal's edge for command words: arguments and lines typed arrive as UTF-8 and the
// system works on Windows-1252 bytes, so each word is turned into that code page here (by
// the terminal player's conversion); a word with a character the code page lacks, or that
// is not UTF-8 at all, is refused, never changed into something else. Texts of the system
// go back to the terminal as UTF-8.

#include <string>
#include <string_view>

namespace parlora {

// The Windows-1252 form of an argument; throws UsageError naming the word when it has none.
std::string ArgumentToWindows1252(std::string_view utf8);

// A Windows-1252 text as UTF-8.
std::string ForTerminal(std::string_view cp1252);

// An XML document of the library (Windows-1252) as UTF-8, its declaration saying so.
std::string XmlForTerminal(std::string_view cp1252);

}  // namespace parlora
