/*
 * Walks from a base folder down a list of names, keeps each folder held in a chain and makes those
 * that are missing. The constructor stops at the first failure and leaves its errno in error_, so
 * Error() is to be checked before HeldPath, MayReplace or RemoveOwnLeftover, which act on the last
 * folder of the chain.
 */
#include "platform/win/folderbelow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/foldercontrol.h"
#include "platform/win/heldfolder.h"

namespace win {

FolderBelow::FolderBelow(std::string_view base, const std::vector<std::string>& names, Made* made) {
  std::string start(base);
  if (start.empty() || start.back() != '/') start += '/';  // the base folder itself
  chain_.push_back(std::make_unique<HeldFolder>(start));
  error_ = chain_.back()->Error();
  std::string walked;
  for (const std::string& name : names) {
    if (error_ != 0) return;
    const HeldFolder& above = *chain_.back();
    walked += (walked.empty() ? "" : "/") + name;
    struct stat status {};
    Descriptor there = above.Look(name, status);
    if (!there && errno == ENOENT) {
      const int refused = above.MakeFolder(name, 0777);
      // EEXIST means the name appeared between the look and the making; it is looked at again and
      // gets the same checks as a folder found at once.
      if (refused != 0 && refused != EEXIST) {
        error_ = refused;
        return;
      }
      // A folder that someone else made first is left out, so a caller that gives up does not
      // remove it.
      if (refused == 0 && made != nullptr) made->push_back(above.Path() + "/" + name);
      there = above.Look(name, status);
    }
    if (!there) {
      error_ = errno != 0 ? errno : ENOENT;
      return;
    }
    if (S_ISLNK(status.st_mode)) {
      link_ = walked;
      error_ = ELOOP;
      return;
    }
    if (!S_ISDIR(status.st_mode)) {
      error_ = ENOTDIR;
      return;
    }
    // Entered by its name in the folder held above: the walk judges that folder again.
    chain_.push_back(std::make_unique<HeldFolder>(above.Path() + "/" + name + "/"));
    error_ = chain_.back()->Error();
  }
}

// Defined here because the header only declares HeldFolder, and unique_ptr needs the whole type to
// delete it.
FolderBelow::~FolderBelow() = default;

std::string FolderBelow::HeldPath(std::string_view name) const {
  return chain_.back()->Path() + "/" + std::string(name);
}

int FolderBelow::MayReplace(std::string_view name) const {
  const HeldFolder& folder = *chain_.back();
  struct stat status {};
  const Descriptor there = folder.Look(name, status);
  if (!there) return 0;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  return StrangersEntryInSticky(folder.Status(), status.st_uid, ::geteuid()) ? EPERM : 0;
}

bool FolderBelow::RemoveOwnLeftover(std::string_view name) const {
  const HeldFolder& folder = *chain_.back();
  struct stat status {};
  const Descriptor there = folder.Look(name, status);
  if (!there || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1)
    return false;
  // RemoveMade gets the descriptor that was checked, not only the name.
  return folder.RemoveMade(name, there.Get()) == 0;
}

}  // namespace win
