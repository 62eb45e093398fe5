#include "platform/win/namedpresence.h"

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/win/filemapping.h"

namespace win {

struct NamedPresence::Shared {
  std::atomic<std::uint32_t> ready;
  pthread_mutex_t mutex;
};

namespace {

constexpr std::uint32_t kReady = 0x50524553;  // set by the creator once the mutex is usable

void Check(int rc, const char* what) {
  if (rc != 0) throw std::system_error(rc, std::generic_category(), what);
}

}  // namespace

NamedPresence::NamedPresence(const std::string& name, uid_t user)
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
    if (i == 1000) throw std::runtime_error("Presence object " + name + " was never initialised");
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

NamedPresence::~NamedPresence() {
  if (held_) pthread_mutex_unlock(&shared()->mutex);
}

NamedPresence::Shared* NamedPresence::shared() const {
  return reinterpret_cast<Shared*>(mapping_->View().data());
}

void NamedPresence::Hold() {
  if (held_) return;
  const int rc = pthread_mutex_trylock(&shared()->mutex);
  if (rc == EOWNERDEAD) {
    pthread_mutex_consistent(&shared()->mutex);
  } else if (rc == EBUSY) {
    throw std::runtime_error("Another process already serves " + mapping_->PosixName());
  } else {
    Check(rc, "pthread_mutex_trylock");
  }
  held_ = true;
}

void NamedPresence::Release() {
  if (!held_) return;
  held_ = false;
  pthread_mutex_unlock(&shared()->mutex);
}

PresenceState NamedPresence::Query() {
  if (held_) return PresenceState::Present;
  const int rc = pthread_mutex_trylock(&shared()->mutex);
  switch (rc) {
    case 0:
      pthread_mutex_unlock(&shared()->mutex);
      return PresenceState::Absent;
    case EBUSY:
      return PresenceState::Present;
    case EOWNERDEAD:
      pthread_mutex_consistent(&shared()->mutex);
      pthread_mutex_unlock(&shared()->mutex);
      return PresenceState::Abandoned;
    default:
      Check(rc, "pthread_mutex_trylock");
      return PresenceState::Absent;
  }
}

}  // namespace win
