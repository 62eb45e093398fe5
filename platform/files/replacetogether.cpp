#include "platform/files/replacetogether.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/heldfolder.h"
#include "platform/files/scratchname.h"

namespace {

// The file system cannot do what the flags ask (it is not the names that are wrong).
bool NotSupported(int Error) { return Error == EINVAL || Error == ENOSYS || Error == EOPNOTSUPP; }

// 0 or errno, as HeldFolder::Rename.
int Swap(const win::HeldFolder& Folder, const std::string& A, const std::string& B) {
  return Folder.Rename(A, B, RENAME_EXCHANGE);
}

}  // namespace

TReplaceTogether::TReplaceTogether(TFolderAt FolderAt, TFault Fault)
    : folderAt_(std::move(FolderAt)), fault_(std::move(Fault)) {}

TReplaceTogether::~TReplaceTogether() {
  if (!settled_) PutBack();
}

bool TReplaceTogether::Put(const std::string& Folder, const std::string& Staged,
                           const std::string& Target) {
  if (Staged.empty() || Target.empty()) {
    errno = EINVAL;
    return false;
  }
  if (fault_) {
    if (const int error = fault_(renames_++); error != 0) {
      errno = error;
      return false;
    }
  }
  const win::HeldFolder* folder = folderAt_(Folder);
  if (folder == nullptr) return false;
  const auto failed = [](int error) {
    errno = error;
    return false;
  };
  struct stat there {};
  if (!folder->Stat(Target, there)) {
    if (errno != ENOENT) return false;
    // Nothing to keep; a file that appears meanwhile is not ours to replace unseen.
    if (const int error = folder->Rename(Staged, Target, RENAME_NOREPLACE); error != 0) {
      if (!NotSupported(error)) return failed(error);
      if (const int plain = folder->Rename(Staged, Target); plain != 0) return failed(plain);
    }
    done_.push_back({{Folder, Target}, {}, How::kNew});
    return true;
  }
  // A swap would move a folder under the staged name, and a rename cannot replace one.
  if (S_ISDIR(there.st_mode)) return failed(EISDIR);
  const int swapped = Swap(*folder, Staged, Target);
  if (swapped == 0) {
    done_.push_back({{Folder, Target}, Staged, How::kSwapped});
    return true;
  }
  if (!NotSupported(swapped)) return failed(swapped);
  // Named as every scratch, so that after a kill the sweep finds it and puts it back.
  const std::string aside = win::ScratchNameBeside(Target, win::kScratchAsideSuffix);
  if (const int error = folder->Rename(Target, aside); error != 0) return failed(error);
  if (const int error = folder->Rename(Staged, Target); error != 0) {
    folder->Rename(aside, Target);
    return failed(error);
  }
  done_.push_back({{Folder, Target}, aside, How::kMovedAside});
  return true;
}

void TReplaceTogether::Commit() {
  settled_ = true;
  for (const Replaced& one : done_) {
    if (one.how == How::kNew) continue;
    // A folder no longer as it was keeps the earlier file for the sweep.
    if (const win::HeldFolder* folder = folderAt_(one.target.folder))
      ::unlinkat(folder->Fd(), one.kept.c_str(), 0);
  }
  done_.clear();
}

std::vector<TReplaceTogether::TPlace> TReplaceTogether::PutBack() {
  settled_ = true;
  std::vector<TPlace> failed;
  for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
    const win::HeldFolder* folder = folderAt_(it->target.folder);
    const std::string& target = it->target.name;
    bool back = false;
    if (folder != nullptr) {
      switch (it->how) {
        case How::kNew:
          back = ::unlinkat(folder->Fd(), target.c_str(), 0) == 0 || errno == ENOENT;
          break;
        case How::kSwapped:
          // Swapped back, the staged name holds the new file again, which goes.
          if (Swap(*folder, it->kept, target) == 0) {
            ::unlinkat(folder->Fd(), it->kept.c_str(), 0);
            back = true;
          } else {
            back = folder->Rename(it->kept, target) == 0;
          }
          break;
        case How::kMovedAside:
          back = folder->Rename(it->kept, target) == 0;
          break;
      }
    }
    if (!back) failed.push_back(it->target);
  }
  done_.clear();
  return failed;
}
