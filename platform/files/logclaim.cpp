/*
 * Keeps runs that write logs of one name apart with two locks: an fcntl lock marks a log being
 * written, and a flock on its folder makes runs take turns. The turn must span both the look at a
 * name and the rename, or two runs could act on the same answer.
 */
#include "platform/files/logclaim.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/files/filelock.h"
#include "platform/win/console.h"

namespace win {
namespace {

// The most numbered names tried beside one log.
constexpr int kMostNumbers = 1000;

// Start and length stay 0, which covers the whole file however far it grows; F_OFD_SETLK also
// needs l_pid to be 0.
struct flock WholeLog(short type) {
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  return whole;
}

}  // namespace

void ClaimLog(int fd) {
  struct flock whole = WholeLog(F_WRLCK);
  ::fcntl(fd, F_OFD_SETLK, &whole);
}

bool LogInUse(const HeldFolder& folder, std::string_view name) {
  // Looked at first: only a plain file is opened (a device's open may act).
  struct stat status {};
  const Descriptor found = folder.Look(name, status);
  if (!found || !S_ISREG(status.st_mode)) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(found.Get());
  // Opening through /proc reaches the very file judged above, even if the name was exchanged
  // since.
  const Descriptor file(::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  return file && LockedByAnother(file.Get());
}

std::string NumberedLogName(std::string_view name, int number) {
  const std::size_t dot = name.rfind('.');
  // "words.prt" has its dot at 5 and gives "words-2.prt"; a leading dot starts no extension, so
  // ".prt" gives ".prt-2".
  const std::size_t stem = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
  return std::string(name.substr(0, stem)) + "-" + std::to_string(number) +
         std::string(name.substr(stem));
}

int TakeOwnLogName(const HeldFolder& folder, const std::string& scratch, std::string_view name,
                   std::string& taken) {
  for (int number = 2; number < kMostNumbers; ++number) {
    const std::string candidate = NumberedLogName(name, number);
    // The kernel tests and takes the name in one step, so a name filled meanwhile only moves the
    // search to the next number.
    const int error = folder.Rename(scratch, candidate, RENAME_NOREPLACE);
    if (error == EEXIST) continue;
    if (error != 0) return error;
    taken = candidate;
    folder.Sync();
    return 0;
  }
  return EEXIST;
}

// flock fails on an O_PATH descriptor, so the folder is opened anew for reading.
LogNamesTurn::LogNamesTurn(const HeldFolder& folder)
    : m_folder(::openat(folder.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (!m_folder) return;
  // Another run holds its turn only while it looks at a name and renames: a short wait.
  const auto deadline = std::chrono::steady_clock::now() + kLockWaitLimit;
  std::chrono::milliseconds pause{1};
  while (::flock(m_folder.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return;
    if (StopSignal() != 0 || std::chrono::steady_clock::now() >= deadline) return;
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, kLockPoll);
  }
  m_held = true;
}

LogNamesTurn::~LogNamesTurn() {
  if (m_held) ::flock(m_folder.Get(), LOCK_UN);
}

}  // namespace win
