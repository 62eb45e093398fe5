#include "platform/win/namedsemaphore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>
#include <chrono>

#include "platform/win/error.h"

namespace win {
namespace {

// Where the C library keeps a named semaphore; its owner and mode are checked there.
std::string SemaphorePath(const std::string& posixName) {
  return "/dev/shm/sem." + posixName.substr(1);
}

}  // namespace

NamedSemaphore::NamedSemaphore(const std::string& name, unsigned initialValue, UserId user)
    : posixName_(PosixObjectName(name, user)) {
  {
    detail::CreateAsUser as(user);
    sem_ = sem_open(posixName_.c_str(), O_CREAT | O_EXCL, 0600, initialValue);
  }
  if (sem_ != SEM_FAILED) {
    created_ = true;
    Guard();
    return;
  }
  if (errno != EEXIST) ThrowLastError("Cannot create semaphore", posixName_);
  // /dev/shm is sticky: once an object of ours is seen here, nobody else can replace it
  // before it is opened.
  struct stat st {};
  if (lstat(SemaphorePath(posixName_).c_str(), &st) != 0)
    ThrowLastError("Cannot inspect semaphore", posixName_);
  if (!S_ISREG(st.st_mode))
    throw SystemError(EACCES, "Kernel object " + posixName_ + " is not a semaphore");
  detail::CheckObjectAccess(posixName_, st.st_uid, st.st_mode, user);
  sem_ = sem_open(posixName_.c_str(), 0);
  if (sem_ == SEM_FAILED) ThrowLastError("Cannot open semaphore", posixName_);
  Guard();
}

NamedSemaphore::~NamedSemaphore() {
  guard_.reset();
  if (sem_ != SEM_FAILED) sem_close(sem_);
  if (created_) sem_unlink(posixName_.c_str());
}

void NamedSemaphore::Guard() { guard_ = std::make_unique<SharedMemoryGuard>(sem_, sizeof(sem_t)); }

void NamedSemaphore::CheckWhole() const {
  if (guard_->Damaged())
    throw SystemError(EIO, "Semaphore " + posixName_ + " was cut short by another process");
}

WaitResult NamedSemaphore::Wait(WaitTimeout timeout) {
  CheckWhole();
  if (!timeout) {
    // In slices: a semaphore cut short while we wait would otherwise never be posted.
    constexpr std::chrono::milliseconds kSlice{500};
    while (Wait(kSlice) == WaitResult::Timeout) {
    }
    return WaitResult::Signaled;
  }
  timespec deadline{};
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  const auto ms = timeout->count() < 0 ? 0 : timeout->count();
  deadline.tv_sec += static_cast<time_t>(ms / 1000);
  deadline.tv_nsec += static_cast<long>(ms % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  while (sem_clockwait(sem_, CLOCK_MONOTONIC, &deadline) != 0) {
    if (errno == ETIMEDOUT) {
      CheckWhole();
      return WaitResult::Timeout;
    }
    if (errno != EINTR) ThrowLastError("Wait failed on", posixName_);
  }
  CheckWhole();
  return WaitResult::Signaled;
}

bool NamedSemaphore::TryWait() {
  while (sem_trywait(sem_) != 0) {
    if (errno == EAGAIN) {
      CheckWhole();
      return false;
    }
    if (errno != EINTR) ThrowLastError("Wait failed on", posixName_);
  }
  CheckWhole();
  return true;
}

void NamedSemaphore::Post() {
  if (sem_post(sem_) != 0) ThrowLastError("Cannot signal", posixName_);
  CheckWhole();
}

}  // namespace win
