#include "platform/files/replacetogether.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/scratchname.h"
#include "platform/rtl/sysutils.h"
#include "platform/win/volumes.h"

namespace {

// The file system cannot do what the flags ask (it is not the names that are wrong).
bool NotSupported(int Error) { return Error == EINVAL || Error == ENOSYS || Error == EOPNOTSUPP; }

bool Swap(const std::string& A, const std::string& B) {
  return ::renameat2(AT_FDCWD, A.c_str(), AT_FDCWD, B.c_str(), RENAME_EXCHANGE) == 0;
}

}  // namespace

TReplaceTogether::TReplaceTogether(TFault Fault) : fault_(std::move(Fault)) {}

TReplaceTogether::~TReplaceTogether() {
  if (!settled_) PutBack();
}

bool TReplaceTogether::Put(const WideString& Staged, const WideString& Target) {
  const std::string from = win::NativeFileName(Staged);
  const std::string to = win::NativeFileName(Target);
  if (from.empty() || to.empty()) {
    errno = EINVAL;
    return false;
  }
  if (fault_) {
    if (const int error = fault_(renames_++); error != 0) {
      errno = error;
      return false;
    }
  }
  struct stat there {};
  if (::lstat(to.c_str(), &there) != 0) {
    if (errno != ENOENT) return false;
    // Nothing to keep; a file that appears meanwhile is not ours to replace unseen.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
      if (!NotSupported(errno) || ::rename(from.c_str(), to.c_str()) != 0) return false;
    }
    done_.push_back({Target, {}, How::kNew});
    return true;
  }
  // A swap would move a folder under the staged name, and a rename cannot replace one.
  if (S_ISDIR(there.st_mode)) {
    errno = EISDIR;
    return false;
  }
  if (Swap(from, to)) {
    done_.push_back({Target, Staged, How::kSwapped});
    return true;
  }
  if (!NotSupported(errno)) return false;
  // Named as every scratch, so that after a kill the sweep finds it and puts it back.
  const std::string asideNative = win::ScratchNameBeside(to, win::kScratchAsideSuffix);
  const WideString aside = Utf8ToWide(asideNative);
  if (::rename(to.c_str(), asideNative.c_str()) != 0) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) {
    const int error = errno;
    ::rename(asideNative.c_str(), to.c_str());
    errno = error;
    return false;
  }
  done_.push_back({Target, aside, How::kMovedAside});
  return true;
}

void TReplaceTogether::Commit() {
  settled_ = true;
  for (const Replaced& one : done_) {
    if (one.how != How::kNew) ::unlink(win::NativeFileName(one.kept).c_str());
  }
  done_.clear();
}

std::vector<WideString> TReplaceTogether::PutBack() {
  settled_ = true;
  std::vector<WideString> failed;
  for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
    const std::string target = win::NativeFileName(it->target);
    const std::string kept = win::NativeFileName(it->kept);
    bool back = false;
    switch (it->how) {
      case How::kNew:
        back = ::unlink(target.c_str()) == 0 || errno == ENOENT;
        break;
      case How::kSwapped:
        // Swapped back, the staged name holds the new file again, which goes.
        if (Swap(kept, target)) {
          ::unlink(kept.c_str());
          back = true;
        } else {
          back = ::rename(kept.c_str(), target.c_str()) == 0;
        }
        break;
      case How::kMovedAside:
        back = ::rename(kept.c_str(), target.c_str()) == 0;
        break;
    }
    if (!back) failed.push_back(it->target);
  }
  done_.clear();
  return failed;
}
