#pragma once
// A dictionary whose headword index stands in another order than the engine keeps (a file
// written under another collation) hides entries from every seek: the damage is the file's
// index, not the entry a reader stood on when it met it. Every reader says it so.

#include <optional>
#include <string>

namespace parlora {

// What is said of the dictionary file at path (UTF-8) whose index was found out of order.
std::string DamagedIndexText(const std::string& path);
// The same for the first dictionary of the session (handle) found so; nullopt while none was.
std::optional<std::string> DamagedIndexText(long handle);

}  // namespace parlora
