#include "platform/hostlibs/lexstore/entrylocks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/hostlibs/lexstore/lexplace.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/lexstore/statementstop.h"

namespace lexstore {
namespace {

// 64-bit FNV-1a of kind and key; the offset keeps below 2^62 so it is a valid off_t.
off_t LockOffset(char kind, std::string_view key) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
  mix(static_cast<unsigned char>(kind));
  for (const char c : key) mix(static_cast<unsigned char>(c));
  return static_cast<off_t>(h & 0x3FFFFFFFFFFFFFFFull);
}

// Beside each entry lock a session that holds its locks for one store takes the byte at
// kBriefMark past the entry's: the mark that tells such a lock from a person's edit. Entry
// offsets stay below it.
constexpr off_t kBriefMark = static_cast<off_t>(1) << 62;

// The longest wait for an entry another session holds for one store, and the pause between
// tries (growing to kBriefPoll).
constexpr std::chrono::milliseconds kBriefWaitLimit{10000};
constexpr std::chrono::milliseconds kBriefPoll{20};

struct flock ByteLock(short type, off_t offset, off_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = offset;
  fl.l_len = length;
  fl.l_pid = 0;  // required by open-file-description locks
  return fl;
}

}  // namespace

EntryLocks::~EntryLocks() {
  if (everyFd_ >= 0) ::close(everyFd_);
  if (fd_ >= 0) ::close(fd_);
}

int EntryLocks::Open(const std::string& dictionaryPath, bool writable, const std::string& shown) {
  if (fd_ >= 0) return LEX_OK;
  struct stat dict {};
  if (::stat(dictionaryPath.c_str(), &dict) != 0) return writable ? LEX_E_LOCKS : LEX_OK;
  const std::string path = dictionaryPath + "-locks";
  const mode_t mode = dict.st_mode & 0666;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd >= 0) {
    // The umask must not narrow the dictionary's own permissions: a user who may write
    // the dictionary but not its companion would be refused. The group follows the
    // dictionary where the system lets us: a member of a group that shares the dictionary
    // gives the group the companion, so that every member may take its locks. The owner
    // stays the caller: a companion is never handed to another user.
    ::fchmod(fd, mode);
    if (::fchown(fd, static_cast<uid_t>(-1), dict.st_gid) != 0) {
      // Not permitted for a group the caller is not in; the permissions above still apply.
    }
  } else if (errno == EEXIST) {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  }
  canLock_ = fd >= 0;
  if (fd < 0 && !writable) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // Whoever holds the companion decides who may lock the entries: only the caller's (or
  // root's) plain file of one name is taken, and a link there is no missing companion.
  if (fd >= 0 || errno != ENOENT) {
    const int judged = JudgeOpenCompanion(fd, path, shown.empty() ? dictionaryPath : shown);
    if (judged != LEX_OK) {
      if (fd >= 0) ::close(fd);
      canLock_ = false;
      return judged;
    }
  }
  fd_ = fd;
  if (fd_ >= 0) stamp_.Open(fd_, canLock_);
  if (!writable) return LEX_OK;
  // A writer needs locks that work: the companion is open for writing and takes them.
  struct flock fl = ByteLock(F_WRLCK, 0, 1);
  if (!canLock_ || ::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return LEX_E_LOCKS;
  return LEX_OK;
}

int EntryLocks::Acquire(char kind, std::string_view key, bool writing) {
  if (!canLock_) return Probe(kind, key);
  if (holdsEvery_) return LEX_OK;
  const off_t offset = LockOffset(kind, key);
  if (held_.count(offset) != 0) return LEX_OK;
  // A store's locks are taken inside its write (Database::LockEntry): a session that holds
  // the write meets only a store that has ended its write and is letting go. One that holds
  // nothing keeps nobody waiting. Either waits for such a lock; no two sessions wait for
  // each other.
  const bool mayWait = writing || held_.empty();
  StoreWait wait;
  for (;;) {
    const Taking taking = TakeEntry(offset);
    if (taking == Taking::Taken) break;
    if (taking == Taking::Failed) return LEX_E_LOCKS;
    if (taking == Taking::Edited || !mayWait || !wait.Pause()) return LEX_LOCKED;
  }
  // Readers that go by the stamp would not see a lock taken without moving it.
  if (!Announce()) {
    struct flock fl = ByteLock(F_UNLCK, offset, 1);
    ::fcntl(fd_, F_OFD_SETLK, &fl);
    fl = ByteLock(F_UNLCK, kBriefMark + offset, 1);
    if (brief_) ::fcntl(fd_, F_OFD_SETLK, &fl);
    return LEX_E_LOCKS;
  }
  held_.insert(offset);
  // The entry that passes the single locks kept is still locked alone, so that readers
  // name it as being edited; every entry after it is covered by the lock over the rest.
  if (writing && held_.size() > nextEscalation_ && !LockEvery())
    nextEscalation_ = held_.size() + kEscalateAt;
  return LEX_OK;
}

