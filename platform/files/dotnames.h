#pragma once
// The names of a path with "." and ".." taken back in its text. Empty names and "." are
// dropped; ".." takes back the name before it. This is how every file operation done for
// someone else reads a path: the kernel would take ".." from wherever the folder reached
// stands now, and whoever may move that folder could steer the walk. Example: "a/./b/../c"
// gives "a", "c"; "a/../../c" climbs above its start and is refused.

#include <string_view>

namespace win {

// Adds the names of `path`, split at any of `separators`, to `names` (a container of
// strings or string views); false when a ".." would climb above where `names` began.
template <class Char, class Names>
bool AddDotFreeNames(std::basic_string_view<Char> path, std::basic_string_view<Char> separators,
                     Names& names) {
  constexpr Char kDot = static_cast<Char>('.');
  const Char parent[] = {kDot, kDot};
  const std::basic_string_view<Char> parentName(parent, 2);
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of(separators, start);
    if (end == std::basic_string_view<Char>::npos) end = path.size();
    const std::basic_string_view<Char> name = path.substr(start, end - start);
    if (name == parentName) {
      if (names.empty()) return false;
      names.pop_back();
    } else if (!name.empty() && !(name.size() == 1 && name[0] == kDot)) {
      names.emplace_back(name);
    }
    start = end + 1;
  }
  return true;
}

}  // namespace win
