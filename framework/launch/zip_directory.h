#pragma once
// The raw item names of a ZIP archive's central directory, read by ourselves.
//
// libzip hands out names as C strings and turns a NUL inside a stored name into a space,
// so a name such as "COURSE.exe\0.txt" would reach us as another, harmless-looking name.
// The directory is found from the end-of-directory record at the end of the archive (a
// ZIP64 one where the plain one says so), counting back from it by the directory's size,
// so data in front of the archive does not matter. Every length is checked against what
// the stream really holds.

#include <cstdint>
#include <string>
#include <vector>

class TStream;

// The stored name bytes of every directory entry, in directory order (libzip's item
// order). Empty when the directory cannot be read this way (or the stream fails).
std::vector<std::string> ReadRawItemNames(TStream& Source);
