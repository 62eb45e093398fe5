// A long path shortened for display within length characters:
//
//   C:\Programme\Parlora\Woerterbuecher\Medizin.lxd, 30  ->  C:\Programme\...\Medizin.lxd
//   \\server\share\folder\file.txt, 25                  ->  \\server\...\file.txt
//
// The kept prefix is the drive (or whatever comes before the first backslash) and the first
// folder, or for a network path the two backslashes and the server; it is cut where the
// name needs the room. A name that leaves no room for "...\" stands alone, and one too long
// for the room is cut and ends in "...". Nothing is ever written beyond length + 1 bytes.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "shell/exportboundary.h"
#include "shell/renderexports.h"

namespace {

constexpr std::string_view kEllipsis = "...";
constexpr std::string_view kEllipsisFolder = "...\\";

// The part of path up to and including its n-th backslash (1-based), or npos.
std::size_t AfterBackslash(std::string_view path, int n) {
  std::size_t at = std::string_view::npos;
  for (std::size_t from = 0; n > 0; --n, from = at + 1) {
    at = path.find('\\', from);
    if (at == std::string_view::npos) return at;
  }
  return at + 1;
}

std::string Shortened(std::string_view path, std::size_t length) {
  if (path.size() < length) return std::string(path);
  const std::size_t lastBackslash = path.rfind('\\');
  const std::string_view name =
      lastBackslash == std::string_view::npos ? path : path.substr(lastBackslash + 1);
  if (name.size() >= length) {
    // As much of the name as leaves room for "..."; tiny lengths get what of "..." fits.
    if (length < kEllipsis.size()) return std::string(kEllipsis.substr(0, length));
    return std::string(name.substr(0, length - kEllipsis.size())) + std::string(kEllipsis);
  }
  const bool network = path.starts_with("\\\\");
  const std::size_t prefixEnd = AfterBackslash(path, network ? 3 : 2);
  // Without a whole prefix, or without room for "...\" beside the name: the name alone,
  // which is shorter than length here.
  if (prefixEnd == std::string_view::npos || name.size() + kEllipsisFolder.size() > length)
    return std::string(name);
  const std::size_t room = length - name.size() - kEllipsisFolder.size();
  return std::string(path.substr(0, std::min(prefixEnd, room))) + std::string(kEllipsisFolder) +
         std::string(name);
}

}  // namespace

void MakeEllipsisPath(const char* path, char* result, unsigned length) {
  if (result == nullptr) return;
  result[0] = '\0';
  Guarded(0, [&] {
    const std::string shortened = Shortened(path != nullptr ? path : "", length);
    // Shortened never exceeds length; the copy is bounded all the same.
    const std::size_t n = std::min<std::size_t>(shortened.size(), length);
    std::memcpy(result, shortened.data(), n);
    result[n] = '\0';
    return 0;
  });
}
