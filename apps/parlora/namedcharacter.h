#pragma once
// A character the import named (a line's first character it could not take) as the report
// prints it. Output may go to a file or a pipe, where no terminal filter stands between, so
// a character that shows nothing or moves the cursor (a control, a byte-order mark, a
// blank or format character, a combining mark that would sit on the text before it) is printed as its code point, "U+FEFF"; a visible one is
// printed as it is. A name that is no single UTF-8 character ("byte 0xFC") stays.

#include <string>
#include <string_view>

namespace parlora {

std::string NamedCharacter(std::string_view name);

}  // namespace parlora
