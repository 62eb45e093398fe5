#pragma once
// The text SQLite keeps for a schema object is the statement as it was typed: the same
// object made again by hand may differ from the engine's in spacing, comments or the case
// of its words, and is the same object all the same.

#include <string_view>

namespace lexstore {

// Whether two statements are the same once white space and comments are set aside and
// words outside quotes are compared without regard to case. Quoted texts and names compare
// byte for byte.
bool SameSchemaText(std::string_view a, std::string_view b);

}  // namespace lexstore
