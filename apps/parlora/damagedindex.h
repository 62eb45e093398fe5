#pragma once
// A dictionary whose headword index stands in another order than the engine keeps (a file
// written under another collation) hides entries from every seek; one whose schema holds a
// view under a table's name, or whose table reads as another's (root pages exchanged by
// hand), cannot be read there at all. The damage is the file's, not that of the entry a reader
// stood on when it met it, nor the absence of what it could not read. Every reader says it
// so, naming the file and what in it.

#include <optional>
#include <string>

namespace parlora {

// What is said of the dictionary file at path (UTF-8) whose index was found out of order.
std::string DamagedIndexText(const std::string& path);
// What is said of the dictionary file at path whose reads met the damage what (the engine's
// words, LexFileDamage).
std::string DamagedFileText(const std::string& path, const std::string& what);
// The same for the first dictionary of the session (handle) whose reads met damage in the
// file itself; nullopt while none did.
std::optional<std::string> DamagedFileText(long handle);

}  // namespace parlora
