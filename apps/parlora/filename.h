#pragma once
// A file name given to parlora (an option's value, a command's word, the user dictionary's
// path). Names travel as UTF-8 through the platform's file routines, which read them as
// UTF-8 text: a name that is not UTF-8 would be read as another name and so reach another
// file. Such a name is refused, with the byte that is no UTF-8, before anything is opened.

#include <string>
#include <string_view>

namespace parlora {

// Throws UsageError when name is not UTF-8; what: how the name was given ("--out").
void CheckFileName(std::string_view what, std::string_view name);

// Why name is not UTF-8 ("the byte 0xFF at 7 begins no character"); empty when it is.
std::string NotUtf8Cause(std::string_view name);

// name with each byte that is no UTF-8 shown as \xNN, for a message at the terminal.
std::string ShownName(std::string_view name);

}  // namespace parlora