EntryLocks::Taking EntryLocks::TakeEntry(off_t offset) {
  const auto setLock = [this](short type, off_t at) {
    struct flock fl = ByteLock(type, at, 1);
    int rc;
    while ((rc = ::fcntl(fd_, F_OFD_SETLK, &fl)) != 0 && errno == EINTR) fl = ByteLock(type, at, 1);
    return rc == 0 ? 0 : errno;
  };
  const auto busy = [](int error) { return error == EAGAIN || error == EACCES; };
  if (brief_) {
    // The mark first: while a store holds an entry it holds the mark, so that nobody ever
    // finds the entry locked without it and takes the store for an edit.
    const int mark = setLock(F_WRLCK, kBriefMark + offset);
    if (mark != 0) return busy(mark) ? Taking::ForOneStore : Taking::Failed;
    const int entry = setLock(F_WRLCK, offset);
    if (entry == 0) return Taking::Taken;
    setLock(F_UNLCK, kBriefMark + offset);
    // With the mark ours, only a session that is no store holds the entry.
    return busy(entry) ? Taking::Edited : Taking::Failed;
  }
  for (int tries = 0;; ++tries) {
    const int entry = setLock(F_WRLCK, offset);
    if (entry == 0) return Taking::Taken;
    if (!busy(entry)) return Taking::Failed;
    if (HeldForOneStore(offset)) return Taking::ForOneStore;
    // No mark: a session that edits the entry, or a store that let go of both since the lock
    // was tried (its mark came before its lock and goes with it): once more.
    if (tries == 2) return Taking::Edited;
  }
}

EntryLocks::StoreWait::StoreWait()
    : deadline_(std::chrono::steady_clock::now() + kBriefWaitLimit) {}

bool EntryLocks::StoreWait::Pause() {
  if (StopAsked() || std::chrono::steady_clock::now() >= deadline_) return false;
  std::this_thread::sleep_for(pause_);
  pause_ = std::min(pause_ * 2, kBriefPoll);
  return !StopAsked();
}

bool EntryLocks::HeldForOneStore(off_t offset) const {
  struct flock mark = ByteLock(F_WRLCK, kBriefMark + offset, 1);
  return ::fcntl(fd_, F_OFD_GETLK, &mark) == 0 && mark.l_type != F_UNLCK;
}

bool EntryLocks::Holds(char kind, std::string_view key) const {
  return canLock_ && (holdsEvery_ || held_.count(LockOffset(kind, key)) != 0);
}

int EntryLocks::Probe(char kind, std::string_view key) { return Test(kind, key, false, true); }

int EntryLocks::CheckChange(char kind, std::string_view key, bool writing) {
  int rc = Test(kind, key, false, false);
  // A store that ended its write and is letting go (as in Acquire): waited for.
  if (rc == LEX_LOCKED && writing && fd_ >= 0) {
    const off_t offset = LockOffset(kind, key);
    StoreWait wait;
    int edited = 0;
    while (rc == LEX_LOCKED) {
      if (HeldForOneStore(offset)) {
        if (!wait.Pause()) break;
      } else if (++edited == 3) {  // no mark, as in TakeEntry
        break;
      }
      rc = Test(kind, key, false, false);
    }
  }
  if (rc != LEX_OK || !writing || !canLock_ || holdsEvery_) return rc;
  if (++checked_ >= nextCheckEscalation_ && !LockEvery())
    nextCheckEscalation_ = checked_ + kEscalateAt;
  return LEX_OK;
}

int EntryLocks::ProbeRead(char kind, std::string_view key) { return Test(kind, key, true, true); }

