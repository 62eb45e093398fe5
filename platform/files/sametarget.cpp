/*
 * Walks both paths to a held folder and a last name, then compares file identity where both names
 * exist, or folder identity and name where neither does.
 */
#include "platform/files/sametarget.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/files/heldfolder.h"

namespace win {
namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool SameTarget(std::string_view a, std::string_view b) {
  const HeldFolder first(a, true);
  const HeldFolder second(b, true);
  if (!first.IsOpen() || !second.IsOpen()) return false;
  struct stat one {};
  struct stat other {};
  const bool firstStands = first.Stat(first.Name(), one);
  const bool secondStands = second.Stat(second.Name(), other);
  if (firstStands && secondStands) return SameFile(one, other);
  if (firstStands || secondStands) return false;
  // Both names are free here: "d/new" and "./d/new" match through their shared folder and equal
  // last name.
  return SameFile(first.Status(), second.Status()) && first.Name() == second.Name();
}

}  // namespace win
