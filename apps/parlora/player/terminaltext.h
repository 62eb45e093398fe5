#pragma once
// Texts between the terminal (UTF-8) and the library (Windows-1252 bytes). What a person
// types is converted exactly or not at all: a character without a Windows-1252 form is
// refused, never quietly turned into '?', so that no dialog receives a word that differs
// from the one typed.

#include <optional>
#include <string>
#include <string_view>

namespace parlora {

// The Windows-1252 bytes of a UTF-8 text; nullopt when a character has no Windows-1252 form
// or the bytes are no UTF-8, with `refusal` saying which character.
std::optional<std::string> TerminalToCp1252(std::string_view utf8, std::string& refusal);

// The text without the blanks around it; double quotes around the rest are taken away, so
// that "" is the empty text and " a " keeps its blanks.
std::string_view Unquote(std::string_view text);

// Blanks (spaces and tabs) taken from both ends.
std::string_view TrimBlanks(std::string_view text);

// ASCII letters compared without regard to case.
bool SameWord(std::string_view a, std::string_view b);

}  // namespace parlora