int EntryLocks::Test(char kind, std::string_view key, bool passEvery, bool read) {
  if (fd_ < 0) return LEX_OK;  // a reader without a companion: nobody can lock
  if (holdsEvery_) return LEX_OK;
  if (read && NoOtherLocks()) return LEX_OK;
  const off_t offset = LockOffset(kind, key);
  // A byte this session locks for writing nobody else can lock: the answer is known
  // without the kernel, whose every lock call walks all the locks on the companion, and
  // an edit holds one for every entry it read.
  if (held_.count(offset) != 0) return LEX_OK;
  // The kernel reports only other descriptions' locks: this session's own are free to it.
  struct flock fl = ByteLock(F_WRLCK, offset, 1);
  if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return LEX_E_LOCKS;
  if (fl.l_type == F_UNLCK) return LEX_OK;
  // An entry is locked alone, one byte; the locks a session holding every entry takes
  // around its single ones are longer. (Two single locks two bytes apart leave a gap of one
  // byte between them: an entry whose offset falls there reads as being edited, the safe
  // side, one chance in 2^61.)
  const bool every = fl.l_len != 1;
  if (!passEvery) return LEX_LOCKED;
  // Nor is a lock held for one store (an import's, a merge's): nobody edits the entry, and
  // the store shows to no read before its commit, while the reads of one entry are held in
  // one snapshot, which shows one commit of it whole.
  return every || HeldForOneStore(offset) ? LEX_OK : LEX_LOCKED;
}

bool EntryLocks::NoOtherLocks() {
  const std::optional<std::uint64_t> stamp = stamp_.Read();
  if (!stamp) return false;
  if (askedAt_ != stamp) {
    // Every byte from 0 on: the kernel answers with any lock of another description.
    struct flock fl = ByteLock(F_WRLCK, 0, 0);
    if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) {
      askedAt_.reset();
      return false;
    }
    askedAt_ = stamp;
    noneAtAsk_ = fl.l_type == F_UNLCK;
  }
  return noneAtAsk_;
}

bool EntryLocks::Announce() {
  if (!announced_) announced_ = stamp_.Renew();
  return announced_;
}

bool EntryLocks::LockEvery() {
  // A description of its own: the kernel would merge locks of fd_ around its single ones
  // into one, and readers could no longer tell which entries are being edited.
  const int every = ::open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), O_RDWR | O_CLOEXEC);
  if (every < 0) return false;
  std::vector<off_t> single(held_.begin(), held_.end());
  std::sort(single.begin(), single.end());
  const auto lockFrom = [every](off_t start, off_t length) {
    struct flock fl = ByteLock(F_WRLCK, start, length);  // length 0: every byte from start on
    return ::fcntl(every, F_OFD_SETLK, &fl) == 0;
  };
  // Around the single locks (and, for a store, around their marks too, so that every
  // entry it now covers is seen as held for one store).
  const auto lockAround = [&](off_t from, off_t base, off_t end) {
    for (const off_t offset : single) {
      if (base + offset > from && !lockFrom(from, base + offset - from)) return false;
      from = base + offset + 1;
    }
    return lockFrom(from, end == 0 ? 0 : end - from);
  };
  if (!lockAround(0, 0, kBriefMark) || (brief_ && !lockAround(kBriefMark, kBriefMark, 0)) ||
      !Announce()) {
    ::close(every);  // its locks go with it
    return false;
  }
  everyFd_ = every;
  holdsEvery_ = true;
  return true;
}

void EntryLocks::ReleaseAll() {
  nextEscalation_ = kEscalateAt;
  checked_ = 0;
  nextCheckEscalation_ = kEscalateAt;
  if (everyFd_ >= 0) {
    ::close(everyFd_);  // drops the locks around the single ones
    everyFd_ = -1;
  }
  if (!held_.empty() || holdsEvery_) {
    held_.clear();
    holdsEvery_ = false;
    struct flock fl = ByteLock(F_UNLCK, 0, 0);  // length 0: every byte from 0 on
    ::fcntl(fd_, F_OFD_SETLK, &fl);
  }
  // Readers that found these locks may go by the stamp again. Should the write fail they
  // only go on asking the kernel.
  if (announced_) {
    announced_ = false;
    stamp_.Renew();
  }
}

}  // namespace lexstore
