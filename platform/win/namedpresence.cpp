#include "platform/win/namedpresence.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/win/error.h"
#include "platform/win/filemapping.h"

namespace win {

// The mutex is locked by the holder for as long as it serves; a watcher's Query locks it
// for a moment too, so `holding` tells the two apart.
struct NamedPresence::Shared {
  std::atomic<std::uint32_t> ready;
  pthread_mutex_t mutex;
  std::atomic<std::uint32_t> holding;  // 1 while a holder has the mutex
  std::atomic<std::uint32_t> holds;    // how often the mark was taken
};

namespace {

constexpr std::uint32_t kReady = 0x50524553;  // set by the creator once the mutex is usable

void Check(int rc, const char* what) {
  if (rc != 0) ThrowSystemError(rc, what);
}

// The object belongs to the channel's user, who can cut it short: the mark read from the
// zeros that then stand in for it means nothing.
void CheckWhole(const NamedFileMapping& mapping) {
  if (mapping.Damaged())
    throw SystemError(
        EIO, "Presence object " + mapping.PosixName() + " was cut short by another process");
}

}  // namespace

NamedPresence::NamedPresence(const std::string& name, UserId user)
    : mapping_(std::make_unique<NamedFileMapping>(name, 4096, user)) {
  Shared* s = shared();
  if (mapping_->Created()) {
    pthread_mutexattr_t attr;
    Check(pthread_mutexattr_init(&attr), "pthread_mutexattr_init");
    pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
    const int rc = pthread_mutex_init(&s->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    Check(rc, "pthread_mutex_init");
    s->ready.store(kReady, std::memory_order_release);
    return;
  }
  // The creator initialises right after creating; give it a moment.
  for (int i = 0; s->ready.load(std::memory_order_acquire) != kReady; ++i) {
    if (i == 1000)
      throw SystemError(ETIMEDOUT, "Presence object " + name + " was never initialised");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

NamedPresence::~NamedPresence() { Release(); }

NamedPresence::Shared* NamedPresence::shared() const {
  return reinterpret_cast<Shared*>(mapping_->View().data());
}

void NamedPresence::Hold() {
  if (held_) return;
  Shared* s = shared();
  // A watcher's Query holds the mutex for an instant: only a marked holder refuses us.
  for (int attempt = 0;; ++attempt) {
    const int rc = pthread_mutex_trylock(&s->mutex);
    if (rc == 0) break;
    if (rc == EOWNERDEAD) {
      pthread_mutex_consistent(&s->mutex);
      break;
    }
    if (rc != EBUSY) Check(rc, "pthread_mutex_trylock");
    if (s->holding.load(std::memory_order_acquire) != 0 || attempt == 200)
      throw SystemError(EBUSY, "Another process already serves " + mapping_->PosixName());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  s->holding.store(1, std::memory_order_release);
  s->holds.fetch_add(1, std::memory_order_acq_rel);
  held_ = true;
  CheckWhole(*mapping_);
}

void NamedPresence::Release() {
  if (!held_) return;
  held_ = false;
  shared()->holding.store(0, std::memory_order_release);
  pthread_mutex_unlock(&shared()->mutex);
}

std::uint32_t NamedPresence::HoldCount() const {
  return shared()->holds.load(std::memory_order_acquire);
}

PresenceState NamedPresence::Query() {
  if (held_) return PresenceState::Present;
  CheckWhole(*mapping_);
  Shared* s = shared();
  const int rc = pthread_mutex_trylock(&s->mutex);
  switch (rc) {
    case 0:
      pthread_mutex_unlock(&s->mutex);
      return PresenceState::Absent;
    case EBUSY:
      // Another watcher's instant, or a holder not yet marked, is no server.
      return s->holding.load(std::memory_order_acquire) != 0 ? PresenceState::Present
                                                             : PresenceState::Absent;
    case EOWNERDEAD:
      s->holding.store(0, std::memory_order_release);
      pthread_mutex_consistent(&s->mutex);
      pthread_mutex_unlock(&s->mutex);
      return PresenceState::Abandoned;
    default:
      Check(rc, "pthread_mutex_trylock");
      return PresenceState::Absent;
  }
}

}  // namespace win
