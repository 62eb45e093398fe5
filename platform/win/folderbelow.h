#pragma once
// A folder below a base folder, reached to write files into it for someone. The base is
// walked once by the held folder's rules (heldfolder.h: no link or folder another user may
// change is followed or entered); each folder below it is entered from the one above, by
// its name there, never through a link, and a missing one is made. Every folder on the way
// stays held while the object lives, so the paths it hands out (through the process's own
// descriptors) reach the very folders judged, whatever is renamed meanwhile: writers that
// take a path act on what was judged.
//
//   win::FolderBelow place("/srv/course/", {"data", "pictures"});
//   if (place.Error() == 0) WriteTo(place.HeldPath("title.png"));

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace win {

class HeldFolder;

class FolderBelow {
 public:
  // Folders this walk made, as held paths (HeldPath of the folder above, and its name),
  // the highest first: a caller that gives up removes them again, deepest first.
  using Made = std::vector<std::string>;

  FolderBelow(std::string_view base, const std::vector<std::string>& names, Made* made = nullptr);
  ~FolderBelow();
  FolderBelow(const FolderBelow&) = delete;
  FolderBelow& operator=(const FolderBelow&) = delete;

  // 0, or errno: EPERM when the held folder's rules refused the base, ELOOP when a name
  // below it is a link (LinkOnTheWay names it), ENOTDIR for a file on the way.
  int Error() const { return error_; }
  // The names from the base to the link the walk met below it ("a/b"); empty when none.
  const std::string& LinkOnTheWay() const { return link_; }

  // A path that reaches `name` in the folder reached, through the held descriptor.
  std::string HeldPath(std::string_view name) const;

  // Whether `name` in the folder reached may be replaced for the caller: EPERM when it is
  // another user's name in a sticky folder (the kernel would keep it from anyone but root,
  // and root acts for someone here), EISDIR for a folder; 0 otherwise (nothing there too).
  int MayReplace(std::string_view name) const;

  // Removes `name` in the folder reached when it is a regular file of this user with no
  // other name (a leftover of this program's own); true when it went.
  bool RemoveOwnLeftover(std::string_view name) const;

 private:
  std::vector<std::unique_ptr<HeldFolder>> chain_;
  std::string link_;
  int error_ = 0;
};

}  // namespace win
