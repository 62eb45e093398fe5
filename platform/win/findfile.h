#pragma once
// Directory listing of the stand-in Windows (FindFirstFileW and friends, as one call): the
// entries of a folder whose names match a wildcard ('*' any run, '?' one character,
// ignoring ASCII case; "*.*" matches every name), "." and ".." included, in the order the
// file system gives them.

#include <cstdint>
#include <string>
#include <vector>

namespace win {

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;

struct FindData {
  std::u16string name;
  int64_t size;  // 0 for folders
  uint32_t attributes;
};

// The matches of a wide path whose last part may hold wildcards; empty when the folder
// cannot be read or nothing matches.
std::vector<FindData> FindFiles(const std::u16string& pattern);
bool WildcardMatch(std::u16string_view pattern, std::u16string_view name);

}  // namespace win
